// Everything the converter takes from a drawing: its holes, and what it passed over and why.
#pragma once

#include "convert/dxf_entity_reader.h"
#include "convert/dxf_holes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vantor {

struct EntityCount {
    std::string type;
    std::size_t count = 0;
};

struct DxfReading {
    bool hasEntities = false;         // false: no ENTITIES section, so not a drawing to convert
    std::vector<DxfHole> holes;       // in the drawing's order
    std::vector<EntityCount> others;  // entities of other types, in order of first appearance
    std::size_t othersUncounted = 0;  // entities of types past the last one `others` can name
    std::size_t circlesWithoutCentre = 0;
    std::size_t ellipsesWithoutCentre = 0;
    std::size_t splinesNotSquare = 0;
    std::size_t splinesWithoutControlPoints = 0;
    std::size_t splinesCutOff = 0;
    DxfSectionEnd sectionEnd = DxfSectionEnd::Open;
    std::size_t stopLine = 0;         // where an unreadable line or the end of the file stopped it
    bool endOfFile = false;           // the file's closing EOF was found after the section
};

// How many types of other entities are named one by one.
inline constexpr std::size_t kNamedOtherTypes = 100;

// Reads the ENTITIES section of `drawing`. The holes refer to the text of `drawing`.
DxfReading ReadDxfDrawing(std::string_view drawing);

} // namespace vantor
