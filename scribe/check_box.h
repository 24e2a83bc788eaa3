// What a live check of the editor's text found: every box the load would show, and the program's
// hole count and machining time when it loads.
#pragma once

#include "platform/prompter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor::scribe {

struct CheckBox {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    // The zero-based source line the box is about, as the syntax checker numbers lines; none for
    // a box that names no line.
    std::optional<int> line;

    bool operator==(const CheckBox&) const = default;
};

struct CheckReport {
    std::vector<CheckBox> boxes;
    std::uint32_t holes = 0;
    // The estimated machining time in ms; none when boxes were shown or the run could not end.
    std::optional<double> machiningMs;
};

} // namespace vantor::scribe
