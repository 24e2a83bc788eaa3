// The machine a live check loads programs for: the parameters the machine has on this computer.
#include "scribe/check_settings.h"

#include "config/data_files.h"
#include "config/high_data_file.h"
#include "config/sys_data_file.h"
#include "platform/posix/file_io.h"

namespace vantor::scribe {

CheckSettings ReadCheckSettings(const std::string& dataRoot)
{
    CheckSettings settings;
    if (const auto text = ReadWholeFile(SysDataPath(dataRoot)))
        ScanSysData(*text, settings.params);
    if (const auto text = ReadWholeFile(HighDataPath(dataRoot)))
        ScanHighData(*text, settings.advanced);
    return settings;
}

} // namespace vantor::scribe
