#include "settings/QSettingsStore.h"
#include "base/QuarvelError.h"
#include "settings/FifoWatchdog.h"
#include "support/NamedCases.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quarvel {
namespace {

const QString Key = QStringLiteral("Software\\Quarvel");
const QString Value = QStringLiteral("Settings");

using test::PrintTo;

// Points the user-scope native store into a temporary folder, never the user's real one.
class QSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path()); }

    QString StoreFile() const { return folder.filePath(QStringLiteral("Quarvel.conf")); }

    // Writes the value as another program could, past the store's own checks.
    static void StoreRaw(const QString& text)
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quarvel"));
        raw.setValue(Value, text);
    }

    QTemporaryDir folder;
    QSettingsStore store;
};

// The message of the QuarvelError the action throws, or a failure when it throws none.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const QuarvelError& error) {
        return error.Message();
    }
    ADD_FAILURE() << "no error";
    return {};
}

// What reading the value gives: its text, or "Error: " and the error's message.
QString ReadOutcome(QSettingsStore& store)
{
    try {
        return store.ReadText(Key, Value).value_or(QStringLiteral("(missing)"));
    } catch (const QuarvelError& error) {
        return QStringLiteral("Error: ") + error.Message();
    }
}

TEST_F(QSettingsStoreTest, MissingValueReadsAsNothing)
{
    EXPECT_EQ(store.ReadText(Key, Value), std::nullopt);
}

TEST_F(QSettingsStoreTest, TextRoundTripsUnchangedIntoTheOrganisationsFile)
{
    const QString document = QStringLiteral("<Settings>\r\n    <XMLLoc>/g/a&b \u00E9.xml</XMLLoc>\r\n</Settings>\r\n");
    store.WriteText(Key, Value, document);
    EXPECT_EQ(store.ReadText(Key, Value), document);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Quarvel.conf"))));
    store.WriteText(Key, Value, QStringLiteral("replaced"));
    EXPECT_EQ(store.ReadText(Key, Value), QStringLiteral("replaced"));
}

TEST_F(QSettingsStoreTest, ValueThatIsNotTextIsAnError)
{
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quarvel"));
        settings.setValue(Value, QByteArray("\x01\x02", 2));
    }
    try {
        store.ReadText(Key, Value);
        FAIL() << "no error";
    } catch (const QuarvelError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Invalid data type for 'Settings'"));
    }
}

TEST_F(QSettingsStoreTest, FailedWriteIsReported)
{
    // The store's folder is a plain file, so nothing can be written there.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    test::WriteFile(blocked, "x");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocked);
    try {
        store.WriteText(Key, Value, QStringLiteral("x"));
        FAIL() << "no error";
    } catch (const QuarvelError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Failed to set data for 'Settings'"));
    }
}

void MakeFifo(const QString& path, const QString&)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

void MakeFolder(const QString& path, const QString&)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

void MakeSocket(const QString& path, const QString&)
{
    test::MakeSocket(path);
}

void MakeLinkToAFifo(const QString& path, const QString& folder)
{
    const QString fifo = QDir(folder).filePath(QStringLiteral("elsewhere"));
    MakeFifo(fifo, folder);
    ASSERT_TRUE(QFile::link(fifo, path));
}

struct SpecialFileCase {
    const char* name;
    void (*make)(const QString& path, const QString& folder);
};

class SpecialFiles : public QSettingsStoreTest, public ::testing::WithParamInterface<SpecialFileCase> { };

// Each is refused before anything opens it, so a FIFO never holds the caller; the watchdog
// lets a wrongly waiting reader go so that a failure here cannot hang the run.
TEST_P(SpecialFiles, AreRefusedUnopenedAndLeftAsTheyWere)
{
    GetParam().make(StoreFile(), folder.path());
    const test::FifoWatchdog watchdog(QFileInfo(StoreFile()).canonicalFilePath());
    const QString expected = QStringLiteral("Settings file '%1' is not a regular file").arg(StoreFile());
    EXPECT_EQ(ErrorOf([this] { store.ReadText(Key, Value); }), expected);
    EXPECT_EQ(ErrorOf([this] { store.WriteText(Key, Value, QStringLiteral("x")); }), expected);
    EXPECT_FALSE(watchdog.ReleasedAReader());
    EXPECT_FALSE(QFileInfo(StoreFile()).isFile());
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialFiles,
                         ::testing::Values(SpecialFileCase{"Fifo", MakeFifo}, SpecialFileCase{"Folder", MakeFolder},
                                           SpecialFileCase{"Socket", MakeSocket},
                                           SpecialFileCase{"LinkToAFifo", MakeLinkToAFifo}),
                         test::CaseName());

// Read only: a store that wrongly wrote through the link would replace the device itself when
// the tests run as root.
TEST_F(QSettingsStoreTest, LinkToADeviceIsRefused)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), StoreFile()));
    EXPECT_EQ(ReadOutcome(store), QStringLiteral("Error: Settings file '%1' is not a regular file").arg(StoreFile()));
}

// A settings file kept elsewhere and linked into place, as dotfile managers do, is the file.
TEST_F(QSettingsStoreTest, LinkToARegularFileIsReadAndWrittenThrough)
{
    const QString target = folder.filePath(QStringLiteral("dotfiles/Quarvel.conf"));
    test::WriteFile(target, "[General]\nSettings=kept\n");
    ASSERT_TRUE(QFile::link(target, StoreFile()));
    EXPECT_EQ(store.ReadText(Key, Value), QStringLiteral("kept"));
    store.WriteText(Key, Value, QStringLiteral("replaced"));
    EXPECT_EQ(store.ReadText(Key, Value), QStringLiteral("replaced"));
}

struct LengthCase {
    const char* name;
    QString stored;
    QString outcome;
};

class ValueLengths : public QSettingsStoreTest, public ::testing::WithParamInterface<LengthCase> { };

TEST_P(ValueLengths, AreBoundedAfterTheFirstNul)
{
    StoreRaw(GetParam().stored);
    EXPECT_EQ(ReadOutcome(store), GetParam().outcome);
}

const QString LongestValue(QSettingsStore::MaxValueLength, u'/');
const QString TooLong = QStringLiteral("Error: Data for 'Settings' is longer than 65536 characters");

INSTANTIATE_TEST_SUITE_P(Cases, ValueLengths,
                         ::testing::Values(LengthCase{"AtTheLimit", LongestValue, LongestValue},
                                           LengthCase{"OneOverTheLimit", LongestValue + u'a', TooLong},
                                           LengthCase{"TwentyMebibytes", QString(20 << 20, u'a'), TooLong},
                                           LengthCase{"LongOnlyAfterTheNul",
                                                      QStringLiteral("/roms") + QChar(u'\0') + LongestValue,
                                                      QStringLiteral("/roms")}),
                         test::CaseName());

} // namespace
} // namespace quarvel
