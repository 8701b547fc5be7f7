/*
 * Checks that each batch and selection operation acts on the archives as the folder actually
 * spells them. Afterwards the session's tables must agree with those of a new session that scans
 * the same folders from scratch. The fixture writes a list and four 7-Zip archives in mixed case
 * and loads them through LoadedSession; ExpectTablesEqualAFreshScan builds a second session and
 * compares presence, archive names, sizes, the present total and the filtered rows. Other tests
 * cover the size of a selection, which of two spellings a delete removes, cancelling mid-run and
 * the signals an import sends.
 */
#include "HeadlessSession.h"
#include "fileops/CancelFlag.h"
#include "session/Session.h"
#include "support/NamedCases.h"
#include "support/RecordingSinks.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace quarvel {
namespace {

using test::PrintTo;

// Originals pacman and galaga, their clones puckman and gallag, and a clone without an archive.
// The archives are spelled as collections copied from other systems spell them.
const QByteArray MachineList =
    "<mame>\n"
    "<machine name=\"pacman\"><description>Pac-Man</description></machine>\n"
    "<machine name=\"puckman\" cloneof=\"pacman\"><description>Puck Man</description></machine>\n"
    "<machine name=\"galaga\"><description>Galaga</description></machine>\n"
    "<machine name=\"gallag\" cloneof=\"galaga\"><description>Gallag</description></machine>\n"
    "<machine name=\"nothere\" cloneof=\"galaga\"><description>Not here</description></machine>\n"
    "</mame>\n";

struct LoadedSession : test::HeadlessSession {
    // Sets all the settings, scans the source folder and only then imports the list; an import
    // that fails stops the calling test through the assertion.
    void Load(const QString& list, const QString& source, const QString& output)
    {
        // Batch moves and copies get no destination of their own, so the output folder passed here
        // is where they put files.
        session.SetSettings(SessionSettings{list, source, output, SourceType::SevenZip});
        session.ScanSourceFolder();
        ASSERT_TRUE(session.LoadRomList(session.Settings().XmlLoc).loaded);
    }

    // Refilters with clones shown and adds up Size over the filtered rows, so the total depends on
    // which machines the filter keeps.
    std::int64_t PresentTotal()
    {
        RomFilterInputs everyPresent;
        everyPresent.showClones = true;
        session.Refilter(everyPresent);
        std::int64_t total = 0;
        for (const std::size_t machine : session.FilteredRoms())
            total += session.RomList()[machine].Size();
        return total;
    }
};

class SessionTruth : public testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFile(list, MachineList);
        // The contents differ in length (6, 8, 6 and 9 bytes), so comparing sizes with a fresh
        // scan shows which archive each machine is linked to.
        test::WriteFile(source + QStringLiteral("PACMAN.7Z"), "pacman");
        test::WriteFile(source + QStringLiteral("Puckman.7z"), "puckman!");
        test::WriteFile(source + QStringLiteral("galaga.7z"), "galaga");
        test::WriteFile(source + QStringLiteral("GALLAG.7Z"), "gallag!!!");
        // The output folder must exist before any move or copy into it.
        ASSERT_TRUE(QDir().mkpath(output));
        headless.Load(list, source, output);
    }

    // The tables must say exactly what a session that starts afresh finds in the folder.
    void ExpectTablesEqualAFreshScan()
    {
        LoadedSession fresh;
        fresh.Load(list, source, output);
        const RomTable& now = headless.session.RomList();
        const RomTable& truth = fresh.session.RomList();
        ASSERT_EQ(now.size(), truth.size());
        // Compared row by row, which relies on both sessions ordering their rows the same way from
        // the same list.
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].InDisk(), truth[i].InDisk()) << now[i].RomFile().toStdString();
            EXPECT_EQ(now[i].ArchiveName(), truth[i].ArchiveName()) << now[i].RomFile().toStdString();
            // Sizes are compared only for machines the fresh scan finds present.
            if (truth[i].InDisk()) {
                EXPECT_EQ(now[i].Size(), truth[i].Size()) << now[i].RomFile().toStdString();
            }
        }
        EXPECT_EQ(headless.PresentTotal(), fresh.PresentTotal());
        // These are the filtered rows left by the PresentTotal calls just above, so both sessions
        // went through the same filter.
        EXPECT_EQ(headless.session.FilteredRoms(), fresh.session.FilteredRoms());
    }

    QTemporaryDir root;
    QString list = root.filePath(QStringLiteral("list.xml"));
    QString source = root.filePath(QStringLiteral("roms/"));
    QString output = root.filePath(QStringLiteral("out/"));
    LoadedSession headless;
};

struct OperationCase {
    const char* name;
    // run receives the output folder; leftInSource and inOutput are the expected file names in
    // each folder, sorted by name.
    std::function<void(Session&, const QString& output)> run;
    QStringList leftInSource;
    QStringList inOutput;
};

class EveryOperation : public SessionTruth, public testing::WithParamInterface<OperationCase> { };

// Every row index, including the one for nothere, which has no archive.
RowIndexes EveryMachine(const Session& session)
{
    RowIndexes machines;
    for (std::size_t i = 0; i < session.RomList().size(); ++i)
        machines.push_back(i);
    return machines;
}

TEST_P(EveryOperation, ActsOnTheRealNamesAndLeavesTablesThatEqualAFreshScan)
{
    int changed = 0;
    // Counts archivesChanged so the test can check that listeners are told when files leave the
    // source.
    QObject::connect(&headless.session, &Session::archivesChanged, [&] { ++changed; });
    GetParam().run(headless.session, output);

    // QDir::Name without IgnoreCase sorts case-sensitively, so upper-case names come first, as in
    // the expected lists.
    EXPECT_EQ(QDir(source).entryList(QDir::Files, QDir::Name), GetParam().leftInSource);
    EXPECT_EQ(QDir(output).entryList(QDir::Files, QDir::Name), GetParam().inOutput);
    ExpectTablesEqualAFreshScan();
    // Only operations that took archives out of the source are required to signal; the two copy
    // cases leave all four files and are not checked.
    if (GetParam().leftInSource.size() < 4) {
        EXPECT_GE(changed, 1);
    }
}

void Batch(Session& session, BatchOperation operation)
{
    // A new flag that is never set, so the batch runs to its end.
    CancelFlag cancel;
    session.RunBatch(operation, cancel);
}

void Selection(Session& session, SelectionAction action, const RowIndexes& machines, const QString& destination)
{
    // NoProgress discards the progress reports.
    NoProgress progress;
    CancelFlag cancel;
    session.RunSelection(action, machines, destination, progress, cancel);
}

// Rows 0 and 3 are pacman and gallag in list order, so those selections copy or move PACMAN.7Z and
// GALLAG.7Z under their own spellings. Deleting every machine also passes nothere, which has no
// archive, and empties the source.
INSTANTIATE_TEST_SUITE_P(
    Session, EveryOperation,
    testing::Values(OperationCase{"DeleteClones",
                                  [](Session& s, const QString&) { Batch(s, BatchOperation::DeleteClones); },
                                  {"PACMAN.7Z", "galaga.7z"},
                                  {}},
                    OperationCase{"MoveClones",
                                  [](Session& s, const QString&) { Batch(s, BatchOperation::MoveClones); },
                                  {"PACMAN.7Z", "galaga.7z"},
                                  {"GALLAG.7Z", "Puckman.7z"}},
                    OperationCase{"MoveOriginals",
                                  [](Session& s, const QString&) { Batch(s, BatchOperation::MoveOriginals); },
                                  {"GALLAG.7Z", "Puckman.7z"},
                                  {"PACMAN.7Z", "galaga.7z"}},
                    OperationCase{"CopyOriginals",
                                  [](Session& s, const QString&) { Batch(s, BatchOperation::CopyOriginals); },
                                  {"GALLAG.7Z", "PACMAN.7Z", "Puckman.7z", "galaga.7z"},
                                  {"PACMAN.7Z", "galaga.7z"}},
                    OperationCase{"CopySelection",
                                  [](Session& s, const QString& out) {
                                      Selection(s, SelectionAction::Copy, {0, 3}, out);
                                  },
                                  {"GALLAG.7Z", "PACMAN.7Z", "Puckman.7z", "galaga.7z"},
                                  {"GALLAG.7Z", "PACMAN.7Z"}},
                    OperationCase{"MoveSelection",
                                  [](Session& s, const QString& out) {
                                      Selection(s, SelectionAction::Move, {0, 3}, out);
                                  },
                                  {"Puckman.7z", "galaga.7z"},
                                  {"GALLAG.7Z", "PACMAN.7Z"}},
                    OperationCase{"DeleteSelection",
                                  [](Session& s, const QString&) {
                                      Selection(s, SelectionAction::Delete, EveryMachine(s), QString());
                                  },
                                  {},
                                  {}}),
    test::CaseName());

TEST_F(SessionTruth, SizeOfCountsThePresentMachinesByTheirRealArchives)
{
    // Five rows are passed, but only four have archives; their contents are pacman, puckman!,
    // galaga and gallag!!!, so 6 + 8 + 6 + 9 = 29 bytes.
    const SelectionSize size = headless.session.SizeOf(EveryMachine(headless.session));
    EXPECT_EQ(size.rows, 4u);
    EXPECT_EQ(size.totalBytes, 6 + 8 + 6 + 9);
}

// Each spelling of the archive of the clone "pacman": the one the folder holds is acted on, and
// where two are there, the exact spelling goes first and the other then stands for the machine.
struct SpellingCase {
    const char* name;
    QStringList archives;
    QStringList leftAfterDelete;
    bool presentAfterDelete;
};

class Spellings : public testing::TestWithParam<SpellingCase> { };

TEST_P(Spellings, DeleteClonesRemovesTheArchiveTheFolderHolds)
{
    QTemporaryDir root;
    const QString list = root.filePath(QStringLiteral("list.xml"));
    const QString source = root.filePath(QStringLiteral("roms/"));
    // Here pacman is the clone of puckman, and puckman has no archive, so only the clone's archive
    // can be acted on.
    test::WriteFile(list, "<mame><machine name=\"puckman\"></machine>"
                          "<machine name=\"pacman\" cloneof=\"puckman\"></machine></mame>");
    for (const QString& archive : GetParam().archives)
        test::WriteFile(source + archive, archive.toUtf8());
    LoadedSession headless;
    headless.Load(list, source, QString());
    // The clone must be matched whatever the spelling, or the delete below would have nothing to
    // act on.
    ASSERT_TRUE(headless.session.RomList()[1].InDisk());

    CancelFlag cancel;
    // Exactly one archive is deleted, even when two spellings are present.
    EXPECT_EQ(headless.session.RunBatch(BatchOperation::DeleteClones, cancel).done, 1);

    EXPECT_EQ(QDir(source).entryList(QDir::Files, QDir::Name), GetParam().leftAfterDelete);
    EXPECT_EQ(headless.session.RomList()[1].InDisk(), GetParam().presentAfterDelete);
    // Each archive holds its own name, nine bytes, which is the size the log reports.
    EXPECT_TRUE(headless.log.lines.contains(QStringLiteral("Done, 1 clones deleted (moved to the trash, 9 Bytes)")));
}

// With both spellings present, the exact pacman.7z is deleted and PACMAN.7Z is left, so the clone
// still counts as present.
INSTANTIATE_TEST_SUITE_P(Session, Spellings,
                         testing::Values(SpellingCase{"UpperCase", {"PACMAN.7Z"}, {}, false},
                                         SpellingCase{"Capitalised", {"Pacman.7z"}, {}, false},
                                         SpellingCase{
                                             "BothSpellings", {"pacman.7z", "PACMAN.7Z"}, {"PACMAN.7Z"}, true}),
                         test::CaseName());

struct CancelCase {
    const char* name;
    std::function<void(Session&)> run;
    const char* finalLine;
};

class SessionCancel : public testing::TestWithParam<CancelCase> { };

// The window stops either kind of run through the session alone, as when it is closed mid-run.
TEST_P(SessionCancel, CancelOperationStopsTheRunningOperationBeforeItsNextArchive)
{
    QTemporaryDir root;
    const QString list = root.filePath(QStringLiteral("list.xml"));
    const QString source = root.filePath(QStringLiteral("roms/"));
    QByteArray xml = "<mame><machine name=\"p\"></machine>";
    // Creates the 150 clones c0 to c149 of p, each archive holding its own name; p gets no
    // archive.
    for (int i = 0; i < 150; ++i) {
        const QByteArray name = "c" + QByteArray::number(i);
        xml += "<machine name=\"" + name + "\" cloneof=\"p\"></machine>";
        test::WriteFile(source + QString::fromLatin1(name) + QStringLiteral(".7z"), name);
    }
    test::WriteFile(list, xml + "</mame>");
    LoadedSession headless;
    headless.Load(list, source, QString());
    Session& session = headless.session;
    bool runningAtThePump = false;
    // At each pump call the hook records whether an operation is running and then asks the session
    // to cancel it.
    headless.pump.onCall = [&](int) {
        runningAtThePump = session.OperationRunning();
        session.CancelOperation();
    };

    EXPECT_FALSE(session.OperationRunning());
    GetParam().run(session);

    // The pump was reached while the operation ran, so the cancel came from within the run.
    EXPECT_TRUE(runningAtThePump);
    EXPECT_FALSE(session.OperationRunning());
    // The last two lines are the cancel notice and then the summary of what finished before it.
    EXPECT_EQ(headless.log.lines.mid(headless.log.lines.size() - 2),
              QStringList({QStringLiteral("Operation cancelled."), QString::fromLatin1(GetParam().finalLine)}));
    // 150 archives minus the 100 deleted before the cancel took effect leaves 50.
    EXPECT_EQ(QDir(source).entryList(QDir::Files).size(), 50);
}

// 290 bytes is what 100 of these archives hold when the ten two-byte names c0 to c9 are among
// them: 10 × 2 + 90 × 3.
INSTANTIATE_TEST_SUITE_P(Session, SessionCancel,
                         testing::Values(CancelCase{"Batch", [](Session& s) { Batch(s, BatchOperation::DeleteClones); },
                                                    "Done, 100 clones deleted (moved to the trash, 290 Bytes)"},
                                         CancelCase{"Selection",
                                                    [](Session& s) {
                                                        RowIndexes clones = EveryMachine(s);
                                                        // The first row is p, which has no archive, so the
                                                        // selection holds only the 150 clones.
                                                        clones.erase(clones.begin());
                                                        Selection(s, SelectionAction::Delete, clones, QString());
                                                    },
                                                    "Finished, files processed: 100 (moved to the trash, 290 Bytes)"}),
                         test::CaseName());

// The folder setter adds the delimiter once, and an import says the machines were replaced.
TEST(SessionSignals, AnImportSaysTheMachinesWereReplaced)
{
    QTemporaryDir root;
    const QString list = root.filePath(QStringLiteral("list.xml"));
    test::WriteFile(list, MachineList);
    LoadedSession headless;
    int replaced = 0;
    int settings = 0;
    QObject::connect(&headless.session, &Session::machinesReplaced, [&] { ++replaced; });
    QObject::connect(&headless.session, &Session::settingsChanged, [&] { ++settings; });
    headless.session.SetXmlLoc(list);
    // The folder is set once without its delimiter and once with it; the first call adds the
    // delimiter, so the second changes nothing and settingsChanged fires only twice, counting
    // SetXmlLoc.
    headless.session.SetSourceFolder(root.filePath(QStringLiteral("roms")));
    headless.session.SetSourceFolder(root.filePath(QStringLiteral("roms/")));
    ASSERT_TRUE(headless.session.LoadRomList(list).loaded);
    // A single import sends machinesReplaced exactly once.
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(settings, 2);
    EXPECT_EQ(headless.session.Settings().SourceFolder, root.filePath(QStringLiteral("roms/")));
    // The import alone fills no filtered rows, since this test never calls Refilter.
    EXPECT_TRUE(headless.session.FilteredRoms().empty());
}

} // namespace
} // namespace quarvel
