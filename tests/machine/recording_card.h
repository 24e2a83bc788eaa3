// A Card that passes every call on to another and keeps a log of the motion calls.
#pragma once

#include "machine/card.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace vantor::testing {

class RecordingCard : public Card {
public:
    // The card behind may be named after this one was handed out, before the first call.
    void Wrap(Card& inner) { inner_ = &inner; }

    int Init(int* info) override { return inner_->Init(info); }
    void SetOutmode(int axis, int mode) override { inner_->SetOutmode(axis, mode); }
    void SetAxisMode(int axis, int high, int off) override { inner_->SetAxisMode(axis, high, off); }
    void SetOutput(std::uint32_t word, std::uint32_t levels) override { inner_->SetOutput(word, levels); }
    std::uint32_t GetInput(std::uint32_t levels) override { return inner_->GetInput(levels); }
    std::uint32_t GetAxisStatus(int axis) override { return inner_->GetAxisStatus(axis); }
    std::int32_t GetPos(int axis) override { return inner_->GetPos(axis); }
    std::int32_t GetHPos(int axis) override { return inner_->GetHPos(axis); }
    void SetPos(int axis, std::int32_t position) override { inner_->SetPos(axis, position); }
    void TMove(int axis, double speed, double accel, std::int32_t target) override
    {
        Log("TMove(%d,%g,%g,%d)", axis, speed, accel, target);
        inner_->TMove(axis, speed, accel, target);
    }
    void VMove(int axis, double speed, double accel, int direction) override
    {
        Log("VMove(%d,%g,%g,%d)", axis, speed, accel, direction);
        inner_->VMove(axis, speed, accel, direction);
    }
    void HMove(int axis, double speed, double accel) override { inner_->HMove(axis, speed, accel); }
    void LineMove(int a1, std::int32_t t1, int a2, std::int32_t t2, double start, double speed, double accel) override
    {
        Log("LineMove(%d,%d,%d,%d,%g,%g,%g)", a1, t1, a2, t2, start, speed, accel);
        inner_->LineMove(a1, t1, a2, t2, start, speed, accel);
    }
    void ChangeSpeed(int axis, double speed, double accel) override { inner_->ChangeSpeed(axis, speed, accel); }
    void DecelStop(int axis) override
    {
        Log("DecelStop(%d)", axis);
        inner_->DecelStop(axis);
    }
    void SuddenStop(int axis) override
    {
        Log("SuddenStop(%d)", axis);
        inner_->SuddenStop(axis);
    }

    std::vector<std::string> Calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void ClearCalls()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    template <typename... Values>
    void Log(const char* format, Values... values)
    {
        char text[160];
        std::snprintf(text, sizeof text, format, values...);
        std::lock_guard lock(mutex_);
        calls_.emplace_back(text);
    }

    Card* inner_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

} // namespace vantor::testing
