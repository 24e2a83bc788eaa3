// Reading the counters an earlier Vantor kept through QSettings, without Qt: the per-user INI
// file QSettings writes on Linux.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vantor {

// The top-level values of a QSettings INI text that hold a 32-bit integer (written from a
// qint32, so -2147483648 to 2147483647; a value up to 4294967295 is taken as written unsigned),
// by key. QSettings keeps top-level keys in the [General] section and escapes a key's characters
// outside letters, digits, '-', '_' and '.' as %XX or %UXXXX (UTF-16) and '/' as '\'; keys come
// back in UTF-8. Other sections, comments and values that are no such integer are skipped.
std::map<std::string, std::uint32_t> ReadQSettingsIntegers(std::string_view ini);

} // namespace vantor
