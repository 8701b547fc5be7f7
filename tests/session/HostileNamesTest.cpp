/*
 * Writes machine lists in which two machines carry a name that, as a path, would reach past the
 * chosen folders or lose its archive extension, then loads each list and runs every batch
 * operation. Loading must skip both hostile machines with a logged line, leaving only pacman, and
 * no operation may change the victim files, while pacman itself still reaches the output folder.
 */
#include "HeadlessSession.h"
#include "fileops/CancelFlag.h"
#include "session/Session.h"
#include "support/MachineNames.h"
#include "support/NamedCases.h"
#include "support/RecordingSinks.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// A machine list is untrusted: each of these names, turned into a path, would reach a file
// outside the chosen folders or one without an archive extension.
struct HostileName {
    const char* name;
    QByteArray asWritten; // the name attribute's bytes in the list
    QString victim; // a file, relative to the test folder, that no action may touch
};

using test::PrintTo;

class HostileNames : public testing::TestWithParam<HostileName> { };

const QByteArray VictimBytes = "victim's own bytes";

// The list holds pacman, then the hostile name once as a clone of pacman and once as an original.
QByteArray ListWith(const QByteArray& hostileName)
{
    return "<mame>\n<machine name=\"pacman\"><description>Pac-Man</description></machine>\n"
           "<machine name=\""
           + hostileName
           + "\" cloneof=\"pacman\"><description>Clone</description></machine>\n"
             "<machine name=\""
           + hostileName + "\"><description>Original</description></machine>\n</mame>\n";
}

TEST_P(HostileNames, NeverBecomePathsOfAnyFileAction)
{
    QTemporaryDir root;
    const QDir folder(root.path());
    const QString source = folder.filePath(QStringLiteral("roms/"));
    const QString output = folder.filePath(QStringLiteral("out/"));
    const QString victim = folder.filePath(GetParam().victim);
    test::WriteFile(source + QStringLiteral("pacman.7z"), "pacman");
    // The output folder exists before any batch runs.
    test::WriteFile(output + QStringLiteral("keep"), "");
    test::WriteFile(victim, VictimBytes);
    // The copy's source would be the victim, and its destination beside the output folder.
    test::WriteFile(folder.filePath(QStringLiteral("outside/victim.7z")), VictimBytes);
    QByteArray name = GetParam().asWritten;
    // The absolute case gets the real temporary root in place of ROOT.
    name.replace("ROOT", QFile::encodeName(root.path()));
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    test::WriteFile(list, ListWith(name));

    test::HeadlessSession headless;
    Session& session = headless.session;
    const QStringList& logLines = headless.log.lines;
    session.SetSettings(SessionSettings{list, source, output, SourceType::SevenZip});
    ASSERT_TRUE(session.LoadRomList(session.Settings().XmlLoc).loaded);

    ASSERT_EQ(session.RomList().size(), 1u);
    EXPECT_EQ(session.RomList()[0].RomFile(), QStringLiteral("pacman"));
    EXPECT_TRUE(test::CloneNames(session.RomList()).isEmpty());
    EXPECT_EQ(test::OriginalNames(session.RomList()), QStringList({"pacman"}));
    // Exactly the two hostile machines are skipped, and no log line carries a line break or NUL,
    // so a name cannot add lines of its own to the log.
    EXPECT_EQ(logLines.filter(QStringLiteral("Skipped machine \"")).size(), 2) << logLines.join(u'\n').toStdString();
    for (const QString& line : logLines)
        EXPECT_FALSE(line.contains(QChar(u'\n')) || line.contains(QChar(u'\0'))) << line.toStdString();

    CancelFlag cancel;
    // Every operation runs with a cancel flag that is never set.
    for (const BatchOperation operation : {BatchOperation::CopyOriginals, BatchOperation::DeleteClones,
                                           BatchOperation::MoveClones, BatchOperation::MoveOriginals})
        session.RunBatch(operation, cancel);

    EXPECT_EQ(test::ReadFile(victim), VictimBytes);
    EXPECT_EQ(test::ReadFile(folder.filePath(QStringLiteral("outside/victim.7z"))), VictimBytes);
    // The copy of pacman shows that the batch did act on the good machine.
    EXPECT_TRUE(QFileInfo::exists(output + QStringLiteral("pacman.7z")));
}

// "&#47;" is the XML character reference for "/", so the parsed name is the same as in
// ParentFolder. The NUL case stores three bytes, with the NUL inside the name.
INSTANTIATE_TEST_SUITE_P(
    Session, HostileNames,
    testing::Values(HostileName{"ParentFolder", "../outside/victim", QStringLiteral("outside/victim.7z")},
                    HostileName{"ParentFolderAsReferences", "..&#47;outside&#47;victim",
                                QStringLiteral("outside/victim.7z")},
                    HostileName{"AbsolutePath", "ROOT/outside/victim", QStringLiteral("outside/victim.7z")},
                    HostileName{"NulCutsTheExtension", QByteArray("x\0.", 3), QStringLiteral("roms/x")},
                    HostileName{"LineBreak", "vic\ntim", QStringLiteral("roms/vic")},
                    HostileName{"DotDot", "..", QStringLiteral("roms/...7z")},
                    HostileName{"Backslash", "..\\outside\\victim", QStringLiteral("roms/..\\outside\\victim.7z")},
                    HostileName{"LongerThanAFileName", QByteArray(252, 'n'), QStringLiteral("outside/long")}),
    test::CaseName());

} // namespace
} // namespace quarvel
