/*
 * Tests how a session imports a machine list from a file or from a program it runs, and what it
 * keeps when an import is refused. Each test starts from LoadedSession, which has already loaded
 * two machines from list.xml in its own temporary folder. A refused import can then be checked
 * against that earlier state: the tables, the clone links, the remembered XmlLoc, the
 * machinesReplaced signal and the files left in the folder. Parameterised suites cover refused
 * inputs, lists with varied file names, and a generated list that the user either keeps or
 * deletes.
 */
#include "session/HeadlessSession.h"
#include "support/MachineNames.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// pacman is an original and puckman is its clone, so CloneNames gives exactly {"puckman"} while
// this list is loaded.
const QByteArray TwoMachines =
    "<mame>\n<machine name=\"pacman\"><description>Pac-Man</description></machine>\n"
    "<machine name=\"puckman\" cloneof=\"pacman\"><description>Puck Man</description></machine>\n"
    "</mame>\n";

// Uses datafile and game elements instead of mame and machine, and holds a single machine, so a
// successful import of it leaves a table of size one.
const QByteArray OneGame = "<datafile>\n<game name=\"galaga\"><description>Galaga</description></game>\n</datafile>\n";

// A session holding the two machines of list.xml, read from its own folder.
struct LoadedSession : test::HeadlessSession {
    LoadedSession()
    {
        // The list is written before LoadRomList so that the constructor's import can read it; if
        // the load fails, loaded stays false, which tests check before relying on the earlier
        // state.
        test::WriteFile(List(), TwoMachines);
        loaded = session.LoadRomList(List()).loaded;
    }

    QString List() const { return folder.filePath(QStringLiteral("list.xml")); }
    QString File(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder;
    bool loaded = false;
};

struct RefusedCase {
    const char* name;
    const char* file;
    QByteArray content;
    bool executable;
    // The reason with %1 for the path of the file.
    const char* reason;
};

class RefusedList : public ::testing::TestWithParam<RefusedCase> { };

// A file that gives no machine must not throw away the machines loaded before: the tables, the
// remembered location and the list stay, and one log line names the file and why.
TEST_P(RefusedList, KeepsTheTablesAndTheRememberedListAndSaysWhy)
{
    LoadedSession headless;
    ASSERT_TRUE(headless.loaded);
    int replaced = 0;
    QObject::connect(&headless.session, &Session::machinesReplaced, [&] { ++replaced; });
    // The list an earlier run of the emulator wrote, which the settings may remember.
    test::WriteFile(headless.File("tempmamelist.xml"), TwoMachines);
    // Executable cases go through WriteExecutable so the session runs the file as a program
    // instead of reading it.
    const QString path = headless.File(GetParam().file);
    if (GetParam().executable)
        test::WriteExecutable(path, GetParam().content);
    else
        test::WriteFile(path, GetParam().content);

    const ImportOutcome outcome = headless.session.LoadRomList(path);

    // arg puts the path into the case's %1, so one reason text serves any file name.
    const QString reason = QString::fromUtf8(GetParam().reason).arg(path);
    EXPECT_FALSE(outcome.loaded);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.refusal, reason);
    // The reason is logged with an "Error: " prefix as the last log line, after anything the
    // failed import wrote before it.
    EXPECT_EQ(headless.log.lines.last(), QStringLiteral("Error: ") + reason);
    EXPECT_EQ(replaced, 0);
    // XmlLoc still names list.xml, not the refused file and not the tempmamelist.xml left by an
    // earlier run.
    EXPECT_EQ(headless.session.Settings().XmlLoc, headless.List());
    ASSERT_EQ(headless.session.RomList().size(), 2u);
    EXPECT_EQ(test::CloneNames(headless.session.RomList()), QStringList({"puckman"}));
    EXPECT_EQ(test::ReadFile(headless.File("tempmamelist.xml")), TwoMachines);
    // Hidden is included so a leftover hidden temporary file would also be counted; the three
    // expected files are list.xml, tempmamelist.xml and the refused file itself.
    EXPECT_EQ(QDir(headless.folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// The executable cases are shell scripts: a nonzero exit, a nonzero exit whose standard error text
// is quoted after the status, a crash by SIGSEGV, and a clean run whose output holds no machine;
// the other cases are plain files that are not machine lists, one of them empty.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedList,
    ::testing::Values(
        RefusedCase{"Garbage", "notes.txt", "\x01\x02 not a list at all", false,
                    "no machine in the list %1: it is not a machine list"},
        RefusedCase{"EmptyFile", "empty.xml", "", false, "no machine in the list %1: it is not a machine list"},
        RefusedCase{"XmlWithoutMachines", "other.xml", "<?xml version=\"1.0\"?><catalog><book/></catalog>", false,
                    "no machine in the list %1: it is not a machine list"},
        RefusedCase{"ProgramThatFails", "mame", "exit 1\n", true,
                    "no machine list from \"%1\": it ended with status 1"},
        RefusedCase{"ProgramThatSaysWhy", "mame", "echo '<mame>'\necho 'mame: no such option' >&2\nexit 3\n", true,
                    "no machine list from \"%1\": it ended with status 3: mame: no such option"},
        RefusedCase{"ProgramThatCrashes", "mame", "kill -SEGV $$\n", true, "no machine list from \"%1\": it crashed"},
        RefusedCase{"ProgramThatWritesNoMachine", "mame", "echo hello\n", true,
                    "no machine in the list from \"%1\": it is not a machine list"}),
    test::CaseName());

TEST(ListImport, AStoppedProgramIsEndedAndRefused)
{
    LoadedSession headless;
    // exec replaces the shell with sleep, so ending that one process ends the run without leaving
    // the sleep behind.
    const QString program = test::WriteExecutable(headless.File("mame"), "exec sleep 600\n");
    // The stop predicate turns true once the pump has been called more than ten times, which stops
    // the run long before the 600-second sleep ends.
    const ImportOutcome outcome = headless.session.LoadRomList(program, [&] { return headless.pump.calls > 10; });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.refusal, QStringLiteral("no machine list from \"%1\": its run was stopped").arg(program));
    EXPECT_EQ(headless.session.RomList().size(), 2u);
    // Only list.xml and the script remain, so a stopped run leaves no generated list behind.
    EXPECT_EQ(QDir(headless.folder.path()).entryList(QDir::Files), QStringList({"list.xml", "mame"}));
}

struct ReadCase {
    const char* name;
    const char* file;
    QByteArray content;
};

class ListOfAnyName : public ::testing::TestWithParam<ReadCase> { };

TEST_P(ListOfAnyName, IsReadAndRemembered)
{
    LoadedSession headless;
    const QString path = headless.File(GetParam().file);
    test::WriteFile(path, GetParam().content);
    // The extension does not decide: a .dat file, a name without an extension, an upper-case .XML
    // and a .txt file are all read by their content.
    ASSERT_TRUE(headless.session.LoadRomList(path).loaded);
    EXPECT_EQ(headless.session.RomList().size(), 1u);
    EXPECT_EQ(headless.session.Settings().XmlLoc, path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ListOfAnyName,
    ::testing::Values(ReadCase{"DatafileDotDat", "mame.dat", OneGame}, ReadCase{"NoExtension", "mamelist", OneGame},
                      ReadCase{"CapitalXml", "LIST.XML", OneGame},
                      ReadCase{"TextExtension", "list.txt", "<mame><machine name=\"galaga\"/></mame>"}),
    test::CaseName());

struct DeleteCase {
    const char* name;
    bool deleteList;
};

class GeneratedList : public ::testing::TestWithParam<DeleteCase> { };

// A deleted list cannot be read at the next start, so the emulator is remembered instead; the
// question names the folder the list is really in.
TEST_P(GeneratedList, RemembersWhatTheNextStartCanUse)
{
    LoadedSession headless;
    const QString fixture = headless.File("fixture.data");
    test::WriteFile(fixture, OneGame);
    // The script prints the fixture to standard output, so the session imports it as a program's
    // list; the path is wrapped in single quotes for the shell.
    const QString program = test::WriteExecutable(headless.File("mame"), "cat '" + fixture.toUtf8() + "'\n");
    // The scripted answer to the yes-or-no question decides whether the generated list is deleted
    // after loading.
    headless.prompts.yesNoAnswers.push_back(GetParam().deleteList);

    ASSERT_TRUE(headless.session.LoadRomList(program).loaded);

    const QString generated = headless.File("tempmamelist.xml");
    // Exactly one question is asked, and it names the folder that holds the generated file, with a
    // trailing slash.
    EXPECT_EQ(headless.prompts.questions,
              QStringList({QStringLiteral("Do you want to delete the generated XML file\r\nafter it's been loaded? "
                                          "(stored in %1/)")
                               .arg(headless.folder.path())}));
    EXPECT_EQ(QFile::exists(generated), !GetParam().deleteList);
    // When the list is deleted, XmlLoc remembers the program so the next start can run it again;
    // when the list is kept, XmlLoc remembers the generated file.
    EXPECT_EQ(headless.session.Settings().XmlLoc, GetParam().deleteList ? program : generated);
    EXPECT_EQ(headless.session.RomList().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, GeneratedList,
                         ::testing::Values(DeleteCase{"Kept", false}, DeleteCase{"Deleted", true}), test::CaseName());

} // namespace
} // namespace quarvel
