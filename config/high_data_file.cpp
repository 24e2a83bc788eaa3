// HighData.ini: three records, written and read with slightly different formats.
#include "config/high_data_file.h"

#include "platform/posix/file_io.h"
#include "config/record_format.h"

#include <cerrno>
#include <vector>

namespace vantor {

namespace {

// One record of the file. `fields` points into the settings object given to HighDataRecords, so a
// Record must not outlive that object.
struct Record {
    const char* writeFormat;
    const char* readFormat;
    std::vector<FieldRef> fields;
};

std::vector<Record> HighDataRecords(AdvancedSettings& s)
{
    // Fields are matched to conversions by position, and their count must equal the number of
    // conversions, since FormatRecord and ScanRecord index the list unchecked. The line break in
    // the first read format matches any white space or none, so record 2 may follow directly or on
    // its own line.
    return {
        {",%d,%d,%d,%d,%d,%d,%d,", ",%d,%d,%d,%d,%d,%d,%d,\n",
         {&s.GeneralFilterUs, &s.DedicatedFilterUs, &s.InputLevelMask, &s.OutputLevelMask,
          &s.SeparateXYMoves, &s.HomeXYTogether, &s.WaitStartAtFirstPoint}},
        {",%lf,%lf,%lf,%d,%d,%d,\n", ",%lf,%lf,%lf,%d,%d,%d,\n",
         {&s.ShowRangeOnAutoPos, &s.RangeX, &s.RangeY, &s.SkipClampReleaseCheck,
          &s.RepositionDelayMs, &s.SafeStopMs}},
        {",%d,\n", ",%d,\n", {&s.DrawRefreshHz}},
    };
}

} // namespace

std::string FormatHighData(const AdvancedSettings& settings)
{
    // The records need pointers to mutable fields, so a copy stands in for the const settings.
    AdvancedSettings copy = settings;
    std::string text;
    for (const Record& record : HighDataRecords(copy))
        FormatRecord(text, record.writeFormat, record.fields);
    return text;
}

void ScanHighData(std::string_view text, AdvancedSettings& settings)
{
    // Carried from record to record: each scan starts where the previous one stopped. After a
    // mismatch the next record is still tried from that spot, and it fails at once unless a comma
    // is there.
    std::size_t pos = 0;
    for (const Record& record : HighDataRecords(settings))
        ScanRecord(text, pos, record.readFormat, record.fields);
}

void LoadAdvancedSettings(AdvancedSettings& settings, const DataFiles& files)
{
    const std::string path = HighDataPath(files.DataRoot);
    RemoveStaleTemporaries(path);
    int error = 0;
    const std::optional<std::string> text = ReadWholeFile(path, &error);
    // Only a file that does not exist gets defaults. Any other error goes to the branch below, so
    // an unreadable file is never overwritten here.
    if (!text && error == ENOENT) {
        settings.GeneralFilterUs = 200;
        settings.DedicatedFilterUs = 200;
        // Writes the whole record, so fields other than the two filter times go out with the
        // values the caller passed in.
        SaveAdvancedSettings(settings, files);
        return;
    }
    if (!text) {
        EndForUnreadableFile(files, path, error, kFileCreationCaption);
        return;
    }
    ScanHighData(*text, settings);
}

bool SaveAdvancedSettings(const AdvancedSettings& settings, const DataFiles& files)
{
    return WriteDataFileOrEnd(files, HighDataPath(files.DataRoot), FormatHighData(settings),
                              kFileCreationCaption);
}

} // namespace vantor
