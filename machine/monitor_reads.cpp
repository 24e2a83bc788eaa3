// The status monitor's filtered reads, carried from one pass to the next.
#include "machine/monitor_reads.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "platform/clock.h"

namespace vantor {

template <typename Read, typename Agree>
MonitorReads::Pair MonitorReads::ReadPair(Carried& carried, std::int64_t filterUs, Read read, Agree agree)
{
    Clock& clock = machine_.Timing;
    // Taken before the read, while AtTicks is taken after one, so the measured gap is never longer
    // than the real time between the two reads.
    const std::int64_t before = clock.Ticks();
    const std::uint32_t word = read();
    // Rounded up so the wait is never short: 1 µs at 1,500,000 ticks per second is 1.5 ticks and
    // becomes 2.
    const std::int64_t filterTicks = (filterUs * clock.Frequency() + 999999) / 1000000;
    const bool lastPassFarEnough = carried.Valid && before - carried.AtTicks >= filterTicks;
    Pair pair{word, word};
    if (lastPassFarEnough && agree(carried.Word, word)) {
        pair.First = carried.Word;
    } else {
        WaitMicroseconds(clock, filterUs);
        pair.Second = read();
    }
    // Carried even when the pair disagrees, so the next pass compares with the newest level.
    carried = {true, pair.Second, clock.Ticks()};
    return pair;
}

InputRead MonitorReads::Inputs()
{
    const auto levels = static_cast<std::uint32_t>(machine_.Advanced.InputLevelMask);
    const Pair pair = ReadPair(
        inputs_, machine_.Advanced.GeneralFilterUs, [&] { return machine_.MotionCard.GetInput(levels); },
        [](std::uint32_t first, std::uint32_t second) { return first == second; });
    // For an unstable pair Word is just the first read; Pass ignores it and keeps its previous
    // word.
    return {pair.First == pair.Second, pair.First};
}

std::uint32_t MonitorReads::AxisStatus(int axis)
{
    const bool y = axis == kAxisY;
    std::atomic<std::int32_t>& stored = y ? machine_.State.AxisStatusY : machine_.State.AxisStatusX;
    const Pair pair = ReadPair(
        y ? statusY_ : statusX_, machine_.Advanced.DedicatedFilterUs,
        [&] { return machine_.MotionCard.GetAxisStatus(axis); }, AxisStatusReadsAgree);
    // When the reads disagree, the last accepted status stays stored and is returned.
    if (AxisStatusReadsAgree(pair.First, pair.Second))
        stored.store(static_cast<std::int32_t>(pair.First));
    return static_cast<std::uint32_t>(stored.load());
}

void MonitorReads::Forget()
{
    // Clearing Valid is enough, as ReadPair tests it before using the old word or time.
    inputs_.Valid = false;
    statusX_.Valid = false;
    statusY_.Valid = false;
}

} // namespace vantor
