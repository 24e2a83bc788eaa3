// The I/O diagnosis dialog (CExamin) and the axis status-word dialog (CExaminStsDlg): the
// signals read straight from the card while the status monitor is paused.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vantor {

struct MachineContext;

inline constexpr const char* kIoDiagnosisTitle = "I/O诊断";
inline constexpr int kIoDiagnosisTickMs = 10;
inline constexpr const char* kStatusWordsTitle = "状态标志";
inline constexpr int kStatusWordsTickMs = 50;

inline constexpr int kDiagnosedPorts = 16;
inline constexpr int kAxisSignals = 8;

// Control numbers of the input boxes I01..I16, the output boxes O01..O16 and the axis signal
// boxes XEl+, XEl-, XOrg, XAlm, YEl+, YEl-, YOrg, YAlm.
inline constexpr std::array<int, kDiagnosedPorts> kInputBoxControls = {1022, 1023, 992,  991,  989,  987,
                                                                       1028, 1029, 1030, 1031, 1032, 1033,
                                                                       1034, 1035, 1036, 1037};
inline constexpr std::array<int, kDiagnosedPorts> kOutputBoxControls = {996,  995,  1038, 1039, 1040, 1041,
                                                                        1042, 1043, 1044, 1045, 1046, 1047,
                                                                        1048, 1049, 1050, 1051};
inline constexpr std::array<int, kAxisSignals> kAxisSignalControls = {1052, 1053, 1054, 1055,
                                                                      1056, 1057, 1060, 1061};

std::string InputBoxText(int port);   // "I01" … "I16"
std::string OutputBoxText(int port);  // "O01" … "O16"
std::string AxisSignalText(int index);

struct IoSignals {
    std::array<bool, kDiagnosedPorts> Inputs{};
    std::array<bool, kAxisSignals> Axis{};
};

// One tick: a single input read with the input level mask (no filtering read), and the status
// words of both axes.
IoSignals ReadIoSignals(MachineContext& machine);

// Output box k (from 1) shows bit k-1 of the output word.
std::array<bool, kDiagnosedPorts> OutputBoxes(std::uint32_t outputImage);

// A click on output box `port` (from 1): the bit follows the box and the whole word is written.
// The output stays as set after the dialog has closed.
void ClickOutputBox(MachineContext& machine, int port, bool checked);

// "GetStsX = " and "GetStsY = " show the status words of the axes as "%8x".
std::string StatusWordText(std::int32_t word);
struct StatusWords {
    std::string X;
    std::string Y;
};
StatusWords ReadStatusWords(MachineContext& machine);

} // namespace vantor
