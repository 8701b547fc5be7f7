/*
 * Tests CategoryListFile, which reads a category list file into a CategoryTable and its sorted
 * category names. It detects the format from the text, either catver.ini with key=value lines
 * under [Category] or sectioned lists of bare machine names, and it accepts UTF-16 text with a
 * byte order mark. Refusals throw a QuarvelError whose message names the quoted path and the
 * reason: an empty file, a binary file, neither format, one that cannot be opened, a file that is
 * not regular, or one that is too large. A refused load leaves the current table and names as they
 * were.
 */
#include "catalogue/CategoryListFile.h"
#include "CategoryFixtures.h"
#include "base/QuarvelError.h"
#include "catalogue/CategoryTable.h"
#include "support/NamedCases.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "text/StringList.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include <sys/stat.h>

namespace quarvel {
namespace {

using test::PrintTo;

// Each test writes its files into a fresh temporary folder and loads into an initially empty table
// and name list.
class CategoryListFileTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        test::WriteFile(path, bytes);
        return path;
    }

    QTemporaryDir folder;
    CategoryTable table;
    StringList names = StringList::SortedUnique();
};

TEST_F(CategoryListFileTest, CatverTakesTheCategorySectionInFileOrder)
{
    // The catver fixture also has a [VerAdded] section; only [Category] lines enter the table.
    const CategoryListSummary summary = CategoryListFile::Load(Write("catver.ini", test::CatverFixture), table, names);

    EXPECT_EQ(summary.format, CategoryListFormat::Catver);
    EXPECT_EQ(names.Lines(), QStringList({"Maze / Collect", "Shooter", "Shooter / Flying Diagonal * Mature *",
                                          "Shooter / Flying Vertical"}));
    QStringList romNames;
    for (const Genres& genre : table.GenreList())
        romNames.append(genre.RomName.toString());
    // Entries stay in file order, duplicates included: "PacMan" repeats "pacman" in another case
    // and is still listed, giving five machines over four categories.
    EXPECT_EQ(romNames, QStringList({"pacman", "mspacman", "galaga", "PacMan", "zaxxon"}));
    EXPECT_EQ(summary.categories, 4);
    EXPECT_EQ(summary.machines, 5);
    EXPECT_EQ(table.FindCategory(QStringLiteral("PACMAN")), QStringLiteral("Maze / Collect")); // first entry wins
    EXPECT_EQ(table.FindCategory(QStringLiteral("galaga")), QStringLiteral("Shooter / Flying Vertical"));
    EXPECT_EQ(table.FindCategory(QStringLiteral("dkong")), QString()); // only in [VerAdded]
}

TEST_F(CategoryListFileTest, CatverInUtf16WithItsMarkLoads)
{
    // UTF-16LE with its byte order mark, so the loader must pick the encoding from the mark rather
    // than read the bytes as UTF-8.
    QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = toUtf16(QString::fromUtf8(test::CatverFixture));
    CategoryListFile::Load(Write("catver.ini", bytes), table, names);
    EXPECT_EQ(table.FindCategory(QStringLiteral("zaxxon")), QStringLiteral("Shooter / Flying Diagonal * Mature *"));
}

TEST_F(CategoryListFileTest, SectionedListBuildsAsTheBuiltInOne)
{
    const CategoryListSummary summary = CategoryListFile::Load(Write("category.ini", test::SectionsFixture), table,
                                                               names);
    EXPECT_EQ(summary.format, CategoryListFormat::Sections);
    EXPECT_EQ(names.Lines(), QStringList({"Ball & Paddle / Breakout", "Maze / Collect"}));
    EXPECT_EQ(table.FindCategory(QStringLiteral("pacman")), QStringLiteral("Maze / Collect"));
}

TEST_F(CategoryListFileTest, RealSectionedList)
{
    // Skips the test when the shared data file is absent, otherwise binds its path to path.
    QUARVEL_SKIP_WITHOUT_SHARED_DATA(path, QStringLiteral("category-0.214.ini"));
    const CategoryListSummary summary = CategoryListFile::Load(path, table, names);
    EXPECT_EQ(summary.format, CategoryListFormat::Sections);
    EXPECT_EQ(summary.categories, 369);
    EXPECT_EQ(summary.machines, 40808);
    EXPECT_EQ(table.FindCategory(QStringLiteral("arkanoid")), QStringLiteral("Ball & Paddle / Breakout"));
}

struct FormatCase {
    std::string name;
    QByteArray linesText;
    // nullopt means the text fits neither format.
    std::optional<CategoryListFormat> expected;
};

class DetectFormatCases : public ::testing::TestWithParam<FormatCase> { };

TEST_P(DetectFormatCases, DecidesByTheFirstLineOnlyOneFormatAllows)
{
    // The examples show that the section name alone does not decide: [Category] followed by
    // key=value is catver, but [Category] followed by a bare name is sectioned, and sections with
    // no machine line fit neither.
    EXPECT_EQ(CategoryListFile::DetectFormat(GetParam().linesText), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetectFormatCases,
    ::testing::Values(
        FormatCase{"Catver", "[Category]\r\npacman=Maze\r\n", CategoryListFormat::Catver},
        FormatCase{"CatverWithVerAddedFirst", "[VerAdded]\r\npacman=0.30\r\n[Category]\r\npacman=Maze\r\n",
                   CategoryListFormat::Catver},
        FormatCase{"SectionedWithFolderSettings", "[FOLDER_SETTINGS]\r\nRootFolderIcon mame\r\n[Maze]\r\npacman\r\n",
                   CategoryListFormat::Sections},
        FormatCase{"SectionedCategoryNamedCategory", "[Category]\r\npacman\r\n", CategoryListFormat::Sections},
        FormatCase{"OtherIniFile", "[Options]\r\nrompath=roms\r\n", std::nullopt},
        FormatCase{"SectionsWithoutMachines", "[Maze]\r\n\r\n[Shooter]\r\n; none\r\n", std::nullopt},
        FormatCase{"ProseWithBrackets", "[1] See the notes below.\r\nThey say more.\r\n", std::nullopt},
        FormatCase{"NoSectionAtAll", "pacman\r\ngalaga\r\n", std::nullopt}),
    [](const auto& testInfo) { return testInfo.param.name; });

struct RefusalCase {
    std::string name;
    QByteArray bytes;
    // Empty for none; the expected message is the fixed prefix, the quoted path, then this text.
    QString reason; // the end of the log line, after the quoted path
};

// Combines the file fixture with a parameter so each refusal case has its own folder, table and
// names.
class RefusedFiles : public CategoryListFileTest, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(RefusedFiles, GiveOneLogLineAndKeepTheCurrentList)
{
    // A good list is loaded first so the checks below can show that the refused load left its five
    // entries and four names in place.
    CategoryListFile::Load(Write("good.ini", test::CatverFixture), table, names);
    const QString path = Write("bad.ini", GetParam().bytes);
    try {
        CategoryListFile::Load(path, table, names);
        // Reached only when Load returns normally, which counts as a failure here.
        FAIL() << "loaded";
    } catch (const QuarvelError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Category list not loaded: \"%1\"%2").arg(path, GetParam().reason));
    }
    EXPECT_EQ(table.GenreList().size(), 5u);
    EXPECT_EQ(names.Count(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFiles,
    ::testing::Values(RefusalCase{"Empty", "", QStringLiteral(" is empty.")},
                      RefusalCase{"OnlyBlankLines", "\r\n \r\n\t\n", QStringLiteral(" is empty.")},
                      RefusalCase{"Binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                                  QStringLiteral(" is a binary file, not a category list.")},
                      RefusalCase{"NulPastTheFirstBytes", QByteArray(70000, 'a') + QByteArray(1, '\0'),
                                  QStringLiteral(" is a binary file, not a category list.")},
                      RefusalCase{"NeitherFormat", "[Options]\nrompath=roms\n",
                                  QStringLiteral(" is neither a catver.ini nor a sectioned category list.")}),
    [](const auto& testInfo) { return testInfo.param.name; });

// A line break in the path would split the refusal's line in two.
TEST_F(CategoryListFileTest, RefusalShowsControlCharactersInThePath)
{
    // The newline in the file name must show as \x0a in the message, keeping the refusal on one
    // log line.
    const QString path = Write(QStringLiteral("bad\nlist.ini"), QByteArray());
    try {
        CategoryListFile::Load(path, table, names);
        FAIL() << "loaded";
    } catch (const QuarvelError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Category list not loaded: \"%1/bad\\x0alist.ini\" is empty.").arg(folder.path()));
    }
}

TEST_F(CategoryListFileTest, UnreadableFileIsRefused)
{
    // The file never exists, so the refusal comes from the open, whose message carries the
    // system's reason after the path.
    const QString path = folder.filePath(QStringLiteral("absent.ini"));
    try {
        CategoryListFile::Load(path, table, names);
        FAIL() << "loaded";
    } catch (const QuarvelError& error) {
        EXPECT_TRUE(
            error.Message().startsWith(QStringLiteral("Category list not loaded: Cannot open file \"%1\". ").arg(path)))
            << error.Message().toStdString();
    }
}

// Opening a pipe for reading waits for a writer: the load must refuse it without opening it.
TEST_F(CategoryListFileTest, PipeIsRefusedWithoutWaitingForAWriter)
{
    const QString path = folder.filePath(QStringLiteral("catver.ini"));
    // A named pipe with the catver name, so it would be found like a list; opening it would block
    // the test forever.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    try {
        CategoryListFile::Load(path, table, names);
        FAIL() << "loaded";
    } catch (const QuarvelError& error) {
        EXPECT_EQ(
            error.Message(),
            QStringLiteral("Category list not loaded: Cannot open file \"%1\". It is not a regular file.").arg(path));
    }
}

TEST_F(CategoryListFileTest, HugeFileIsRefusedUnread)
{
    // A sparse file: 100 MB on paper, nothing on disk, and nothing of it may be read.
    const QString path = folder.filePath(QStringLiteral("junk.ini"));
    // Resizing an empty file sets its length without writing data: 100 << 20 is 104857600 bytes,
    // above the 64 MB limit in the message.
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    ASSERT_TRUE(junk.resize(qint64(100) << 20));
    junk.close();
    try {
        CategoryListFile::Load(path, table, names);
        FAIL() << "loaded";
    } catch (const QuarvelError& error) {
        EXPECT_EQ(
            error.Message(),
            QStringLiteral("Category list not loaded: \"%1\" is larger than 64 MB, too large for a category list.")
                .arg(path));
    }
}

} // namespace
} // namespace quarvel
