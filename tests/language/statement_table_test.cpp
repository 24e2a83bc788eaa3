// The packed statement table: each row's fields read back as they were given.
#include "language/statement_table.h"

#include "statement_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

TEST(StatementTable, CodeIsTheRowsCodeWhateverFieldsComeBeforeIt)
{
    // Statements with and without the fields before the code (A, B), and rows without a code.
    const std::vector<std::string> lines = {
        "G0X10Y5H20", "G2A90I10L3", "M60U1V1L2K2A390B-90R1.5I2J3", "O10", "M99", "T4U10.000000V5.0A15",
        "S2.5", "G4P500", "%X10Y20", "G25",
    };
    const StatementTable table = testing::TableOf(lines);
    ASSERT_EQ(table.Count(), lines.size());
    for (std::size_t i = 0; i < table.Count(); ++i) {
        EXPECT_EQ(table.Code(i), table.Row(i).Code) << lines[i];
        EXPECT_FALSE(table.Code(i).empty()) << lines[i];
    }
    EXPECT_EQ(table.Code(2), "M60");
    EXPECT_EQ(table.Row(2).A, "390");
    EXPECT_EQ(table.SubprogramRows().at("10"), 3u);
}

} // namespace
} // namespace vantor
