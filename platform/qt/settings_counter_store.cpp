// QSettings-backed counter store.
#include "platform/qt/settings_counter_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>

namespace vantor {

namespace {

const QString kOrganisation = QStringLiteral("数控钻孔软件");
const QString kApplication = QStringLiteral("Vantor");

// Values are kept as 32-bit integers, which QSettings stores as REG_DWORD in the registry.
class SettingsCounterKey : public CounterKey {
public:
    std::optional<std::uint32_t> Read(const std::string& name) override
    {
        const QVariant value = settings_.value(QString::fromStdString(name));
        if (!value.isValid())
            return std::nullopt;
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return static_cast<std::uint32_t>(number);
    }

    void Write(const std::string& name, std::uint32_t value) override
    {
        settings_.setValue(QString::fromStdString(name), static_cast<qint32>(value));
    }

private:
    QSettings settings_{kOrganisation, kApplication};
};

bool KeyExists()
{
#ifdef Q_OS_WIN
    QSettings parent(QStringLiteral("HKEY_CURRENT_USER\\Software\\") + kOrganisation,
                     QSettings::NativeFormat);
    return parent.childGroups().contains(kApplication);
#else
    return QFileInfo::exists(QSettings(kOrganisation, kApplication).fileName());
#endif
}

} // namespace

std::unique_ptr<CounterKey> SettingsCounterStore::OpenExisting()
{
    if (!KeyExists())
        return nullptr;
    return std::make_unique<SettingsCounterKey>();
}

// QSettings keeps no empty key: on Windows a marker value makes the registry key exist; elsewhere
// an empty settings file is the key with no values yet.
void SettingsCounterStore::CreateKey()
{
    if (KeyExists())
        return;
#ifdef Q_OS_WIN
    QSettings settings(kOrganisation, kApplication);
    settings.setValue(QStringLiteral("Created"), 1);
    settings.sync();
#else
    const QFileInfo file(QSettings(kOrganisation, kApplication).fileName());
    QDir().mkpath(file.absolutePath());
    QFile(file.absoluteFilePath()).open(QIODevice::WriteOnly);
#endif
}

} // namespace vantor
