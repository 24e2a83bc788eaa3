// The zero-point and plate setup dialog (CPunchDlg): machine kind, manual or automatic
// positioning, drilling-centre distances, plate size, loading point and the photoelectric zero
// search. It works on copies and changes the record only at OK (the photoelectric switch, at once).
#pragma once

#include "app/dialog_texts.h"
#include "config/machine_params.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <span>

namespace vantor {

class Prompter;
struct MachineState;

inline constexpr const char* kZeroPointTitle = "设置浮动零点前确认已经回零";
inline constexpr const char* kHomingDisabledRefusal = "由于选择了回零无效,所有无法进行自动定位操作";
inline constexpr const char* kNotHomedRefusal = "请回零后再操作!";
inline constexpr const char* kConfirmDistancesMessage = "如果钻孔中心距离正确,请选中确认!";
inline constexpr const char* kConfirmDistancesCaption = "错误提示";

// Control numbers.
namespace zero_point {
inline constexpr int kTableKind = 1116, kGantryKind = 1117;
inline constexpr int kManual = 1112, kAutomatic = 1113;
inline constexpr int kDistX1 = 1096, kDistY1 = 1097, kDistX2 = 1102, kDistY2 = 1103;
inline constexpr int kConfirm = 995, kSet2Valid = 996;
inline constexpr int kPlateX = 1098, kPlateY = 1099, kShowPlate = 993;
inline constexpr int kAutoLoadPoint = 997;
inline constexpr int kLoadX = 1100, kLoadY = 1101, kLoadValid = 994;
inline constexpr int kZeroMachineX = 1106, kZeroMachineY = 1107;
inline constexpr int kSearchMaxX = 1110, kSearchMaxY = 1111;
inline constexpr int kZeroWorkX = 1108, kZeroWorkY = 1109;
inline constexpr int kCalibX = 1114, kCalibY = 1115;
inline constexpr int kPhotoZero = 998;
} // namespace zero_point

// Every labelled control: edits, check boxes, radio buttons and the button, with their texts.
std::span<const DialogField> ZeroPointControls();
// The group and row captions: "加工方式", "定位方式", "钻孔中心距离: ", "输入板材尺寸: ",
// "光电精准零点".
std::span<const DialogField> ZeroPointCaptions();

// The plate the view draws: its size (mm) and whether it is shown.
struct PlateDisplay {
    double SizeX = 0;
    double SizeY = 0;
    bool Show = true;
};

// What the dialog's OK hands back to the window.
struct ZeroPointResult {
    MachineParams Params;
    PlateDisplay Plate;
};

class ZeroPointDialog {
public:
    ZeroPointDialog(const MachineParams& params, const PlateDisplay& plate, MachineState& state, Prompter& messages);

    // The opening steps; may show a refusal when automatic positioning is stored but cannot be used.
    void Open();

    // The form the controls show; the window copies typed texts and check states back into it
    // before each event.
    DialogForm Form;
    bool Enabled(int control) const;
    bool ReadOnly(int control) const;
    int Kind() const { return kind_; }
    int Positioning() const { return positioning_; }
    std::int32_t LoadPointX() const { return loadX_; }
    std::int32_t LoadPointY() const { return loadY_; }

    void ClickManual();
    void ClickAutomatic();
    void ClickKind(int kind);
    void ClickConfirm();
    void ClickLoadPointValid();
    // Takes effect at once in the record (the window publishes it): true.
    bool ClickPhotoZero();
    // Leaving the loading point's edit of the axis: its pulses from the typed millimetres.
    void LeaveLoadPoint(int axis);
    void AutoLoadPoint();

    // OK: false, after the message, when automatic positioning lacks confirmed distances (the
    // dialog stays open). Otherwise the new record and plate; `WorkOriginX`, `WorkOriginY` set in
    // the machine state under automatic positioning. The caller writes and publishes the record.
    std::optional<ZeroPointResult> Ok();

    // The record as the photoelectric switch left it: what remains after Cancel.
    const MachineParams& Params() const { return params_; }

private:
    void SetEnabled(std::initializer_list<int> controls, bool on);
    void SetReadOnly(std::initializer_list<int> controls, bool on);
    void ShowLoadPoint();
    void ShowDistances();
    void ShowPlate();
    double LoadPointMm(int axis) const;

    MachineParams params_;
    PlateDisplay plate_;
    MachineState& state_;
    Prompter& messages_;

    int kind_ = 0;
    int positioning_ = -1;  // none selected until the opening steps choose
    double distX1_ = 0, distY1_ = 0, distX2_ = 0, distY2_ = 0;
    std::int32_t loadX_ = 0, loadY_ = 0;
    bool loadValid_ = false;
    std::map<int, bool> enabled_;
    std::map<int, bool> readOnly_;
};

} // namespace vantor
