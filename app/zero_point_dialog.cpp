// The zero-point and plate setup dialog.
#include "app/zero_point_dialog.h"

#include "machine/machine_state.h"
#include "platform/c_numbers.h"
#include "platform/prompter.h"

namespace vantor {

using namespace zero_point;

namespace {

// Holds the labels and behaviour of the setup form, working on its own copies of the parameters
// and the plate until Ok hands them back. Open must run first: it loads the drafts and then
// selects a positioning mode, which shows them in the form. Distances enter the drafts when they
// are confirmed and loading points when their edit is left, while the plate sizes and the
// photoelectric-zero edits are read in Ok. Ok also stores the work origin in the shared machine
// state, so that change does not wait for the caller to use the result.
const DialogField kControls[] = {
    {kTableKind, "平台式钻床", ""},
    {kGantryKind, "横梁式钻床", ""},
    {kManual, "手动定位", ""},
    {kAutomatic, "自动定位", ""},
    {kDistX1, "X轴距离1 =", ""},
    {kDistY1, "Y轴距离1 =", ""},
    {kDistX2, "X轴距离2 =", ""},
    {kDistY2, "Y轴距离2 =", ""},
    {kConfirm, "确认", ""},
    {kSet2Valid, "2有效", ""},
    {kPlateX, "板材X值 =", ""},
    {kPlateY, "板材Y值 =", ""},
    {kShowPlate, "显示", ""},
    {kAutoLoadPoint, "自动设装卸点", ""},
    {kLoadX, "装卸点X值", ""},
    {kLoadY, "装卸点Y值", ""},
    {kLoadValid, "有效", ""},
    {kZeroMachineX, "板材内X机械坐标", ""},
    {kZeroMachineY, "板材内Y机械坐标", ""},
    {kSearchMaxX, "X轴找零最大值", ""},
    {kSearchMaxY, "Y轴找零最大值", ""},
    {kZeroWorkX, "找零后X工件坐标", ""},
    {kZeroWorkY, "找零后Y工件坐标", ""},
    {kCalibX, "X轴校准距离", ""},
    {kCalibY, "Y轴校准距离", ""},
    {kPhotoZero, "有效", ""},
};

// Groups and row captions, numbered by the first control they hold.
const DialogField kCaptions[] = {
    {kTableKind, "加工方式", ""},
    {kManual, "定位方式", ""},
    {kDistX1, "钻孔中心距离: ", ""},
    {kPlateX, "输入板材尺寸: ", ""},
    {kPhotoZero, "光电精准零点", ""},
};

// Pairs an edit with a parameter through a pointer to member, so that filling in Open and reading
// in Ok run over the same table and cannot drift apart.
struct ZeroBox {
    int Control;
    double MachineParams::*Field;
};

// The photoelectric-zero edits, filled from the record and read back at OK.
const ZeroBox kZeroBoxes[] = {
    {kZeroWorkX, &MachineParams::ZeroWorkX},       {kZeroWorkY, &MachineParams::ZeroWorkY},
    {kZeroMachineX, &MachineParams::ZeroMachineX}, {kZeroMachineY, &MachineParams::ZeroMachineY},
    {kSearchMaxX, &MachineParams::ZeroSearchMaxX}, {kSearchMaxY, &MachineParams::ZeroSearchMaxY},
    {kCalibX, &MachineParams::CalibDistX},         {kCalibY, &MachineParams::CalibDistY},
};

} // namespace

std::span<const DialogField> ZeroPointControls() { return kControls; }

std::span<const DialogField> ZeroPointCaptions() { return kCaptions; }

ZeroPointDialog::ZeroPointDialog(const MachineParams& params, const PlateDisplay& plate, MachineState& state,
                                 Prompter& messages)
    : params_(params), plate_(plate), state_(state), messages_(messages)
{
}

// A control absent from the map has never been switched and counts as enabled. A lookup with find
// is needed because operator[] would add an entry and is not const.
bool ZeroPointDialog::Enabled(int control) const
{
    const auto it = enabled_.find(control);
    return it == enabled_.end() || it->second;
}

// Absent means editable, so a control needs an entry here before it is locked.
bool ZeroPointDialog::ReadOnly(int control) const
{
    const auto it = readOnly_.find(control);
    return it != readOnly_.end() && it->second;
}

void ZeroPointDialog::SetEnabled(std::initializer_list<int> controls, bool on)
{
    for (const int control : controls)
        enabled_[control] = on;
}

void ZeroPointDialog::SetReadOnly(std::initializer_list<int> controls, bool on)
{
    for (const int control : controls)
        readOnly_[control] = on;
}

double ZeroPointDialog::LoadPointMm(int axis) const
{
    const AxisParams a = params_.Axis(axis);
    return a.PulsesToMm(axis == kAxisX ? loadX_ : loadY_);
}

void ZeroPointDialog::ShowLoadPoint()
{
    Form.Texts[kLoadX] = RealText(LoadPointMm(kAxisX));
    Form.Texts[kLoadY] = RealText(LoadPointMm(kAxisY));
}

void ZeroPointDialog::ShowDistances()
{
    Form.Texts[kDistX1] = RealText(distX1_);
    Form.Texts[kDistY1] = RealText(distY1_);
    Form.Texts[kDistX2] = RealText(distX2_);
    Form.Texts[kDistY2] = RealText(distY2_);
}

void ZeroPointDialog::ShowPlate()
{
    Form.Texts[kPlateX] = RealText(plate_.SizeX);
    Form.Texts[kPlateY] = RealText(plate_.SizeY);
}

void ZeroPointDialog::Open()
{
    // The drafts are loaded before the mode is chosen, because the click handlers below print them
    // into the edits.
    kind_ = params_.MachineKind;
    distX1_ = params_.CentreDistX1;
    distY1_ = params_.CentreDistY1;
    distX2_ = params_.CentreDistX2;
    distY2_ = params_.CentreDistY2;
    loadX_ = params_.LoadPointX;
    loadY_ = params_.LoadPointY;
    loadValid_ = params_.LoadPointOn != 0;
    SetReadOnly({kDistX1, kDistY1, kDistX2, kDistY2}, params_.CentreDistConfirmed != 0);

    Form.Checks[kLoadValid] = loadValid_;
    Form.Checks[kSet2Valid] = params_.CentreDistUseSet2 != 0;
    Form.Checks[kTableKind] = kind_ == 0;
    Form.Checks[kGantryKind] = kind_ == 1;
    Form.Checks[kShowPlate] = plate_.Show;
    Form.Checks[kConfirm] = params_.CentreDistConfirmed != 0;

    if (params_.PositioningMode == 1)
        ClickAutomatic();
    // A refused automatic positioning leaves the dialog in manual positioning rather than with
    // no positioning selected at all.
    if (positioning_ != 1)
        ClickManual();

    for (const ZeroBox& box : kZeroBoxes)
        Form.Texts[box.Control] = RealText(params_.*box.Field);
    Form.Checks[kPhotoZero] = params_.PhotoZeroOn != 0;
    SetReadOnly({kCalibX, kCalibY}, params_.PhotoZeroOn == 0);
}

void ZeroPointDialog::ClickManual()
{
    if (positioning_ == 0)
        return;
    positioning_ = 0;
    Form.Checks[kManual] = true;
    Form.Checks[kAutomatic] = false;
    SetEnabled({kDistX1, kDistY1, kDistX2, kDistY2, kConfirm}, false);
    // Writes the sizes held in plate_, which change only in Ok, so sizes typed before a change of
    // mode are replaced.
    ShowPlate();
    SetEnabled({kLoadX, kLoadY, kLoadValid}, false);
    ShowLoadPoint();
}

void ZeroPointDialog::ClickAutomatic()
{
    if (positioning_ == 1)
        return;
    // Homing must be enabled on both axes and also completed on both. Either refusal comes before
    // anything is changed, so the previous mode stays in force and Open can tell a refusal by
    // positioning_ not being 1.
    if (params_.XHomeEnabled == 0 || params_.YHomeEnabled == 0) {
        messages_.Show(kHomingDisabledRefusal, kDefaultCaption, MessageIcon::Information);
        return;
    }
    if (!state_.HomedX.load() || !state_.HomedY.load()) {
        messages_.Show(kNotHomedRefusal, kDefaultCaption, MessageIcon::Information);
        return;
    }
    positioning_ = 1;
    Form.Checks[kManual] = false;
    Form.Checks[kAutomatic] = true;
    SetEnabled({kDistX1, kDistY1, kDistX2, kDistY2, kConfirm, kLoadX, kLoadY, kLoadValid}, true);
    ShowDistances();
    ShowPlate();
    ShowLoadPoint();
}

void ZeroPointDialog::ClickKind(int kind)
{
    kind_ = kind;
    Form.Checks[kTableKind] = kind == 0;
    Form.Checks[kGantryKind] = kind == 1;
}

void ZeroPointDialog::ClickConfirm()
{
    const bool confirmed = Form.Checked(kConfirm);
    // Ticking takes the four texts into the drafts and locks the edits, so what Ok writes is what
    // was confirmed. Unticking unlocks them and keeps the drafts.
    if (confirmed) {
        distX1_ = Atof(Form.Text(kDistX1));
        distY1_ = Atof(Form.Text(kDistY1));
        distX2_ = Atof(Form.Text(kDistX2));
        distY2_ = Atof(Form.Text(kDistY2));
    }
    SetReadOnly({kDistX1, kDistY1, kDistX2, kDistY2}, confirmed);
}

void ZeroPointDialog::ClickLoadPointValid() { loadValid_ = Form.Checked(kLoadValid); }

bool ZeroPointDialog::ClickPhotoZero()
{
    const bool on = Form.Checked(kPhotoZero);
    // Changes just the dialog's copy; the calibration distances can be edited only while this is
    // on.
    params_.PhotoZeroOn = on ? 1 : 0;
    SetReadOnly({kCalibX, kCalibY}, !on);
    return true;
}

void ZeroPointDialog::LeaveLoadPoint(int axis)
{
    const AxisParams a = params_.Axis(axis);
    // Converted here with the axis's own resolution, because Ok takes loadX_ and loadY_ and does
    // not read these texts.
    const std::int32_t pulses = a.MmToPulses(Atof(Form.Text(axis == kAxisX ? kLoadX : kLoadY)));
    (axis == kAxisX ? loadX_ : loadY_) = pulses;
}

void ZeroPointDialog::AutoLoadPoint()
{
    if (positioning_ != 1 || kind_ != 1)
        return;
    const double a = Form.Checked(kSet2Valid) ? distX2_ : distX1_;
    // A plate no longer than the distance gives 0 instead of a negative point: 1000 mm with a
    // distance of 300 gives 700 mm in pulses, 250 mm gives 0. The size is the one in plate_, not a
    // text typed since.
    loadX_ = plate_.SizeX > a ? params_.Axis(kAxisX).MmToPulses(plate_.SizeX - a) : 0;
    loadY_ = state_.MachinePosY.load();
    ShowLoadPoint();
}

std::optional<ZeroPointResult> ZeroPointDialog::Ok()
{
    const bool automatic = positioning_ == 1;
    // Refusing before the first write leaves the copies and the work origin as they were.
    if (automatic && !Form.Checked(kConfirm)) {
        messages_.Show(kConfirmDistancesMessage, kConfirmDistancesCaption, MessageIcon::Error);
        return std::nullopt;
    }
    MachineParams& p = params_;
    p.MachineKind = kind_;
    p.PositioningMode = automatic ? 1 : 0;
    if (Form.Checked(kShowPlate)) {
        plate_.Show = true;
        plate_.SizeX = Atof(Form.Text(kPlateX));
        plate_.SizeY = Atof(Form.Text(kPlateY));
    } else {
        // The sizes are kept when the plate is hidden, and the origin below still uses them.
        plate_.Show = false;
    }
    const bool set2 = Form.Checked(kSet2Valid);
    // In manual positioning the stored distances stay, and their confirmation is cleared.
    if (automatic) {
        p.CentreDistX1 = distX1_;
        p.CentreDistY1 = distY1_;
        p.CentreDistX2 = distX2_;
        p.CentreDistY2 = distY2_;
        p.CentreDistX = set2 ? distX2_ : distX1_;
        p.CentreDistY = set2 ? distY2_ : distY1_;
    }
    p.CentreDistConfirmed = automatic ? 1 : 0;
    p.LoadPointOn = Form.Checked(kLoadValid) ? 1 : 0;
    p.LoadPointX = loadX_;
    p.LoadPointY = loadY_;
    p.CentreDistUseSet2 = set2 ? 1 : 0;
    for (const ZeroBox& box : kZeroBoxes)
        p.*box.Field = Atof(Form.Text(box.Control));
    p.PhotoZeroOn = Form.Checked(kPhotoZero) ? 1 : 0;

    if (automatic) {
        // Needs the distances, the plate sizes and the loading point written above. At 100 pulses
        // per mm, a distance of 300 and a plate of 1000 give -70000; on the gantry kind a valid
        // loading point of 70000 brings X to 0. Y gets no such shift, and manual positioning
        // leaves both origins alone.
        std::int32_t originX = p.Axis(kAxisX).MmToPulses(p.CentreDistX - plate_.SizeX);
        const std::int32_t originY = p.Axis(kAxisY).MmToPulses(p.CentreDistY - plate_.SizeY);
        if (p.MachineKind == 1 && p.LoadPointOn != 0)
            originX = SaturatedPulses(static_cast<double>(originX) + p.LoadPointX);
        state_.WorkOriginX.store(originX);
        state_.WorkOriginY.store(originY);
    }
    return ZeroPointResult{p, plate_};
}

} // namespace vantor
