// The compiled program: the machine steps a loaded program became, stored flat and contiguous.
#pragma once

#include "language/huge_page_allocator.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// The action texts the executor and the view recognise a step by. They are part of the compiled
// format: compare a step's Kind against these, byte for byte.
inline constexpr std::string_view kKindClampClose = "夹紧夹钳";
inline constexpr std::string_view kKindClampOpen = "松开夹钳";
inline constexpr std::string_view kKindReposition = "二次定位";
inline constexpr std::string_view kKindOutputOn = "开输出点";
inline constexpr std::string_view kKindOutputOff = "关输出点";
inline constexpr std::string_view kKindWaitInputOn = "等待输入点有效";
inline constexpr std::string_view kKindWaitInputOff = "等待输入点无效";
inline constexpr std::string_view kKindReturnToStart = "回程序起始点";
inline constexpr std::string_view kKindSetCoordinates = "设定坐标值";

// A step's action text. A million holes must not cost a million strings, so the text is not
// owned by the step: the fixed kinds point at the literals above and a tool-change prompt points
// into its program's prompt store, which keeps it at a stable address for the program's life.
// One pointer wide to keep a step at 48 bytes; texts are NUL-terminated.
class StepKind {
public:
    constexpr StepKind() = default;
    // `text` must be NUL-terminated and outlive every step that carries it.
    constexpr explicit StepKind(std::string_view text) : text_(text.data()) {}

    constexpr std::string_view Text() const { return text_; }
    constexpr bool Empty() const { return text_[0] == '\0'; }

    friend constexpr bool operator==(StepKind kind, std::string_view text) { return kind.Text() == text; }
    friend constexpr bool operator==(StepKind a, StepKind b) { return a.Text() == b.Text(); }

private:
    const char* text_ = "";
};

inline constexpr std::int8_t kRepositionAlongX = 1;
inline constexpr std::int8_t kRepositionAlongY = 2;

// One machine step. Positions are pulses in work coordinates. The executor and the preview write
// DoneMark while the view reads it: they go through std::atomic_ref on that field.
struct CPunchPoint {
    std::int32_t Line = 0;       // source line number of the statement that made the step
    std::int32_t X = 0;
    std::int32_t Y = 0;
    // Output/input number, dwell ms, -1 for a stop or prompt; for a repositioning the clamp
    // travel in pulses of its Axis.
    std::int32_t Param = 0;
    std::int32_t Tool = 0;       // index into the tool table
    std::int8_t Drill = 0;       // 1: a hole is drilled here
    std::int8_t StopAfter = 1;   // 0: the drill keeps running on to the next hole
    std::int8_t DoneMark = 1;    // compiler 1 (0 for set-coordinates); executor 0 pending, 2 done
    // A repositioning: the axis its clamps travel along (kRepositionAlongX or Y); 0 elsewhere.
    // Each repositioning carries its own distance, so a program may have several.
    std::int8_t Axis = 0;
    StepKind Kind;               // empty for an ordinary point
    double ToolAngle = 0.0;      // radians
    double SpeedFactor = 1.0;    // on machining speed and acceleration of the move here
};

// The ordered steps of the loaded program. The compiler only appends; the last step (the most
// recently made one) is always the tail, so the merge tests of the compiler look at back() only.
// Move-only: a copy would point its prompts into the other program's store.
class CompiledProgram {
public:
    CompiledProgram() = default;
    CompiledProgram(const CompiledProgram&) = delete;
    CompiledProgram& operator=(const CompiledProgram&) = delete;
    CompiledProgram(CompiledProgram&&) = default;
    CompiledProgram& operator=(CompiledProgram&&) = default;

    std::size_t Size() const { return steps_.size(); }
    bool Empty() const { return steps_.empty(); }
    const CPunchPoint& operator[](std::size_t index) const { return steps_[index]; }
    CPunchPoint& operator[](std::size_t index) { return steps_[index]; }
    std::span<const CPunchPoint> Steps() const { return steps_; }
    std::span<CPunchPoint> Steps() { return steps_; }

    // nullptr while the list is empty.
    CPunchPoint* Last() { return steps_.empty() ? nullptr : &steps_.back(); }
    const CPunchPoint* Last() const { return steps_.empty() ? nullptr : &steps_.back(); }

    CPunchPoint& Append(const CPunchPoint& step)
    {
        steps_.push_back(step);
        return steps_.back();
    }
    void RemoveLast() { steps_.pop_back(); }

    // Makes room for `more` further steps ahead of a pattern whose size is known, so a large
    // pattern grows the storage once instead of through repeated doubling.
    void ReserveMore(std::size_t more);

    // Keeps a prompt text for the program's lifetime and returns the kind that shows it.
    StepKind KeepPrompt(std::string text);

    // Destroys every step and prompt and forgets the last step.
    void Clear();

    // Bytes held for the steps and prompts, for the memory budget.
    std::size_t BytesUsed() const;

private:
    std::vector<CPunchPoint, HugePageAllocator<CPunchPoint>> steps_;
    std::deque<std::string> prompts_;  // deque: growing never moves the texts steps point at
};

} // namespace vantor
