/*
 * Drives the 7z command-line program so that tests can build real archives and read its own
 * listing of them. Run alone starts the process; AddFolder, Delete and List only assemble argument
 * lists for it. A missing program, a timeout or a nonzero exit is reported as a non-fatal gtest
 * failure, and the caller carries on with whatever output arrived. List cuts the "-slt" output at
 * its dashed line, gathers each blank-line-separated block of "Key = Value" lines into an SltBlock
 * and converts it to an ArchiveEntry.
 */
#include "SevenZipCommand.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace quarvel::test {

namespace {

// That is two minutes. If the process outlasts it, finished is false and the call counts as
// failed.
constexpr int CommandTimeoutMs = 120000;

// One "Key = Value" block of the technical listing.
struct SltBlock {
    // Keys are stored exactly as 7z prints them. A key repeated within one block keeps its last
    // value, since insert replaces.
    QHash<QString, QString> Fields;

    // Packed sizes count for a zip entry alone: a 7z file shares its folder's.
    ArchiveEntry Entry(bool zip) const
    {
        ArchiveEntry entry;
        entry.name = Fields.value(QStringLiteral("Path"));
        entry.size = Fields.value(QStringLiteral("Size")).toULongLong();
        // A 7z entry leaves packedSize unset.
        if (zip)
            entry.packedSize = Fields.value(QStringLiteral("Packed Size")).toULongLong();
        const QString crc = Fields.value(QStringLiteral("CRC"));
        // An absent or empty CRC leaves crc unset. The text is read as hexadecimal.
        if (!crc.isEmpty())
            entry.crc = crc.toUInt(nullptr, 16);
        entry.isFolder = Fields.value(QStringLiteral("Folder")) == QStringLiteral("+")
                         || Fields.value(QStringLiteral("Attributes")).startsWith(u'D');
        return entry;
    }
};

} // namespace

QString SevenZipCommand::Program()
{
    // 7zz is tried first. An empty result means neither name was found on the search path.
    for (const QString& name : {QStringLiteral("7zz"), QStringLiteral("7z")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QByteArray SevenZipCommand::Run(const QStringList& arguments, const QString& folder)
{
    const QString program = Program();
    if (program.isEmpty()) {
        ADD_FAILURE() << "the 7z command is missing: install Debian's 7zip package (tools/setup.sh does)";
        return {};
    }
    QProcess process;
    // Setting the working directory lets AddFolder's "." stand for folder. An empty folder leaves
    // the process in the test's own directory.
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(CommandTimeoutMs);
    const QByteArray output = process.readAllStandardOutput();
    // EXPECT rather than ASSERT, so the caller still receives the output, which may be empty.
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << "7z " << arguments.join(u' ').toStdString() << " failed:\n"
        << output.toStdString() << process.readAllStandardError().toStdString();
    return output;
}

void SevenZipCommand::AddFolder(const QString& archive, const QString& folder, const QStringList& switches)
{
    Run(QStringList{QStringLiteral("a"), QStringLiteral("-bd")} + switches + QStringList{archive, QStringLiteral(".")},
        folder);
}

void SevenZipCommand::Delete(const QString& archive, const QString& name, const QStringList& switches)
{
    Run(QStringList{QStringLiteral("d"), QStringLiteral("-bd")} + switches + QStringList{archive, name});
}

std::vector<ArchiveEntry> SevenZipCommand::List(const QString& archive, const QStringList& switches)
{
    const QByteArray output = Run(QStringList{QStringLiteral("l"), QStringLiteral("-slt")} + switches
                                  + QStringList{archive});
    // The entries follow the line of dashes; before it the archive itself is described.
    const qsizetype start = output.indexOf("\n----------\n");
    std::vector<ArchiveEntry> entries;
    if (start < 0)
        return entries;
    // The archive's type appears before the dashes, in the part that describes the archive itself.
    const bool zip = output.left(start).contains("\nType = zip\n");
    SltBlock block;
    for (const QByteArray& line : output.mid(start + 12).split('\n')) {
        const qsizetype equals = line.indexOf(" = ");
        if (equals > 0) {
            block.Fields.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 3)));
            continue;
        }
        // Only a block that has a Path closes at a blank line. A block without one keeps its
        // fields and merges into the next.
        if (line.trimmed().isEmpty() && block.Fields.contains(QStringLiteral("Path"))) {
            entries.push_back(block.Entry(zip));
            block = {};
        }
    }
    // The last block may end without a trailing blank line.
    if (block.Fields.contains(QStringLiteral("Path")))
        entries.push_back(block.Entry(zip));
    return entries;
}

} // namespace quarvel::test
