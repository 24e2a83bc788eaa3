// Turns a CAM-code (ProCAM) file's text into a drilling program.
#pragma once

#include <string>
#include <string_view>

namespace vantor {

// The reading pass, then the writing pass; lines of the result end in "\n".
std::string ConvertProCamText(std::string_view code);

} // namespace vantor
