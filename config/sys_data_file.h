// The machine parameter file SysData.ini: loading it at start-up and writing it whole.
#pragma once

#include "config/data_files.h"
#include "config/machine_params.h"

#include <string>
#include <string_view>

namespace vantor {

// Shown once when the parameter file is missing; the defaults are then written to it.
inline constexpr const char* kParamsFileMissing = "参数文件不存在,用默认参数初始化!请修改参数!";

// The file's text for `params`: 16 records, CR LF line breaks, no line break at the end. The
// loading point is written in millimetres.
std::string FormatSysData(const MachineParams& params);

// Reads the 16 records from `text` into `params`. Fields a damaged or short file does not reach
// keep their values; nothing is validated. The loading point is read in millimetres and kept in
// pulses, truncated toward zero.
void ScanSysData(std::string_view text, MachineParams& params);

// Reads SysData.ini; when it is missing, tells the operator and writes the record as it is
// (the defaults at start-up).
void LoadMachineParams(MachineParams& params, const DataFiles& files);

// Writes the whole record to SysData.ini. When the file cannot be written, shows the creation
// error and ends the process; returns false in case the terminator lets it return.
bool SaveMachineParams(const MachineParams& params, const DataFiles& files);

} // namespace vantor
