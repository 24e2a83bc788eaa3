// The value names and orders of the counter store.
#include "config/counter_values.h"

#include "platform/counter_store.h"

#include <string>

namespace vantor {

namespace {

// The cast keeps the bit pattern, so a negative pulse count survives the unsigned 32-bit word: -1
// is stored as 4294967295, and the signed ReadInto turns it back into -1.
void WriteSigned(CounterKey& key, const std::string& name, std::int32_t value)
{
    key.Write(name, static_cast<std::uint32_t>(value));
}

// The type of the field selects the overload, so changing a field's signedness in CounterValues
// also changes how its word is read. An absent value leaves the field untouched.
void ReadInto(CounterKey& key, const std::string& name, std::uint32_t& field)
{
    if (const auto value = key.Read(name))
        field = *value;
}

// Reverses WriteSigned: the word 4294967295 comes back as -1.
void ReadInto(CounterKey& key, const std::string& name, std::int32_t& field)
{
    if (const auto value = key.Read(name))
        field = static_cast<std::int32_t>(*value);
}

// Shared by the full save and the progress save, so both refresh the same four names and a later
// read cannot tell which of them ran last.
void WritePositions(CounterKey& key, const CounterValues& v)
{
    WriteSigned(key, "axisActposX", v.MachinePosX);
    WriteSigned(key, "axisActposY", v.MachinePosY);
    WriteSigned(key, "GJX", v.WorkOriginX);
    WriteSigned(key, "GJY", v.WorkOriginY);
}

void WriteShifts(CounterKey& key, const CounterValues& v)
{
    WriteSigned(key, "RepositionShiftX", v.RepositionShiftX);
    WriteSigned(key, "RepositionShiftY", v.RepositionShiftY);
}

} // namespace

// The groups overlap: a progress save rewrites part of what a full save wrote. The G25 values
// belong to neither, so a full save leaves the stored ones as they were.
void WriteCounterValues(CounterStore& store, const CounterValues& v, int group)
{
    const std::unique_ptr<CounterKey> key = store.OpenExisting();
    if (!key)
        return;
    switch (group) {
    case CountersAll:
        // Existing installations keep a second copy of the total under "--", ahead of the rest.
        key->Write("--", v.TotalHoles);
        key->Write("已加工零件数", v.PartsDone);
        key->Write("总加工零件数", v.PartsTarget);
        key->Write("已钻孔数", v.HolesDrilled);
        // The same total as "--". ReadCounterValues reads both names into TotalHoles, so the two
        // writes must stay in step.
        key->Write("总钻孔数", v.TotalHoles);
        key->Write("总量限制", v.PartLimitOn);
        key->Write("总时长", v.TotalTimeMs);
        WritePositions(*key, v);
        WriteShifts(*key, v);
        return;
    // Totals, part counts and time are left out, so the store keeps those of the last full save.
    case CountersProgress:
        key->Write("已钻孔数", v.HolesDrilled);
        WritePositions(*key, v);
        WriteShifts(*key, v);
        return;
    case CountersG25:
        WriteSigned(*key, "G25ActX", v.G25PosX);
        WriteSigned(*key, "G25ActY", v.G25PosY);
        WriteSigned(*key, "G25GJX", v.G25OriginX);
        WriteSigned(*key, "G25GJY", v.G25OriginY);
        return;
    default:
        return;
    }
}

// Reads the values of all groups in one pass. True means only that the key exists: with no values
// in it, the result is still true and `v` is unchanged.
bool ReadCounterValues(CounterStore& store, CounterValues& v)
{
    const std::unique_ptr<CounterKey> key = store.OpenExisting();
    if (!key)
        return false;
    ReadInto(*key, "--", v.TotalHoles);
    ReadInto(*key, "已加工零件数", v.PartsDone);
    ReadInto(*key, "总加工零件数", v.PartsTarget);
    ReadInto(*key, "已钻孔数", v.HolesDrilled);
    // Read after "--" into the same field, so this name wins when both exist: "--" at 120 and this
    // at 150 give 150. The copy counts only when this one is missing.
    ReadInto(*key, "总钻孔数", v.TotalHoles);
    ReadInto(*key, "总量限制", v.PartLimitOn);
    ReadInto(*key, "总时长", v.TotalTimeMs);
    ReadInto(*key, "axisActposX", v.MachinePosX);
    ReadInto(*key, "axisActposY", v.MachinePosY);
    ReadInto(*key, "GJX", v.WorkOriginX);
    ReadInto(*key, "GJY", v.WorkOriginY);
    ReadInto(*key, "G25ActX", v.G25PosX);
    ReadInto(*key, "G25ActY", v.G25PosY);
    ReadInto(*key, "G25GJX", v.G25OriginX);
    ReadInto(*key, "G25GJY", v.G25OriginY);
    ReadInto(*key, "RepositionShiftX", v.RepositionShiftX);
    ReadInto(*key, "RepositionShiftY", v.RepositionShiftY);
    return true;
}

} // namespace vantor
