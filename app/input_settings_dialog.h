// The input settings list (CIODlg) with its port-number box (CSetIOValueDlg): which input port
// carries each input function.
#pragma once

#include "config/machine_params.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

class Prompter;

inline constexpr const char* kInputSettingsTitle = "输入点设置";
inline constexpr int kInputListControl = 1126;
inline constexpr const char* kPortBoxPrompt = "设置端口号:";
inline constexpr const char* kPortRangeMessage = "端口值必须为0~32的数";

struct ListColumn {
    std::string_view Title;
    int Width = 0;
    bool Centred = true;
};
inline constexpr std::array<ListColumn, 5> kInputListColumns = {{
    {"编号", 40, true},
    {"输入定义", 70, false},
    {"端口", 50, true},
    {"电平", 40, true},
    {"输入点值", 80, true},
}};

// One row of the list: number from 1, label, "输入%02d" with the port, "0", "0x%08X" with the mask.
struct InputSettingsRow {
    std::array<std::string, 5> Cells;
};
InputSettingsRow InputSettingsRowOf(const MachineParams& params, int function);
// The rows of every input function, in enumeration order.
int InputSettingsRowCount();

// The port a mask stands for: its bit position plus 1, or 0 for no port.
int PortOfMask(std::int32_t mask);

// The port box's caption for the function of a row: 设置"label"端口值.
std::string PortBoxCaption(int function);

// The port box's OK: the text read as a decimal integer (no number counts as 0). Outside 0..32
// the range message is shown and nothing is returned: the box stays open.
std::optional<int> ReadPortText(std::string_view text, Prompter& messages);

// A confirmed port: the function's mask becomes that port's bit, or 0 for port 0.
void AssignInputPort(MachineParams& params, int function, int port);

} // namespace vantor
