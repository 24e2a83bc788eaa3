// Runs the live check on a thread of its own, so that a long program never holds up typing.
#pragma once

#include "scribe/check_box.h"
#include "scribe/check_settings.h"
#include "scribe/program_encoding.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vantor::scribe {

// Only the newest text counts: a text submitted while a check runs replaces any text still
// waiting, and the result of a check overtaken by a newer text is dropped, never delivered.
class CheckWorker {
public:
    // Called on the worker's thread with the generation the text was submitted with.
    using Deliver = std::function<void(std::uint64_t generation, CheckReport report)>;

    CheckWorker(CheckSettings settings, Deliver deliver);
    // Waits for a check under way to end; a waiting text is dropped.
    ~CheckWorker();
    CheckWorker(const CheckWorker&) = delete;
    CheckWorker& operator=(const CheckWorker&) = delete;

    // `text` is the editor's text (UTF-8, LF between lines), checked as the file `format` would
    // hold it. Returns at once.
    void Submit(std::uint64_t generation, std::string text, TextFormat format);

private:
    struct Job {
        std::uint64_t generation = 0;
        std::string text;
        TextFormat format;
    };

    void Loop();
    std::optional<Job> NextJob();

    const CheckSettings settings_;
    const Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> waiting_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

} // namespace vantor::scribe
