// The status panel's texts and their caches.
#include "app/status_panel_model.h"

#include "config/machine_params.h"
#include "machine/io_functions.h"
#include "machine/machine_io.h"
#include "platform/c_numbers.h"

namespace vantor {

namespace {

// Turns one snapshot of the machine into the panel's texts, lamp, clamp caption and selected line.
// Tick runs the groups in turn; their texts come from the free functions and go through Write,
// which passes on only text that differs from what the control last got. Empty optionals and a
// layout size of -1 make the first pass count as a change. The steps after the ShowDrawing test
// run only on ticks that show the drawing.
bool HasPort(const MachineParams& params, InputFunction function)
{
    return params.InputMask[static_cast<std::size_t>(function)] != 0;
}

bool AnyLimitInputWired(const MachineParams& params)
{
    return HasPort(params, InputFunction::LimitXPlus) || HasPort(params, InputFunction::LimitXMinus) ||
           HasPort(params, InputFunction::LimitYPlus) || HasPort(params, InputFunction::LimitYMinus);
}

constexpr std::int32_t kPositiveLimitBit = 0x02;
constexpr std::int32_t kNegativeLimitBit = 0x04;

} // namespace

std::string MillimetreText(std::int32_t pulses, std::int32_t pulsesPerRev, double screwLead)
{
    // The product is taken in double, so large pulse counts do not overflow, and zero pulses per
    // revolution give 0.000 instead of a division by zero. 2000 pulses at 1000 per revolution and
    // a lead of 5 give 10.000.
    const double mm = pulsesPerRev == 0 ? 0.0 : pulses * screwLead / pulsesPerRev;
    return Format("%.3f", mm);
}

std::string HolesText(std::uint32_t drilled, std::uint32_t total)
{
    return Format("%d/%d", static_cast<int>(drilled), static_cast<int>(total));
}

std::string PartsText(std::uint32_t done, std::uint32_t target, bool partLimitOn)
{
    // A target of 0 counts as none: 3 parts done show as 3, while a target of 8 gives 3/8.
    if (partLimitOn && target != 0)
        return Format("%d/%d", static_cast<int>(done), static_cast<int>(target));
    return Format("%d", static_cast<int>(done));
}

std::string TotalTimeText(std::uint32_t totalMs)
{
    // Hours are not padded and leftover seconds are cut off: 5430000 ms gives 1:30.
    return Format("%d:%02d", static_cast<int>(totalMs / 3600000u), static_cast<int>(totalMs / 60000u % 60u));
}

std::string ElapsedText(std::int32_t elapsedMs)
{
    // The milliseconds are left to ElapsedMillisecondsText, which fills its own control: 3723045
    // ms gives 01 : 02 : 03 : here and 045 there.
    return Format("%02d : %02d : %02d :", elapsedMs / 3600000, elapsedMs / 60000 % 60, elapsedMs / 1000 % 60);
}

std::string ElapsedMillisecondsText(std::int32_t elapsedMs) { return Format("%03d", elapsedMs % 1000); }

// The override counts in tenths, so 10 shows as F 100% and 5 as F 50%.
std::string SpeedOverrideText(std::int32_t speedOverride) { return Format("F %d%%", speedOverride * 10); }

std::string MoveModeText(const MachineParams& params, std::int32_t manualPanelMode, std::int32_t speedOverride)
{
    if (manualPanelMode == 1) {
        // Held as a double so that the division below keeps its fraction; 1.0 replaces a zero to
        // keep that division defined.
        const double perRev = params.XPulsesPerRev == 0 ? 1.0 : params.XPulsesPerRev;
        return Format("移动:%.3f", params.XManualSpeed * params.XScrewLead / perRev * speedOverride / 10);
    }
    if (manualPanelMode == 2)
        return Format("点动:%.3f", speedOverride * params.JogDistance / 10);
    return {};
}

std::string LimitText(const MachineParams& params, bool axisX, std::int32_t axisStatus, std::uint32_t inputs)
{
    const InputFunction plus = axisX ? InputFunction::LimitXPlus : InputFunction::LimitYPlus;
    const InputFunction minus = axisX ? InputFunction::LimitXMinus : InputFunction::LimitYMinus;
    // The positive side is tested first and wins when both sides report.
    if ((axisStatus & kPositiveLimitBit) != 0 || InputActive(params, plus, inputs))
        return axisX ? "X轴碰到正限位" : "Y轴碰到正限位";
    if ((axisStatus & kNegativeLimitBit) != 0 || InputActive(params, minus, inputs))
        return axisX ? "X轴碰到负限位" : "Y轴碰到负限位";
    return {};
}

const char* ClampCaption(bool clamped) { return clamped ? "紧" : "松"; }

void StatusPanelModel::Tick(const StatusSnapshot& snap, const MachineParams& params, const PanelFrame& frame,
                            StatusPanelView& view)
{
    ShowCoordinates(snap, params, view);
    Write(PanelControl::Holes, HolesText(snap.HolesDrilled, snap.TotalHoles), view);
    Write(PanelControl::Parts, PartsText(snap.PartsDone, snap.PartsTarget, snap.PartLimitOn), view);
    ShowLimits(snap, params, view);
    ShowTimes(snap, view);
    Write(PanelControl::SpeedOverride, SpeedOverrideText(snap.SpeedOverride), view);
    // Sizes are not remembered while the drawing is hidden, so a resize made meanwhile is still
    // laid out on the next tick that shows it.
    if (!frame.ShowDrawing)
        return;
    if (frame.ProgramLoaded || frame.ClientWidth != layoutWidth_ || frame.ClientHeight != layoutHeight_ ||
        frame.PanelHeight != layoutPanelHeight_) {
        layoutWidth_ = frame.ClientWidth;
        layoutHeight_ = frame.ClientHeight;
        layoutPanelHeight_ = frame.PanelHeight;
        view.LayOut();
    }
    ShowOutputs(snap, params, view);
    Write(PanelControl::MoveMode, MoveModeText(params, snap.ManualPanelMode, snap.SpeedOverride), view);
    FollowLines(snap, frame, view);
}

void StatusPanelModel::ShowCoordinates(const StatusSnapshot& snap, const MachineParams& params,
                                       StatusPanelView& view)
{
    // Wrapping arithmetic, as the 32-bit counters of the card wrap.
    const auto programX = static_cast<std::int32_t>(static_cast<std::uint32_t>(snap.MachinePosX) -
                                                    static_cast<std::uint32_t>(snap.WorkOriginX) +
                                                    static_cast<std::uint32_t>(snap.RepositionShiftX));
    const auto programY = static_cast<std::int32_t>(static_cast<std::uint32_t>(snap.MachinePosY) -
                                                    static_cast<std::uint32_t>(snap.WorkOriginY) +
                                                    static_cast<std::uint32_t>(snap.RepositionShiftY));
    // A running preview gets past this test even when the position is unchanged; Write still drops
    // equal texts.
    if (programX == programX_ && programY == programY_ && !snap.PreviewRunning)
        return;
    programX_ = programX;
    programY_ = programY;
    Write(PanelControl::WorkX, MillimetreText(programX, params.XPulsesPerRev, params.XScrewLead), view);
    Write(PanelControl::WorkY, MillimetreText(programY, params.YPulsesPerRev, params.YScrewLead), view);
    Write(PanelControl::MachineX, MillimetreText(snap.MachinePosX, params.XPulsesPerRev, params.XScrewLead), view);
    Write(PanelControl::MachineY, MillimetreText(snap.MachinePosY, params.YPulsesPerRev, params.YScrewLead), view);
}

void StatusPanelModel::ShowLimits(const StatusSnapshot& snap, const MachineParams& params, StatusPanelView& view)
{
    ++limitTicks_;
    const bool statusChanged = snap.AxisStatusX != limitStatusX_ || snap.AxisStatusY != limitStatusY_;
    const bool inputsMayLimit = snap.InputImage != 0 && AnyLimitInputWired(params);
    // The counter starts at 10 and is raised before the test, so the first tick can write. After a
    // write it restarts at 0 and passes again at 11, on the eleventh tick. Until then the old
    // statuses stay stored, so a change that lasts is still seen as one.
    if (!(statusChanged || inputsMayLimit) || limitTicks_ <= kLimitRefreshTicks)
        return;
    limitTicks_ = 0;
    limitStatusX_ = snap.AxisStatusX;
    limitStatusY_ = snap.AxisStatusY;
    Write(PanelControl::LimitX, LimitText(params, true, snap.AxisStatusX, snap.InputImage), view);
    Write(PanelControl::LimitY, LimitText(params, false, snap.AxisStatusY, snap.InputImage), view);
}

void StatusPanelModel::ShowTimes(const StatusSnapshot& snap, StatusPanelView& view)
{
    if (snap.ElapsedMs == elapsedMs_ && snap.TotalTimeMs == totalMs_)
        return;
    // The hours, minutes and seconds are rewritten only when the whole second differs: 1999 to
    // 2000 ms does it, 2000 to 2005 does not.
    if (!elapsedMs_ || snap.ElapsedMs / 1000 != *elapsedMs_ / 1000)
        Write(PanelControl::Elapsed, ElapsedText(snap.ElapsedMs), view);
    Write(PanelControl::ElapsedMs, ElapsedMillisecondsText(snap.ElapsedMs), view);
    Write(PanelControl::TotalTime, TotalTimeText(snap.TotalTimeMs), view);
    elapsedMs_ = snap.ElapsedMs;
    totalMs_ = snap.TotalTimeMs;
}

void StatusPanelModel::ShowOutputs(const StatusSnapshot& snap, const MachineParams& params, StatusPanelView& view)
{
    const bool drilling = (snap.OutputImage & OutputFunctionMask(params, OutputFunction::Drilling)) != 0;
    if (drilling != drilling_) {
        drilling_ = drilling;
        view.SetDrillingLamp(drilling);
    }
    const bool clamped = (snap.OutputImage & OutputFunctionMask(params, OutputFunction::ClampClose)) != 0;
    if (clamped != clamped_) {
        clamped_ = clamped;
        view.SetClampCaption(ClampCaption(clamped));
    }
}

void StatusPanelModel::FollowLines(const StatusSnapshot& snap, const PanelFrame& frame, StatusPanelView& view)
{
    if (frame.ProgramLoaded) {
        lineCount_ = view.RebuildLineList();
        // RebuildLineList has already selected row 0, so only the remembered row is brought in
        // line, without a SelectLine call.
        selectedRow_ = 0;
    }
    if (!frame.ShowToolShapes || snap.CurrentLine == selectedRow_ || lineCount_ == 0)
        return;
    std::int32_t row = snap.CurrentLine;
    // With 5 rows the valid lines are 0 to 4; a line of 5 or -1 falls back to row 0, and the view
    // is told to reset the machine's own value.
    if (row < 0 || row >= lineCount_) {
        row = 0;
        view.ResetCurrentLine();
    }
    selectedRow_ = row;
    view.SelectLine(row);
}

void StatusPanelModel::Write(PanelControl control, const std::string& text, StatusPanelView& view)
{
    // A control with no entry yet is written even when its text is empty.
    const auto it = shown_.find(control);
    if (it != shown_.end() && it->second == text)
        return;
    shown_[control] = text;
    view.SetText(control, text);
}

} // namespace vantor
