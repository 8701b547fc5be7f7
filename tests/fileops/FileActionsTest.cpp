/*
 * Exercises FileActions' delete, move and copy on archives written into the folders
 * ArchiveFoldersTest provides, checking each result, the bytes left behind and, mostly through
 * ExpectEachArchiveOnce, that no archive is lost or doubled. FileActions can be built with a
 * callback taking a qint64 that runs while a copy is being written. Tests use it to look into the
 * destination folder, run a scan, clear stale copies or drop an intruder file, or return false to
 * make the write fail. A tmpfs mounted over a folder gives a second, small or read-only file
 * system, and a test skips when that mount cannot be made.
 */
#include "fileops/FileActions.h"
#include "ArchiveChecks.h"
#include "ReadOnlyFolder.h"
#include "ScopedTmpfs.h"
#include "reporting/EventPump.h"
#include "romfolder/SourceArchives.h"
#include "romfolder/SourceFolder.h"
#include "support/MachineNames.h"
#include "support/NamedCases.h"
#include "support/RecordingSinks.h"
#include "support/TestFiles.h"
#include "text/StringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel {

// Lets gtest print results by name; the array is indexed by the enumerator's value, so its order
// must follow FileActionResult's and a new result needs a name here.
void PrintTo(FileActionResult result, std::ostream* os)
{
    static const char* const names[] = {"Done",           "NoFolder",        "SourceMissing",
                                        "SourceIsFolder", "NotARegularFile", "DestinationExists",
                                        "SameFile",       "Failed"};
    *os << names[static_cast<int>(result)];
}

namespace {

using test::PrintTo;

NoEventPump noPump;

// More than one block of a copy, so a fault can strike between blocks.
constexpr qsizetype LargeArchive = 3 * 1024 * 1024;

// The two copy actions differ only in the ExistingDestination passed on.
enum class Action { Delete, Move, CopyKeep, CopyReplace };

// Turns both paths into SplitPath form and calls the matching FileActions method; Delete ignores
// destination, and the final Failed is reached only for a value outside the enum.
FileActionOutcome Perform(const FileActions& actions, Action action, const QString& source, const QString& destination)
{
    switch (action) {
    case Action::Delete:
        return actions.Delete(SplitPath(source));
    case Action::Move:
        return actions.Move(SplitPath(source), SplitPath(destination));
    case Action::CopyKeep:
        return actions.Copy(SplitPath(source), SplitPath(destination), ExistingDestination::Keep);
    case Action::CopyReplace:
        return actions.Copy(SplitPath(source), SplitPath(destination), ExistingDestination::Replace);
    }
    return {FileActionResult::Failed};
}

using FileActionsTest = test::ArchiveFoldersTest;

// The two attributes a copy or move is expected to carry over.
struct StatTimes {
    mode_t mode;
    timespec modified;
};

// A failing stat is recorded as a test failure, and the zeroed info is still returned.
StatTimes AttributesOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // Masking with 0777 keeps only the read, write and execute bits, dropping the file type and
    // the setuid, setgid and sticky bits.
    return {info.st_mode & 0777, info.st_mtim};
}

// An archive with its own permissions and an old modification time, to see whether they travel with it.
QByteArray WriteDatedArchive(const QString& path, qsizetype size)
{
    const QByteArray bytes = test::ArchiveBytes(QFileInfo(path).fileName(), size);
    test::WriteFile(path, bytes);
    // A mode other than the one WriteFile leaves shows whether permissions are really copied.
    chmod(QFile::encodeName(path).constData(), 0640);
    // The first entry is the access time and the second the modification time; the nonzero
    // nanoseconds catch a copy that keeps only whole seconds.
    const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    return bytes;
}

// Compares down to the nanosecond, which the cross-file-system move test does not ask for.
void ExpectSameAttributes(const QString& copy, const QString& original)
{
    const StatTimes a = AttributesOf(copy);
    const StatTimes b = AttributesOf(original);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.modified.tv_sec, b.modified.tv_sec);
    EXPECT_EQ(a.modified.tv_nsec, b.modified.tv_nsec);
}

// The large archive spans several copy blocks, and the attribute check covers the nanoseconds set
// by WriteDatedArchive.
TEST_F(FileActionsTest, CopyKeepsBytesPermissionsAndTimeAndLeavesTheSource)
{
    const QString source = Folder("source") + "sf2.zip";
    const QString destination = Folder("output") + "sf2.zip";
    const QByteArray bytes = WriteDatedArchive(source, LargeArchive);
    const QByteArray original = test::ReadFile(source);

    EXPECT_EQ(FileActions().Copy(SplitPath(source), SplitPath(destination), ExistingDestination::Keep).result,
              FileActionResult::Done);

    EXPECT_EQ(test::ReadFile(destination), bytes);
    EXPECT_EQ(test::ReadFile(source), bytes);
    ExpectSameAttributes(destination, source);
    // Hidden entries are listed too, so a dot-named temporary copy left in the output folder would
    // fail this check.
    EXPECT_EQ(QDir(Folder("output")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"sf2.zip"});
}

TEST_F(FileActionsTest, MovesAcrossFileSystemsWithPermissionsAndTime)
{
    // With output on its own tmpfs, a rename cannot cross to it, so the move has to copy the bytes
    // and then remove the source.
    test::ScopedTmpfs tmpfs(Folder("output"), QStringLiteral("16m"));
    if (!tmpfs.IsMounted())
        GTEST_SKIP() << tmpfs.SkipReason();
    const QString source = Folder("source") + "sf2.zip";
    const QString destination = Folder("output") + "sf2.zip";
    const QByteArray bytes = WriteDatedArchive(source, LargeArchive);
    const StatTimes before = AttributesOf(source);

    EXPECT_EQ(FileActions().Move(SplitPath(source), SplitPath(destination)).result, FileActionResult::Done);

    // The bytes turning up exactly once across both folders means the source is gone and the
    // destination is whole.
    test::ExpectEachArchiveOnce({Folder("source"), Folder("output")}, {bytes});
    EXPECT_TRUE(QFileInfo::exists(destination));
    const StatTimes after = AttributesOf(destination);
    EXPECT_EQ(after.mode, before.mode);
    // Only whole seconds of the modification time are compared here.
    EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
}

// destinationGetsTheSource tells which bytes the destination must hold afterwards: the source's or
// the older archive's.
struct ExistingCase {
    const char* name;
    ExistingDestination existing;
    FileActionResult expected;
    bool destinationGetsTheSource;
};

class CopyOntoExisting : public FileActionsTest, public ::testing::WithParamInterface<ExistingCase> { };

TEST_P(CopyOntoExisting, ReplacesOnlyWhenAsked)
{
    const ExistingCase& c = GetParam();
    const QString source = Folder("source") + "sf2.zip";
    const QString destination = Folder("output") + "sf2.zip";
    const QByteArray bytes = test::ArchiveBytes("sf2", LargeArchive);
    // A different archive at the destination, so the test can tell whether it was overwritten.
    const QByteArray older = test::ArchiveBytes("sf2-older");
    test::WriteFile(source, bytes);
    test::WriteFile(destination, older);

    EXPECT_EQ(FileActions().Copy(SplitPath(source), SplitPath(destination), c.existing).result, c.expected);

    EXPECT_EQ(test::ReadFile(destination), c.destinationGetsTheSource ? bytes : older);
    EXPECT_EQ(test::ReadFile(source), bytes);
    EXPECT_EQ(QDir(Folder("output")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"sf2.zip"});
}

// Keep leaves the older archive and reports DestinationExists; Replace reports Done and the
// destination gets the source's bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyOntoExisting,
    ::testing::Values(ExistingCase{"Keep", ExistingDestination::Keep, FileActionResult::DestinationExists, false},
                      ExistingCase{"Replace", ExistingDestination::Replace, FileActionResult::Done, true}),
    test::CaseName());

// make creates the non-regular entry at the given path before the actions run.
struct EntryCase {
    const char* name;
    void (*make)(const QString& path);
    FileActionResult expected;
};

class NonRegularSource : public FileActionsTest, public ::testing::WithParamInterface<EntryCase> { };

// A FIFO named like an archive must not even be opened for reading: that would wait for a writer forever.
TEST_P(NonRegularSource, IsNeitherDeletedMovedNorCopied)
{
    const QString source = Folder("source") + "sf2.zip";
    GetParam().make(source);
    const QString destination = Folder("output") + "sf2.zip";

    // No action succeeds, so the same entry stays in place for each action in turn.
    for (const Action action : {Action::Delete, Action::Move, Action::CopyKeep, Action::CopyReplace})
        EXPECT_EQ(Perform(FileActions(), action, source, destination).result, GetParam().expected);

    EXPECT_TRUE(QFileInfo::exists(source));
    // The output folder must stay empty: not even a temporary copy may be started from a FIFO or a
    // folder.
    EXPECT_TRUE(QDir(Folder("output")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NonRegularSource,
    ::testing::Values(
        EntryCase{"Fifo", [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
                  FileActionResult::NotARegularFile},
        EntryCase{"Folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); },
                  FileActionResult::SourceIsFolder}),
    test::CaseName());

// No source is written, so every action must report SourceMissing rather than a generic failure.
TEST_F(FileActionsTest, MissingSourceIsReportedAsSuch)
{
    const QString source = Folder("source") + "sf2.zip";
    const QString destination = Folder("output") + "sf2.zip";
    for (const Action action : {Action::Delete, Action::Move, Action::CopyKeep, Action::CopyReplace})
        EXPECT_EQ(Perform(FileActions(), action, source, destination).result, FileActionResult::SourceMissing);
}

// A bare file name would act on whatever folder the process is in.
TEST_F(FileActionsTest, PathsWithoutFolderTouchNothingInTheCurrentFolder)
{
    // The current folder holds an archive under the bare name, so any action that resolved the
    // bare name against it would disturb that file.
    const QString current = Folder("current");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current));
    const QByteArray bytes = test::ArchiveBytes("sf2");
    test::WriteFile(current + "sf2.zip", bytes);
    const QString elsewhere = Folder("output") + "sf2.zip";

    for (const Action action : {Action::Delete, Action::Move, Action::CopyKeep, Action::CopyReplace}) {
        EXPECT_EQ(Perform(FileActions(), action, QStringLiteral("sf2.zip"), elsewhere).result,
                  FileActionResult::NoFolder);
        // Delete takes no destination, so only the other three actions also try the bare name as
        // their destination.
        if (action != Action::Delete) {
            EXPECT_EQ(Perform(FileActions(), action, elsewhere, QStringLiteral("sf2.zip")).result,
                      FileActionResult::NoFolder);
        }
    }

    // The working folder belongs to the whole process, so it is restored before the checks, which
    // then find both folders untouched.
    QDir::setCurrent(previous);
    test::ExpectEachArchiveOnce({current, Folder("output")}, {bytes});
}

// A crash can leave a copy in progress behind; the next scan of that folder must not take it for an archive.
TEST_F(FileActionsTest, CopyInProgressIsNoArchiveToTheScan)
{
    const QString source = Folder("source") + "sf2.zip";
    const QString output = Folder("output");
    test::WriteFile(source, test::ArchiveBytes("sf2", LargeArchive));
    QStringList entriesDuringCopy;
    test::RecordingLog scanLog;
    RomTable roms = test::MachinesNamed({QStringLiteral("sf2")});
    // Runs while the copy is being written: records the output folder's files, then scans that
    // folder and matches its archives as a real run would, returning true so the copy goes on.
    const FileActions actions([&](qint64) {
        entriesDuringCopy = QDir(output).entryList(QDir::Files | QDir::Hidden);
        StringList sourceFiles;
        SourceArchives archives(output, QStringLiteral("zip"));
        ScanSourceFolder(archives, sourceFiles, scanLog, noPump);
        test::RecordingProgress progress;
        MatchRomFiles(roms, archives, scanLog, progress, noPump);
        return true;
    });

    EXPECT_EQ(actions.Copy(SplitPath(source), SplitPath(output + "sf2.zip"), ExistingDestination::Keep).result,
              FileActionResult::Done);

    // Exactly one file exists mid-copy: a hidden name made of a dot, the archive's name, a dot and
    // more, ending with TemporaryCopySuffix.
    ASSERT_EQ(entriesDuringCopy.size(), 1);
    EXPECT_TRUE(entriesDuringCopy[0].startsWith(QStringLiteral(".sf2.zip.")));
    EXPECT_TRUE(entriesDuringCopy[0].endsWith(QLatin1StringView(TemporaryCopySuffix)));
    // The scan must find no rom in the temporary copy, and the machine must not be marked as
    // present on disk.
    EXPECT_TRUE(scanLog.lines.contains(QStringLiteral("0 roms found.")));
    EXPECT_FALSE(roms[0].InDisk());
}

struct LinkCase {
    const char* name;
    bool relative; // the link names its target from its own folder, else from the root
    bool otherFileSystem; // the destination folder is on a file system of its own
};

class LinkedArchive : public FileActionsTest, public ::testing::WithParamInterface<LinkCase> { };

// An archive kept elsewhere and linked into the source folder arrives as the archive itself: a link
// moved into another folder could point at nothing there. The target stays where it is.
TEST_P(LinkedArchive, ArrivesAsARegularFileWithTheTargetsBytes)
{
    const LinkCase& c = GetParam();
    const QString source = Folder("source");
    // The tmpfs is made only for the case that needs another file system, and it stays mounted
    // until the test ends.
    std::optional<test::ScopedTmpfs> tmpfs;
    if (c.otherFileSystem) {
        tmpfs.emplace(Folder("output"), QStringLiteral("16m"));
        if (!tmpfs->IsMounted())
            GTEST_SKIP() << tmpfs->SkipReason();
    }
    const QString output = Folder("output");
    const QByteArray bytes = test::ArchiveBytes("sf2", LargeArchive);
    test::WriteFile(source + "sf2.dat", bytes);
    // A relative target resolves from the link's own folder, so it would point at nothing once
    // moved into output.
    const QByteArray target = c.relative ? QByteArray("sf2.dat") : QFile::encodeName(source + "sf2.dat");
    ASSERT_EQ(symlink(target.constData(), QFile::encodeName(source + "sf2.zip").constData()), 0);

    // The copy first: it leaves the link for the move.
    for (const Action action : {Action::CopyKeep, Action::Move}) {
        // Separate destination names keep the copy's result from blocking the move with
        // DestinationExists.
        const QString destination = output + (action == Action::Move ? "moved.zip" : "copied.zip");

        EXPECT_EQ(Perform(FileActions(), action, source + "sf2.zip", destination).result, FileActionResult::Done);

        // Both actions must write a regular file holding the target's bytes rather than a link.
        EXPECT_FALSE(QFileInfo(destination).isSymLink());
        EXPECT_EQ(test::ReadFile(destination), bytes);
        // After the copy the source is still the link; after the move its name no longer holds a
        // link.
        EXPECT_EQ(QFileInfo(source + "sf2.zip").isSymLink(), action != Action::Move);
        // Neither action may touch the file the link points at.
        EXPECT_EQ(test::ReadFile(source + "sf2.dat"), bytes);
    }
}

// The across-file-system case uses a relative link, where a link placed on the other side could
// not resolve.
INSTANTIATE_TEST_SUITE_P(Cases, LinkedArchive,
                         ::testing::Values(LinkCase{"Relative", true, false}, LinkCase{"Absolute", false, false},
                                           LinkCase{"RelativeAcrossFileSystems", true, true}),
                         test::CaseName());

// A link whose target is the destination names one file with it.
TEST_F(FileActionsTest, MovingALinkOntoItsOwnTargetIsRefused)
{
    const QString output = Folder("output");
    const QByteArray bytes = test::ArchiveBytes("sf2");
    test::WriteFile(output + "sf2.zip", bytes);
    const QString link = Folder("source") + "sf2.zip";
    ASSERT_EQ(symlink(QFile::encodeName(output + "sf2.zip").constData(), QFile::encodeName(link).constData()), 0);

    // The link resolves to the destination itself, so moving it there would replace the archive
    // with a link to nothing; the move is refused as SameFile.
    EXPECT_EQ(FileActions().Move(SplitPath(link), SplitPath(output + "sf2.zip")).result, FileActionResult::SameFile);

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    test::ExpectEachArchiveOnce({output}, {bytes});
}

enum class EntryKind { File, Folder, Link };

// entry is the name created in the output folder and kind what is put there; removed tells whether
// cleanup must take it away.
struct LeftoverCase {
    const char* name;
    const char* entry;
    EntryKind kind;
    bool removed;
};

class Leftover : public FileActionsTest, public ::testing::WithParamInterface<LeftoverCase> { };

// A run killed in the middle of a copy leaves its temporary copy; what looks like one but was not written
// by a copy is someone else's, and stays.
TEST_P(Leftover, GoesOnlyWhenItIsATemporaryCopy)
{
    const LeftoverCase& c = GetParam();
    const QString folder = Folder("output");
    const QString path = folder + QString::fromUtf8(c.entry);
    test::WriteFile(folder + "pacman.7z", test::ArchiveBytes("pacman"));
    switch (c.kind) {
    case EntryKind::File:
        test::WriteFile(path, "left behind");
        break;
    case EntryKind::Folder:
        ASSERT_TRUE(QDir().mkpath(path));
        break;
    case EntryKind::Link:
        // A link named like a temporary copy, pointing at an archive that must survive cleanup.
        ASSERT_EQ(symlink("pacman.7z", QFile::encodeName(path).constData()), 0);
        break;
    }

    // Called with only the folder, without a FileActions instance.
    FileActions::RemoveStaleTemporaryCopies(folder);

    // exists follows links, so isSymLink is also asked to catch a link left behind; the entry must
    // be present exactly when it was not to be removed.
    EXPECT_NE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), c.removed);
    // The real archive next to the leftover must be untouched in every case.
    EXPECT_EQ(test::ReadFile(folder + "pacman.7z"), test::ArchiveBytes("pacman"));
}

// The cases pin down what counts as a temporary copy: a hidden regular file made of a dot, a
// nonempty name, a dot, eight lowercase hex digits and the suffix, with nothing after; anything
// else stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, Leftover,
    ::testing::Values(LeftoverCase{"CopyOfAnArchive", ".pacman.7z.0123abcd.quarvel-tmp", EntryKind::File, true},
                      LeftoverCase{"CopyOfAShortenedName", ".a.ffffffff.quarvel-tmp", EntryKind::File, true},
                      LeftoverCase{"UpperCaseDigits", ".pacman.7z.0123ABCD.quarvel-tmp", EntryKind::File, false},
                      LeftoverCase{"SevenDigits", ".pacman.7z.0123abc.quarvel-tmp", EntryKind::File, false},
                      LeftoverCase{"NoNameBeforeTheDigits", "..0123abcd.quarvel-tmp", EntryKind::File, false},
                      LeftoverCase{"NotHidden", "pacman.7z.0123abcd.quarvel-tmp", EntryKind::File, false},
                      LeftoverCase{"OtherSuffix", ".pacman.7z.0123abcd.quarvel-tmp.7z", EntryKind::File, false},
                      LeftoverCase{"Folder", ".pacman.7z.0123abcd.quarvel-tmp", EntryKind::Folder, false},
                      LeftoverCase{"Link", ".pacman.7z.0123abcd.quarvel-tmp", EntryKind::Link, false}),
    test::CaseName());

// Another run, in this process or another, may clear the folder while a copy is being written there.
TEST_F(FileActionsTest, CopyInProgressOutlivesAClearingOfItsFolder)
{
    const QString source = Folder("source") + "sf2.zip";
    const QString output = Folder("output");
    const QByteArray bytes = test::ArchiveBytes("sf2", LargeArchive);
    test::WriteFile(source, bytes);
    // Clears the output folder's stale temporary copies while a copy of its own is being written
    // there; the copy must still finish whole.
    const FileActions actions([&](qint64) {
        FileActions::RemoveStaleTemporaryCopies(output);
        return true;
    });

    EXPECT_EQ(actions.Copy(SplitPath(source), SplitPath(output + "sf2.zip"), ExistingDestination::Keep).result,
              FileActionResult::Done);

    // The output folder must then hold the archive once and no leftover.
    test::ExpectEachArchiveOnce({output}, {bytes});
}

struct LongNameCase {
    const char* name;
    const char* character; // repeated to make the name's stem
    int repeats; // with ".7z", the name's length in bytes: up to the limit of 255
};

class LongName : public FileActionsTest, public ::testing::WithParamInterface<LongNameCase> { };

// Names the copy in progress, checking that the file system could take it whole.
QString TemporaryName(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    if (names.size() != 1 || !names[0].endsWith(QLatin1StringView(TemporaryCopySuffix)))
        return QString();
    return names[0];
}

// A temporary name adds 22 bytes to the archive's: one of 234 bytes or more needs it cut short.
TEST_P(LongName, GetsATemporaryNameWithinTheLimitForCopyAndMoveAcross)
{
    // The move goes to this small tmpfs, so it crosses file systems and writes a temporary copy
    // just as the copy to output does.
    test::ScopedTmpfs tmpfs(Folder("other"), QStringLiteral("1m"));
    if (!tmpfs.IsMounted())
        GTEST_SKIP() << tmpfs.SkipReason();
    const QString name = QString::fromUtf8(GetParam().character).repeated(GetParam().repeats) + ".7z";
    const QByteArray bytes = test::ArchiveBytes(name);
    const QString source = Folder("source") + name;
    test::WriteFile(source, bytes);
    // The copy comes first, so the source is still there for the move that follows.
    for (const QString& folder : {Folder("output"), Folder("other")}) {
        QString temporary;
        const FileActions actions([&](qint64) {
            temporary = TemporaryName(folder);
            return true;
        });

        const FileActionOutcome outcome = folder == Folder("output")
                                              ? actions.Copy(SplitPath(source), SplitPath(folder + name),
                                                             ExistingDestination::Keep)
                                              : actions.Move(SplitPath(source), SplitPath(folder + name));

        EXPECT_EQ(outcome.result, FileActionResult::Done) << outcome.Reason().toStdString();
        EXPECT_TRUE(temporary.startsWith(u'.')) << temporary.toStdString();
        EXPECT_LE(temporary.toUtf8().size(), 255);
        // Dropping the leading dot and the 21 characters after the kept name leaves the part of
        // the name that was kept, which must be a prefix of the full name.
        EXPECT_TRUE(name.startsWith(temporary.mid(1, temporary.size() - 22)));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        EXPECT_EQ(test::ReadFile(folder + name), bytes);
    }
}

// With ".7z", 230 letters give 233 bytes, and 233 plus 22 is exactly 255, so that name fits whole.
// 240 letters and 120 two-byte characters each give 243 bytes, and 84 three-byte characters give
// 255, so those names must be cut short.
INSTANTIATE_TEST_SUITE_P(Cases, LongName,
                         ::testing::Values(LongNameCase{"ShortEnoughAsItIs", "a", 230},
                                           LongNameCase{"Ascii243Bytes", "a", 240},
                                           LongNameCase{"TwoByteCharacters243Bytes", "\xC3\xA9", 120},
                                           LongNameCase{"ThreeByteCharacters255Bytes", "\xE2\x82\xAC", 84}),
                         test::CaseName());

// The fault matrix: whatever goes wrong, every archive stays whole under its own name.

enum class Destination {
    SameFileSystem,
    OtherFileSystem,
    // A 1m tmpfs cannot hold the 3 MiB archive, so the write fills it up partway.
    FullFileSystem,
    ReadOnlyFolder,
    ReadOnlyFileSystem,
    // These three name the source folder itself, spelled differently, so the destination is the
    // source file.
    SourceFolder,
    SourceFolderSpelledWithDot,
    LinkToSourceFolder,
};

// DestinationAppears writes another archive at the destination while the copy is being written;
// WriteFails makes the callback return false.
enum class Interference { None, DestinationAppears, WriteFails };

// olderCopyAtDestination puts a smaller archive under the same name at the destination before the
// action.
struct FaultCase {
    const char* name;
    Action action;
    Destination destination;
    Interference interference;
    bool olderCopyAtDestination;
    FileActionResult expected;
};

class FileFault : public FileActionsTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // The destination folder of the case, or nothing when this machine cannot set it up.
    std::optional<QString> MakeDestination(Destination destination)
    {
        const QString output = Folder("output");
        switch (destination) {
        case Destination::SameFileSystem:
        // The read-only marking is applied later in the test, once any older copy has been written
        // there.
        case Destination::ReadOnlyFolder:
            return output;
        case Destination::OtherFileSystem:
            return Mounted(output, "16m", false);
        case Destination::FullFileSystem:
            return Mounted(output, "1m", false);
        case Destination::ReadOnlyFileSystem:
            return Mounted(output, "1m", true);
        case Destination::SourceFolder:
            return Folder("source");
        case Destination::SourceFolderSpelledWithDot:
            return Folder("source") + "./";
        case Destination::LinkToSourceFolder:
            // A link next to the source folder pointing at it, so only resolving the path reveals
            // that destination and source are the same folder.
            EXPECT_EQ(symlink(QFile::encodeName(dir.filePath("source")).constData(),
                              QFile::encodeName(dir.filePath("link")).constData()),
                      0);
            return dir.filePath("link") + u'/';
        }
        // Reached only for a value outside the enum.
        return std::nullopt;
    }

    // Keeps the tmpfs in the fixture so the mount lasts for the whole test; returns nothing when
    // it could not be mounted.
    std::optional<QString> Mounted(const QString& folder, const char* size, bool readOnlyMount)
    {
        tmpfs.emplace(folder, QString::fromLatin1(size), readOnlyMount);
        if (!tmpfs->IsMounted())
            return std::nullopt;
        return folder;
    }

    std::optional<test::ScopedTmpfs> tmpfs;
    std::optional<test::ReadOnlyFolder> readOnly;
};

TEST_P(FileFault, LeavesEveryArchiveWholeAndOnce)
{
    const FaultCase& c = GetParam();
    const QString source = Folder("source");
    QList<QByteArray> archives{test::ArchiveBytes("sf2", LargeArchive)};
    test::WriteFile(source + "sf2.zip", archives[0]);
    const std::optional<QString> output = MakeDestination(c.destination);
    // Only the mounted destinations return nothing, so tmpfs is engaged whenever this branch is
    // taken.
    if (!output)
        GTEST_SKIP() << tmpfs->SkipReason();
    // The older archive joins the list of archives that must survive whole.
    if (c.olderCopyAtDestination) {
        archives.append(test::ArchiveBytes("sf2-older", 64 * 1024));
        test::WriteFile(*output + "sf2.zip", archives.last());
    }
    // Marked read-only only after the older copy is written, since that write would fail
    // afterwards.
    if (c.destination == Destination::ReadOnlyFolder) {
        readOnly.emplace(*output);
        if (!readOnly->IsReadOnly())
            GTEST_SKIP() << readOnly->SkipReason();
    }
    const QString destination = *output + "sf2.zip";
    const FileActions actions([&](qint64) {
        // The intruder is written once, only while the destination is still absent, and is added
        // to the archives that must survive.
        if (c.interference == Interference::DestinationAppears && !QFileInfo::exists(destination)) {
            archives.append(test::ArchiveBytes("sf2-intruder"));
            test::WriteFile(destination, archives.last());
        }
        // Returning false tells FileActions that the write failed.
        return c.interference != Interference::WriteFails;
    });

    EXPECT_EQ(Perform(actions, c.action, source + "sf2.zip", destination).result, c.expected);

    // Canonical paths show when the destination folder is the source folder, and then that folder
    // is checked once rather than listed twice.
    const QString realOutput = QFileInfo(*output).canonicalFilePath();
    const QString realSource = QFileInfo(source).canonicalFilePath();
    test::ExpectEachArchiveOnce(realOutput == realSource ? QStringList{source} : QStringList{source, *output},
                                archives);
}

// Each fault must end in the expected result while every archive, including any older copy or
// intruder, stays whole under its own name exactly once.
INSTANTIATE_TEST_SUITE_P(
    Matrix, FileFault,
    ::testing::Values(FaultCase{"MoveIntoReadOnlyFolder", Action::Move, Destination::ReadOnlyFolder, Interference::None,
                                false, FileActionResult::Failed},
                      FaultCase{"CopyIntoReadOnlyFolder", Action::CopyReplace, Destination::ReadOnlyFolder,
                                Interference::None, true, FileActionResult::Failed},
                      FaultCase{"MoveOntoReadOnlyFileSystem", Action::Move, Destination::ReadOnlyFileSystem,
                                Interference::None, false, FileActionResult::Failed},
                      FaultCase{"MoveOntoOlderCopy", Action::Move, Destination::SameFileSystem, Interference::None,
                                true, FileActionResult::DestinationExists},
                      FaultCase{"MoveAcrossOntoOlderCopy", Action::Move, Destination::OtherFileSystem,
                                Interference::None, true, FileActionResult::DestinationExists},
                      FaultCase{"DestinationAppearsDuringCopy", Action::CopyKeep, Destination::SameFileSystem,
                                Interference::DestinationAppears, false, FileActionResult::DestinationExists},
                      FaultCase{"DestinationAppearsDuringMoveAcross", Action::Move, Destination::OtherFileSystem,
                                Interference::DestinationAppears, false, FileActionResult::DestinationExists},
                      FaultCase{"FileSystemFillsUpDuringMoveAcross", Action::Move, Destination::FullFileSystem,
                                Interference::None, false, FileActionResult::Failed},
                      FaultCase{"FileSystemFillsUpDuringCopyOverOlder", Action::CopyReplace,
                                Destination::FullFileSystem, Interference::None, true, FileActionResult::Failed},
                      FaultCase{"WriteFailsDuringMoveAcross", Action::Move, Destination::OtherFileSystem,
                                Interference::WriteFails, false, FileActionResult::Failed},
                      FaultCase{"WriteFailsDuringCopyOverOlder", Action::CopyReplace, Destination::SameFileSystem,
                                Interference::WriteFails, true, FileActionResult::Failed},
                      FaultCase{"MoveOntoItself", Action::Move, Destination::SourceFolder, Interference::None, false,
                                FileActionResult::SameFile},
                      FaultCase{"MoveOntoItselfSpelledWithDot", Action::Move, Destination::SourceFolderSpelledWithDot,
                                Interference::None, false, FileActionResult::SameFile},
                      FaultCase{"CopyOntoItself", Action::CopyReplace, Destination::SourceFolder, Interference::None,
                                false, FileActionResult::SameFile},
                      FaultCase{"CopyOntoItselfThroughLinkedFolder", Action::CopyReplace,
                                Destination::LinkToSourceFolder, Interference::None, false,
                                FileActionResult::SameFile}),
    test::CaseName());

} // namespace
} // namespace quarvel
