// A card plugin that passes every operation on to a card the test owns, its address in the
// configuration string: the machine scenarios then run through the whole plugin path (loader,
// C table, adapter) in the test's virtual time. Built for the tests only.
#include "machine/plugin/card_plugin_adapter.h"
#include "recording_card.h"

#include <cstdlib>

namespace vantor {
namespace {

std::unique_ptr<Card> OpenForwarder(const char* configuration, std::string& reason)
{
    char* end = nullptr;
    const unsigned long long address = std::strtoull(configuration, &end, 16);
    if (address == 0 || end == configuration || *end != '\0') {
        reason = "the configuration is not the address of a card";
        return nullptr;
    }
    auto forwarder = std::make_unique<testing::RecordingCard>();
    forwarder->Wrap(*reinterpret_cast<Card*>(static_cast<std::uintptr_t>(address)));
    return forwarder;
}

} // namespace
} // namespace vantor

extern "C" VANTOR_CARD_PLUGIN_EXPORT const vantor_card_plugin_table* vantor_card_plugin_entry(void)
{
    return vantor::CardPluginTable<&vantor::OpenForwarder>();
}
