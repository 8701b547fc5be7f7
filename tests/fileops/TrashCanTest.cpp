/*
 * Checks that TrashCan::MoveToTrash puts a file either in the home trash or in a trash folder at
 * the top of the file's own volume, writes a .trashinfo record for it, and that Restore undoes the
 * move. Each test makes its files under the fixture's folders, trashes them through the `trash`
 * member rooted at `home`, then checks the returned TrashOutcome (result, trashedPath, reason,
 * volumeWide) against what is on disk. Volume cases first mount a tmpfs on the "volume" folder and
 * skip when that mount fails. Two parameterized suites vary the mode of a shared .Trash folder and
 * the kind of entry handed in.
 */
#include "fileops/TrashCan.h"
#include "ArchiveChecks.h"
#include "ReadOnlyFolder.h"
#include "ScopedTmpfs.h"
#include "support/NamedCases.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel {
namespace {

using test::PrintTo;

// The real user ID as decimal text, the suffix of a per-user volume trash folder ".Trash-<uid>"
// and the subfolder name inside a shared ".Trash".
const QString User = QString::number(getuid());

class TrashCanTest : public test::ArchiveFoldersTest {
protected:
    // Writes the bytes test::ArchiveBytes gives for path and returns them, so a test can compare
    // the file's content after it has moved.
    QByteArray AddArchive(const QString& path)
    {
        const QByteArray bytes = test::ArchiveBytes(path);
        test::WriteFile(path, bytes);
        return bytes;
    }

    // The volume's own trash folder takes a tmpfs: another volume than the home trash's.
    bool MountVolume()
    {
        // The mount point is Folder("volume"), which is a different volume from `home`, with a 4m
        // size. volume_ keeps the mount object for the fixture's lifetime.
        volume_ = std::make_unique<test::ScopedTmpfs>(Folder("volume"), QStringLiteral("4m"));
        return volume_->IsMounted();
    }
    // Valid only after MountVolume, because volume_ stays null until then.
    std::string VolumeSkipReason() const { return volume_->SkipReason(); }

    // home must be declared before trash: members initialize in declaration order, so trash{home}
    // would otherwise see an empty string.
    QString home = dir.filePath("data/Trash");
    TrashCan trash{home};

private:
    std::unique_ptr<test::ScopedTmpfs> volume_;
};

// Reads the .trashinfo record that TrashCan::InfoPathOf names for a trashed file.
QByteArray InfoOf(const QString& trashed)
{
    return test::ReadFile(TrashCan::InfoPathOf(trashed));
}

TEST_F(TrashCanTest, AFileOfTheHomeVolumeGoesToTheHomeTrashWithWhereItCameFrom)
{
    const QString path = Folder("roms") + "pac man.7z";
    const QByteArray bytes = AddArchive(path);

    const TrashOutcome outcome = trash.MoveToTrash(SplitPath(path));

    ASSERT_TRUE(outcome.IsDone()) << outcome.reason.toStdString();
    EXPECT_EQ(outcome.trashedPath, home + "/files/pac man.7z");
    EXPECT_EQ(test::ReadFile(outcome.trashedPath), bytes);
    EXPECT_FALSE(QFileInfo::exists(path));
    const QByteArray info = InfoOf(outcome.trashedPath);
    // The Path line holds the canonical absolute path with the space percent-encoded as %20. Using
    // canonicalPath makes the expected text match the resolved folder even when the fixture's
    // folder is reached through links.
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + QFile::encodeName(QDir(Folder("roms")).canonicalPath())
                                + "/pac%20man.7z\nDeletionDate="))
        << info.toStdString();
    // The deletion date has the form YYYY-MM-DDThh:mm:ss with no time zone and is the last line of
    // the record.
    EXPECT_TRUE(QRegularExpression("DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$")
                    .match(QString(info))
                    .hasMatch());
}

TEST_F(TrashCanTest, TheHomeTrashFollowsXdgDataHome)
{
    test::ScopedEnvironment environment;
    // HomeTrashFolder reads XDG_DATA_HOME when it is called and appends "/Trash" to it.
    environment.Set("XDG_DATA_HOME", QFile::encodeName(dir.filePath("elsewhere")));
    EXPECT_EQ(TrashCan::HomeTrashFolder(), dir.filePath("elsewhere/Trash"));
}

TEST_F(TrashCanTest, FilesOfOneNameAreNumberedAndNoneReplacesAnother)
{
    const QString path = Folder("roms") + "pacman.7z";
    QStringList trashed;
    QList<QByteArray> archives;
    // Each round writes different bytes to the same path, so a later check can tell whether any
    // trashed copy was overwritten.
    for (int i = 0; i < 3; ++i) {
        archives.append(test::ArchiveBytes("pacman" + QString::number(i)));
        test::WriteFile(path, archives.last());
        trashed.append(trash.MoveToTrash(SplitPath(path)).trashedPath);
    }

    // The second and third files get ".2" and ".3" before the extension. There is no ".1": the
    // first file keeps its plain name.
    EXPECT_EQ(trashed,
              QStringList({home + "/files/pacman.7z", home + "/files/pacman.2.7z", home + "/files/pacman.3.7z"}));
    test::ExpectEachArchiveOnce({home + "/files"}, archives);
    // Each trashed name has its own info record; entryList returns them sorted by name.
    EXPECT_EQ(QDir(home + "/info").entryList(QDir::Files),
              QStringList({"pacman.2.7z.trashinfo", "pacman.3.7z.trashinfo", "pacman.7z.trashinfo"}));
}

TEST_F(TrashCanTest, AFileOfAnotherVolumeGoesToThatVolumesTrashWithItsPathFromTheTop)
{
    if (!MountVolume())
        GTEST_SKIP() << VolumeSkipReason();
    const QString path = Folder("volume/roms") + "galaga.zip";
    const QByteArray bytes = AddArchive(path);

    const TrashOutcome outcome = trash.MoveToTrash(SplitPath(path));

    ASSERT_TRUE(outcome.IsDone()) << outcome.reason.toStdString();
    // On another volume the trash is ".Trash-<uid>" at the volume's top, not the home trash.
    EXPECT_EQ(outcome.trashedPath, Folder("volume") + ".Trash-" + User + "/files/galaga.zip");
    EXPECT_EQ(test::ReadFile(outcome.trashedPath), bytes);
    // On a volume trash the Path line is relative to the volume's top ("roms/galaga.zip"), not
    // absolute.
    EXPECT_TRUE(InfoOf(outcome.trashedPath).startsWith("[Trash Info]\nPath=roms/galaga.zip\n"));
    // The per-user volume trash is made without group read permission, and the home trash is never
    // created for this move.
    EXPECT_EQ(QFileInfo(Folder("volume") + ".Trash-" + User).permissions() & QFile::ReadGroup, 0);
    EXPECT_FALSE(QFileInfo::exists(home));
}

struct SharedTrashCase {
    const char* name;
    mode_t mode;
    // trashFolder is the expected prefix of the trash folder: ".Trash/" gives ".Trash/<uid>" and
    // ".Trash-" gives ".Trash-<uid>".
    const char* trashFolder; // inside the volume, the user's number appended
};

class SharedTrash : public TrashCanTest, public ::testing::WithParamInterface<SharedTrashCase> { };

// Without the sticky bit any user could take another's trashed files: the folder is passed over.
TEST_P(SharedTrash, IsUsedOnlyWithTheStickyBit)
{
    if (!MountVolume())
        GTEST_SKIP() << VolumeSkipReason();
    const QString shared = Folder("volume") + ".Trash";
    ASSERT_TRUE(QDir().mkpath(shared));
    // chmod sets the exact mode under test, because mkpath's mode depends on the umask.
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), GetParam().mode), 0);
    const QString path = Folder("volume") + "galaga.zip";
    AddArchive(path);

    EXPECT_EQ(trash.MoveToTrash(SplitPath(path)).trashedPath,
              Folder("volume") + GetParam().trashFolder + User + "/files/galaga.zip");
}

INSTANTIATE_TEST_SUITE_P(Modes, SharedTrash,
                         ::testing::Values(SharedTrashCase{"Sticky", 01777, ".Trash/"},
                                           SharedTrashCase{"NotSticky", 0777, ".Trash-"}),
                         test::CaseName());

TEST_F(TrashCanTest, AReadOnlyVolumeHasNoTrashAndKeepsItsFiles)
{
    if (!MountVolume())
        GTEST_SKIP() << VolumeSkipReason();
    const QString path = Folder("volume") + "galaga.zip";
    const QByteArray bytes = AddArchive(path);
    // The volume is remounted read-only after the file is written, so the file exists but no trash
    // folder can be made next to it.
    ASSERT_EQ(mount("tmpfs", QFile::encodeName(Folder("volume")).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr),
              0);

    const TrashOutcome outcome = trash.MoveToTrash(SplitPath(path));

    EXPECT_EQ(outcome.result, FileActionResult::Failed);
    // volumeWide marks a failure that concerns the whole volume rather than this one file.
    EXPECT_TRUE(outcome.volumeWide);
    // Folder("volume") ends with a slash. chopped(1) drops it for the volume name, while the
    // folder that could not be made keeps the full form.
    EXPECT_EQ(outcome.reason, "no trash on the volume of " + Folder("volume").chopped(1) + ": can't make "
                                  + Folder("volume") + ".Trash-" + User + ": Read-only file system");
    EXPECT_EQ(test::ReadFile(path), bytes);
}

TEST_F(TrashCanTest, AVolumeTrashOfAnotherUserIsRefused)
{
    if (!MountVolume())
        GTEST_SKIP() << VolumeSkipReason();
    const QString own = Folder("volume") + ".Trash-" + User;
    ASSERT_TRUE(QDir().mkpath(own));
    // The user's own trash folder name is given to another user ID. The test asserts the chown
    // succeeds rather than skipping when it cannot.
    ASSERT_EQ(chown(QFile::encodeName(own).constData(), getuid() + 4242, getgid()), 0);
    const QString path = Folder("volume") + "galaga.zip";
    const QByteArray bytes = AddArchive(path);

    const TrashOutcome outcome = trash.MoveToTrash(SplitPath(path));

    EXPECT_TRUE(outcome.volumeWide);
    EXPECT_TRUE(outcome.reason.endsWith(own + " belongs to another user")) << outcome.reason.toStdString();
    EXPECT_EQ(test::ReadFile(path), bytes);
}

// The trash's information folder taking no entry must end the attempt, not retry for ever.
TEST_F(TrashCanTest, AnInformationFolderThatTakesNoEntryFailsAtOnceAndKeepsTheFile)
{
    const QString path = Folder("roms") + "pacman.7z";
    const QByteArray bytes = AddArchive(path);
    ASSERT_TRUE(QDir().mkpath(home + "/info") && QDir().mkpath(home + "/files"));
    // ReadOnlyFolder makes info/ refuse new entries. The test skips when the folder could not be
    // made read-only.
    test::ReadOnlyFolder closed(home + "/info");
    if (!closed.IsReadOnly())
        GTEST_SKIP() << closed.SkipReason();

    const TrashOutcome outcome = trash.MoveToTrash(SplitPath(path));

    EXPECT_EQ(outcome.result, FileActionResult::Failed);
    EXPECT_TRUE(outcome.volumeWide);
    EXPECT_FALSE(outcome.reason.isEmpty());
    // The file stays in place and files/ stays empty, so no half-done move is left behind.
    EXPECT_EQ(test::ReadFile(path), bytes);
    EXPECT_TRUE(QDir(home + "/files").isEmpty());
}

struct KindCase {
    const char* name;
    // Names the test treats specially: "folder.7z" becomes a folder, "fifo.7z" a fifo,
    // "nofolder.7z" is passed as a bare name, and any other name is left absent.
    const char* entry; // made by the test under roms/, or nothing
    FileActionResult expected;
};

class NotAFile : public TrashCanTest, public ::testing::WithParamInterface<KindCase> { };

TEST_P(NotAFile, StaysWhereItIs)
{
    const QString roms = Folder("roms");
    const QString entry = QString::fromLatin1(GetParam().entry);
    if (entry == "folder.7z") {
        ASSERT_TRUE(QDir().mkpath(roms + entry));
    } else if (entry == "fifo.7z") {
        ASSERT_EQ(mkfifo(QFile::encodeName(roms + entry).constData(), 0600), 0);
    }
    // A bare name has no folder part, which MoveToTrash reports as NoFolder.
    const QString path = entry == "nofolder.7z" ? entry : roms + entry;

    EXPECT_EQ(trash.MoveToTrash(SplitPath(path)).result, GetParam().expected);

    // The entry should still exist afterwards, except when it never existed (SourceMissing) or was
    // a bare name that was never created (NoFolder).
    EXPECT_EQ(QFileInfo::exists(path), GetParam().expected != FileActionResult::SourceMissing
                                           && GetParam().expected != FileActionResult::NoFolder);
    EXPECT_FALSE(QFileInfo::exists(home + "/files/" + entry));
}

INSTANTIATE_TEST_SUITE_P(Entries, NotAFile,
                         ::testing::Values(KindCase{"Missing", "gone.7z", FileActionResult::SourceMissing},
                                           KindCase{"Folder", "folder.7z", FileActionResult::SourceIsFolder},
                                           KindCase{"Fifo", "fifo.7z", FileActionResult::NotARegularFile},
                                           KindCase{"NoFolderPart", "nofolder.7z", FileActionResult::NoFolder}),
                         test::CaseName());

TEST_F(TrashCanTest, RestorePutsTheFileBackAndRemovesItsInformation)
{
    const QString path = Folder("roms") + "pacman.7z";
    const QByteArray bytes = AddArchive(path);
    // The path returned by the move is the one Restore takes back.
    const QString trashed = trash.MoveToTrash(SplitPath(path)).trashedPath;

    // Restore gets the trashed path and the original path, and removes both the file in files/ and
    // its record in info/.
    EXPECT_EQ(trash.Restore(trashed, path).result, FileActionResult::Done);

    EXPECT_EQ(test::ReadFile(path), bytes);
    EXPECT_TRUE(QDir(home + "/files").isEmpty());
    EXPECT_TRUE(QDir(home + "/info").isEmpty());
}

TEST_F(TrashCanTest, RestoreNeverReplacesAFileAtTheOriginalPlace)
{
    const QString path = Folder("roms") + "pacman.7z";
    const QByteArray trashedBytes = AddArchive(path);
    const QString trashed = trash.MoveToTrash(SplitPath(path)).trashedPath;
    const QByteArray newer = test::ArchiveBytes("newer");
    // A new file now sits where the trashed one came from.
    test::WriteFile(path, newer);

    // Restore refuses with DestinationExists; the new file, the trashed copy and its info record
    // all stay as they were.
    EXPECT_EQ(trash.Restore(trashed, path).result, FileActionResult::DestinationExists);

    EXPECT_EQ(test::ReadFile(path), newer);
    EXPECT_EQ(test::ReadFile(trashed), trashedBytes);
    EXPECT_TRUE(QFileInfo::exists(TrashCan::InfoPathOf(trashed)));
}

} // namespace
} // namespace quarvel
