/*
 * Checks how the category choice is read from and remembered in the settings store, under the same
 * key as the settings document. Each test works against a real QSettingsStore redirected into a
 * temporary folder.
 */
#include "settings/CategoriesSetting.h"
#include "base/QuarvelError.h"
#include "settings/QSettingsStore.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

const QString Key = QStringLiteral("Software\\Quarvel");

// The real store, pointed into a temporary folder.
class CategoriesSettingTest : public ::testing::Test {
protected:
    // Redirects every native user-scope QSettings, the store's included, into the temporary
    // folder.
    void SetUp() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path()); }

    QTemporaryDir folder;
    QSettingsStore store;
};

TEST_F(CategoriesSettingTest, NothingRememberedReadsAsNoChoice)
{
    EXPECT_EQ(ReadCategoriesChoice(store, Key).chosenSource, CategoriesChoice::Source::None);
}

TEST_F(CategoriesSettingTest, ChoicesRoundTripBesideTheSettingsDocument)
{
    const QString document = QStringLiteral("<Settings>\r\n</Settings>\r\n");
    store.WriteText(Key, QStringLiteral("Settings"), document);

    RememberCategoryFile(store, Key, QStringLiteral("/lists/catver.ini"));
    CategoriesChoice choice = ReadCategoriesChoice(store, Key);
    EXPECT_EQ(choice.chosenSource, CategoriesChoice::Source::File);
    EXPECT_EQ(choice.path, QStringLiteral("/lists/catver.ini"));

    RememberBuiltInCategories(store, Key);
    choice = ReadCategoriesChoice(store, Key);
    EXPECT_EQ(choice.chosenSource, CategoriesChoice::Source::BuiltIn);
    EXPECT_EQ(store.ReadText(Key, QStringLiteral("Settings")), document);
}

TEST_F(CategoriesSettingTest, RelativePathIsRememberedAbsolute)
{
    // The path is made absolute against the current directory at the time it is remembered.
    RememberCategoryFile(store, Key, QStringLiteral("catver.ini"));
    EXPECT_EQ(ReadCategoriesChoice(store, Key).path, QDir::current().absoluteFilePath(QStringLiteral("catver.ini")));
}

TEST_F(CategoriesSettingTest, ValueThatIsNotTextIsAnError)
{
    {
        // Writes past the store, with an integer where the choice's text would be.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quarvel"));
        settings.setValue(QStringLiteral("Categories"), 42);
    }
    try {
        ReadCategoriesChoice(store, Key);
        FAIL() << "no error";
    } catch (const QuarvelError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Invalid data type for 'Categories'"));
    }
}

} // namespace
} // namespace quarvel
