/*
 * Turns rows of the RomTable into TSV or JSON-lines text queued in a RowBuffer, one machine per
 * line. Write picks the format, lets WriteTsv or WriteJson fill the pending bytes, then calls
 * RowDone so the buffer writes out once it holds a block. JSON rows add MachineKnowledge traits
 * only for rows the knowledge covers. A machine not on disk reports size 0 and an empty size text
 * in both formats.
 */
#include "cli/RomRowWriter.h"

#include "catalogue/MachineKind.h"
#include "catalogue/MachineKnowledge.h"
#include "text/SizeText.h"
#include "text/TextFunctions.h"

namespace quarvel {

namespace {

// The column order must match the order in which WriteTsv appends its fields.
const char* const TsvHeader = "Rom\tGame\tYear\tManufacturer\tCategory\tSize\tSizeText\tIsClone\tInDisk\n";

std::int64_t SizeOnDisk(const Rom& rom)
{
    // A size counts only for a machine found on disk; otherwise it is 0.
    return rom.InDisk() ? rom.Size() : 0;
}

QString SizeTextOf(const Rom& rom)
{
    return rom.InDisk() ? FormatSize(rom.Size()) : QString();
}

QByteArray Flag(bool set)
{
    // Flags are the digits 1 and 0, which JSON rows also write as bare numbers rather than true or
    // false.
    return set ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

QStringList KindWords(const MachineTraits& traits)
{
    QStringList words;
    // One word for each kind whose holds accepts the traits, in MachineKinds order, so a machine
    // of several kinds gets several words.
    for (const MachineKindInfo& info : MachineKinds()) {
        if (info.holds(traits))
            words.append(QString::fromLatin1(info.word));
    }
    return words;
}

} // namespace

RomRowWriter::RomRowWriter(RowFormat format, std::FILE* stream, const RomTable& roms, const MachineKnowledge& knowledge)
    : format_(format)
    , out_(stream)
    , roms_(roms)
    , knowledge_(knowledge)
{
    if (format_ == RowFormat::Tsv)
        out_.Pending() = TsvHeader;
}

void RomRowWriter::Write(std::size_t row)
{
    if (format_ == RowFormat::Tsv)
        WriteTsv(roms_[row]);
    else
        WriteJson(row);
    out_.RowDone();
}

void RomRowWriter::WriteTsv(const Rom& rom)
{
    QByteArray& out = out_.Pending();
    for (const QString& text : {rom.RomFile(), rom.GameName(), rom.Year(), rom.Manufacturer(), rom.Category()})
        out += RowText::TsvField(text) + '\t';
    out += QByteArray::number(SizeOnDisk(rom)) + '\t' + SizeTextOf(rom).toUtf8() + '\t';
    out += Flag(rom.IsClone()) + '\t' + Flag(rom.InDisk()) + '\n';
}

void RomRowWriter::WriteJson(std::size_t row)
{
    const Rom& rom = roms_[row];
    QByteArray& out = out_.Pending();
    // Each key carries its own leading brace or comma, so the first pair opens the object and the
    // rest follow it.
    const std::pair<const char*, QString> texts[] = {{"{\"Rom\":", rom.RomFile()},
                                                     {",\"Game\":", rom.GameName()},
                                                     {",\"Year\":", rom.Year()},
                                                     {",\"Manufacturer\":", rom.Manufacturer()},
                                                     {",\"Category\":", rom.Category()}};
    for (const auto& [key, text] : texts) {
        out += key;
        RowText::AppendJsonString(out, text);
    }
    out += ",\"Size\":" + QByteArray::number(SizeOnDisk(rom)) + ",\"SizeText\":";
    RowText::AppendJsonString(out, SizeTextOf(rom));
    out += ",\"IsClone\":" + Flag(rom.IsClone()) + ",\"InDisk\":" + Flag(rom.InDisk());
    // A row past the end of the knowledge gets no trait keys. With knowledge of 100 rows, row 100
    // ends at InDisk.
    if (row < knowledge_.Size())
        WriteTraits(row);
    out += "}\n";
}

void RomRowWriter::WriteTraits(std::size_t row)
{
    const MachineTraits& traits = knowledge_.Traits(row);
    QByteArray& out = out_.Pending();
    // NoName becomes an empty string instead of a name lookup, for the reference fields and the
    // devices alike.
    const auto name = [this](std::uint32_t number) {
        return number == MachineTraits::NoName ? QString() : knowledge_.Name(number);
    };
    out += ",\"Kinds\":";
    RowText::AppendJsonStrings(out, KindWords(traits));
    out += ",\"Runnable\":" + Flag(traits.runnable) + ",\"Working\":" + Flag(IsWorkingGame(traits));
    out += ",\"Driver\":";
    // The driver status enum's value indexes DriverStatusWords; the same holds for orientation
    // with ScreenOrientationWords.
    RowText::AppendJsonString(out, QString::fromLatin1(DriverStatusWords[std::size_t(traits.driverStatus)]));
    for (const auto& [key, number] :
         {std::pair{",\"CloneOf\":", traits.cloneOf}, std::pair{",\"RomOf\":", traits.romOf},
          std::pair{",\"SampleOf\":", traits.sampleOf}}) {
        out += key;
        RowText::AppendJsonString(out, name(number));
    }
    QStringList devices;
    // Each device reference is named in the order DeviceRefs gives.
    for (const std::uint32_t device : knowledge_.DeviceRefs(row))
        devices.append(name(device));
    out += ",\"Devices\":";
    RowText::AppendJsonStrings(out, devices);
    out += ",\"HasRoms\":" + Flag(traits.hasOwnRoms) + ",\"Players\":" + QByteArray::number(traits.players);
    out += ",\"Orientation\":";
    RowText::AppendJsonString(out, QString::fromLatin1(ScreenOrientationWords[std::size_t(traits.orientation)]));
}

} // namespace quarvel
