// What the status panel and the line list show on each 5 ms tick: texts made from one snapshot,
// written to a control only when they changed.
#pragma once

#include "app/command_ids.h"
#include "app/status_snapshot.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vantor {

struct MachineParams;

// The panel's widgets, as the model drives them. Every call changes what the operator sees.
class StatusPanelView {
public:
    virtual ~StatusPanelView() = default;
    virtual void SetText(PanelControl control, const std::string& text) = 0;
    virtual void SetDrillingLamp(bool on) = 0;
    virtual void SetClampCaption(const std::string& caption) = 0;
    // Lays the panel out for its present size and redraws it.
    virtual void LayOut() = 0;
    // Empties the line list, fills it with the loaded program's lines and selects row 0; returns
    // the number of rows.
    virtual int RebuildLineList() = 0;
    virtual void SelectLine(int row) = 0;
    // The machine's CurrentLine pointed past the list: it starts again from row 0.
    virtual void ResetCurrentLine() = 0;
};

// What the tick needs besides the machine state.
struct PanelFrame {
    bool ShowDrawing = true;
    bool ShowToolShapes = true;
    bool ProgramLoaded = false;  // the document loaded a program since the last tick
    int ClientWidth = 0;         // the frame's client area and the panel's height, in pixels
    int ClientHeight = 0;
    int PanelHeight = 0;
};

// Texts of single values, as the panel shows them.
std::string MillimetreText(std::int32_t pulses, std::int32_t pulsesPerRev, double screwLead);
std::string HolesText(std::uint32_t drilled, std::uint32_t total);
std::string PartsText(std::uint32_t done, std::uint32_t target, bool partLimitOn);
std::string TotalTimeText(std::uint32_t totalMs);
std::string ElapsedText(std::int32_t elapsedMs);
std::string ElapsedMillisecondsText(std::int32_t elapsedMs);
std::string SpeedOverrideText(std::int32_t speedOverride);
std::string MoveModeText(const MachineParams& params, std::int32_t manualPanelMode, std::int32_t speedOverride);
// The limit message of one axis: the status word's limit bits or the limit inputs.
std::string LimitText(const MachineParams& params, bool axisX, std::int32_t axisStatus, std::uint32_t inputs);
const char* ClampCaption(bool clamped);

class StatusPanelModel {
public:
    // One tick, in the frame's order: coordinates, holes, parts, limit messages, times; with the
    // drawing shown also the layout, lamp, clamp caption, move-mode text and line list.
    void Tick(const StatusSnapshot& snap, const MachineParams& params, const PanelFrame& frame,
              StatusPanelView& view);

    // Ticks a limit message waits at least after the last one.
    static constexpr int kLimitRefreshTicks = 10;

private:
    void ShowCoordinates(const StatusSnapshot& snap, const MachineParams& params, StatusPanelView& view);
    void ShowLimits(const StatusSnapshot& snap, const MachineParams& params, StatusPanelView& view);
    void ShowTimes(const StatusSnapshot& snap, StatusPanelView& view);
    void ShowOutputs(const StatusSnapshot& snap, const MachineParams& params, StatusPanelView& view);
    void FollowLines(const StatusSnapshot& snap, const PanelFrame& frame, StatusPanelView& view);
    void Write(PanelControl control, const std::string& text, StatusPanelView& view);

    std::map<PanelControl, std::string> shown_;
    std::optional<std::int32_t> programX_;
    std::optional<std::int32_t> programY_;
    std::optional<std::int32_t> limitStatusX_;
    std::optional<std::int32_t> limitStatusY_;
    int limitTicks_ = kLimitRefreshTicks;
    std::optional<std::int32_t> elapsedMs_;
    std::optional<std::uint32_t> totalMs_;
    std::optional<bool> drilling_;
    std::optional<bool> clamped_;
    int layoutWidth_ = -1;
    int layoutHeight_ = -1;
    int layoutPanelHeight_ = -1;
    int lineCount_ = 0;
    std::int32_t selectedRow_ = 0;
};

} // namespace vantor
