// Fields of the advanced settings dialog.
#include "app/advanced_settings_dialog.h"

#include "platform/c_numbers.h"

#include <array>

namespace vantor {

namespace {

// Moves the advanced settings between their record and the dialog's controls by way of two tables,
// one for the edits and one for the check boxes. Loading and storing walk the same tables, so a
// new setting of a known kind needs only a row. The conversion named in a row decides both the
// text format and which of its two member pointers is followed. The label lists handed to the
// window are copied from the tables once and keep their order.
enum class Conversion { Atol, Hex, Real };

using A = AdvancedSettings;

// Atol and Hex rows must set Integer, Real rows must set Real. Loading and storing follow the
// chosen pointer without a null test, so a row whose pointer does not suit its conversion would be
// undefined behaviour.
struct AdvancedRow {
    DialogField Field;
    Conversion How;
    std::int32_t A::*Integer = nullptr;
    double A::*Real = nullptr;
};

const AdvancedRow kRows[] = {
    {{1015, "通用IO滤波时间(微妙)", ""}, Conversion::Atol, &A::GeneralFilterUs},
    {{1016, "专用IO滤波时间(微妙)", ""}, Conversion::Atol, &A::DedicatedFilterUs},
    {{1148, "输入点电平值(16进制)", ""}, Conversion::Hex, &A::InputLevelMask},
    {{1149, "输出点电平值(16进制)", ""}, Conversion::Hex, &A::OutputLevelMask},
    {{1150, "绘图刷新频率(Hz)", ""}, Conversion::Atol, &A::DrawRefreshHz},
    {{1014, "暂停指定时间后开始二次定位(毫秒)", ""}, Conversion::Atol, &A::RepositionDelayMs},
    {{1020, "外部暂停时使用安全停止时间(毫秒)", ""}, Conversion::Atol, &A::SafeStopMs},
    {{1018, "X加工范围", ""}, Conversion::Real, nullptr, &A::RangeX},
    {{1019, "Y加工范围", ""}, Conversion::Real, nullptr, &A::RangeY},
};

struct AdvancedCheck {
    DialogField Field;
    std::int32_t A::*Integer;  // null for the one kept as a real
};

constexpr int kShowRangeControl = 1038;

const AdvancedCheck kChecks[] = {
    {{996, "加工时XY单独运动", ""}, &A::SeparateXYMoves},
    {{997, "回零时XY同时运动", ""}, &A::HomeXYTogether},
    {{kShowRangeControl, "自动定位显示加工范围", ""}, nullptr},
    {{998, "运行到第一个加工点需要按启动才开始钻孔", ""}, &A::WaitStartAtFirstPoint},
    {{995, "二次定位时,不检测夹钳松开状态", ""}, &A::SkipClampReleaseCheck},
};

template <typename Row, std::size_t N>
std::array<DialogField, N> FieldsOf(const Row (&rows)[N])
{
    std::array<DialogField, N> fields{};
    for (std::size_t i = 0; i < N; ++i)
        fields[i] = rows[i].Field;
    return fields;
}

// Both lists stand below the tables because objects of one file are initialised in the order they
// are defined. Their static storage keeps the returned spans valid after the accessors return.
const auto kFields = FieldsOf(kRows);
const auto kCheckFields = FieldsOf(kChecks);

} // namespace

std::span<const DialogField> AdvancedSettingsFields() { return kFields; }

std::span<const DialogField> AdvancedSettingsChecks() { return kCheckFields; }

bool TypesCapitals(int control) { return control == 1148 || control == 1149 || control == 1150; }

DialogForm LoadAdvancedSettingsForm(const AdvancedSettings& settings)
{
    DialogForm form;
    for (const AdvancedRow& row : kRows) {
        std::string& text = form.Texts[row.Field.Control];
        switch (row.How) {
        case Conversion::Atol: text = IntegerText(settings.*row.Integer); break;
        case Conversion::Hex: text = HexText(settings.*row.Integer); break;
        case Conversion::Real: text = RealText(settings.*row.Real); break;
        }
    }
    for (const AdvancedCheck& check : kChecks) {
        // ShowRangeOnAutoPos is a double and cannot be reached through an integer member pointer,
        // so its row carries null and is handled by name, here and when storing.
        form.Checks[check.Field.Control] = check.Integer != nullptr
                                               ? settings.*check.Integer != 0
                                               : IntegerPart(settings.ShowRangeOnAutoPos) != 0;
    }
    return form;
}

void StoreAdvancedSettingsForm(const DialogForm& form, AdvancedSettings& settings)
{
    for (const AdvancedRow& row : kRows) {
        const std::string& text = form.Text(row.Field.Control);
        switch (row.How) {
        case Conversion::Atol: settings.*row.Integer = Atol(text); break;
        case Conversion::Hex: settings.*row.Integer = ReadHex(text); break;
        case Conversion::Real: settings.*row.Real = Atof(text); break;
        }
    }
    for (const AdvancedCheck& check : kChecks) {
        const bool on = form.Checked(check.Field.Control);
        // A check is stored as exactly 0 or 1. A record value of 5 loads as checked and is written
        // back as 1.
        if (check.Integer != nullptr)
            settings.*check.Integer = on ? 1 : 0;
        else
            settings.ShowRangeOnAutoPos = on ? 1.0 : 0.0;
    }
}

} // namespace vantor
