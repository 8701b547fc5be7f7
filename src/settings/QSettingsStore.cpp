#include "settings/QSettingsStore.h"

#include "base/QuarvelError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quarvel {

namespace {

QString OrganisationOf(const QString& keyPath)
{
    QString organisation = keyPath;
    const QString softwarePrefix = QStringLiteral("Software\\");
    if (organisation.startsWith(softwarePrefix, Qt::CaseInsensitive))
        organisation.remove(0, softwarePrefix.size());
    return organisation;
}

// QSettings reads an organisation's file the moment it is made, and only a made QSettings
// tells where that file lies (a test moves the folder with setPath). One made for a name that
// no file has tells where ours lies without opening it.
QString FileOf(const QString& organisation)
{
    const QString probeName = organisation + QStringLiteral(" location probe");
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, probeName);
    QString fileName = probe.fileName();
    const qsizetype at = fileName.lastIndexOf(probeName);
    return at < 0 ? QString() : fileName.replace(at, probeName.size(), organisation);
}

// Opening a FIFO waits for a writer, and a device or a folder holds no settings: reading one
// would hold the window before it ever appears.
void RefuseSpecialFile(const QString& fileName)
{
    const QFileInfo file(fileName);
    if (file.exists() && !file.isFile())
        throw QuarvelError(
            QStringLiteral("Settings file '%1' is not a regular file").arg(QDir::toNativeSeparators(fileName)));
}

} // namespace

std::unique_ptr<QSettings> QSettingsStore::Open(const QString& keyPath)
{
    const QString organisation = OrganisationOf(keyPath);
    RefuseSpecialFile(FileOf(organisation));
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organisation);
}

std::optional<QString> QSettingsStore::ReadText(const QString& keyPath, const QString& valueName)
{
    const std::unique_ptr<QSettings> settings = Open(keyPath);
    const QVariant value = settings->value(valueName);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        throw QuarvelError(QStringLiteral("Invalid data type for '%1'").arg(valueName));
    QString text = value.toString();
    // A stored text ends at its first NUL, as a registry string does.
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text.truncate(nul);
    // No value this program writes comes near this length, and a text of megabytes held the
    // window for minutes before it appeared.
    if (text.size() > MaxValueLength)
        throw QuarvelError(
            QStringLiteral("Data for '%1' is longer than %2 characters").arg(valueName).arg(MaxValueLength));
    return text;
}

void QSettingsStore::WriteText(const QString& keyPath, const QString& valueName, const QString& text)
{
    const std::unique_ptr<QSettings> settings = Open(keyPath);
    settings->setValue(valueName, text);
    settings->sync();
    if (settings->status() != QSettings::NoError || !settings->isWritable())
        throw QuarvelError(QStringLiteral("Failed to set data for '%1'").arg(valueName));
}

} // namespace quarvel
