// The operator's messages of the converters' file handling: what could not be read or written.
#pragma once

#include "platform/posix/file_io.h"
#include "platform/posix/regular_file_reader.h"

#include <cstddef>
#include <string>

namespace vantor {

inline constexpr const char* kOpenFailed = "文件打开失败！";
inline constexpr const char* kErrorCaption = "错误提示";
inline constexpr const char* kRunInProgress = "正在自动加工,不能进行转换!";
inline constexpr const char* kNotADrawing = "不是DXF图形文件，或图形中没有实体段(ENTITIES)，没有转换！";
inline constexpr const char* kNoHoles = "图形中没有可转换为孔的圆、椭圆或方形样条曲线，没有转换！";
inline constexpr const char* kNoStatements = "ProCAM代码中没有可转换的语句，没有转换！";
inline constexpr const char* kTooManyLines = "ProCAM代码超过100000行，没有转换！";

// Why an input was not read: the plain open failure for a file that is missing or unreadable,
// more for one that is not a regular file or is too large.
std::string InputRefusedText(const std::string& path, const RegularFileRead& read, std::size_t maxBytes);

// Why the program file was not written: its path, the step that failed and the system's reason.
std::string WriteFailedText(const std::string& path, const FileWriteFailure& failure);

} // namespace vantor
