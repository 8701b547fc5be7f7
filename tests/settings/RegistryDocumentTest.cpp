/*
 * Checks how TLibXML2 saves its document to a settings store and loads it back, and what it does
 * when the stored value cannot be used. A load failure is shown once through the scripted prompts,
 * never thrown. It then either keeps the document already held or leaves an empty one, depending
 * on the failure. A FIFO and an over-long value both leave nothing to restore.
 */
#include "base/QuarvelError.h"
#include "markup/TLibXML2.h"
#include "settings/FifoWatchdog.h"
#include "settings/QSettingsStore.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <new>

#include <sys/stat.h>

namespace quarvel {
namespace {

const QString Key = QStringLiteral("Software\\Quarvel");
const QString Value = QStringLiteral("Settings");

class RegistryDocument : public ::testing::Test {
protected:
    void SetUp() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path()); }

    QTemporaryDir folder;
    QSettingsStore store;
    // Records each message shown, so the tests can count and compare them.
    test::ScriptedPrompts prompts;
};

TEST_F(RegistryDocument, WrittenDocumentReadsBack)
{
    TLibXML2 writer;
    writer.WNew();
    writer.WOpenNode(QStringLiteral("Settings"), QString());
    writer.WAddChild(QStringLiteral("XMLLoc"), QStringLiteral("/g/caf\u00E9 & co.xml"));
    writer.WAddChildInt(QStringLiteral("SrcType"), 1);
    writer.WCloseNode(QStringLiteral("Settings"));
    writer.WSaveToRegistry(Key, Value, store);

    TLibXML2 reader;
    reader.LoadFromRegistry(Key, Value, store, prompts);
    // The loaded text must match the written text, before any node is parsed.
    EXPECT_EQ(reader.DataText(), writer.DataText());
    // Parsing starts at the Settings node, and LoadNode(1) reads its single entry.
    reader.SetMainNode(QStringLiteral("Settings"), false);
    ASSERT_TRUE(reader.LoadNode(1));
    EXPECT_EQ(reader.GetItem(QStringLiteral("XMLLoc")), QStringLiteral("/g/caf\u00E9 & co.xml"));
    EXPECT_EQ(reader.GetItemInt(QStringLiteral("SrcType")), 1);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(RegistryDocument, MissingValueGivesAnEmptyDocument)
{
    TLibXML2 reader;
    // Presetting data shows that a missing value clears it instead of leaving it.
    reader.SetData("<Settings></Settings>");
    reader.LoadFromRegistry(Key, Value, store, prompts);
    EXPECT_TRUE(reader.Data().isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(RegistryDocument, ValueThatIsNotTextIsShownAndTheDocumentKept)
{
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quarvel"));
        // A string list is stored as something other than text, so the store's read fails.
        raw.setValue(Value, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    }
    TLibXML2 reader;
    reader.SetData("kept");
    reader.LoadFromRegistry(Key, Value, store, prompts);
    EXPECT_EQ(reader.Data(), "kept");
    EXPECT_EQ(prompts.messages, QStringList({"Invalid data type for 'Settings'"}));
}

// The start-up reads the document once: a store it cannot use is said once, and the program
// starts as on a first run.
TEST_F(RegistryDocument, FifoInPlaceOfTheStoreIsShownOnceAndNothingRestored)
{
    const QString file = folder.filePath(QStringLiteral("Quarvel.conf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    // If loading wrongly opens the FIFO, the watchdog releases it after its patience runs out, so
    // the test fails instead of hanging. ReleasedAReader staying false shows nothing opened it.
    const test::FifoWatchdog watchdog(file);
    TLibXML2 reader;
    reader.LoadFromRegistry(Key, Value, store, prompts);
    EXPECT_FALSE(watchdog.ReleasedAReader());
    EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("Settings file '%1' is not a regular file").arg(file)}));
    EXPECT_TRUE(reader.Data().isEmpty());
    reader.SetMainNode(QStringLiteral("Settings"), false);
    // No nodes under Settings means the program starts as on a first run.
    EXPECT_EQ(reader.Nodes(), 0u);
}

TEST_F(RegistryDocument, DocumentWithAPathOfMegabytesIsShownOnceAndNothingRestored)
{
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quarvel"));
        // 20 << 20 is 20,971,520 characters of path, far past the 65536-character limit.
        raw.setValue(Value, QStringLiteral("<Settings>\r\n    <XMLLoc>") + QString(20 << 20, u'a')
                                + QStringLiteral(".xml</XMLLoc>\r\n</Settings>\r\n"));
    }
    TLibXML2 reader;
    reader.LoadFromRegistry(Key, Value, store, prompts);
    EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("Data for 'Settings' is longer than 65536 characters")}));
    reader.SetMainNode(QStringLiteral("Settings"), false);
    EXPECT_EQ(reader.Nodes(), 0u);
}

// A store whose read fails with something other than the store's own error.
class FailingStore : public SettingsStore {
public:
    std::optional<QString> ReadText(const QString&, const QString&) override { throw std::bad_alloc(); }
    // Writing does nothing, since only the read is tested.
    void WriteText(const QString&, const QString&, const QString&) override { }
};

TEST_F(RegistryDocument, AnyFailureOfTheReadIsShownAndTheDocumentKept)
{
    FailingStore failing;
    TLibXML2 reader;
    reader.SetData("kept");
    EXPECT_NO_THROW(reader.LoadFromRegistry(Key, Value, failing, prompts));
    EXPECT_EQ(reader.Data(), "kept");
    EXPECT_EQ(prompts.messages, QStringList({"std::bad_alloc"}));
}

} // namespace
} // namespace quarvel
