// A reader for the integer values of a QSettings INI file.
#include "platform/posix/qsettings_ini.h"

#include <optional>
#include <vector>

namespace vantor {

namespace {

// Collects the integer settings of an INI text in a single pass over its lines.
// ReadQSettingsIntegers remembers whether the current section is the general one and splits a line
// there at its first '='. IntegerValue judges the value first; the key is decoded only when that
// succeeds. A line that does not fit is skipped without failing the rest.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

// Empty input gives 0 and short input is accepted, so the caller has to check that all the digits
// were there.
std::optional<unsigned> HexValue(std::string_view digits)
{
    unsigned value = 0;
    for (char c : digits) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<unsigned>(c - 'a' + 10);
        else
            return std::nullopt;
    }
    return value;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Joins UTF-16 surrogate pairs, which %U escapes carry one half at a time.
std::string Utf8Of(const std::vector<char32_t>& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i
            // consumes the second half.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        AppendUtf8(out, unit);
    }
    return out;
}

std::string UnescapedKey(std::string_view key)
{
    std::vector<char32_t> units;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (c == '\\') {
            units.push_back('/');
            continue;
        }
        if (c == '%' && key.substr(i + 1, 1) == "U") {
            // The length test turns down an escape cut off by the end of the key, which HexValue
            // alone would accept; its '%' is then kept as a plain character. Adding 5 here and 1
            // in the loop passes the six characters of %UXXXX.
            if (const auto code = HexValue(key.substr(i + 2, 4)); code && i + 6 <= key.size()) {
                units.push_back(*code);
                i += 5;
                continue;
            }
        } else if (c == '%') {
            // "%20" becomes one unit, 0x20, and the loop moves on three characters.
            if (const auto code = HexValue(key.substr(i + 1, 2)); code && i + 3 <= key.size()) {
                units.push_back(*code);
                i += 2;
                continue;
            }
        }
        units.push_back(static_cast<unsigned char>(c));
    }
    return Utf8Of(units);
}

std::optional<std::uint32_t> IntegerValue(std::string_view text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    // Ten digits are enough for 4294967295 and keep the 64-bit sum below from overflowing. Leading
    // zeros count towards the ten.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Negative values are stored as two's complement: -1 becomes 0xFFFFFFFF and -2147483648
    // becomes 0x80000000. For -0 the difference is 2^32, which the cast turns into 0.
    if (negative && magnitude <= 0x80000000u)
        return static_cast<std::uint32_t>(0x100000000u - magnitude);
    if (!negative && magnitude <= 0xFFFFFFFFu)
        return static_cast<std::uint32_t>(magnitude);
    return std::nullopt;
}

// QSettings reads the section name without regard to case.
bool IsGeneralSection(std::string_view line)
{
    constexpr std::string_view kGeneral = "[general]";
    if (line.size() != kGeneral.size())
        return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] - 'A' + 'a') : line[i];
        if (c != kGeneral[i])
            return false;
    }
    return true;
}

} // namespace

std::map<std::string, std::uint32_t> ReadQSettingsIntegers(std::string_view ini)
{
    std::map<std::string, std::uint32_t> values;
    // Entries ahead of the first section header are ignored.
    bool topLevel = false;
    while (!ini.empty()) {
        const std::size_t end = ini.find('\n');
        const std::string_view line = Trimmed(ini.substr(0, end));
        // The last line may lack a newline; the whole rest is then removed, which ends the loop.
        ini.remove_prefix(end == std::string_view::npos ? ini.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            topLevel = IsGeneralSection(line);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!topLevel || equals == std::string_view::npos)
            continue;
        // When a key occurs twice, the later valid integer wins.
        if (const auto value = IntegerValue(Trimmed(line.substr(equals + 1))))
            values[UnescapedKey(Trimmed(line.substr(0, equals)))] = *value;
    }
    return values;
}

} // namespace vantor
