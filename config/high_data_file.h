// The advanced settings file HighData.ini.
#pragma once

#include "config/advanced_settings.h"
#include "config/data_files.h"

#include <string>
#include <string_view>

namespace vantor {

// Caption of the box shown when HighData.ini cannot be created.
inline constexpr const char* kFileCreationCaption = "系统创建文件出错";

// Three records; the first is written without a line break, so records 1 and 2 share the first
// line, and the file ends with a line break.
std::string FormatHighData(const AdvancedSettings& settings);

// Reads the three records; a record 2 on a line of its own reads the same. Fields a damaged file
// does not reach keep their values.
void ScanHighData(std::string_view text, AdvancedSettings& settings);

// Reads HighData.ini; when it does not exist, sets both filter times to 200 and writes the record
// silently. When it exists but cannot be read, says why and ends the process (the level masks
// decide which inputs count as active: guessing them is not safe).
void LoadAdvancedSettings(AdvancedSettings& settings, const DataFiles& files);

// Writes the whole record. When the file cannot be written, shows the creation error and ends the
// process; returns false in case the terminator lets it return.
bool SaveAdvancedSettings(const AdvancedSettings& settings, const DataFiles& files);

} // namespace vantor
