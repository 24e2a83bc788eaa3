// Saving the editor's text to its program file: all or nothing, the file staying the operator's.
#include "scribe/program_saving.h"

#include "platform/posix/file_io.h"

#include <cstdio>
#include <cstring>

namespace vantor::scribe {
namespace {

std::string CharacterText(char32_t c)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

} // namespace

std::optional<std::string> SaveProgram(const std::string& path, std::string_view text, const TextFormat& format)
{
    UnencodableCharacter problem;
    const std::optional<std::string> bytes = EncodeProgram(text, format, &problem);
    if (!bytes)
        return "第" + std::to_string(problem.line) + "行有GBK编码无法保存的字符(" + CharacterText(problem.character) +
               "),文件未保存。";
    if (const std::optional<FileWriteFailure> failure = ReplaceFile(path, *bytes))
        return "文件保存失败(" + failure->step + ": " + std::strerror(failure->error) + "),原文件保持不变。";
    return std::nullopt;
}

} // namespace vantor::scribe
