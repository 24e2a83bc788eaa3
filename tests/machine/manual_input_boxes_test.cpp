// What the operator types into the increment box and the set-coordinate box: what moves, what
// the work origin becomes, and what is refused, whatever the process locale.
#include "machine/manual_operation.h"
#include "machine/operation_commands.h"
#include "process_locale.h"
#include "sim_machine.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

enum class Box { Increment, CoordinateX, CoordinateY };

// The text is written out here, so a changed message in the increment command is noticed. The
// coordinate rows use the shared constant kBadCoordinate instead.
constexpr const char* kCommandError = "命令错误!";

// An empty message marks a row that is accepted, and the test derives the expected result and the
// number of message boxes from it.
struct TypedCase {
    std::string name;
    Box box;
    std::string text;
    // C number parsing such as strtod follows the process locale, where a comma may be the decimal
    // sign. Typed numbers must mean the same in both settings: "12.5" is accepted and "12,5"
    // refused.
    bool commaLocale;
    std::string message;  // the box shown, "" for none
    std::int32_t endX;    // card positions once the axes have settled
    std::int32_t endY;
    std::int32_t originX;  // work origins afterwards
    std::int32_t originY;
    int jogDirX;
    int jogDirY;
};

// Both axes stand at machine 20000 (100 pulses per mm), with work origins 111 and 222.
TEST(ManualInputBoxes, TypedTextsMoveOrSetOnlyWhatTheyMeanAndRefuseTheRest)
{
    const std::string huge = "X" + std::string(400, '9');  // strtod reads infinity
    // An increment is added in pulses: 20000 + 12.5 x 100 = 21250. A coordinate sets the origin to
    // the position minus the typed value: 20000 - 1250 = 18750. The limit is the signed 32-bit
    // range: -21474636.47 gives 20000 + 2147463647 = 2147483647, which still fits, and one pulse
    // more is refused. A letter alone counts as distance 0, with the direction recorded as -1.
    const TypedCase cases[] = {
        // Increment box.
        {"IncrementX12_5", Box::Increment, "X12.5", false, "", 21250, 20000, 111, 222, 1, 0},
        {"IncrementX12_5UnderCommaLocale", Box::Increment, "X12.5", true, "", 21250, 20000, 111, 222, 1, 0},
        {"IncrementLowerCaseYNegative", Box::Increment, "y-3", false, "", 20000, 19700, 111, 222, 0, -1},
        {"IncrementLetterAloneMovesNothing", Box::Increment, "X", false, "", 20000, 20000, 111, 222, -1, 0},
        {"IncrementPastThePulseRangeRefused", Box::Increment, "X30000000", false, kCommandError, 20000, 20000, 111,
         222, 0, 0},
        {"IncrementJustPastTheTopRefused", Box::Increment, "X21474636.48", false, kCommandError, 20000, 20000,
         111, 222, 0, 0},
        {"IncrementPastTheBottomRefused", Box::Increment, "Y-30000000", false, kCommandError, 20000, 20000, 111,
         222, 0, 0},
        {"IncrementInfiniteRefused", Box::Increment, huge, false, kCommandError, 20000, 20000, 111, 222, 0, 0},
        {"IncrementCommaDecimalRefused", Box::Increment, "X12,5", true, kCommandError, 20000, 20000, 111, 222, 0, 0},
        {"IncrementOtherLetterRefused", Box::Increment, "Q5", false, kCommandError, 20000, 20000, 111, 222, 0, 0},
        // Set-coordinate box: the current point gets the typed work coordinate.
        {"CoordinateX12_5", Box::CoordinateX, "12.5", false, "", 20000, 20000, 18750, 222, 0, 0},
        {"CoordinateX12_5UnderCommaLocale", Box::CoordinateX, "12.5", true, "", 20000, 20000, 18750, 222, 0, 0},
        {"CoordinateYWithBlanks", Box::CoordinateY, " -2 ", false, "", 20000, 20000, 111, 20200, 0, 0},
        {"CoordinateAtTheTopOfTheRange", Box::CoordinateX, "-21474636.47", false, "", 20000, 20000, 2147483647, 222,
         0, 0},
        {"CoordinateJustPastTheRangeRefused", Box::CoordinateX, "-21474636.48", false, kBadCoordinate, 20000,
         20000, 111, 222, 0, 0},
        {"CoordinateHugeRefused", Box::CoordinateX, "1e300", false, kBadCoordinate, 20000, 20000, 111, 222, 0, 0},
        {"CoordinateNanRefused", Box::CoordinateY, "nan", false, kBadCoordinate, 20000, 20000, 111, 222, 0, 0},
        {"CoordinateInfinityRefused", Box::CoordinateX, "-inf", false, kBadCoordinate, 20000, 20000, 111, 222, 0,
         0},
        {"CoordinateWordRefused", Box::CoordinateX, "abc", false, kBadCoordinate, 20000, 20000, 111, 222, 0, 0},
        {"CoordinateTrailingTextRefused", Box::CoordinateX, "12.5abc", false, kBadCoordinate, 20000, 20000, 111,
         222, 0, 0},
        {"CoordinateCommaDecimalRefused", Box::CoordinateX, "12,5", true, kBadCoordinate, 20000, 20000, 111, 222,
         0, 0},
        {"CoordinateEmptyRefused", Box::CoordinateY, "", false, kBadCoordinate, 20000, 20000, 111, 222, 0, 0},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The locale object lives until the end of the row, so the command parses its text while
        // that locale is in force.
        const testing::ProcessLocale locale(c.commaLocale ? testing::kCommaDecimalLocale : "C");
        // Without this check a missing locale would let the comma rows run under the wrong one and
        // pass without proving anything.
        ASSERT_TRUE(locale.Active()) << "the test locale is missing from LOCPATH";
        SimMachine m;
        MachineState& s = m.machine.State;
        s.MachinePosX.store(20000);
        s.MachinePosY.store(20000);
        s.WorkOriginX.store(111);
        s.WorkOriginY.store(222);
        if (c.box == Box::Increment) {
            const IncrementResult result = IncrementMove(m.machine, c.text);
            EXPECT_EQ(result, c.message.empty() ? IncrementResult::Moved : IncrementResult::BadText);
        } else {
            // The callback plays the operator and returns the typed text at once, so no dialog is
            // needed.
            SetCoordinateCommand(m.machine, c.box == Box::CoordinateY ? kAxisY : kAxisX,
                                 [&](const std::string&) { return std::optional<std::string>(c.text); });
        }
        // Refused rows wait as well: an axis that had been started by mistake would have left
        // 20000 by then.
        m.lockstep.RunForMs(1000);
        EXPECT_EQ(m.card.GetPos(kAxisX), c.endX);
        EXPECT_EQ(m.card.GetPos(kAxisY), c.endY);
        EXPECT_EQ(s.WorkOriginX.load(), c.originX);
        EXPECT_EQ(s.WorkOriginY.load(), c.originY);
        // The jog direction is still set after an accepted increment has ended, and it stays 0
        // after a refused one. Setting a coordinate does not change it.
        EXPECT_EQ(s.JogDirX.load(), c.jogDirX);
        EXPECT_EQ(s.JogDirY.load(), c.jogDirY);
        EXPECT_TRUE(s.MonitorOn.load());
        const auto messages = m.prompter.Messages();
        // The count is asserted before the first message is read, as indexing an empty list would
        // be undefined behaviour.
        ASSERT_EQ(messages.size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_EQ(messages[0].caption, "错误提示");
        }
    }
}

} // namespace
} // namespace vantor
