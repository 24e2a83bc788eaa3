// SysData.ini: the 16 record formats and the load and save around them.
#include "config/sys_data_file.h"

#include "platform/posix/file_io.h"
#include "config/record_format.h"
#include "platform/prompter.h"

#include <cerrno>
#include <cstdint>
#include <vector>

namespace vantor {

namespace {

// Saves and loads the machine parameters through one table that pairs each record's format with
// pointers to the fields it covers, so writing and reading follow the same order. Saving runs the
// table over a copy and builds one text; loading scans the file's text into the caller's record
// and then repairs unusable scales. The loading point travels as two separate millimetre values,
// converted from or to pulses outside the table. A missing file is created from the record in
// memory, while an unreadable one takes the process-ending path.
struct Record {
    std::string format;
    std::vector<FieldRef> fields;
};

// Stores the address of each entry, so the array behind the span has to outlive the records.
void AppendMaskEntries(std::vector<FieldRef>& fields, std::span<std::int32_t> entries)
{
    for (std::int32_t& entry : entries)
        fields.emplace_back(&entry);
}

// The 16 records in file order, bound to the fields of `p`. The loading point's place in record 6
// is taken by two millimetre values that the caller converts.
std::vector<Record> SysDataRecords(MachineParams& p, double& loadPointXMm, double& loadPointYMm)
{
    const std::span<std::int32_t> inputs(p.InputMask);
    const std::span<std::int32_t> outputs(p.OutputMask);
    // The first format opens with blanks and the later ones with "\n", so line breaks stand
    // between records and none follows the last. When reading, both match any white space, so
    // lines ending in a bare LF scan as well.
    std::vector<Record> records = {
        {"  ,%lf,%d,%lf,%lf,%lf,",
         {&p.JogDistance, &p.MoveDelayMs, &p.MachiningSpeed, &p.MachiningAccel, &p.MaxChainStep}},
        {"\n,%d,%lf,%lf,%lf,%d,",
         {&p.XPulsesPerRev, &p.XManualSpeed, &p.XManualAccel, &p.XScrewLead, &p.XPulseMode}},
        {"\n,%d,%lf,%lf,%lf,%d,",
         {&p.YPulsesPerRev, &p.YManualSpeed, &p.YManualAccel, &p.YScrewLead, &p.YPulseMode}},
        {"\n,%lf,%lf,%lf,%lf,%lf,%lf,%lf,",
         {&p.PreviewDrillRadius, &p.XHomeSpeed, &p.XHomeAccel, &p.XHomeDistance, &p.YHomeSpeed,
          &p.YHomeAccel, &p.YHomeDistance}},
        {"\n,%lf,%lf,%d,%d,%lf,%lf,%d,%d,",
         {&p.XSoftLimitNeg, &p.XSoftLimitPos, &p.XHomeEnabled, &p.XSoftLimitOn, &p.YSoftLimitNeg,
          &p.YSoftLimitPos, &p.YHomeEnabled, &p.YSoftLimitOn}},
        {"\n,%lf,%lf,%lf,%d,%lf,%lf,%d,%d,",
         {&p.PreviewSpeed, &p.CentreDistX, &p.CentreDistY, &p.MachineKind, &loadPointXMm,
          &loadPointYMm, &p.LoadPointOn, &p.PositioningMode}},
        {"\n,%d,%d,%d,%lf,%d,",
         {&p.CentreDistConfirmed, &p.CentreDistUseSet2, &p.PauseAfterDrillStopMs, &p.StartSpeed,
          &p.DelayBeforeDrillStopMs}},
        {IntRowFormat(20), {}},
        {"\n,%lf,%lf,%d,%lf,%lf,%d,",
         {&p.XDecelNeg, &p.XDecelPos, &p.XDecelOn, &p.YDecelNeg, &p.YDecelPos, &p.YDecelOn}},
        {IntRowFormat(20), {}},
        {"\n,%d,%lf,%lf,%lf,%lf,",
         {&p.MinDrillTimeMs, &p.CentreDistX1, &p.CentreDistY1, &p.CentreDistX2, &p.CentreDistY2}},
        {IntRowFormat(13), {}},
        {"\n,%d,%d,%lf,%lf,%lf,%lf,%d,%lf,%lf,",
         {&p.DrillTimeMs, &p.DrillPauseMs, &p.ZeroWorkX, &p.ZeroWorkY, &p.ZeroMachineX,
          &p.ZeroMachineY, &p.SlowSmallSteps, &p.ZeroSearchMaxX, &p.ZeroSearchMaxY}},
        {"\n,%d,%lf,%lf,", {&p.PhotoZeroOn, &p.CalibDistX, &p.CalibDistY}},
        {IntRowFormat(15), {}},
        {"\n,%d,%d,%d,%d,%d,",
         {&p.XLimitActiveHigh, &p.YLimitActiveHigh, &p.Reserved16c, &p.Reserved16d,
          &p.DriveAlarmOff}},
    };
    // The rows left empty above are filled here, and each count has to equal the one given to
    // IntRowFormat for that row. The input mask is split over three rows: 20 entries from 0, 13
    // from 20 and 15 from 33, which covers entries 0 to 47 once.
    AppendMaskEntries(records[7].fields, inputs.subspan(0, 20));
    AppendMaskEntries(records[9].fields, outputs.subspan(0, 20));
    AppendMaskEntries(records[11].fields, inputs.subspan(20, 13));
    AppendMaskEntries(records[14].fields, inputs.subspan(33, 15));
    return records;
}

} // namespace

std::string FormatSysData(const MachineParams& params)
{
    // The table holds non-const pointers, since scanning writes through them, so a const record
    // has to be copied first.
    MachineParams copy = params;
    double loadPointXMm = copy.Axis(kAxisX).PulsesToMm(copy.LoadPointX);
    double loadPointYMm = copy.Axis(kAxisY).PulsesToMm(copy.LoadPointY);
    std::string text;
    for (const Record& record : SysDataRecords(copy, loadPointXMm, loadPointYMm))
        FormatRecord(text, record.format, record.fields);
    return text;
}

std::vector<RefusedScale> ScanSysData(std::string_view text, MachineParams& params)
{
    // Start from the loading point in memory, so a file that stops before record 6 keeps it.
    double loadPointXMm = params.Axis(kAxisX).PulsesToMm(params.LoadPointX);
    double loadPointYMm = params.Axis(kAxisY).PulsesToMm(params.LoadPointY);
    // One position runs through all the records. A mismatch ends only its own record, and the next
    // one is tried from where that scan stopped.
    std::size_t pos = 0;
    for (const Record& record : SysDataRecords(params, loadPointXMm, loadPointYMm))
        ScanRecord(text, pos, record.format, record.fields);
    // The loading point is converted with scales that can convert.
    std::vector<RefusedScale> refused = RestoreUnusableScales(params);
    // The millimetres are what the file fixes, and the pulses follow from the scales now in the
    // record. A changed lead therefore changes the pulse count, not the point's place in
    // millimetres.
    params.LoadPointX = params.Axis(kAxisX).MmToPulses(loadPointXMm);
    params.LoadPointY = params.Axis(kAxisY).MmToPulses(loadPointYMm);
    return refused;
}

void LoadMachineParams(MachineParams& params, const DataFiles& files)
{
    const std::string path = SysDataPath(files.DataRoot);
    RemoveStaleTemporaries(path);
    RemoveStaleTemporaries(SysDataBackupPath(files.DataRoot));
    int error = 0;
    const std::optional<std::string> text = ReadWholeFile(path, &error);
    // Only ENOENT means that the file is absent. After any other error a file may still exist, and
    // saving here would replace the operator's values.
    if (!text && error == ENOENT) {
        files.Messages.Ask(kParamsFileMissing, kDefaultCaption, MessageIcon::Question,
                           MessageButtons::Ok);
        SaveMachineParams(params, files);
        return;
    }
    if (!text) {
        EndForUnreadableFile(files, path, error, kDefaultCaption);
        // Should the call above return, the record keeps the values it came with.
        return;
    }
    const std::vector<RefusedScale> refused = ScanSysData(*text, params);
    if (!refused.empty())
        files.Messages.Show(RefusedScalesMessage(refused), kDefaultCaption, MessageIcon::Warning);
}

bool SaveMachineParams(const MachineParams& params, const DataFiles& files)
{
    return WriteDataFileOrEnd(files, SysDataPath(files.DataRoot), FormatSysData(params),
                              kDefaultCaption);
}

} // namespace vantor
