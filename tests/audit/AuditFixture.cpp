/*
 * Builds the world the audit tests run in. It parses a machine list whose sizes, CRCs and SHA-1s
 * come from fixed ROM bytes. It writes archives of those bytes through the 7z command, damaging
 * them on request. It then runs the content audit of every machine over the source folder. The
 * constructor parses the list once. MakeArchive may be called again for the same machine to
 * replace its archive. Each Audit call matches the folder's files afresh before auditing, so
 * archives written or removed between calls are seen.
 */
#include "AuditFixture.h"

#include "catalogue/MachineListImport.h"
#include "romfolder/SourceFolder.h"
#include "support/TestFiles.h"

#include "../archives/SevenZipCommand.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

#include <map>
#include <numeric>

namespace quarvel::test {

namespace {

// The bytes of every ROM the list names; a list is written from their sizes, CRCs and SHA-1s.
const std::map<QString, QByteArray>& RomBytes()
{
    // Built once on first use; lookups go through at(), so a name not in this map throws instead
    // of yielding empty bytes.
    static const std::map<QString, QByteArray> bytes{
        {QStringLiteral("p1.bin"), QByteArray("parent one ").repeated(30)},
        {QStringLiteral("p2.bin"), QByteArray("parent two ").repeated(20)},
        {QStringLiteral("c1.bin"), QByteArray("clone own ").repeated(25)},
        {QStringLiteral("bios.rom"), QByteArray("bios code ").repeated(40)},
        {QStringLiteral("bg.bin"), QByteArray("bios game ").repeated(15)},
        {QStringLiteral("dev.bin"), QByteArray("device ").repeated(12)},
        {QStringLiteral("dg.bin"), QByteArray("device game ").repeated(9)},
        {QStringLiteral("s1.bin"), QByteArray("listed sha one ").repeated(11)},
    };
    return bytes;
}

// A SHA-1 that no ROM's bytes have, for the ROM whose list entry is wrong only there.
const QString WrongSha1 = QStringLiteral("00112233445566778899aabbccddeeff00112233");

// With a merge name, the size, CRC and SHA-1 are those of the merged ROM's bytes, so a clone's
// merged entry describes the parent's dump; a non-empty sha1 replaces the computed hash. The CRC
// is written as eight lowercase hex digits, zero padded.
QString RomTag(const QString& name, const QString& merge = {}, const QString& sha1 = {})
{
    const QByteArray& bytes = RomBytes().at(merge.isEmpty() ? name : merge);
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    return QStringLiteral("<rom name=\"%1\"%2 size=\"%3\" crc=\"%4\" sha1=\"%5\"/>")
        .arg(name, merge.isEmpty() ? QString() : QStringLiteral(" merge=\"%1\"").arg(merge))
        .arg(bytes.size())
        .arg(crc, 8, 16, QLatin1Char('0'))
        .arg(sha1.isEmpty() ? QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())
                            : sha1);
}

// The nine-argument arg fills %1 to %9 in order; %10 is then the lowest marker left, so the second
// arg fills it with shagame's ROM carrying the wrong SHA-1. The clone's p1.bin and biosgame's
// bios.rom are merged entries, and pal.u1 is a nodump with neither CRC nor SHA-1.
QString FixtureList()
{
    return QStringLiteral(
               "<mame>\n"
               "<machine name=\"bios\" isbios=\"yes\">%1</machine>\n"
               "<machine name=\"parent\">%2%3<rom name=\"pal.u1\" size=\"260\" status=\"nodump\"/></machine>\n"
               "<machine name=\"clone\" cloneof=\"parent\" romof=\"parent\">%4%5</machine>\n"
               "<machine name=\"biosgame\" romof=\"bios\">%6%7</machine>\n"
               "<machine name=\"device\" isdevice=\"yes\">%8</machine>\n"
               "<machine name=\"devgame\">%9<device_ref name=\"device\"/></machine>\n"
               "<machine name=\"shagame\">%10</machine>\n"
               "</mame>\n")
        .arg(RomTag(QStringLiteral("bios.rom")), RomTag(QStringLiteral("p1.bin")), RomTag(QStringLiteral("p2.bin")),
             RomTag(QStringLiteral("p1.bin"), QStringLiteral("p1.bin")), RomTag(QStringLiteral("c1.bin")),
             RomTag(QStringLiteral("bios.rom"), QStringLiteral("bios.rom")), RomTag(QStringLiteral("bg.bin")),
             RomTag(QStringLiteral("dev.bin")), RomTag(QStringLiteral("dg.bin")))
        .arg(RomTag(QStringLiteral("s1.bin"), {}, WrongSha1));
}

// Splits a spec at its first '=': "p1.bin" gives path p1.bin and, with no source, the bytes named
// by the path's last segment; "renamed.bin=p1.bin" gives p1.bin's bytes under another name;
// "clone/c1.bin=!other bytes" gives the 11 bytes after the '!'.
QByteArray EntryBytes(const QString& spec, QString& path)
{
    path = spec.section(u'=', 0, 0);
    const QString source = spec.section(u'=', 1);
    if (source.startsWith(u'!'))
        return source.mid(1).toUtf8();
    return RomBytes().at(source.isEmpty() ? path.section(u'/', -1) : source);
}

// Zeroes the first entry's packed data: a zip's from its local header on, a 7z's from the end of
// its signature header. Zeroed deflate data is a stored block whose lengths disagree, and zeroed
// LZMA2 data ends its stream at once: neither decompresses.
void ZeroFirstData(QByteArray& archive, SourceType type)
{
    // For a 7z the data begins right after the 32-byte signature header. For a zip, the local
    // header holds the compressed size at offset 18 and the name and extra lengths at 26 and 28,
    // after 30 fixed bytes. So an entry "p1.bin" with no extra field starts at 36.
    qsizetype start = 32;
    qsizetype length = 4;
    if (type == SourceType::Zip) {
        const auto* header = reinterpret_cast<const uchar*>(archive.constData());
        length = qsizetype(qFromLittleEndian<quint32>(header + 18));
        start = 30 + qFromLittleEndian<quint16>(header + 26) + qFromLittleEndian<quint16>(header + 28);
    }
    // Keeps the replace within the archive; on failure the helper returns without touching the
    // bytes.
    ASSERT_LE(start + length, archive.size());
    archive.replace(start, length, QByteArray(length, '\0'));
}

void FlipByteOf(QByteArray& archive, const QByteArray& data)
{
    // Needs the entry stored uncompressed (MakeArchive passes -mx0), or the raw bytes are not
    // found.
    const qsizetype at = archive.indexOf(data);
    ASSERT_GE(at, 0) << "the data is not stored as it is";
    // XOR with 0x20 toggles one bit of the middle byte, so sizes and directory stay but the data
    // no longer matches its CRC; for p1.bin's 330 bytes that is the byte at offset 165.
    archive[at + data.size() / 2] = char(archive[at + data.size() / 2] ^ 0x20);
}

} // namespace

// Parses the list into machines_ and knowledge_, which every Audit call reads.
AuditFixture::AuditFixture()
{
    lines_.SetText(FixtureList());
    MachineListImport::Parse(lines_, categories_, MachineTables{machines_, knowledge_}, {log_, progress_, pump_});
}

void AuditFixture::MakeArchive(const ArchiveSpec& spec, SourceType type, Damage damage)
{
    const QString content = work_.filePath(QStringLiteral("content-%1").arg(spec.machine));
    // Clears what an earlier call for the same machine wrote, so a rebuilt archive holds only the
    // new entries.
    QDir(content).removeRecursively();
    QByteArray firstData;
    for (const QString& entry : spec.entries) {
        QString path;
        const QByteArray bytes = EntryBytes(entry, path);
        // firstData stays null until the first entry, so it keeps the first entry's bytes for
        // FlipByteOf.
        firstData = firstData.isNull() ? bytes : firstData;
        WriteFile(content + u'/' + path, bytes);
    }
    const QString archive = ArchivePath(spec.machine, type);
    // OtherType writes the other format under this type's extension.
    const bool zip = (type == SourceType::Zip) != (damage == Damage::OtherType);
    QStringList switches{zip ? QStringLiteral("-tzip") : QStringLiteral("-t7z")};
    if (damage == Damage::FlippedDataByte)
        switches.append(QStringLiteral("-mx0"));
    // 7z writes to a side file, which is read back and removed, so any damage is applied before
    // the archive itself is written.
    const QString made = archive + QStringLiteral(".made");
    SevenZipCommand::AddFolder(made, content, switches);
    QByteArray bytes = ReadFile(made);
    QFile::remove(made);
    if (damage == Damage::Truncated)
        bytes.truncate(bytes.size() / 2);
    if (damage == Damage::Empty)
        bytes.clear();
    if (damage == Damage::FlippedDataByte)
        FlipByteOf(bytes, firstData);
    if (damage == Damage::ZeroedData)
        ZeroFirstData(bytes, type);
    WriteFile(archive, bytes);
    // An hour old, so a first audit never sees the archive as changed a moment ago, which the
    // cache would read again.
    AgeFile(archive, 3600);
}

QString AuditFixture::ArchivePath(const QString& machine, SourceType type) const
{
    return source_.filePath(machine + u'.' + ArchiveExtension(type));
}

std::optional<std::vector<MachineAudit>> AuditFixture::Audit(SourceType type, const ArchiveReader& reader,
                                                             AuditLevel level, AuditCache* cache)
{
    // The trailing slash is part of the folder string both calls receive.
    const QString folder = source_.path() + u'/';
    MatchRomFiles(machines_, folder, ArchiveExtension(type), log_, progress_, pump_);
    // Every row from 0 to the machine count minus one is audited.
    RowIndexes every(machines_.size());
    std::iota(every.begin(), every.end(), std::size_t(0));
    const ContentAudit audit({machines_, knowledge_, folder, ArchiveExtension(type)}, reader, level, cache);
    // With cancel_ requested, Run gives no audit.
    return audit.Run(every, {log_, progress_, pump_}, cancel_);
}

QString AuditLines(const std::vector<MachineAudit>& audits, const RomTable& machines)
{
    QStringList lines;
    // A machine with no problems still gets the separating space, as in "parent complete ".
    for (const MachineAudit& audit : audits)
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(machines[audit.row].RomFile(), QLatin1String(AuditStatusWords[std::size_t(audit.status)]),
                              audit.problems.join(u'|')));
    return lines.join(u'\n');
}

void AgeFile(const QString& path, int seconds)
{
    QFile file(path);
    // On failure the assertion returns from this helper only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime));
}

} // namespace quarvel::test
