#pragma once

#include <QString>
#include <QStringList>

namespace quarvel {

// Where the journals of the file operations are kept, and which are there.
class JournalFolder {
public:
    // journals/ in the user's data folder for Quarvel ($XDG_DATA_HOME/Quarvel/journals).
    static QString Default();

    // The journal files in the folder, oldest first; none when there is no folder.
    static QStringList Journals(const QString& folder);
    // The newest journal, or empty when there is none.
    static QString Last(const QString& folder);
};

} // namespace quarvel
