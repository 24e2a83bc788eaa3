// The axis parameter dialog (CAxisDlg) for X or Y: scale, manual and homing speeds, soft limits
// and slow-down positions, control mode and signal levels of one axis.
#pragma once

#include "app/dialog_texts.h"
#include "config/machine_params.h"

#include <optional>
#include <span>
#include <string>

namespace vantor {

class Card;

// Control numbers of the check boxes and radio buttons.
inline constexpr int kHomeEnabledControl = 996;
inline constexpr int kSoftLimitOnControl = 985;
inline constexpr int kDecelOnControl = 987;
inline constexpr int kLimitActiveHighControl = 995;
inline constexpr int kDriveAlarmOffControl = 1038;
inline constexpr int kDirPulseControl = 1022;
inline constexpr int kCwCcwControl = 1023;
// Edits whose enabling follows the check boxes.
inline constexpr int kSoftLimitNegControl = 1019;
inline constexpr int kSoftLimitPosControl = 1021;
inline constexpr int kDecelNegControl = 1020;
inline constexpr int kDecelPosControl = 1026;

inline constexpr const char* kMachiningRangeGroup = "加工范围";
inline constexpr const char* kControlModeGroup = "控制方式";

// "设置X轴参数" or "设置Y轴参数".
std::string AxisDialogTitle(int axis);

// The edits of the axis's dialog in order, labels naming the axis where the dialog does.
std::span<const DialogField> AxisParamsFields(int axis);
// The check boxes and radio buttons, with their texts.
std::span<const DialogField> AxisParamsChecks();

// Which controls the operator may change.
struct AxisEnabling {
    bool LimitsEditable = false;     // 1019, 1021
    bool SoftLimitCheckable = false;  // 985
    bool DecelEditable = false;      // 1020, 1026 and 987
    friend bool operator==(const AxisEnabling&, const AxisEnabling&) = default;
};

// When the dialog opens: from the record. The slow-down edits of X need homing and soft limits;
// those of Y only soft limits.
AxisEnabling OpeningEnabling(const MachineParams& params, int axis);
// After a click on "回零有效": from the check boxes, for both axes alike.
AxisEnabling EnablingAfterHomeClick(const DialogForm& form);
// After a click on "软限位开": only the slow-down controls follow, from 985 alone.
AxisEnabling EnablingAfterSoftLimitClick(const DialogForm& form, AxisEnabling current);
// A click on one of the two control-mode buttons checks it and clears the other.
void ClickControlMode(DialogForm& form, int control);

DialogForm LoadAxisParamsForm(const MachineParams& params, int axis);

// A pulse count or lead that cannot scale the axis (0, negative, not a number) would make every
// millimetre conversion divide by zero; the message that refuses it, or nothing when both serve.
std::optional<std::string> AxisScaleProblem(const DialogForm& form);
inline constexpr const char* kUnusableScale = "每转脉冲数和丝杆导程必须大于0!";

// Stores the form: pulses per revolution and lead first, then every millimetre value through the
// new pulses per millimetre, so that a changed lead keeps the speeds typed in mm/s.
void StoreAxisParamsForm(const DialogForm& form, int axis, MachineParams& params);

// The card set-up that follows a confirmed axis dialog, in the order the axis needs it.
void ConfigureAxisCard(Card& card, const MachineParams& params, int axis);

} // namespace vantor
