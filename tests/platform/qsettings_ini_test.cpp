// Reading the integer values of the INI file QSettings wrote, as its format escapes them.
#include "platform/posix/qsettings_ini.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(QSettingsIni, TopLevelIntegersAreReadWithTheirKeysUnescaped)
{
    // "已钻孔数" and "总时长" as QSettings escapes them (UTF-16 units, upper-case hex).
    const std::string ini =
        "[General]\n"
        "--=21\n"
        "%U5DF2%U94BB%U5B54%U6570=17\n"
        "%U603B%U65F6%U957F = 3600000\r\n"
        "axisActposX=-5000\n"
        "GJX=-2147483648\n"
        "GJY=\"42\"\n"
        "a\\b=1\n"
        "caf%E9=2\n"
        "%UD83D%UDE00=3\n"
        "; a comment\n"
        "Note=hello\n"
        "Big=4294967296\n"
        "List=1, 2\n"
        "\n"
        "[RecentFiles]\n"
        "file1=7\n"
        "[general]\n"
        "late=8\n";
    const std::map<std::string, std::uint32_t> expected = {
        {"--", 21},        {"已钻孔数", 17},           {"总时长", 3600000}, {"axisActposX", 0xFFFFEC78},
        {"GJX", 0x80000000}, {"GJY", 42},              {"a/b", 1},          {"café", 2},
        {"😀", 3},         {"late", 8},
    };
    EXPECT_EQ(ReadQSettingsIntegers(ini), expected);
}

TEST(QSettingsIni, NothingOutsideTheGeneralSectionOrInAnEmptyText)
{
    EXPECT_TRUE(ReadQSettingsIntegers("").empty());
    EXPECT_TRUE(ReadQSettingsIntegers("[Other]\n--=21\n").empty());
}

} // namespace
} // namespace vantor
