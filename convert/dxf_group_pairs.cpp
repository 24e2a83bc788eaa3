// Group code / value pair reading of one DXF entity.
#include "convert/dxf_group_pairs.h"

#include "platform/c_numbers.h"

#include <charconv>

namespace vantor {
namespace {

// Splits an entity's lines into pairs, a group code line followed by a value line, taken from a
// shared line cursor. EntityLacksMarker looks ahead and sets the cursor back, so a caller can test
// the layout before ReadEntityGroups consumes the same lines. The collected pairs are views, so
// the text behind them has to stay alive while they are used.
constexpr int kSubclassMarker = 100;

// Group codes are written right-aligned, but any blank padding reads the same here.
std::optional<int> GroupCode(std::string_view line)
{
    const auto first = line.find_first_not_of(' ');
    const auto last = line.find_last_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = line.substr(first, last - first + 1);
    int code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The whole trimmed line has to be a number: "  10" gives 10, but "10a" stops at the "a" and
    // is refused.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return code;
}

// False has two meanings here: the marker was found, or a code line was not a number. Reaching
// group 0 or the end of the text first gives true.
bool ScanLacksMarker(TextLines& lines, std::string_view marker)
{
    std::string_view codeLine;
    while (lines.Next(codeLine)) {
        const std::optional<int> code = GroupCode(codeLine);
        if (!code) {
            return false;
        }
        if (*code == 0) {
            return true;
        }
        // The value is taken for every code, so that a value line such as "0" is not read as the
        // next group code.
        const std::string_view value = lines.NextOrEmpty();
        if (*code == kSubclassMarker && value == marker) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string_view> EntityGroups::First(int code) const
{
    for (const auto& [groupCode, value] : pairs) {
        if (groupCode == code) {
            return value;
        }
    }
    return std::nullopt;
}

std::vector<ControlPoint> EntityGroups::ControlPoints() const
{
    std::vector<ControlPoint> points;
    double x = 0.0;
    // Pairs an x with the first y after it: 10/1.5, 20/2.5, 20/9 gives the single point (1.5,
    // 2.5). A second group 10 before any group 20 replaces the waiting x.
    bool awaitingY = false;
    for (const auto& [code, value] : pairs) {
        if (code == 10) {
            x = Atof(value);
            awaitingY = true;
        } else if (code == 20 && awaitingY) {
            points.push_back({x, Atof(value)});
            awaitingY = false;
        }
    }
    return points;
}

bool EntityLacksMarker(TextLines& lines, std::string_view marker)
{
    const std::size_t start = lines.Position();
    const bool lacks = ScanLacksMarker(lines, marker);
    lines.Rewind(start);
    return lacks;
}

EntityGroups ReadEntityGroups(TextLines& lines)
{
    EntityGroups groups;
    std::string_view codeLine;
    while (lines.Next(codeLine)) {
        // Set before the code is judged, so the line that ends the entity is recorded too. For a
        // group 0 the cursor then stands at the next entity's type line.
        groups.lastLine = codeLine;
        const std::optional<int> code = GroupCode(codeLine);
        if (!code || *code == 0) {
            break;
        }
        const std::string_view value = lines.NextOrEmpty();
        groups.pairs.emplace_back(*code, value);
        groups.lastLine = value;
    }
    return groups;
}

} // namespace vantor
