// A Card that passes every call on to another and keeps a log of the motion calls. A test may
// also look at every call as it is made (`beforeCall`), to check or change what the caller sees.
#pragma once

#include "machine/card.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vantor::testing {

// Stands between the code under test and a real or simulated card. Each override first runs the
// `beforeCall` hook with the call's name, then, for moves and stops, writes a text line to the
// log, and last forwards to the wrapped card and returns its answer. Wrap must come before the
// first call, and the wrapped card must outlive its use here, as only a pointer is kept. A mutex
// guards the log, so it can be read while another thread is making calls.
class RecordingCard : public Card {
public:
    // The card behind may be named after this one was handed out, before the first call.
    void Wrap(Card& inner) { inner_ = &inner; }

    int Init(int* info) override { Before("Init"); return inner_->Init(info); }
    void SetOutmode(int axis, int mode) override { Before("SetOutmode"); inner_->SetOutmode(axis, mode); }
    void SetAxisMode(int axis, int high, int off) override { Before("SetAxisMode"); inner_->SetAxisMode(axis, high, off); }
    void SetOutput(std::uint32_t word, std::uint32_t levels) override { Before("SetOutput"); inner_->SetOutput(word, levels); }
    // The hook runs before the read, so an input it changes on the wrapped card is already in the
    // word returned here.
    std::uint32_t GetInput(std::uint32_t levels) override { Before("GetInput"); return inner_->GetInput(levels); }
    std::uint32_t GetAxisStatus(int axis) override { Before("GetAxisStatus"); return inner_->GetAxisStatus(axis); }
    std::int32_t GetPos(int axis) override { Before("GetPos"); return inner_->GetPos(axis); }
    std::int32_t GetHPos(int axis) override { Before("GetHPos"); return inner_->GetHPos(axis); }
    void SetPos(int axis, std::int32_t position) override { Before("SetPos"); inner_->SetPos(axis, position); }
    void TMove(int axis, double speed, double accel, std::int32_t target) override
    {
        Before("TMove");
        // %g keeps six significant digits: 120000 is logged as it is, but 1234567 would become
        // 1.23457e+06. Expected strings in tests must follow this form.
        Log("TMove(%d,%g,%g,%d)", axis, speed, accel, target);
        inner_->TMove(axis, speed, accel, target);
    }
    void VMove(int axis, double speed, double accel, int direction) override
    {
        Before("VMove");
        Log("VMove(%d,%g,%g,%d)", axis, speed, accel, direction);
        inner_->VMove(axis, speed, accel, direction);
    }
    // Reaches the hook but leaves no log line, as does ChangeSpeed.
    void HMove(int axis, double speed, double accel) override { Before("HMove"); inner_->HMove(axis, speed, accel); }
    void LineMove(int a1, std::int32_t t1, int a2, std::int32_t t2, double start, double speed, double accel) override
    {
        Before("LineMove");
        Log("LineMove(%d,%d,%d,%d,%g,%g,%g)", a1, t1, a2, t2, start, speed, accel);
        inner_->LineMove(a1, t1, a2, t2, start, speed, accel);
    }
    void ChangeSpeed(int axis, double speed, double accel) override { Before("ChangeSpeed"); inner_->ChangeSpeed(axis, speed, accel); }
    void DecelStop(int axis) override
    {
        Before("DecelStop");
        Log("DecelStop(%d)", axis);
        inner_->DecelStop(axis);
    }
    void SuddenStop(int axis) override
    {
        Before("SuddenStop");
        Log("SuddenStop(%d)", axis);
        inner_->SuddenStop(axis);
    }

    // Runs on the calling thread without the log's mutex held, so it may itself use Calls or
    // ClearCalls. Set it before other threads use the card, since access to it is not locked.
    std::function<void(const char* call)> beforeCall;

    std::vector<std::string> Calls() const
    {
        // The copy is made under the lock, so the caller can go through it while new calls are
        // logged.
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void ClearCalls()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    void Before(const char* call)
    {
        if (beforeCall)
            beforeCall(call);
    }

    template <typename... Values>
    void Log(const char* format, Values... values)
    {
        char text[160];
        // The values go through C varargs, so their types must match the format: int for %d,
        // double for %g. Text beyond 159 characters is cut off.
        std::snprintf(text, sizeof text, format, values...);
        std::lock_guard lock(mutex_);
        calls_.emplace_back(text);
    }

    Card* inner_ = nullptr;
    // Mutable so that the const Calls can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

} // namespace vantor::testing
