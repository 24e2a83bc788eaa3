// Runs the live check on a thread of its own, so that a long program never holds up typing.
#include "scribe/check_worker.h"

#include "scribe/live_check.h"

namespace vantor::scribe {

CheckWorker::CheckWorker(CheckSettings settings, Deliver deliver)
    : settings_(std::move(settings)), deliver_(std::move(deliver)), thread_([this] { Loop(); })
{
}

CheckWorker::~CheckWorker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.reset();
    }
    wake_.notify_one();
    thread_.join();
}

void CheckWorker::Submit(std::uint64_t generation, std::string text, TextFormat format)
{
    {
        std::lock_guard lock(mutex_);
        waiting_ = Job{generation, std::move(text), format};
    }
    wake_.notify_one();
}

std::optional<CheckWorker::Job> CheckWorker::NextJob()
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
    if (stopping_)
        return std::nullopt;
    std::optional<Job> job = std::move(waiting_);
    waiting_.reset();
    return job;
}

void CheckWorker::Loop()
{
    while (std::optional<Job> job = NextJob()) {
        // Characters that GBK lacks are ignored bytes to the language: the check goes on.
        const std::string bytes = EncodeProgram(job->text, job->format, nullptr, true).value_or(std::string());
        job->text.clear();
        CheckReport report = CheckProgramText(bytes, settings_);
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || waiting_.has_value())
                continue;  // overtaken by a newer text
        }
        deliver_(job->generation, std::move(report));
    }
}

} // namespace vantor::scribe
