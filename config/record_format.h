// The printf/scanf-style record formats the data files are written and read with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vantor {

// A field a record format reads into or writes from: "%d" takes an int, "%lf" a double.
using FieldRef = std::variant<std::int32_t*, double*>;

// Appends the record to `out` as printf would with `format`: "%d" plain decimal, "%lf" six
// decimals in fixed notation, independent of the locale. A "\n" in the format is written as the
// two bytes CR LF, the line break of the machine's data files.
void FormatRecord(std::string& out, std::string_view format, std::span<const FieldRef> fields);

// Reads one record at `pos` as glibc's scanf would with `format`: a space or a "\n" in the format
// matches any run of white space including none, "%d" and "%lf" skip white space before their
// number, every other character must match itself. Each value is stored as soon as it is read; at
// the first mismatch the scan stops and returns false with `pos` left where the C library's
// stream would stand, so the next record starts there. "%d" reads the number into 64 bits
// (saturating) and then cuts it to 32 bits. "%lf" reads on while the text can still become a
// number: "1e," gives 1 and stops before the comma, "in," fails after the comma.
bool ScanRecord(std::string_view text, std::size_t& pos, std::string_view format,
                std::span<const FieldRef> fields);

// "\n" followed by `count` times ",%d" and a final ",": the format of a row of port assignments.
std::string IntRowFormat(int count);

} // namespace vantor
