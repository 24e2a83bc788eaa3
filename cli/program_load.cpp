// Reads a program file and runs it through the checker and the front-end stages.
#include "cli/program_load.h"

#include "language/program_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vantor::cli {

bool ReadProgram(const std::string& path, LineList& lines)
{
    errno = 0;
    if (ReadProgramFile(path, lines)) {
        return true;
    }
    const int error = errno;
    std::fprintf(stderr, "vantor-cli: cannot read '%s': %s\n", path.c_str(),
                 error != 0 ? std::strerror(error) : "read failed");
    return false;
}

ProgramLoad LoadProgram(LineList sourceLines, Prompter& prompter)
{
    ProgramLoad load;
    load.syntaxPassed = RunSyntaxCheck(load.jud, std::move(sourceLines), prompter);
    load.frontEnd = RunFrontEnd(load.jud.CheckedLines, prompter);
    return load;
}

} // namespace vantor::cli
