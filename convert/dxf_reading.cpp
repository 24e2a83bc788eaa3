// Sorting a drawing's entities into holes and the rest.
#include "convert/dxf_reading.h"

#include "platform/text_codec.h"

#include <algorithm>

namespace vantor {
namespace {

// Vertices, attributes and sequence ends belong to the polyline or insert before them.
bool IsPartOfAnotherEntity(std::string_view type)
{
    return type == "VERTEX" || type == "SEQEND" || type == "ATTRIB";
}

// Type names are printed in the report: a name from a damaged file is cut short and kept to
// printable text.
std::string PrintableType(std::string_view type)
{
    constexpr std::size_t kLongest = 64;
    std::string name(type.substr(0, kLongest));
    // Checked after the cut, which can split a character. Of 22 three-byte characters (66 bytes),
    // 64 bytes keep 21 and one stray byte; the text is then no longer valid UTF-8 and each byte
    // from 0x80 up becomes '?'.
    const bool utf8 = IsValidUtf8(name);
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !utf8)) {
            c = '?';
        }
    }
    return name;
}

void CountOther(DxfReading& reading, std::string_view type)
{
    if (IsPartOfAnotherEntity(type)) {
        return;
    }
    const std::string name = PrintableType(type);
    // Compares the printable names, so types that differ only after the cut or in replaced bytes
    // share one entry.
    const auto found = std::find_if(reading.others.begin(), reading.others.end(),
                                    [&](const EntityCount& c) { return c.type == name; });
    if (found != reading.others.end()) {
        ++found->count;
    } else if (reading.others.size() < kNamedOtherTypes) {
        reading.others.push_back({name, 1});
    } else {
        ++reading.othersUncounted;
    }
}

void Take(DxfReading& reading, const DxfEntity& entity)
{
    // The verdict must be looked at before the hole: a circle without a centre still comes back
    // with its sizes filled in.
    const DxfEntityReading taken = ReadDxfHole(entity);
    switch (taken.verdict) {
    case DxfEntityVerdict::Hole:
        reading.holes.push_back(taken.hole);
        return;
    case DxfEntityVerdict::OtherType:
        CountOther(reading, entity.type);
        return;
    case DxfEntityVerdict::NoCentre:
        // ReadDxfHole gives this verdict to circles and ellipses only, so what is not a CIRCLE is
        // an ellipse.
        ++(entity.type == "CIRCLE" ? reading.circlesWithoutCentre : reading.ellipsesWithoutCentre);
        return;
    case DxfEntityVerdict::NotSquare:
        ++reading.splinesNotSquare;
        return;
    case DxfEntityVerdict::NoControlPoints:
        ++reading.splinesWithoutControlPoints;
        return;
    case DxfEntityVerdict::CutOff:
        ++reading.splinesCutOff;
        return;
    }
}

} // namespace

DxfReading ReadDxfDrawing(std::string_view drawing)
{
    DxfReading reading;
    DxfEntityReader reader(drawing);
    reading.hasEntities = reader.FindEntities();
    if (!reading.hasEntities) {
        return reading;
    }
    DxfEntity entity;
    while (reader.Next(entity)) {
        Take(reading, entity);
    }
    // These tell where and how reading stopped, so they are asked for after Next has returned
    // false.
    reading.sectionEnd = reader.SectionEnd();
    reading.stopLine = reader.StopLine();
    reading.endOfFile = reader.FindsEndOfFile();
    return reading;
}

} // namespace vantor
