// A card plugin that passes every operation on to a card the test owns, its address in the
// configuration string: the machine scenarios then run through the whole plugin path (loader,
// C table, adapter) in the test's virtual time. Built for the tests and the benchmark only.
#include "machine/plugin/card_plugin_adapter.h"

#include <cstdlib>

namespace vantor {
namespace {

// Passes each call on and does nothing else: a benchmark measures the way through the plugin.
class ForwardingCard : public Card {
public:
    explicit ForwardingCard(Card& inner) : inner_(inner) {}

    int Init(int* info) override { return inner_.Init(info); }
    void SetOutmode(int axis, int mode) override { inner_.SetOutmode(axis, mode); }
    void SetAxisMode(int axis, int high, int off) override { inner_.SetAxisMode(axis, high, off); }
    void SetOutput(std::uint32_t word, std::uint32_t levels) override { inner_.SetOutput(word, levels); }
    std::uint32_t GetInput(std::uint32_t levels) override { return inner_.GetInput(levels); }
    std::uint32_t GetAxisStatus(int axis) override { return inner_.GetAxisStatus(axis); }
    std::int32_t GetPos(int axis) override { return inner_.GetPos(axis); }
    std::int32_t GetHPos(int axis) override { return inner_.GetHPos(axis); }
    void SetPos(int axis, std::int32_t position) override { inner_.SetPos(axis, position); }
    void TMove(int axis, double speed, double accel, std::int32_t target) override
    {
        inner_.TMove(axis, speed, accel, target);
    }
    void VMove(int axis, double speed, double accel, int direction) override
    {
        inner_.VMove(axis, speed, accel, direction);
    }
    void HMove(int axis, double speed, double accel) override { inner_.HMove(axis, speed, accel); }
    void LineMove(int a1, std::int32_t t1, int a2, std::int32_t t2, double start, double speed, double accel) override
    {
        inner_.LineMove(a1, t1, a2, t2, start, speed, accel);
    }
    void ChangeSpeed(int axis, double speed, double accel) override { inner_.ChangeSpeed(axis, speed, accel); }
    void DecelStop(int axis) override { inner_.DecelStop(axis); }
    void SuddenStop(int axis) override { inner_.SuddenStop(axis); }

private:
    Card& inner_;
};

std::unique_ptr<Card> OpenForwarder(const char* configuration, std::string& reason)
{
    char* end = nullptr;
    const unsigned long long address = std::strtoull(configuration, &end, 16);
    if (address == 0 || end == configuration || *end != '\0') {
        reason = "the configuration is not the address of a card";
        return nullptr;
    }
    return std::make_unique<ForwardingCard>(*reinterpret_cast<Card*>(static_cast<std::uintptr_t>(address)));
}

} // namespace
} // namespace vantor

extern "C" VANTOR_CARD_PLUGIN_EXPORT const vantor_card_plugin_table* vantor_card_plugin_entry(void)
{
    return vantor::CardPluginTable<&vantor::OpenForwarder>();
}
