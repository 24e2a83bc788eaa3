// Texts for the terminal: message boxes quote program lines as read, which may be GBK bytes.
#pragma once

#include <string>
#include <string_view>

namespace vantor::cli {

// UTF-8 unchanged; any other byte pair that is a GBK character becomes that character in UTF-8;
// what is neither becomes U+FFFD. Messages mix our UTF-8 texts with the quoted line's bytes, so
// the choice is made character by character.
std::string ToTerminalText(std::string_view text);

} // namespace vantor::cli
