// Reads a DXF entity as group code / value pairs, for drawings whose entities carry no
// subclass markers (the R12 layout).
#pragma once

#include "convert/text_lines.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor {

struct ControlPoint {
    double x = 0.0;
    double y = 0.0;
};

struct EntityGroups {
    std::vector<std::pair<int, std::string_view>> pairs;  // in file order
    std::string_view lastLine;                            // the last line consumed

    std::optional<std::string_view> First(int code) const;
    // Each group 10 value with the group 20 value that follows it.
    std::vector<ControlPoint> ControlPoints() const;
};

// Called with `lines` just past an entity's type line. True when the entity's groups, up to
// the next group 0 or the end of the file, are well-formed pairs without the subclass marker
// `marker` (group 100). Consumes nothing.
bool EntityLacksMarker(TextLines& lines, std::string_view marker);

// Reads the entity's pairs up to and including the group code line of the next group 0.
EntityGroups ReadEntityGroups(TextLines& lines);

} // namespace vantor
