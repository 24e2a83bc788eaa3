// The machine a vantor-cli command loads programs for: its parameters, no card, no counters.
#include "cli/offline_machine.h"

#include "config/data_files.h"
#include "platform/posix/file_io.h"
#include "config/sys_data_file.h"
#include "platform/data_root.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <cstdio>
#include <variant>

namespace vantor::cli {
namespace {

using IntField = std::int32_t MachineParams::*;
using RealField = double MachineParams::*;

// The member pointer is not bound to a record, so one row serves several records, as
// FieldsNotInSysData needs. Which alternative the variant holds decides between integer and real
// parsing.
struct ParamField {
    std::string_view name;
    std::variant<IntField, RealField> member;
};

// Makes the name the user types identical to the member's identifier: VANTOR_FIELD(JogDistance)
// gives the text "JogDistance" and &MachineParams::JogDistance. The member's type picks the
// variant alternative.
#define VANTOR_FIELD(name) ParamField{#name, &MachineParams::name}

// Every single-valued field of the record, by its name.
const std::array kParamFields = {
    VANTOR_FIELD(JogDistance), VANTOR_FIELD(MoveDelayMs), VANTOR_FIELD(MachiningSpeed),
    VANTOR_FIELD(MachiningAccel), VANTOR_FIELD(MaxChainStep), VANTOR_FIELD(XPulsesPerRev),
    VANTOR_FIELD(XManualSpeed), VANTOR_FIELD(XManualAccel), VANTOR_FIELD(XScrewLead), VANTOR_FIELD(XPulseMode),
    VANTOR_FIELD(YPulsesPerRev), VANTOR_FIELD(YManualSpeed), VANTOR_FIELD(YManualAccel), VANTOR_FIELD(YScrewLead),
    VANTOR_FIELD(YPulseMode), VANTOR_FIELD(PreviewDrillRadius), VANTOR_FIELD(XHomeSpeed), VANTOR_FIELD(XHomeAccel),
    VANTOR_FIELD(XHomeDistance), VANTOR_FIELD(YHomeSpeed), VANTOR_FIELD(YHomeAccel), VANTOR_FIELD(YHomeDistance),
    VANTOR_FIELD(XSoftLimitNeg), VANTOR_FIELD(XSoftLimitPos), VANTOR_FIELD(XHomeEnabled), VANTOR_FIELD(XSoftLimitOn),
    VANTOR_FIELD(YSoftLimitNeg), VANTOR_FIELD(YSoftLimitPos), VANTOR_FIELD(YHomeEnabled), VANTOR_FIELD(YSoftLimitOn),
    VANTOR_FIELD(PreviewSpeed), VANTOR_FIELD(CentreDistX), VANTOR_FIELD(CentreDistY), VANTOR_FIELD(MachineKind),
    VANTOR_FIELD(LoadPointX), VANTOR_FIELD(LoadPointY), VANTOR_FIELD(LoadPointOn), VANTOR_FIELD(PositioningMode),
    VANTOR_FIELD(CentreDistConfirmed), VANTOR_FIELD(CentreDistUseSet2), VANTOR_FIELD(PauseAfterDrillStopMs),
    VANTOR_FIELD(StartSpeed), VANTOR_FIELD(DelayBeforeDrillStopMs), VANTOR_FIELD(XDecelNeg),
    VANTOR_FIELD(XDecelPos), VANTOR_FIELD(XDecelOn), VANTOR_FIELD(YDecelNeg), VANTOR_FIELD(YDecelPos),
    VANTOR_FIELD(YDecelOn), VANTOR_FIELD(MinDrillTimeMs), VANTOR_FIELD(CentreDistX1), VANTOR_FIELD(CentreDistY1),
    VANTOR_FIELD(CentreDistX2), VANTOR_FIELD(CentreDistY2), VANTOR_FIELD(DrillTimeMs), VANTOR_FIELD(DrillPauseMs),
    VANTOR_FIELD(ZeroWorkX), VANTOR_FIELD(ZeroWorkY), VANTOR_FIELD(ZeroMachineX), VANTOR_FIELD(ZeroMachineY),
    VANTOR_FIELD(SlowSmallSteps), VANTOR_FIELD(ZeroSearchMaxX), VANTOR_FIELD(ZeroSearchMaxY),
    VANTOR_FIELD(PhotoZeroOn), VANTOR_FIELD(CalibDistX), VANTOR_FIELD(CalibDistY), VANTOR_FIELD(XLimitActiveHigh),
    VANTOR_FIELD(YLimitActiveHigh), VANTOR_FIELD(Reserved16c), VANTOR_FIELD(Reserved16d),
    VANTOR_FIELD(DriveAlarmOff),
};

#undef VANTOR_FIELD

// Takes all of the text or nothing; on failure value keeps what it had. For a 32-bit integer, "12"
// is accepted, while "12mm", " 12", "+12", "" and "3000000000" (out of range) are refused.
template <typename T>
bool ParseWhole(std::string_view text, T& value)
{
    // Parsed aside first: from_chars stores a value even when text follows it.
    const char* end = text.data() + text.size();
    T parsed{};
    const auto result = std::from_chars(text.data(), end, parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

// "InputMask[7]" or "OutputMask[19]": the array entry, or nullptr when the name is no such entry.
std::int32_t* MaskEntry(MachineParams& params, std::string_view name)
{
    // In "InputMask[7]" the bracket is at 9 and the length is 12, so the index text is the 12 - 9
    // - 2 = 1 character from position 10. A closing bracket at the end and an opening one before
    // it keep that length from going below zero; "InputMask[]" yields empty text, which ParseWhole
    // refuses.
    const auto open = name.find('[');
    if (open == std::string_view::npos || name.back() != ']')
        return nullptr;
    // Unsigned, so from_chars refuses a minus sign and the size checks below need only an upper
    // bound.
    std::size_t index = 0;
    if (!ParseWhole(name.substr(open + 1, name.size() - open - 2), index))
        return nullptr;
    const std::string_view array = name.substr(0, open);
    if (array == "InputMask" && index < params.InputMask.size())
        return &params.InputMask[index];
    if (array == "OutputMask" && index < params.OutputMask.size())
        return &params.OutputMask[index];
    return nullptr;
}

} // namespace

// files_ is handed terminator_, and context_ is handed card_, clock_ and counters_. Members are
// constructed in the order the class declares them, so those four must stay declared above their
// users.
OfflineMachine::OfflineMachine(Prompter& prompter)
    : files_{ResolveDataRoot(), prompter, terminator_}, context_(card_, clock_, prompter, counters_)
{
}

// The caller passes params already holding the defaults; they are both the fallback for what the
// file lacks and the basis for finding out what it lacks.
void LoadOfflineParams(MachineParams& params, const std::string& dataRoot)
{
    const std::string path = SysDataPath(dataRoot);
    int error = 0;
    const auto text = ReadWholeFile(path, &error);
    if (!text) {
        // A missing file gets its own wording. For other failures an error still at 0 is shown as
        // EIO, so that the message does not report success as the reason.
        if (error == ENOENT)
            std::fprintf(stderr, "vantor-cli: %s does not exist; using the default parameters\n", path.c_str());
        else
            std::fprintf(stderr, "vantor-cli: cannot read %s: %s; using the default parameters\n", path.c_str(),
                         std::strerror(error != 0 ? error : EIO));
        return;
    }
    // Works on copies, so params is first changed by the scan that follows.
    const std::vector<std::string> leftOut = FieldsNotInSysData(*text, params);
    // The scans inside FieldsNotInSysData drop their list of refused scales, so each refusal is
    // printed once, from here.
    for (const RefusedScale& scale : ScanSysData(*text, params))
        std::fprintf(stderr, "vantor-cli: SysData.ini: %s = %s cannot scale the axis; using %s\n",
                     scale.field.c_str(), scale.value.c_str(), scale.defaultValue.c_str());
    if (leftOut.empty())
        return;
    std::string names;
    // Names at most three fields: five left out print as "A, B, C, ...", exactly three print
    // without the dots.
    for (std::size_t i = 0; i < leftOut.size() && i < 3; ++i)
        names += (i == 0 ? "" : ", ") + leftOut[i];
    if (leftOut.size() > 3)
        names += ", ...";
    std::fprintf(stderr, "vantor-cli: %s could not be read to its end: %zu fields (%s) keep the default parameters\n",
                 path.c_str(), leftOut.size(), names.c_str());
}

// The file is read onto two records that differ in every field: a field that still differs
// afterwards was not read from the file.
std::vector<std::string> FieldsNotInSysData(std::string_view text, const MachineParams& defaults)
{
    // Comparing one record with the defaults could not tell an absent field from one whose file
    // value equals the default. With default 100 and 100 in the file, the records go from 100 and
    // 101 to 100 and 100, so the field was read; when absent they stay 100 and 101 and it is
    // listed.
    MachineParams read = defaults;
    MachineParams other = defaults;
    // The shift must really change the value: an integer default has to be below its maximum, and
    // a real one small enough that adding 0.5 is not lost in rounding.
    for (const ParamField& field : kParamFields) {
        if (const auto* whole = std::get_if<IntField>(&field.member))
            other.**whole += 1;
        else
            other.*std::get<RealField>(field.member) += 0.5;
    }
    // Flipping the lowest bit gives a different value for any mask and cannot overflow.
    for (std::int32_t& mask : other.InputMask)
        mask ^= 1;
    for (std::int32_t& mask : other.OutputMask)
        mask ^= 1;
    ScanSysData(text, read);
    ScanSysData(text, other);
    std::vector<std::string> names;
    // A member without a row in kParamFields is neither shifted nor compared, so it would go
    // unreported; a new single-valued field needs its row there.
    for (const ParamField& field : kParamFields) {
        const auto* whole = std::get_if<IntField>(&field.member);
        // Exact comparison of reals works here because both values come from the same text through
        // the same scan.
        const bool differs = whole != nullptr ? read.**whole != other.**whole
                                              : read.*std::get<RealField>(field.member) !=
                                                    other.*std::get<RealField>(field.member);
        if (differs)
            names.emplace_back(field.name);
    }
    for (std::size_t i = 0; i < read.InputMask.size(); ++i)
        if (read.InputMask[i] != other.InputMask[i])
            names.push_back("InputMask[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < read.OutputMask.size(); ++i)
        if (read.OutputMask[i] != other.OutputMask[i])
            names.push_back("OutputMask[" + std::to_string(i) + "]");
    return names;
}

bool ApplyParamSetting(MachineParams& params, std::string_view setting, std::string& error)
{
    // Splits at the first equals sign, so "A=B=C" has the name A and the value "B=C".
    const auto equals = setting.find('=');
    if (equals == std::string_view::npos) {
        error = "expected FIELD=VALUE, got '" + std::string(setting) + "'";
        return false;
    }
    const std::string_view name = setting.substr(0, equals);
    const std::string_view value = setting.substr(equals + 1);
    // Sets the message and returns false, so it can stand as the right side of an "or" after a
    // failed parse.
    const auto badValue = [&] {
        error = "'" + std::string(value) + "' is not a valid value for " + std::string(name);
        return false;
    };
    // Array entries are tried first. A bad index such as "InputMask[x]" gives nullptr, matches no
    // row below and ends as an unknown parameter.
    if (std::int32_t* entry = MaskEntry(params, name))
        return ParseWhole(value, *entry) || badValue();
    for (const ParamField& field : kParamFields) {
        if (field.name != name)
            continue;
        // An integer field refuses "0.5", because parsing stops at the point and leaves text over.
        const auto* whole = std::get_if<IntField>(&field.member);
        const bool parsed = whole != nullptr ? ParseWhole(value, params.**whole)
                                             : ParseWhole(value, params.*std::get<RealField>(field.member));
        if (!parsed)
            return badValue();
        // Parsing alone does not keep zero, negatives, "inf" or "nan" out of a scale field. The
        // check looks at the whole record after the value is stored, so a caller has to give up on
        // the record when this returns false, as TakeParamSettings does.
        if (UnusableScaleFields(params).empty())
            return true;
        error = "'" + std::string(value) + "' for " + std::string(name) +
                " cannot scale the axis: pulses per revolution and screw leads must be finite numbers above zero";
        return false;
    }
    error = "unknown parameter '" + std::string(name) + "'";
    return false;
}

// Options are applied from left to right, so of two settings for one field the later wins. Other
// arguments are appended to rest in their order, and whatever rest already held stays.
bool TakeParamSettings(const std::vector<std::string_view>& args, MachineParams& params,
                       std::vector<std::string_view>& rest)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--set") {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 == args.size()) {
            std::fputs("vantor-cli: --set needs FIELD=VALUE\n", stderr);
            return false;
        }
        std::string error;
        // The increment consumes the setting, so the loop does not look at it again as an
        // argument; the check above guarantees that it exists.
        if (!ApplyParamSetting(params, args[++i], error)) {
            std::fprintf(stderr, "vantor-cli: --set: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

} // namespace vantor::cli
