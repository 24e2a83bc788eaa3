// Fields of the basic parameter dialog.
#include "app/basic_params_dialog.h"

#include "platform/c_numbers.h"

#include <array>

namespace vantor {

namespace {

// How an edit's text maps to its field.
enum class Conversion { XSpeed, Real, Atoi, Atol };

// XSpeed and Real rows follow the Real pointer, Atoi and Atol rows the Integer one. A row must set
// the pointer its conversion uses, since neither loading nor storing tests it for null.
struct BasicRow {
    DialogField Field;
    Conversion How;
    double MachineParams::*Real = nullptr;
    std::int32_t MachineParams::*Integer = nullptr;
};

constexpr const char* kMmPerS = "单位: 毫米/秒";
constexpr const char* kMmPerSNoSpace = "单位:毫米/秒";
constexpr const char* kMmPerS2 = "单位:毫米/秒/秒";
constexpr const char* kMm = "单位:毫米";
constexpr const char* kMs = "单位:毫秒";

// The row of the hidden minimum drill time is needed all the same: storing writes every row, so
// the value survives only because loading has put its text into the form.
const BasicRow kRows[] = {
    {{1007, "起始速度", kMmPerS}, Conversion::XSpeed, &MachineParams::StartSpeed},
    {{1004, "加工速度", kMmPerS}, Conversion::XSpeed, &MachineParams::MachiningSpeed},
    {{1005, "加工加速度", kMmPerS2}, Conversion::XSpeed, &MachineParams::MachiningAccel},
    {{1006, "点动距离", kMm}, Conversion::Real, &MachineParams::JogDistance},
    {{999, "移动前延时", kMs}, Conversion::Atoi, nullptr, &MachineParams::MoveDelayMs},
    {{1001, "停钻前延时", kMs}, Conversion::Atoi, nullptr, &MachineParams::DelayBeforeDrillStopMs},
    {{1015, "最大连钻步距", kMm}, Conversion::Real, &MachineParams::MaxChainStep},
    {{1016, "预览钻头半径", kMm}, Conversion::Real, &MachineParams::PreviewDrillRadius},
    {{1014, "预览速度", kMmPerSNoSpace}, Conversion::Real, &MachineParams::PreviewSpeed},
    {{1018, "停钻后暂停", kMs}, Conversion::Atoi, nullptr, &MachineParams::PauseAfterDrillStopMs},
    {{1020, "钻孔时间", kMs}, Conversion::Atol, nullptr, &MachineParams::DrillTimeMs},
    {{1021, "钻孔暂停时间", kMs}, Conversion::Atol, nullptr, &MachineParams::DrillPauseMs},
    {{kMinDrillTimeControl, "最小钻孔时间", kMs}, Conversion::Atoi, nullptr, &MachineParams::MinDrillTimeMs},
};

const auto kFields = [] {
    std::array<DialogField, std::size(kRows)> fields{};
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        fields[i] = kRows[i].Field;
    return fields;
}();

} // namespace

std::span<const DialogField> BasicParamsFields() { return kFields; }

DialogForm LoadBasicParamsForm(const MachineParams& params)
{
    // This dialog has no edits for pulses or lead, so the scale comes from the record, both here
    // and when storing.
    const double perMm = PulsesPerMm(params, kAxisX);
    DialogForm form;
    for (const BasicRow& row : kRows) {
        std::string& text = form.Texts[row.Field.Control];
        switch (row.How) {
        case Conversion::XSpeed: text = MillimetreText(params.*row.Real, perMm); break;
        // Real values are shown without scaling. The preview speed is among them: it is kept in
        // millimetres per second, unlike the speeds marked XSpeed.
        case Conversion::Real: text = RealText(params.*row.Real); break;
        // The two integer kinds print alike and differ only in the function that reads them back.
        case Conversion::Atoi:
        case Conversion::Atol: text = IntegerText(params.*row.Integer); break;
        }
    }
    // Only the value 1 counts as checked. A record holding 2 shows an empty box and is stored as
    // 0.
    form.Checks[kSlowSmallStepsControl] = params.SlowSmallSteps == 1;
    return form;
}

void StoreBasicParamsForm(const DialogForm& form, MachineParams& params)
{
    // No row changes the pulses or the lead, so one scale taken before the loop holds for all of
    // them. At 2000 pulses per millimetre, a typed 50 mm/s is stored as 100000.
    const double perMm = PulsesPerMm(params, kAxisX);
    for (const BasicRow& row : kRows) {
        const std::string& text = form.Text(row.Field.Control);
        switch (row.How) {
        case Conversion::XSpeed: params.*row.Real = PulsesFromMillimetreText(text, perMm); break;
        case Conversion::Real: params.*row.Real = Atof(text); break;
        case Conversion::Atoi: params.*row.Integer = Atoi(text); break;
        case Conversion::Atol: params.*row.Integer = Atol(text); break;
        }
    }
    params.SlowSmallSteps = form.Checked(kSlowSmallStepsControl) ? 1 : 0;
}

} // namespace vantor
