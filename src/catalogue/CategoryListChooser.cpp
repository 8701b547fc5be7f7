/*
 * Picks and loads the category list at startup: the remembered file, or the first list the finder
 * turns up, or else the built-in resource. A failed file load is logged and swallowed so the next
 * choice can run; only a missing built-in resource throws.
 */
#include "catalogue/CategoryListChooser.h"

#include "base/QuarvelError.h"
#include "catalogue/CategoryListFile.h"
#include "catalogue/CategoryTable.h"
#include "reporting/LogSink.h"
#include "settings/CategoriesSetting.h"
#include "text/TextFunctions.h"

#include <QFile>
#include <QFileInfo>

namespace quarvel {

CategoryListChooser::CategoryListChooser(QString builtInListPath, CategoryListFinder finder, LogSink& log)
    : builtInListPath_(std::move(builtInListPath))
    , finder_(std::move(finder))
    , log_(log)
{
}

QString CategoryListChooser::LoadAtStartup(const CategoriesChoice& remembered, CategoryTable& table, StringList& names)
{
    switch (remembered.chosenSource) {
    case CategoriesChoice::Source::File:
        // A remembered file that is gone or fails to load falls straight back to the built-in
        // list; the finder's lists are not tried.
        if (!QFileInfo(remembered.path).isFile()) {
            log_.AppendLine(QStringLiteral("Category list \"%1\" not found, using the built-in list")
                                .arg(LogSafeText(remembered.path, WholeText)));
        } else if (LoadFile(remembered.path, table, names)) {
            return remembered.path;
        }
        break;
    case CategoriesChoice::Source::None:
        if (QString found = LoadFirstFound(table, names); !found.isEmpty())
            return found;
        break;
    case CategoriesChoice::Source::BuiltIn:
        break;
    }
    LoadBuiltIn(table, names);
    // An empty path tells the caller that the built-in list is the one loaded.
    return QString();
}

QString CategoryListChooser::LoadFirstFound(CategoryTable& table, StringList& names)
{
    for (const QString& path : finder_.FindLists())
        if (LoadFile(path, table, names))
            return path;
    return QString();
}

bool CategoryListChooser::LoadFile(const QString& path, CategoryTable& table, StringList& names)
{
    // Load leaves table and names untouched when it throws, so after a false return the next
    // candidate starts from the same state.
    try {
        CategoryListFile::LoadLogged(path, table, names, log_);
        return true;
    } catch (const QuarvelError& error) {
        log_.AppendLine(error.Message());
        return false;
    }
}

void CategoryListChooser::LoadBuiltIn(CategoryTable& table, StringList& names)
{
    QFile resource(builtInListPath_);
    if (!resource.open(QIODevice::ReadOnly))
        throw QuarvelError(QStringLiteral("Resource %1 not found").arg(builtInListPath_));
    CategoryListFile::BuildBuiltIn(resource.readAll(), table, names, log_);
}

} // namespace quarvel
