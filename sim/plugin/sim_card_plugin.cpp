// The simulated machine as a card plugin: the workshop table, wired from the machine's data files
// and played in real time, behind the C card interface.
#include "config/data_files.h"
#include "config/high_data_file.h"
#include "config/sys_data_file.h"
#include "machine/plugin/card_plugin_adapter.h"
#include "platform/data_root.h"
#include "platform/posix/regular_file_reader.h"
#include "sim/real_time_driver.h"
#include "sim/simulated_card.h"
#include "sim/workshop_machine.h"

#include <cerrno>
#include <cstring>

namespace vantor {
namespace {

// A data file is a few hundred bytes; anything near this is not one.
constexpr std::size_t kLargestDataFile = 1 << 20;

// The machine plays on the wall clock from the moment it is opened until it is closed.
class RealTimeSimulator : public SimulatedCard {
public:
    explicit RealTimeSimulator(const SimMachineConfig& config) : SimulatedCard(config) { driver_.Start(); }
    ~RealTimeSimulator() override { driver_.Stop(); }

private:
    RealTimeDriver driver_{*this};
};

// A missing file leaves the defaults, as the program itself starts on them; one that exists but
// cannot be read is a refusal: the wiring would not be the machine's.
bool ScanDataFile(const std::string& path, std::string& text, std::string& reason)
{
    const RegularFileRead read = ReadRegularFile(path, kLargestDataFile);
    if (read.status == RegularFileRead::Status::Read) {
        text = read.content;
        return true;
    }
    if (read.status == RegularFileRead::Status::CannotOpen && read.error == ENOENT)
        return true;
    reason = "cannot read " + path + (read.error != 0 ? std::string(": ") + std::strerror(read.error) : "");
    return false;
}

// The configuration is the data root whose SysData.ini and HighData.ini wire the machine; empty
// means the program's own default.
std::unique_ptr<Card> OpenSimulator(const char* configuration, std::string& reason)
{
    const std::string root = configuration[0] != '\0' ? std::string(configuration) : ResolveDataRoot();
    std::string sysData;
    std::string highData;
    if (!ScanDataFile(SysDataPath(root), sysData, reason) || !ScanDataFile(HighDataPath(root), highData, reason))
        return nullptr;
    MachineParams params;
    AdvancedSettings advanced;
    ScanSysData(sysData, params);
    ScanHighData(highData, advanced);
    return std::make_unique<RealTimeSimulator>(WorkshopMachineFor(params, advanced));
}

} // namespace
} // namespace vantor

extern "C" VANTOR_CARD_PLUGIN_EXPORT const vantor_card_plugin_table* vantor_card_plugin_entry(void)
{
    return vantor::CardPluginTable<&vantor::OpenSimulator>();
}
