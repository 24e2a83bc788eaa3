// Texts the load's statement stages add to their boxes.
#pragma once

namespace vantor {

inline constexpr const char* kEditAdvice = "\n代码文件有错,请按F9检查,编辑G代码文件!";

} // namespace vantor
