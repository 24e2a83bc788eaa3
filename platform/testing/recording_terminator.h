// A Terminator for tests: records that the process would have ended, and returns.
#pragma once

#include "platform/terminator.h"

#include <optional>

namespace vantor {

class RecordingTerminator : public Terminator {
public:
    void EndProcess(int exitCode) override { exitCode_ = exitCode; }

    bool Ended() const { return exitCode_.has_value(); }
    std::optional<int> ExitCode() const { return exitCode_; }

private:
    std::optional<int> exitCode_;
};

} // namespace vantor
