/*
 * Exercises the QSettings-backed counter store in a throw-away settings folder. A key has to be
 * created before it can be opened, and values written through one key object are read through a
 * later one or by plain QSettings. The fixture redirects the settings paths before the test body
 * runs, so the store must not settle on a file as early as its constructor.
 */
#include "platform/qt/settings_counter_store.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Every case gets its own settings folder, so the operator's real counters are never touched.
class SettingsCounterStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }

    // Declared before the store, so the folder outlives it.
    QTemporaryDir dir_;
    SettingsCounterStore store_;
};

TEST_F(SettingsCounterStoreTest, KeyDoesNotExistUntilCreated)
{
    EXPECT_EQ(store_.OpenExisting(), nullptr);
    store_.CreateKey();
    EXPECT_NE(store_.OpenExisting(), nullptr);
}

TEST_F(SettingsCounterStoreTest, ValuesSurviveTheirKeyAndReadBackAsWritten)
{
    store_.CreateKey();
    {
        auto key = store_.OpenExisting();
        ASSERT_NE(key, nullptr);
        key->Write("总钻孔数", 1234);
        key->Write("--", 1234);
        // As signed 32-bit numbers this is -1 and the GJY value below is the minimum; both must
        // keep their bits.
        key->Write("axisActposX", 0xFFFFFFFF);
        key->Write("GJY", 0x80000000);
    }
    // The first key is gone by now, so the values come from what it stored.
    auto key = store_.OpenExisting();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Read("总钻孔数"), 1234u);
    EXPECT_EQ(key->Read("--"), 1234u);
    EXPECT_EQ(key->Read("axisActposX"), 0xFFFFFFFFu);
    EXPECT_EQ(key->Read("GJY"), 0x80000000u);
    EXPECT_EQ(key->Read("已钻孔数"), std::nullopt);
}

TEST_F(SettingsCounterStoreTest, KeyLivesUnderTheOrganisationAndApplication)
{
    store_.CreateKey();
    {
        auto key = store_.OpenExisting();
        ASSERT_NE(key, nullptr);
        key->Write("总时长", 60000);
    }
    // Bypasses the store, which pins the names that existing settings files depend on.
    QSettings settings(QStringLiteral("数控钻孔软件"), QStringLiteral("Vantor"));
    EXPECT_EQ(settings.value(QStringLiteral("总时长")).toInt(), 60000);
}

} // namespace
} // namespace vantor
