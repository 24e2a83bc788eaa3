// vantor-cli card PLUGIN: loads a card plugin as the operator program would, initialises its card
// and shows what it reads, for a machine builder checking a plugin before the first run.
#include "cli/commands.h"
#include "machine/plugin/plugin_card.h"
#include "platform/data_root.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace vantor::cli {
namespace {

// Reads only: a check never moves an axis or switches an output.
void PrintReadings(Card& card)
{
    for (int axis = 1; axis <= 2; ++axis)
        std::printf("axis %d: position %d, status 0x%02x\n", axis, static_cast<int>(card.GetPos(axis)),
                    static_cast<unsigned>(card.GetAxisStatus(axis)));
    std::printf("inputs (no level mask): 0x%08x\n", static_cast<unsigned>(card.GetInput(0)));
}

} // namespace

// The configuration is the data root unless --config gives one, as `vantor --card plugin:PATH`
// gives its data root.
int RunCardCheck(Args args)
{
    std::string configuration = ResolveDataRoot();
    std::string path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--config" && i + 1 < args.size())
            configuration = args[++i];
        else
            path = arg;
    }
    PluginCard card(path, configuration);
    int info = 0;
    const int ready = card.Init(&info);
    if (!card.Open())
        return kExitRejected;  // the loader said why on standard error
    std::printf("%s: Init %d, info %d: %s\n", path.c_str(), ready, info, ready > 0 ? "ready" : "not ready");
    if (ready <= 0)
        return kExitRejected;
    PrintReadings(card);
    return kExitOk;
}

} // namespace vantor::cli
