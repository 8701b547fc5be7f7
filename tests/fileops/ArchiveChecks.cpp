/*
 * Supports checks that file operations neither lose nor duplicate archives. ArchiveBytes gives
 * each archive name its own reproducible content, starting with the name so a failure can say
 * which archive it was. ExpectEachArchiveOnce compares every entry in the given folders byte for
 * byte against the expected contents and reports both strays and losses.
 * ArchiveFoldersTest::Folder makes the fixture's subfolders.
 */
#include "ArchiveChecks.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace quarvel::test {

QByteArray ArchiveBytes(const QString& name, qsizetype size)
{
    // Seeded from the name, so the same name always yields the same bytes and a test can rebuild
    // expected content from a name alone.
    std::mt19937 random(static_cast<std::mt19937::result_type>(qHash(name)));
    QByteArray bytes = name.toUtf8() + ':';
    bytes.reserve(size + 4);
    while (bytes.size() < size) {
        const auto word = static_cast<std::uint32_t>(random());
        // Appends four bytes at a time, so the loop may overshoot size by up to three bytes; the
        // truncate below cuts that off.
        bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    // A size shorter than the name prefix cuts into the prefix as well.
    bytes.truncate(size);
    return bytes;
}

void ExpectEachArchiveOnce(const QStringList& folders, const QList<QByteArray>& archives)
{
    // Each match removes one expected copy, so a duplicated archive shows up as an unexpected
    // entry. Folders, FIFOs and files that match nothing are all unexpected.
    QList<QByteArray> missing = archives;
    for (const QString& folder : folders) {
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            const qsizetype found = entry.isFile() ? missing.indexOf(ReadFile(entry.filePath())) : -1;
            if (found < 0)
                ADD_FAILURE() << "unexpected entry " << entry.filePath().toStdString() << " (" << entry.size()
                              << " bytes)";
            else
                missing.removeAt(found);
        }
    }
    // Names a lost archive by the part before its ':' separator.
    for (const QByteArray& archive : missing)
        ADD_FAILURE() << "archive lost: " << archive.left(archive.indexOf(':')).toStdString() << " (" << archive.size()
                      << " bytes)";
}

QString ArchiveFoldersTest::Folder(const QString& name)
{
    // Paths end in '/' so callers append file names directly; the mkpath result is not checked.
    const QString path = dir.filePath(name) + u'/';
    QDir().mkpath(path);
    return path;
}

} // namespace quarvel::test
