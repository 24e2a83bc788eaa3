// Loading a program file into a document for vantor-cli, and printing its compiled steps.
#pragma once

#include "cli/offline_machine.h"
#include "app/program_document.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {

// A document on an offline machine whose parameters are the machine's (see LoadOfflineParams)
// with the "--set" options of the command line applied.
class OfflineDocument {
public:
    explicit OfflineDocument(Prompter& prompter);

    // False, after printing why, when an option is malformed; `rest` gets the other arguments.
    bool Configure(const std::vector<std::string_view>& args, std::vector<std::string_view>& rest);

    // The whole load, as the operator program does it. False, after printing why, when the file
    // cannot be read.
    bool Load(const std::string& path);

    CMardekDoc& Document() { return doc_; }
    MachineContext& Machine() { return machine_.Context(); }
    const DataFiles& Files() const { return machine_.Files(); }

private:
    OfflineMachine machine_;
    CMardekDoc doc_;
};

// Every step, then HOLES, the tool table, REPOSITION and PLATE records, one a line.
void PrintSteps(std::FILE* out, const CMardekDoc& doc, std::uint32_t holes);

} // namespace vantor::cli
