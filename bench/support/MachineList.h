/*
 * Supplies the machine list a benchmark reads when given none. DefaultMachineList first looks in
 * the cache folder for a list made before. If there is none, it runs the executable at
 * /usr/games/mame with -listxml into that folder. Failing that, it writes a synthetic list of
 * 45,000 machines of about 6,000 bytes each. Both writers write to a ".part" file, and only
 * Publish renames it to the final name, so the size check that decides reuse sees only complete
 * lists. Each synthetic machine is fixed markup padded with ROM lines to the target size.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdio>

namespace quarvel::bench {

namespace machinelist {

// 45000 machines of 6000 bytes make about 270,000,000 bytes, plus the header and closing tag.
constexpr int SyntheticMachines = 45000;
constexpr qsizetype SyntheticMachineBytes = 6000; // a real list averages about this much per machine

inline QString CacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/quarvel-bench");
}

// Appends whole lines until the size reaches bytes, so it can overshoot by up to one line. A bytes
// of zero or less returns an empty array. Each line's name and hex fields are derived from the
// machine and ROM numbers.
inline QByteArray RomLines(int machine, qsizetype bytes)
{
    QByteArray lines;
    for (int rom = 0; lines.size() < bytes; ++rom)
        lines += QStringLiteral("\t\t<rom name=\"m%1.%2\" size=\"4096\" crc=\"%3\" sha1=\"%4%4%4%4%4\" "
                                "region=\"maincpu\" offset=\"%5\"/>\r\n")
                     .arg(machine)
                     .arg(rom)
                     .arg(static_cast<uint>(machine * 2654435761u + static_cast<uint>(rom)), 8, 16, QChar(u'0'))
                     .arg(static_cast<uint>(machine + rom), 8, 16, QChar(u'0'))
                     .arg(rom * 0x1000, 0, 16)
                     .toUtf8();
    return lines;
}

// One machine shaped like MAME's: two of three are clones, some texts need decoding, and
// chips, display, inputs, switches and ROMs pad it to the size a real machine has.
inline QByteArray SyntheticMachine(int i)
{
    // The first of each group of three is the parent: i = 6 is a parent, and 7 and 8 are clones of
    // m00006.
    const int parent = i - i % 3;
    // The name is padded to five decimal digits (7 gives m00007). cloneof uses the same form, so
    // it names a machine that is in the list.
    QByteArray machine = QStringLiteral("\t<machine name=\"m%1\" sourcefile=\"drivers/d%2.cpp\"")
                             .arg(i, 5, 10, QChar(u'0'))
                             .arg(i % 900)
                             .toUtf8();
    if (i % 3 != 0)
        machine += QStringLiteral(" cloneof=\"m%1\" romof=\"m%1\"").arg(parent, 5, 10, QChar(u'0')).toUtf8();
    machine += ">\r\n";
    // Every 50th description carries a UTF-8 é, and every manufacturer an &amp; entity, so readers
    // meet text that must be decoded.
    machine += QStringLiteral("\t\t<description>%1 Machine %2 (set %3)</description>\r\n")
                   .arg(i % 50 == 0 ? QString::fromUtf8("Pok\xC3\xA9mon") : QStringLiteral("Arcade"))
                   .arg(i)
                   .arg(i % 3 + 1)
                   .toUtf8();
    machine += QStringLiteral("\t\t<year>19%1</year>\r\n").arg(70 + i % 30).toUtf8();
    machine += QStringLiteral("\t\t<manufacturer>Maker %1 &amp; Co</manufacturer>\r\n").arg(i % 400).toUtf8();
    machine += "\t\t<chip type=\"cpu\" tag=\"maincpu\" name=\"Zilog Z80\" clock=\"3072000\"/>\r\n"
               "\t\t<display tag=\"screen\" type=\"raster\" rotate=\"90\" width=\"288\" height=\"224\" "
               "refresh=\"60.606061\" />\r\n"
               "\t\t<input players=\"2\" coins=\"2\">\r\n"
               "\t\t\t<control type=\"joy\" player=\"1\" ways=\"4\"/>\r\n"
               "\t\t</input>\r\n"
               "\t\t<dipswitch name=\"Coinage\" tag=\"DSW1\" mask=\"3\">\r\n"
               "\t\t\t<dipvalue name=\"1 Coin/1 Credit\" value=\"1\" default=\"yes\"/>\r\n"
               "\t\t</dipswitch>\r\n";
    const QByteArray footer =
        "\t\t<driver status=\"good\" emulation=\"good\" savestate=\"supported\"/>\r\n\t</machine>\r\n";
    // The padding is 6000 minus the head and the footer, so each machine is at least 6000 bytes
    // and exceeds that only by RomLines' last line.
    machine += RomLines(i, SyntheticMachineBytes - machine.size() - footer.size());
    return machine + footer;
}

// Only a complete list gets the cached name, so a run broken off half-way is not taken for one.
inline bool Publish(const QString& partial, const QString& path)
{
    // The remove comes first because QFile::rename does not overwrite an existing file.
    QFile::remove(path);
    return QFile::rename(partial, path);
}

inline QString WriteSyntheticList(const QString& path)
{
    const QString partial = path + QStringLiteral(".part");
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("<?xml version=\"1.0\"?>\r\n<mame build=\"synthetic\" debug=\"no\" mameconfig=\"10\">\r\n");
    for (int i = 0; i < SyntheticMachines; ++i)
        file.write(SyntheticMachine(i));
    file.write("</mame>\r\n");
    // Closing before Publish flushes the file and releases it before the rename.
    file.close();
    return Publish(partial, path) ? path : QString();
}

inline bool GenerateFromMame(const QString& mame, const QString& path)
{
    std::printf("generating %s from %s -listxml (once)\n", qPrintable(path), qPrintable(mame));
    const QString partial = path + QStringLiteral(".part");
    QProcess process;
    process.setStandardOutputFile(partial);
    process.start(mame, {QStringLiteral("-listxml")});
    // waitForFinished(-1) waits with no time limit. The list counts as complete only on a finish
    // with exit code 0 and non-empty output; otherwise the partial file is removed.
    const bool complete = process.waitForFinished(-1) && process.exitCode() == 0 && QFileInfo(partial).size() > 0;
    if (complete)
        return Publish(partial, path);
    QFile::remove(partial);
    return false;
}

} // namespace machinelist

// The machine list a benchmark reads when given none: the real one of the installed MAME,
// made once into the cache folder, or else a synthetic one of the same size and shape.
inline QString DefaultMachineList()
{
    QDir().mkpath(machinelist::CacheFolder());
    const QString generated = machinelist::CacheFolder() + QStringLiteral("/listxml.xml");
    const QString mame = QStringLiteral("/usr/games/mame");
    // Any non-empty cached list is reused as it stands; a missing file has size 0 and falls
    // through.
    if (QFileInfo(generated).size() > 0)
        return generated;
    // The executable is tried only when it can be run. If generation fails, the synthetic list is
    // used.
    if (QFileInfo(mame).isExecutable() && machinelist::GenerateFromMame(mame, generated))
        return generated;
    const QString synthetic = machinelist::CacheFolder() + QStringLiteral("/synthetic.xml");
    if (QFileInfo(synthetic).size() > 0)
        return synthetic;
    std::printf("no MAME at %s: writing a synthetic list of %d machines to %s (once)\n", qPrintable(mame),
                machinelist::SyntheticMachines, qPrintable(synthetic));
    // An empty path comes back if writing fails; a caller that checks readability then treats the
    // list as absent.
    return machinelist::WriteSyntheticList(synthetic);
}

} // namespace quarvel::bench
