#pragma once

#include "archives/ArchiveEntry.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quarvel::test {

// The 7z command of Debian's 7zip package, which names it 7zz (7z where a system has that
// name), as a test makes and lists real archives with it. Every call fails the test when the
// command is missing or fails.
class SevenZipCommand {
public:
    static QString Program();

    // Runs "7z a <switches> archive ." in folder, so the archive holds the folder's tree.
    static void AddFolder(const QString& archive, const QString& folder, const QStringList& switches);
    static void Delete(const QString& archive, const QString& name, const QStringList& switches = {});
    // What "7z l -slt" says of each entry: its path, size, a zip entry's packed size, CRC (none
    // where it shows none) and whether it is a folder. 7z shows a zip folder's name without its "/".
    static std::vector<ArchiveEntry> List(const QString& archive, const QStringList& switches = {});

private:
    static QByteArray Run(const QStringList& arguments, const QString& folder = {});
};

} // namespace quarvel::test
