/*
 * Drives machine-list imports through the main window's open button, with the file picker and the
 * yes/no prompts answered from scripted queues. A list file is read directly. An executable is run
 * with -listxml, its output lands in tempmamelist.xml beside it, and the user is asked whether to
 * delete that file. Each test checks the outcome through the log (with timings masked), the loaded
 * machines, the remembered file name, the enabled state of controls and the prompts shown. Failed
 * imports must leave an earlier load untouched.
 */
#include "app/MainWindowHarness.h"
#include "support/MachineNames.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"
#include "support/Wait.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace quarvel::test {
namespace {

using test::PrintTo;

// A minimal list with one original, "a", and one clone, "b", whose cloneof points at "a".
const QByteArray TwoMachines = "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
                               "\t<machine name=\"a\" sourcefile=\"s.cpp\">\n\t\t<description>Alpha</description>\n"
                               "\t\t<year>1980</year>\n\t\t<manufacturer>Maker</manufacturer>\n\t</machine>\n"
                               "\t<machine name=\"b\" cloneof=\"a\">\n\t\t<description>Alpha (set 2)</description>\n"
                               "\t\t<year>1980</year>\n\t</machine>\n</mame>\n";

// The delete question exactly as the prompt receives it, including the \r\n line break, with the
// generated file's folder filled in.
QString DeleteQuestion(const QString& folder)
{
    return QStringLiteral("Do you want to delete the generated XML file\r\nafter it's been loaded? (stored in %1/)")
        .arg(folder);
}

// The log lines after the two start-up lines, with the match's time masked.
QStringList ImportLog(const MainWindowHarness& main)
{
    // Drops the start-up lines (the first log line and the categories line), so this only works
    // after WaitForStartUp.
    QStringList lines = main.LogLines().mid(2);
    for (QString& line : lines)
        line.replace(QRegularExpression(QStringLiteral("\\[(parsed in )?\\d+ ms\\]")), QStringLiteral("[\\1N ms]"));
    return lines;
}

class ImportWindow : public ::testing::Test {
protected:
    // Importing before the start-up chain has run would mix its log lines into ImportLog's lines.
    void SetUp() override { main.WaitForStartUp(); }

    // Queues the path as the next answer of the file picker, then presses the open button. The
    // checks after each Open expect the whole import, including any program run, to have ended
    // when click returns.
    void Open(const QString& path)
    {
        main.pickers.fileAnswers.push_back(path);
        main.Control<QAbstractButton>("rkGlassButton2")->click();
    }

    // Declared before main, so it is destroyed after it: the window is gone before the temporary
    // folder is removed.
    QTemporaryDir folder;
    MainWindowHarness main;
};

// The capitals in LIST.XML must not stop the file from being read as a list.
TEST_F(ImportWindow, ListRoadIgnoresTheExtensionsLetterCase)
{
    const QString list = folder.filePath(QStringLiteral("LIST.XML"));
    WriteFile(list, TwoMachines);
    Open(list);

    EXPECT_EQ(ImportLog(main), QStringList({"Loading XML..", "Match parsing start..", "Match parsing done [N ms]",
                                            "Roms in XML: 2 [Originals: 1, Clones: 1] [parsed in N ms]"}));
    EXPECT_EQ(test::OriginalNames(main.Window().RomList()), QStringList({"a"}));
    EXPECT_EQ(test::CloneNames(main.Window().RomList()), QStringList({"b"}));
    EXPECT_EQ(main.Window().OpenDialog1FileName(), list);
    // The list shows what is on disk at once, and no folder holds an archive of either machine.
    EXPECT_EQ(main.Control<QTableView>("ListView1")->model()->rowCount(), 0);
    EXPECT_EQ(main.Control<QLabel>("Label3")->text(), QStringLiteral("Found: 0"));
    // Once a list is loaded, the file-operation controls become enabled; they start disabled.
    for (const char* name : {"Label1", "ComboBox1", "ButtonGoFile"})
        EXPECT_TRUE(main.Control<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(main.prompts.errors.isEmpty());
}

TEST_F(ImportWindow, Utf8ListWithoutMarkReadsNonAsciiTitles)
{
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    // UTF-8 without a byte-order mark, with no XML declaration, and with an &amp; entity that must
    // come out as a plain '&'.
    WriteFile(list, QStringLiteral("<machine name=\"p\">\n<description>Pok\u00E9mon \u6F22\u5B57 \u2605</description>\n"
                                   "<manufacturer>Bandai &amp; Co</manufacturer>\n</machine>\n")
                        .toUtf8());
    Open(list);
    ASSERT_EQ(main.Window().RomList().size(), 1u);
    EXPECT_EQ(main.Window().RomList()[0].GameName(), QStringLiteral("Pok\u00E9mon \u6F22\u5B57 \u2605"));
    EXPECT_EQ(main.Window().RomList()[0].Manufacturer(), QStringLiteral("Bandai & Co"));
}

// The answer given to the delete question: yes deletes the generated list.
struct DeleteAnswer {
    const char* name;
    bool yes;
};

class ExecutableRoad : public ImportWindow, public ::testing::WithParamInterface<DeleteAnswer> { };

TEST_P(ExecutableRoad, GeneratesReadsAndKeepsOrDeletesTheList)
{
    const QString fixture = folder.filePath(QStringLiteral("fixture.data"));
    WriteFile(fixture, TwoMachines);
    // The script exits with status 3 unless its first argument is -listxml; otherwise it prints
    // the fixture as the generated list.
    const QString exe = WriteExecutable(folder.filePath(QStringLiteral("mame")),
                                        "[ \"$1\" = -listxml ] || exit 3\ncat '" + fixture.toUtf8() + "'\n");
    // Queued before Open, because the question is asked inside the import.
    main.prompts.yesNoAnswers.push_back(GetParam().yes);
    Open(exe);

    // The generated list is written next to the executable.
    const QString generated = folder.filePath(QStringLiteral("tempmamelist.xml"));
    EXPECT_EQ(main.prompts.questions, QStringList({DeleteQuestion(folder.path())}));
    EXPECT_EQ(ImportLog(main),
              QStringList({"Generating XML, please wait..", "Loading XML..", "Match parsing start..",
                           "Match parsing done [N ms]", "Roms in XML: 2 [Originals: 1, Clones: 1] [parsed in N ms]"}));
    // A deleted list cannot be read at the next start; the emulator can run again.
    EXPECT_EQ(main.Window().OpenDialog1FileName(), GetParam().yes ? exe : generated);
    // With yes the file is removed; with no it stays where the next start can read it.
    EXPECT_EQ(QFile::exists(generated), !GetParam().yes);
    EXPECT_EQ(main.Window().RomList().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ExecutableRoad,
                         ::testing::Values(DeleteAnswer{"No", false}, DeleteAnswer{"Yes", true}), test::CaseName());

// No argument check here: the point is that a name in capitals, with no .xml extension, is still
// run as a program.
TEST_F(ImportWindow, ExeNameInCapitalsTakesTheExecutableRoad)
{
    const QString fixture = folder.filePath(QStringLiteral("fixture.data"));
    WriteFile(fixture, TwoMachines);
    const QString exe = WriteExecutable(folder.filePath(QStringLiteral("MAME.EXE")),
                                        "cat '" + fixture.toUtf8() + "'\n");
    Open(exe);
    const QStringList log = ImportLog(main);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), QStringLiteral("Generating XML, please wait.."));
    EXPECT_EQ(main.Window().RomList().size(), 2u);
}

struct RefusalCase {
    const char* name;
    const char* file;
    QByteArray content;
    bool executable;
    // Filled in with arg(path) before comparing against the last log line.
    const char* logLine; // %1 stands for the file's path
};

class RefusedImport : public ImportWindow, public ::testing::WithParamInterface<RefusalCase> { };

// What gives no machine never replaces the machines loaded: the list, the Found count, the
// remembered location and the controls stay; one log line says what was wrong.
TEST_P(RefusedImport, KeepsWhatIsLoadedAndSaysWhy)
{
    // A good list is loaded first, so each refusal can be checked against machines that are
    // already present.
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    WriteFile(list, TwoMachines);
    Open(list);
    const QString path = folder.filePath(QString::fromLatin1(GetParam().file));
    if (GetParam().executable)
        WriteExecutable(path, GetParam().content);
    else
        WriteFile(path, GetParam().content);
    Open(path);

    EXPECT_EQ(ImportLog(main).last(), QString::fromUtf8(GetParam().logLine).arg(path));
    EXPECT_EQ(main.Window().RomList().size(), 2u);
    EXPECT_EQ(main.Window().OpenDialog1FileName(), list);
    EXPECT_TRUE(main.Control<QWidget>("ButtonGoFile")->isEnabled());
    EXPECT_TRUE(main.prompts.errors.isEmpty());
    EXPECT_TRUE(main.prompts.questions.isEmpty());
}

// Covers a text file, an empty file, a program that exits with status 1 (its stderr text ends up
// in the log line), and a program that exits 0 without printing any list.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedImport,
    ::testing::Values(RefusalCase{"NotAList", "notes.txt", "not a list", false,
                                  "Error: no machine in the list %1: it is not a machine list"},
                      RefusalCase{"EmptyFile", "empty.xml", "", false,
                                  "Error: no machine in the list %1: it is not a machine list"},
                      RefusalCase{"ProgramThatFails", "false", "echo 'cannot do that' >&2\nexit 1\n", true,
                                  "Error: no machine list from \"%1\": it ended with status 1: cannot do that"},
                      RefusalCase{"ProgramWithoutAList", "mame", "exit 0\n", true,
                                  "Error: no machine in the list from \"%1\": it is not a machine list"}),
    test::CaseName());

TEST_F(ImportWindow, MissingGeneratedListEndsTheImportWithAMessage)
{
    // The script deletes tempmamelist.xml, and anything whose name starts with it, from its own
    // folder, so no generated list is left to read.
    const QString exe = WriteExecutable(folder.filePath(QStringLiteral("mame")),
                                        "rm -f \"$(dirname \"$0\")\"/tempmamelist.xml*\n");
    Open(exe);
    EXPECT_EQ(main.prompts.messages, QStringList({"Error, can't find generated XML file"}));
    EXPECT_EQ(ImportLog(main), QStringList({"Generating XML, please wait.."}));
    // No list was ever loaded, so no file name is remembered and Go stays disabled.
    EXPECT_EQ(main.Window().OpenDialog1FileName(), QString());
    EXPECT_FALSE(main.Control<QWidget>("ButtonGoFile")->isEnabled());
}

// An emulator that never ends must not keep the program alive once the window is closed.
TEST_F(ImportWindow, ClosingTheWindowEndsTheEmulator)
{
    // exec makes sleep replace the shell, so ending that one process ends the whole run.
    const QString exe = WriteExecutable(folder.filePath(QStringLiteral("mame")), "exec sleep 600\n");
    // Fires while Open is still waiting on the program; the run must then be stopped rather than
    // waited out.
    QTimer::singleShot(300, [&] { main.Window().close(); });
    const auto started = std::chrono::steady_clock::now();
    Open(exe);
    // Well under the 600 s sleep, so passing means the run was cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(ImportLog(main).last(),
              QStringLiteral("Error: no machine list from \"%1\": its run was stopped").arg(exe));
    EXPECT_TRUE(main.Window().RomList().empty());
}

// The file is never written, so the program cannot start at all and the system error is shown.
TEST_F(ImportWindow, ProgramThatCannotStartShowsTheSystemError)
{
    Open(folder.filePath(QStringLiteral("missing.exe")));
    ASSERT_EQ(main.prompts.errors.size(), 1);
    EXPECT_TRUE(main.prompts.errors[0].startsWith(QStringLiteral("System Error.  Code: 2.\r\n")))
        << main.prompts.errors[0].toStdString();
    EXPECT_EQ(ImportLog(main), QStringList({"Generating XML, please wait.."}));
    // The open button must be usable again after the failure.
    EXPECT_TRUE(main.Control<QWidget>("rkGlassButton2")->isEnabled());
}

TEST_F(ImportWindow, ListThatCannotBeOpenedKeepsTheTables)
{
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    WriteFile(list, TwoMachines);
    Open(list);
    // This file is never written, so opening it fails after "Loading XML..".
    const QString gone = folder.filePath(QStringLiteral("gone.xml"));
    Open(gone);
    ASSERT_EQ(main.prompts.errors.size(), 1);
    EXPECT_TRUE(main.prompts.errors[0].startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(gone)));
    EXPECT_EQ(ImportLog(main).last(), QStringLiteral("Loading XML.."));
    EXPECT_EQ(main.Window().RomList().size(), 2u);
    // The clone table from the first load is kept as it was, and is not cleared.
    EXPECT_EQ(test::CloneNames(main.Window().RomList()), QStringList({"b"}));
}

TEST_F(ImportWindow, ControlsThatChangeTheTablesAreDisabledWhileTheImportWaits)
{
    const QString fixture = folder.filePath(QStringLiteral("fixture.data"));
    WriteFile(fixture, TwoMachines);
    // The 0.5 s sleep holds the import in its waiting state long enough for the timer at 150 ms to
    // sample the controls.
    const QString exe = WriteExecutable(folder.filePath(QStringLiteral("mame")),
                                        "sleep 0.5\ncat '" + fixture.toUtf8() + "'\n");
    QStringList enabledWhileWaiting;
    QTimer::singleShot(150, [&] {
        for (const char* name : {"rkGlassButton2", "ComboBox3", "PngSpeedButton1", "ButtonRomsList", "CheckBox1",
                                 "ButtonedEdit1", "CatsBox"})
            if (main.Control<QWidget>(name)->isEnabled())
                enabledWhileWaiting.append(QString::fromLatin1(name));
    });
    Open(exe);
    EXPECT_TRUE(enabledWhileWaiting.isEmpty()) << enabledWhileWaiting.join(u',').toStdString();
    // After the import every one of these is enabled again; Go is enabled too, because a list is
    // now loaded.
    for (const char* name : {"rkGlassButton2", "ComboBox3", "PngSpeedButton1", "ButtonRomsList", "ButtonGoFile"})
        EXPECT_TRUE(main.Control<QWidget>(name)->isEnabled()) << name;
}

} // namespace
} // namespace quarvel::test
