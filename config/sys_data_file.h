// The machine parameter file SysData.ini: loading it at start-up and writing it whole.
#pragma once

#include "config/data_files.h"
#include "config/machine_params.h"
#include "config/scale_fields.h"

#include <string>
#include <string_view>

namespace vantor {

// Shown once when the parameter file is missing; the defaults are then written to it.
inline constexpr const char* kParamsFileMissing = "参数文件不存在,用默认参数初始化!请修改参数!";

// The file's text for `params`: 16 records, CR LF line breaks, no line break at the end. The
// loading point is written in millimetres.
std::string FormatSysData(const MachineParams& params);

// Reads the 16 records from `text` into `params`. Fields a damaged or short file does not reach
// keep their values. The one check: a scale field (pulses per revolution, screw lead) that cannot
// scale its axis gets its default back and is returned, so the caller can tell the operator. The
// loading point is read in millimetres and kept in pulses, truncated toward zero.
std::vector<RefusedScale> ScanSysData(std::string_view text, MachineParams& params);

// Reads SysData.ini, first removing temporary files a killed save left beside it and its backup.
// When the file does not exist, tells the operator and writes the record as it is (the defaults
// at start-up). When it exists but cannot be read, says why and ends the process: neither the
// defaults nor the operator's file are safe to go on with. Refused scale fields are named in one
// warning box and run with their defaults; the file keeps them until the next save.
void LoadMachineParams(MachineParams& params, const DataFiles& files);

// Writes the whole record to SysData.ini. When the file cannot be written, shows the creation
// error and ends the process; returns false in case the terminator lets it return.
bool SaveMachineParams(const MachineParams& params, const DataFiles& files);

} // namespace vantor
