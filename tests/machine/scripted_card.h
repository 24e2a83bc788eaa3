// A Card for tests: input and status words come from scripts, every write is recorded.
#pragma once

#include "machine/offline_card.h"
#include "machine/machine_context.h"
#include "platform/testing/manual_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"

#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace vantor {

struct OutputWrite {
    std::uint32_t word;
    std::uint32_t levelMask;
    bool operator==(const OutputWrite&) const = default;
};

// The commands it does not record are the offline card's no-ops.
class ScriptedCard : public OfflineCard {
public:
    // Each read takes the next scripted word; an exhausted script repeats its last word (0 if none).
    void ScriptInputs(std::vector<std::uint32_t> words) { inputs_.assign(words.begin(), words.end()); }
    void ScriptStatus(int axis, std::vector<std::uint32_t> words)
    {
        status_[axis].assign(words.begin(), words.end());
    }

    int Init(int* info) override
    {
        *info = 0;
        return 1;
    }
    void SetOutput(std::uint32_t word, std::uint32_t levelMask) override
    {
        std::lock_guard lock(mutex_);
        outputs_.push_back({word, levelMask});
    }
    std::uint32_t GetInput(std::uint32_t levelMask) override
    {
        std::lock_guard lock(mutex_);
        inputLevelMasks_.push_back(levelMask);
        return Next(inputs_);
    }
    std::uint32_t GetAxisStatus(int axis) override
    {
        std::lock_guard lock(mutex_);
        return Next(status_[axis]);
    }
    void SetPos(int axis, std::int32_t position) override
    {
        std::lock_guard lock(mutex_);
        positionsSet_.emplace_back(axis, position);
    }

    std::vector<OutputWrite> Outputs() const
    {
        std::lock_guard lock(mutex_);
        return outputs_;
    }
    std::vector<std::uint32_t> InputLevelMasks() const
    {
        std::lock_guard lock(mutex_);
        return inputLevelMasks_;
    }
    std::vector<std::pair<int, std::int32_t>> PositionsSet() const
    {
        std::lock_guard lock(mutex_);
        return positionsSet_;
    }

private:
    static std::uint32_t Next(std::deque<std::uint32_t>& script)
    {
        if (script.empty())
            return 0;
        const std::uint32_t word = script.front();
        if (script.size() > 1)
            script.pop_front();
        return word;
    }

    mutable std::mutex mutex_;
    std::deque<std::uint32_t> inputs_;
    std::map<int, std::deque<std::uint32_t>> status_;
    std::vector<OutputWrite> outputs_;
    std::vector<std::uint32_t> inputLevelMasks_;
    std::vector<std::pair<int, std::int32_t>> positionsSet_;
};

// A machine context on the scripted card, a manual clock and in-memory services.
struct MachineFixture {
    ScriptedCard card;
    ManualClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counterStore;
    RecordingTerminator terminator;
    MachineContext machine{card, clock, prompter, counterStore};
};

} // namespace vantor
