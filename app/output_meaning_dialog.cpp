// Output meanings to and from the output masks.
#include "app/output_meaning_dialog.h"

#include "machine/io_functions.h"
#include "platform/c_numbers.h"

#include <algorithm>

namespace vantor {

namespace {

// The last meaning, "16无", is read from no mask: an output of its own is left without meaning.
constexpr int kMeaningsRead = kOutputFunctionCount - 1;

} // namespace

std::string OutputMeaningLabel(int output) { return Format("输出%d", output); }

std::vector<std::string> OutputMeaningEntries()
{
    std::vector<std::string> entries;
    for (int k = 0; k < kOutputFunctionCount; ++k)
        entries.emplace_back(OutputFunctionText(static_cast<OutputFunction>(k)));
    // LoadOutputMeanings and StoreOutputMeanings use a list position as the meaning's number, so
    // the labels must sort into enumeration order. A label that sorts elsewhere would shift the
    // selections.
    std::sort(entries.begin(), entries.end());
    return entries;
}

OutputMeanings LoadOutputMeanings(const MachineParams& params)
{
    OutputMeanings meanings{};
    // Meanings run upwards and later ones overwrite: if bit 2 is set in masks 3 and 7, output 3
    // ends up with meaning 7.
    for (int k = 0; k < kMeaningsRead; ++k) {
        const auto mask = static_cast<std::uint32_t>(params.OutputMask[static_cast<std::size_t>(k)]);
        for (int output = 0; output < kMeaningOutputs; ++output)
            if ((mask >> output & 1u) != 0)
                meanings[static_cast<std::size_t>(output)] = k;
    }
    return meanings;
}

void StoreOutputMeanings(const OutputMeanings& meanings, MachineParams& params)
{
    // Bits are only added below, so without the clearing an output would keep its former meaning
    // too.
    params.OutputMask.fill(0);
    for (int output = 0; output < kMeaningOutputs; ++output) {
        const std::optional<int> entry = meanings[static_cast<std::size_t>(output)];
        // An empty or out-of-range selection sets no bit. Outputs 1 and 3 both on entry 4 give
        // that mask 0x5.
        if (entry && *entry >= 0 && *entry < kOutputMaskEntries)
            params.OutputMask[static_cast<std::size_t>(*entry)] |= static_cast<std::int32_t>(1u << output);
    }
}

} // namespace vantor
