// Feeds arbitrary bytes to both converters, as text and as files: drawings and code files come from
// outside. A conversion that writes nothing must leave the old program file as it was; one that
// writes must leave a whole program and no temporary file.
#include "convert/dxf_converter.h"
#include "convert/procam_converter.h"
#include "convert/program_conversion.h"
#include "platform/prompter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOldProgram = "T9 D 9\r\nG00 X9 Y 9 M80\r\n";

class SilentPrompter : public vantor::Prompter {
public:
    vantor::MessageAnswer Ask(const std::string&, const std::string&, vantor::MessageIcon,
                              vantor::MessageButtons) override
    {
        return vantor::MessageAnswer::Ok;
    }
};

class CountingHandler : public vantor::ConvertedProgramHandler {
public:
    void RecordLastProgram(const std::string&) override { ++recorded; }
    void OpenProgram(const std::string&) override { ++opened; }

    int recorded = 0;
    int opened = 0;
};

void WriteFile(const fs::path& path, std::string_view content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(content.data(), static_cast<std::streamsize>(content.size()));
}

// The input file of each converter; its program file is the same name with ".cnc" added.
constexpr const char* kDrawingName = "input.dxf";
constexpr const char* kCamCodeName = "input.txt";
constexpr std::ptrdiff_t kScratchFiles = 4;

fs::path ProgramOf(const fs::path& source)
{
    return fs::path(source.string() + ".cnc");
}

// One scratch folder for the whole run, removed when the fuzzer exits. In memory where there is a
// tmpfs, so that the writer's flushes to disk cost nothing. It holds each converter's input file and
// its program file from one input to the next: every conversion starts from the old program, and
// only a conversion that wrote one is followed by putting the old program back.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm/vantor_fuzz_convert_XXXXXX"
                                                           : "/tmp/vantor_fuzz_convert_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
        for (const char* name : {kDrawingName, kCamCodeName}) {
            WriteFile(path / name, "");
            WriteFile(ProgramOf(path / name), kOldProgram);
        }
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }

    fs::path path;
};

const fs::path& Scratch()
{
    static const ScratchFolder folder;
    return folder.path;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_convert: %s\n", what);
        std::abort();
    }
}

template <typename Convert>
void ConvertAsFile(const char* name, std::string_view input, Convert convert)
{
    const fs::path source = Scratch() / name;
    const fs::path program = ProgramOf(source);
    WriteFile(source, input);
    SilentPrompter prompter;
    CountingHandler handler;

    const vantor::ConversionOutcome outcome = convert(source.string(), prompter, handler);

    const std::string written = ReadFile(program);
    if (outcome == vantor::ConversionOutcome::Written) {
        Check(handler.recorded == 1 && handler.opened == 1, "a written program was not handed on once");
        Check(written.size() >= 2 && written.compare(written.size() - 2, 2, "\r\n") == 0,
              "a written program does not end with a line end");
    } else {
        Check(handler.recorded == 0 && handler.opened == 0, "an unwritten program was handed on");
        Check(written == kOldProgram, "a conversion that wrote nothing changed the old program");
    }
    Check(std::distance(fs::directory_iterator(Scratch()), fs::directory_iterator()) == kScratchFiles,
          "a temporary file was left behind");
    if (outcome == vantor::ConversionOutcome::Written) {
        WriteFile(program, kOldProgram);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each input is converted once per reader and option: the drawing as text with the option the
    // file conversion below does not use, and the CAM code through its file conversion only, which
    // runs the same reading and writing passes as ConvertProCamText.
    const bool toolPerDiameter = size > 0 && (data[0] & 1) != 0;
    if (toolPerDiameter) {
        vantor::ConvertDxfText(text);
    } else {
        vantor::ConvertDxfDrawing(text, vantor::DxfOptions{true});
    }

    ConvertAsFile(kDrawingName, text, [&](const std::string& path, vantor::Prompter& prompter,
                                         vantor::ConvertedProgramHandler& handler) {
        return vantor::ConvertDxfFile(path, false, vantor::DxfOptions{toolPerDiameter}, prompter, handler).outcome;
    });
    ConvertAsFile(kCamCodeName, text, [](const std::string& path, vantor::Prompter& prompter,
                                        vantor::ConvertedProgramHandler& handler) {
        return vantor::ConvertProCamFile(path, prompter, handler).outcome;
    });
    return 0;
}
