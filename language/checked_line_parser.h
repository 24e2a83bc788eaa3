// The statement parser's pass over checked lines, one line at a time, into the statement table.
#pragma once

#include "language/load_pipeline.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vantor {

// Parses checked lines in the order the checker writes them, so that a load may parse each line
// as soon as it is checked and need not keep them all. The first refused line (or the line past
// a full table) ends the pass: its verdict is set at once and its box kept for Tell, because the
// syntax checker's own box, when there is one, comes first.
class CheckedLineParser {
public:
    explicit CheckedLineParser(FrontEndResult& result) : result_(result) {}

    // False once the pass has ended; later lines are then ignored.
    bool Parse(const CStrArray& line);
    bool Ended() const { return box_.has_value(); }
    // Shows the box of the line that ended the pass, if one did.
    void Tell(Prompter& prompter) const;

private:
    FrontEndResult& result_;
    ParsedStatement statement_;
    std::string normal_;
    std::string upper_;
    std::size_t index_ = 0;  // of the line among the checked lines
    std::optional<std::string> box_;
};

} // namespace vantor
