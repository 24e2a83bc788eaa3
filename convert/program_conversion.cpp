// File handling around the converters: read the input, write the program, hand it on.
#include "convert/program_conversion.h"

#include "convert/dxf_converter.h"
#include "convert/procam_converter.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace vantor {
namespace {

constexpr const char* kOpenFailed = "文件打开失败！";
constexpr const char* kErrorCaption = "错误提示";
constexpr const char* kRunInProgress = "正在自动加工,不能进行转换!";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, count);
    }
    // A directory opens but cannot be read.
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return text;
}

// Program files are stored with Windows line ends, as a text-mode writer there stores "\n".
bool WriteProgramFile(const std::string& path, std::string_view program)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = true;
    for (const char c : program) {
        if (c == '\n' && std::fputc('\r', file) == EOF) {
            written = false;
        }
        if (std::fputc(c, file) == EOF) {
            written = false;
        }
    }
    return std::fclose(file) == 0 && written;
}

using TextConverter = std::string (*)(std::string_view);

ConversionOutcome ConvertFile(const std::string& path, TextConverter convert, Prompter& prompter,
                              ConvertedProgramHandler& handler)
{
    const std::optional<std::string> input = ReadWholeFile(path);
    if (!input) {
        prompter.Show(kOpenFailed, kErrorCaption, MessageIcon::Error);
        return ConversionOutcome::InputNotOpened;
    }
    const std::string outputPath = ConvertedProgramPath(path);
    if (!WriteProgramFile(outputPath, convert(*input))) {
        prompter.Show(kOpenFailed);
        return ConversionOutcome::OutputNotCreated;
    }
    handler.RecordLastProgram(outputPath);
    handler.OpenProgram(outputPath);
    return ConversionOutcome::Written;
}

} // namespace

std::string ConvertedProgramPath(std::string_view inputPath)
{
    return std::string(inputPath) + ".cnc";
}

ConversionOutcome ConvertDxfFile(const std::string& path, bool automaticRunInProgress,
                                 Prompter& prompter, ConvertedProgramHandler& handler)
{
    if (automaticRunInProgress) {
        prompter.Show(kRunInProgress, kDefaultCaption, MessageIcon::Error);
        return ConversionOutcome::RefusedDuringRun;
    }
    return ConvertFile(path, ConvertDxfText, prompter, handler);
}

ConversionOutcome ConvertProCamFile(const std::string& path, Prompter& prompter,
                                    ConvertedProgramHandler& handler)
{
    return ConvertFile(path, ConvertProCamText, prompter, handler);
}

} // namespace vantor
