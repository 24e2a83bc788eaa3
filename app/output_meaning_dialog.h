// The output meaning dialog (CSetOptDataDlg): which function each of the sixteen output ports
// carries.
#pragma once

#include "config/machine_params.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

inline constexpr const char* kOutputMeaningTitle = "设置输出点意义";
inline constexpr int kMeaningOutputs = 16;
inline constexpr int kFirstMeaningListControl = 1130;

// "输出1" … "输出16".
std::string OutputMeaningLabel(int output);
// The entries of every list: the sixteen meanings, sorted, so that entry k is meaning k.
std::vector<std::string> OutputMeaningEntries();

// Selection of each output's list (index output - 1); nothing for an output without meaning.
using OutputMeanings = std::array<std::optional<int>, kMeaningOutputs>;

// From the masks: for each meaning 0 to 14 and each of its output bits, that output selects it.
OutputMeanings LoadOutputMeanings(const MachineParams& params);
// OK: every mask cleared, then each selected output's bit set in the entry it selected.
void StoreOutputMeanings(const OutputMeanings& meanings, MachineParams& params);

} // namespace vantor
