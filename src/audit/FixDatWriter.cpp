/*
 * Writes a Logiqx-style datafile that lists, for each machine, the ROMs its audit put in lacking.
 * Write opens a QSaveFile and emits a fixed header. It then writes one machine element per audit
 * with a non-empty lacking list, named by the row's ROM file and described by its game name; each
 * lacking ROM becomes an empty rom element.
 */
#include "audit/FixDatWriter.h"

#include "base/QuarvelError.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

namespace quarvel {

namespace {

void WriteRom(QXmlStreamWriter& xml, const ListedRom& rom, const MachineRoms& roms)
{
    xml.writeEmptyElement(QStringLiteral("rom"));
    xml.writeAttribute(QStringLiteral("name"), roms.Text(rom.name));
    xml.writeAttribute(QStringLiteral("size"), QString::number(rom.size));
    // The CRC is written as eight lowercase hex digits, zero-padded, so 0x1a2b becomes "00001a2b".
    // A CRC or SHA-1 the list does not give is left out rather than written as zero.
    if (rom.Has(ListedRom::HasCrc))
        xml.writeAttribute(QStringLiteral("crc"), QStringLiteral("%1").arg(rom.crc, 8, 16, QLatin1Char('0')));
    if (rom.Has(ListedRom::HasSha1))
        xml.writeAttribute(
            QStringLiteral("sha1"),
            QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(rom.sha1.data()), qsizetype(rom.sha1.size())).toHex()));
}

void WriteMachine(QXmlStreamWriter& xml, const MachineAudit& audit, const Rom& machine, const MachineRoms& roms)
{
    xml.writeStartElement(QStringLiteral("machine"));
    xml.writeAttribute(QStringLiteral("name"), machine.RomFile());
    xml.writeTextElement(QStringLiteral("description"), machine.GameName());
    for (const ListedRom& rom : audit.lacking)
        WriteRom(xml, rom, roms);
    xml.writeEndElement();
}

} // namespace

void FixDatWriter::Write(const QString& path, const std::vector<MachineAudit>& audits, const RomTable& machines,
                         const MachineKnowledge& knowledge)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QuarvelError(QStringLiteral("Cannot write file \"%1\"").arg(path));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("datafile"));
    xml.writeStartElement(QStringLiteral("header"));
    xml.writeTextElement(QStringLiteral("name"), QStringLiteral("fix"));
    xml.writeTextElement(QStringLiteral("description"), QStringLiteral("The ROMs the audit found missing or bad"));
    xml.writeEndElement();
    for (const MachineAudit& audit : audits) {
        // Machines with nothing lacking are skipped, so an audit where everything is complete
        // yields a datafile holding only its header.
        if (!audit.lacking.empty())
            WriteMachine(xml, audit, machines[audit.row], knowledge.Roms());
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // QSaveFile replaces the target only on commit, so when the XML fails the throw leaves any
    // earlier file at path as it was.
    if (xml.hasError() || !file.commit())
        throw QuarvelError(QStringLiteral("Cannot write file \"%1\"").arg(path));
}

} // namespace quarvel
