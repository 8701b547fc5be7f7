// Imports the machine list of the real emulator from Debian's mame package.
#include "app/MainWindowHarness.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace quarvel::test {
namespace {

// Path where Debian's mame package installs the emulator. The test asserts that it is executable
// instead of skipping when it is absent.
const QString Mame = QStringLiteral("/usr/games/mame");

// Counts machines by counting each occurrence of the bytes "<machine " in the raw file, without
// parsing XML. Each search starts at at + 1, one byte past the previous match, and the loop ends
// when indexOf returns -1. A failed open is reported as a test failure, but counting still runs on
// the empty data and returns 0.
qsizetype CountMachineElements(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    qsizetype count = 0;
    for (qsizetype at = text.indexOf("<machine "); at >= 0; at = text.indexOf("<machine ", at + 1))
        ++count;
    return count;
}

// Linear search by archive name. It returns a copy of the first entry whose RomFile equals name,
// or nullopt if there is none.
std::optional<Rom> FindRom(const RomTable& roms, const QString& name)
{
    const auto found = std::find_if(roms.begin(), roms.end(), [&](const Rom& rom) { return rom.RomFile() == name; });
    return found == roms.end() ? std::nullopt : std::optional<Rom>(*found);
}

TEST(MameEndToEnd, ExecutableRoadImportsTheRealMachineList)
{
    ASSERT_TRUE(QFileInfo(Mame).isExecutable()) << "the set-up installs Debian's mame package";
    QTemporaryDir cache;
    // Points XDG_CACHE_HOME at the temporary folder, so the generated list lands where the test
    // can find and inspect it.
    test::ScopedEnvironment environment;
    environment.Set("XDG_CACHE_HOME", QFile::encodeName(cache.path()));

    MainWindowHarness main;
    main.WaitForStartUp();
    // Answers are queued before the click: the file picker returns the emulator's path, and the
    // single yes/no prompt is answered no.
    main.pickers.fileAnswers.push_back(Mame);
    main.prompts.yesNoAnswers.push_back(false);
    main.Control<QAbstractButton>("rkGlassButton2")->click();

    const QString generated = cache.filePath(QStringLiteral("Quarvel/tempmamelist.xml"));
    ASSERT_TRUE(main.prompts.errors.isEmpty()) << main.prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(main.Window().OpenDialog1FileName(), generated);
    // The generated list must go to the cache folder, never beside the executable in /usr/games.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/usr/games/tempmamelist.xml")));

    const qsizetype machines = CountMachineElements(generated);
    EXPECT_GT(machines, 40000);
    // Every machine element in the generated XML must become exactly one entry in the window's
    // list.
    EXPECT_EQ(qsizetype(main.Window().RomList().size()), machines);

    const std::optional<Rom> puckman = FindRom(main.Window().RomList(), QStringLiteral("puckman"));
    const std::optional<Rom> pacman = FindRom(main.Window().RomList(), QStringLiteral("pacman"));
    ASSERT_TRUE(puckman.has_value());
    ASSERT_TRUE(pacman.has_value());
    // In the real list puckman is the original and pacman its clone, so this checks that cloneof
    // is read from real output.
    EXPECT_FALSE(puckman->IsClone());
    EXPECT_TRUE(pacman->IsClone());
    EXPECT_EQ(pacman->GameName(), QStringLiteral("Pac-Man (Midway)"));
    EXPECT_EQ(pacman->Category(), QStringLiteral("Maze / Collect"));
    // The final log line summarises the import, starting with the same machine count taken from
    // the XML.
    EXPECT_TRUE(main.LogLines().last().startsWith(QStringLiteral("Roms in XML: %1 [Originals: ").arg(machines)));
}

} // namespace
} // namespace quarvel::test
