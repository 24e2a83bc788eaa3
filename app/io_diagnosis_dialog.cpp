// Reading and writing the signals of the diagnosis dialogs.
#include "app/io_diagnosis_dialog.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/c_numbers.h"

namespace vantor {

namespace {

// Samples the card's inputs and axis status into plain flags for the boxes, and turns a click on
// an output box into a bit change. Input and output box k stands for bit k-1. The axis labels
// here, the bits in kSignalBits and the flags filled by ReadIoSignals share one order, X first and
// then Y, so they must change together.
constexpr const char* kAxisSignalTexts[kAxisSignals] = {"XEl+", "XEl-", "XOrg", "XAlm",
                                                        "YEl+", "YEl-", "YOrg", "YAlm"};
constexpr std::uint32_t kSignalBits[4] = {Card::kPositiveLimit, Card::kNegativeLimit, Card::kOrigin,
                                          Card::kDriveAlarm};

} // namespace

std::string InputBoxText(int port) { return Format("I%02d", port); }

std::string OutputBoxText(int port) { return Format("O%02d", port); }

std::string AxisSignalText(int index) { return kAxisSignalTexts[index]; }

IoSignals ReadIoSignals(MachineContext& machine)
{
    IoSignals signals;
    // One read before the loop gives all the input boxes the same moment.
    const std::uint32_t inputs =
        machine.MotionCard.GetInput(static_cast<std::uint32_t>(machine.Advanced.InputLevelMask));
    for (int k = 0; k < kDiagnosedPorts; ++k)
        signals.Inputs[static_cast<std::size_t>(k)] = (inputs >> k & 1u) != 0;
    const std::uint32_t x = ReadAxisStatus(machine, kAxisX);
    const std::uint32_t y = ReadAxisStatus(machine, kAxisY);
    for (std::size_t i = 0; i < 4; ++i) {
        signals.Axis[i] = (x & kSignalBits[i]) != 0;
        // The Y signals follow the four X signals: i = 2 tests the origin bit and fills Axis[2]
        // for XOrg and Axis[6] for YOrg.
        signals.Axis[i + 4] = (y & kSignalBits[i]) != 0;
    }
    return signals;
}

std::array<bool, kDiagnosedPorts> OutputBoxes(std::uint32_t outputImage)
{
    // Works on the word passed in and reads nothing from the card.
    std::array<bool, kDiagnosedPorts> boxes{};
    for (int k = 0; k < kDiagnosedPorts; ++k)
        boxes[static_cast<std::size_t>(k)] = (outputImage >> k & 1u) != 0;
    return boxes;
}

void ClickOutputBox(MachineContext& machine, int port, bool checked)
{
    // Ports count from 1, and port 0 would give an invalid shift. Port 5 gives 0x10.
    const std::uint32_t bit = 1u << (port - 1);
    // One of the two masks is 0, so a click either sets the bit or clears it and names no other
    // output.
    ChangeOutputBits(machine, checked ? bit : 0, checked ? 0 : bit);
}

// Short values are padded on the left with spaces: 0x1A becomes six spaces and "1a".
std::string StatusWordText(std::int32_t word) { return Format("%8x", static_cast<unsigned>(word)); }

StatusWords ReadStatusWords(MachineContext& machine)
{
    return {StatusWordText(static_cast<std::int32_t>(ReadAxisStatus(machine, kAxisX))),
            StatusWordText(static_cast<std::int32_t>(ReadAxisStatus(machine, kAxisY)))};
}

} // namespace vantor
