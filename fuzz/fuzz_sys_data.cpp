// Feeds arbitrary bytes to the parameter and advanced-settings file readers.
#include "config/high_data_file.h"
#include "config/sys_data_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vantor::MachineParams params;
    vantor::ScanSysData(text, params);
    vantor::FormatSysData(params);
    vantor::AdvancedSettings settings;
    vantor::ScanHighData(text, settings);
    vantor::FormatHighData(settings);
    return 0;
}
