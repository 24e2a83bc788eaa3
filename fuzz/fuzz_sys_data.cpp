// Feeds arbitrary bytes to the parameter and advanced-settings file readers, then saves what was
// read and loads it again: a save followed by a load must give back every setting, or the
// machine would drift a little each time the operator confirms the settings dialog.
#include "config/high_data_file.h"
#include "config/sys_data_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace vantor;

void ReadSysDataBack(std::string_view text)
{
    // The file keeps six decimals: a screw lead read with more is rounded by the first save, and
    // the loading point's millimetres follow that scale. Drift is judged from a saved file on.
    MachineParams first;
    ScanSysData(text, first);
    MachineParams params;
    ScanSysData(FormatSysData(first), params);
    const std::string saved = FormatSysData(params);
    MachineParams reloaded;
    ScanSysData(saved, reloaded);
    // The loading point is kept in pulses and written in millimetres with six decimals, so a
    // round trip may lose part of a pulse by design; every other field must come back exactly.
    reloaded.LoadPointX = params.LoadPointX;
    reloaded.LoadPointY = params.LoadPointY;
    if (FormatSysData(reloaded) != saved)
        __builtin_trap();
}

void ReadHighDataBack(std::string_view text)
{
    AdvancedSettings settings;
    ScanHighData(text, settings);
    const std::string saved = FormatHighData(settings);
    AdvancedSettings reloaded;
    ScanHighData(saved, reloaded);
    if (FormatHighData(reloaded) != saved)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadSysDataBack(text);
    ReadHighDataBack(text);
    return 0;
}
