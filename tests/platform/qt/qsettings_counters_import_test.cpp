// Counters an earlier Vantor kept through QSettings carry over into the counter file, read back
// without Qt from the file the real QSettings wrote.
#include "platform/posix/file_counter_store.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantor {
namespace {

// The writing side goes through the real QSettings and the reading side through the counter store,
// so the two must agree on folder, file name, key encoding and number format.
TEST(QSettingsCountersImport, ValuesWrittenByQSettingsAreReadBackWithoutQt)
{
    QTemporaryDir settingsHome;
    ASSERT_TRUE(settingsHome.isValid());
    // Redirects before the QSettings below is constructed, since a path set later does not move an
    // object that already exists.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    // GJX holds the smallest 32-bit value, spelled as a subtraction because 2147483648 does not
    // fit an int.
    const std::vector<std::pair<std::string, std::int32_t>> written = {
        {"--", 21},           {"已加工零件数", 3},        {"总加工零件数", 10},   {"已钻孔数", 17},
        {"总钻孔数", 21},     {"总量限制", 1},            {"总时长", 3600000},    {"axisActposX", -5000},
        {"axisActposY", 2147483647}, {"GJX", -2147483647 - 1}, {"GJY", 0},    {"G25ActX", 7000},
    };
    std::string legacyPath;
    {
        QSettings settings(QStringLiteral("数控钻孔软件"), QStringLiteral("Vantor"));
        for (const auto& [name, value] : written)
            settings.setValue(QString::fromStdString(name), static_cast<qint32>(value));
        // Forces the values to disk, so that status() reports a failed write before the file is
        // read.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
        legacyPath = settings.fileName().toStdString();
    }
    ASSERT_EQ(legacyPath, settingsHome.path().toStdString() + "/数控钻孔软件/Vantor.conf");

    FileCounterStore store({settingsHome.path().toStdString() + "/数控钻孔软件/Vantor.counters", legacyPath});
    const auto key = store.OpenExisting();
    ASSERT_NE(key, nullptr);
    // Read gives the unsigned bit pattern: -5000 comes back as 4294962296.
    for (const auto& [name, value] : written)
        EXPECT_EQ(key->Read(name), static_cast<std::uint32_t>(value)) << name;
    // A name never written is absent, unlike GJY, which is stored as 0.
    EXPECT_EQ(key->Read("G25ActY"), std::nullopt);
}

} // namespace
} // namespace vantor
