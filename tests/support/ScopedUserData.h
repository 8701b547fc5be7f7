#pragma once

#include "support/ScopedEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

namespace quarvel::test {

// A user data folder of the test's own ($XDG_DATA_HOME), so that its trash and the journals of
// its file operations start empty and meet no other test's.
class ScopedUserData {
public:
    ScopedUserData() { environment_.Set("XDG_DATA_HOME", QFile::encodeName(folder_.path())); }

    QString FilePath(const QString& relative) const { return folder_.filePath(relative); }
    QString Trash() const { return FilePath(QStringLiteral("Trash")); }
    QString Journals() const { return FilePath(QStringLiteral("Quarvel/journals")); }

private:
    QTemporaryDir folder_;
    ScopedEnvironment environment_;
};

} // namespace quarvel::test
