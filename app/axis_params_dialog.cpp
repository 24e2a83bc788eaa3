// Fields and enabling rules of the axis parameter dialog.
#include "app/axis_params_dialog.h"

#include "config/scale_fields.h"
#include "machine/card.h"
#include "platform/c_numbers.h"

#include <array>

namespace vantor {

namespace {

// Serves the parameter dialogs of both axes from one set of tables, in which each row names the X
// and the Y member of the same quantity. An axis argument picks the side, and any value other than
// kAxisX means Y. Loading turns pulse-based values into millimetres with the scale in the record,
// while storing uses the scale just typed in the form. AxisScaleProblem has to accept the form
// before it is stored, because storing divides by the typed lead. The enabling functions only
// compute which controls may be edited and leave the form as it is.
enum class Conversion { Atoi, Real, AxisMm };

// Atoi rows use the Integer pair, the other two conversions the Real pair. The pair that is used
// must be set, as it is followed without a null test; the other stays null.
struct AxisRow {
    int Control;
    std::string_view LabelX;
    std::string_view LabelY;
    std::string_view Unit;
    Conversion How;
    double MachineParams::*RealX = nullptr;
    double MachineParams::*RealY = nullptr;
    std::int32_t MachineParams::*IntegerX = nullptr;
    std::int32_t MachineParams::*IntegerY = nullptr;
};

using P = MachineParams;
constexpr std::string_view kMmPerS = "单位:毫米/秒";
constexpr std::string_view kMmPerS2 = "单位:毫米/秒/秒";
constexpr std::string_view kMm = "单位:毫米";

const AxisRow kRows[] = {
    {1015, "每转脉冲数", "每转脉冲数", "单位:无", Conversion::Atoi, nullptr, nullptr, &P::XPulsesPerRev,
     &P::YPulsesPerRev},
    {1016, "丝杆导程", "丝杆导程", kMm, Conversion::Real, &P::XScrewLead, &P::YScrewLead},
    {1014, "X轴手动速度", "Y轴手动速度", kMmPerS, Conversion::AxisMm, &P::XManualSpeed, &P::YManualSpeed},
    {1018, "X轴手动加速度", "Y轴手动加速度", kMmPerS2, Conversion::AxisMm, &P::XManualAccel, &P::YManualAccel},
    {1093, "Home距离", "Home距离", kMm, Conversion::Real, &P::XHomeDistance, &P::YHomeDistance},
    {1094, "X轴回零速度", "Y轴回零速度", kMmPerS, Conversion::AxisMm, &P::XHomeSpeed, &P::YHomeSpeed},
    {1095, "X轴回零加速度", "Y轴回零加速度", kMmPerS2, Conversion::AxisMm, &P::XHomeAccel, &P::YHomeAccel},
    {kSoftLimitNegControl, "负极限", "负极限", "", Conversion::AxisMm, &P::XSoftLimitNeg, &P::YSoftLimitNeg},
    {kSoftLimitPosControl, "正极限", "正极限", "", Conversion::AxisMm, &P::XSoftLimitPos, &P::YSoftLimitPos},
    {kDecelNegControl, "负减速", "负减速", "", Conversion::Real, &P::XDecelNeg, &P::YDecelNeg},
    {kDecelPosControl, "正减速", "正减速", "", Conversion::Real, &P::XDecelPos, &P::YDecelPos},
};

struct AxisCheck {
    DialogField Field;
    std::int32_t MachineParams::*X;
    std::int32_t MachineParams::*Y;
};

// DriveAlarmOff fills both columns because the record has one value for the two axes: a change
// made in the dialog of X also shows in that of Y.
const AxisCheck kChecks[] = {
    {{kHomeEnabledControl, "回零有效", ""}, &P::XHomeEnabled, &P::YHomeEnabled},
    {{kSoftLimitOnControl, "软限位开", ""}, &P::XSoftLimitOn, &P::YSoftLimitOn},
    {{kDecelOnControl, "减速有效", ""}, &P::XDecelOn, &P::YDecelOn},
    {{kLimitActiveHighControl, "限位信号高电平有效", ""}, &P::XLimitActiveHigh, &P::YLimitActiveHigh},
    {{kDriveAlarmOffControl, "禁用驱动报警", ""}, &P::DriveAlarmOff, &P::DriveAlarmOff},
};

// The two extra places hold the control-mode buttons. They are not rows of kChecks because
// together they stand for one pulse mode, not for a flag each.
const std::array<DialogField, std::size(kChecks) + 2> kCheckFields = [] {
    std::array<DialogField, std::size(kChecks) + 2> fields{};
    for (std::size_t i = 0; i < std::size(kChecks); ++i)
        fields[i] = kChecks[i].Field;
    fields[std::size(kChecks)] = {kDirPulseControl, "Dir+Pulse", ""};
    fields[std::size(kChecks) + 1] = {kCwCcwControl, "CW+CCW", ""};
    return fields;
}();

std::array<DialogField, std::size(kRows)> FieldsOf(int axis)
{
    std::array<DialogField, std::size(kRows)> fields{};
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        fields[i] = {kRows[i].Control, axis == kAxisX ? kRows[i].LabelX : kRows[i].LabelY, kRows[i].Unit};
    return fields;
}

const std::array<DialogField, std::size(kRows)> kFieldsX = FieldsOf(kAxisX);
const std::array<DialogField, std::size(kRows)> kFieldsY = FieldsOf(kAxisY);

// Returns the member pointer rather than the value, so the same helper serves reading in the load
// and assignment in the store.
template <typename T>
T P::*Member(T P::*x, T P::*y, int axis)
{
    return axis == kAxisX ? x : y;
}

std::int32_t PulseModeOf(const MachineParams& params, int axis)
{
    return axis == kAxisX ? params.XPulseMode : params.YPulseMode;
}

} // namespace

std::string AxisDialogTitle(int axis) { return axis == kAxisX ? "设置X轴参数" : "设置Y轴参数"; }

std::span<const DialogField> AxisParamsFields(int axis)
{
    if (axis == kAxisX)
        return kFieldsX;
    return kFieldsY;
}

std::span<const DialogField> AxisParamsChecks() { return kCheckFields; }

AxisEnabling OpeningEnabling(const MachineParams& params, int axis)
{
    const AxisParams a = params.Axis(axis);
    // With soft limits on and homing off, X gets false here and Y gets true.
    const bool decel = axis == kAxisX ? a.SoftLimitOn && a.HomeEnabled : a.SoftLimitOn;
    return {a.HomeEnabled, a.HomeEnabled, decel};
}

AxisEnabling EnablingAfterHomeClick(const DialogForm& form)
{
    const bool home = form.Checked(kHomeEnabledControl);
    // Homing governs all three: with it off, even a checked soft limit box leaves the slow-down
    // controls closed.
    return {home, home, home && form.Checked(kSoftLimitOnControl)};
}

// `current` is a copy, and its other two members go back unchanged, so the caller must pass the
// enabling now in force.
AxisEnabling EnablingAfterSoftLimitClick(const DialogForm& form, AxisEnabling current)
{
    current.DecelEditable = form.Checked(kSoftLimitOnControl);
    return current;
}

void ClickControlMode(DialogForm& form, int control)
{
    // Both boxes are written from one comparison, so exactly one ends up checked. Any control
    // other than Dir+Pulse selects CW+CCW.
    form.Checks[kDirPulseControl] = control == kDirPulseControl;
    form.Checks[kCwCcwControl] = control != kDirPulseControl;
}

DialogForm LoadAxisParamsForm(const MachineParams& params, int axis)
{
    const double perMm = PulsesPerMm(params, axis);
    DialogForm form;
    for (const AxisRow& row : kRows) {
        std::string& text = form.Texts[row.Control];
        switch (row.How) {
        case Conversion::Atoi: text = IntegerText(params.*Member(row.IntegerX, row.IntegerY, axis)); break;
        case Conversion::Real: text = RealText(params.*Member(row.RealX, row.RealY, axis)); break;
        case Conversion::AxisMm:
            text = MillimetreText(params.*Member(row.RealX, row.RealY, axis), perMm);
            break;
        }
    }
    for (const AxisCheck& check : kChecks)
        form.Checks[check.Field.Control] = params.*Member(check.X, check.Y, axis) != 0;
    // Mode 1 is Dir+Pulse and any other value shows as CW+CCW, which is stored as 3. A record
    // holding 2 therefore becomes 3 after a load and a store.
    const bool dirPulse = PulseModeOf(params, axis) == 1;
    form.Checks[kDirPulseControl] = dirPulse;
    form.Checks[kCwCcwControl] = !dirPulse;
    return form;
}

std::optional<std::string> AxisScaleProblem(const DialogForm& form)
{
    const std::int32_t pulses = Atoi(form.Text(1015));
    // The order matters: the lead is judged together with the pulse count, and && lets it be
    // judged only once that count is known to be usable.
    if (UsablePulsesPerRev(pulses) && UsableScrewLead(Atof(form.Text(1016)), pulses))
        return std::nullopt;
    return std::string(kUnusableScale);
}

void StoreAxisParamsForm(const DialogForm& form, int axis, MachineParams& params)
{
    // Read from the form because the record still holds the old scale at this point. The lead is a
    // double, so nothing is truncated: 10000 pulses and a lead of 5 mm give 2000 pulses per
    // millimetre, and a typed speed of 20 mm/s becomes 40000 pulses per second.
    const double perMm = Atoi(form.Text(1015)) / Atof(form.Text(1016));
    for (const AxisRow& row : kRows) {
        const std::string& text = form.Text(row.Control);
        switch (row.How) {
        case Conversion::Atoi: params.*Member(row.IntegerX, row.IntegerY, axis) = Atoi(text); break;
        case Conversion::Real: params.*Member(row.RealX, row.RealY, axis) = Atof(text); break;
        case Conversion::AxisMm:
            params.*Member(row.RealX, row.RealY, axis) = PulsesFromMillimetreText(text, perMm);
            break;
        }
    }
    for (const AxisCheck& check : kChecks)
        params.*Member(check.X, check.Y, axis) = form.Checked(check.Field.Control) ? 1 : 0;
    (axis == kAxisX ? params.XPulseMode : params.YPulseMode) = form.Checked(kDirPulseControl) ? 1 : 3;
}

void ConfigureAxisCard(Card& card, const MachineParams& params, int axis)
{
    // X sets its signal levels before its pulse mode and Y the other way round, so folding the
    // branches into one would change the order of the card calls for one axis.
    if (axis == kAxisX) {
        card.SetAxisMode(kAxisX, params.XLimitActiveHigh, params.DriveAlarmOff);
        card.SetOutmode(kAxisX, params.XPulseMode);
        return;
    }
    card.SetOutmode(kAxisY, params.YPulseMode);
    card.SetAxisMode(kAxisY, params.YLimitActiveHigh, params.DriveAlarmOff);
}

} // namespace vantor
