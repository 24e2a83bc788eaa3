// Message texts for inputs that cannot be read and program files that cannot be written.
#include "convert/conversion_messages.h"

#include "platform/c_numbers.h"
#include "platform/text_codec.h"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace vantor {
namespace {

// Message boxes take UTF-8; a path in another encoding is shown with its other bytes replaced.
std::string PathForDisplay(const std::string& path)
{
    if (IsValidUtf8(path)) {
        return path;
    }
    std::string shown = path;
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            c = '?';
        }
    }
    return shown;
}

// strerror_r comes in two forms; both give the system's text for the error, in its language.
[[maybe_unused]] const char* ErrorText(int result, const char* buffer)
{
    return result == 0 ? buffer : "?";
}
[[maybe_unused]] const char* ErrorText(const char* result, const char*)
{
    return result;
}

std::string Reason(int error)
{
    std::array<char, 256> buffer{};
    return ErrorText(strerror_r(error, buffer.data(), buffer.size()), buffer.data());
}

// The writer names its steps in English; the operator reads them in Chinese.
std::string StepText(const std::string& step)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSteps{{
        {"open for writing", "打开文件"},
        {"create the temporary file", "创建临时文件"},
        {"write", "写入"},
        {"flush to disk", "写入磁盘"},
        {"close", "关闭文件"},
        {"rename", "替换原文件"},
    }};
    for (const auto& [english, chinese] : kSteps) {
        if (step == english) {
            return std::string(chinese);
        }
    }
    return step;
}

} // namespace

std::string InputRefusedText(const std::string& path, const RegularFileRead& read, std::size_t maxBytes)
{
    switch (read.status) {
    case RegularFileRead::Status::NotRegularFile:
        return std::string(kOpenFailed) + "\n" + PathForDisplay(path) + "\n不是普通文件";
    case RegularFileRead::Status::TooLarge:
        return "文件太大，没有转换！\n" + PathForDisplay(path) +
               Format("\n超过 %zu MB", maxBytes / (1024 * 1024));
    default:
        return kOpenFailed;
    }
}

std::string WriteFailedText(const std::string& path, const FileWriteFailure& failure)
{
    return "程序文件写入失败，原程序文件保持不变！\n" + PathForDisplay(path) + "\n" + StepText(failure.step) +
           "：" + Reason(failure.error);
}

} // namespace vantor
