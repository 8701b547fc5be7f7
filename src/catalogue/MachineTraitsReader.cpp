#include "catalogue/MachineTraitsReader.h"

#include "catalogue/ListedRomReader.h"
#include "catalogue/MachineKnowledge.h"

#include <cstring>
#include <iterator>

namespace quarvel {

namespace {

// The opening tag's name, from just after its "<" to the first space, "/" or ">".
QByteArrayView TagName(QByteArrayView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '/' && text[end] != '>' && text[end] != '\t'
           && text[end] != '\r' && text[end] != '\n')
        ++end;
    return text.sliced(at, end - at);
}

// The value of attribute name in tag (the text from after its name to its ">"); an empty view
// when the tag has no such attribute. A value stops at its closing quote.
QByteArrayView Attribute(QByteArrayView tag, QByteArrayView name)
{
    for (qsizetype at = tag.indexOf(name); at >= 0; at = tag.indexOf(name, at + 1)) {
        const qsizetype quote = at + name.size() + 1;
        const bool wholeName = at > 0
                               && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n'
                                   || tag[at - 1] == '\r');
        if (!wholeName || quote >= tag.size() || tag[at + name.size()] != '=' || tag[quote] != '"')
            continue;
        const qsizetype close = tag.indexOf('"', quote + 1);
        return close < 0 ? QByteArrayView() : tag.sliced(quote + 1, close - quote - 1);
    }
    return {};
}

// As Attribute, quicker where the attribute comes first, as MAME writes the ones read here.
QByteArrayView FirstAttribute(QByteArrayView tag, QByteArrayView name)
{
    if (tag.size() > name.size() + 3 && tag[0] == ' ' && tag.sliced(1).startsWith(name) && tag[name.size() + 1] == '='
        && tag[name.size() + 2] == '"') {
        const QByteArrayView value = tag.sliced(name.size() + 3);
        const qsizetype close = value.indexOf('"');
        if (close >= 0)
            return value.first(close);
    }
    return Attribute(tag, name);
}

// The tag from its name's end to its ">", where its attributes are.
QByteArrayView TagAttributes(QByteArrayView text, qsizetype nameEnd)
{
    const qsizetype close = text.indexOf('>', nameEnd);
    return text.sliced(nameEnd, (close < 0 ? text.size() : close) - nameEnd);
}

std::uint32_t NameNumberOf(QByteArrayView value, MachineKnowledge& knowledge)
{
    return value.isEmpty() ? MachineTraits::NoName : knowledge.NameNumber(value);
}

DriverStatus StatusOf(QByteArrayView value)
{
    for (std::size_t status = 1; status < std::size(DriverStatusWords); ++status) {
        if (value == DriverStatusWords[status])
            return DriverStatus(status);
    }
    return DriverStatus::Unknown;
}

ScreenOrientation OrientationOf(QByteArrayView rotate)
{
    if (rotate == "0" || rotate == "180")
        return ScreenOrientation::Horizontal;
    if (rotate == "90" || rotate == "270")
        return ScreenOrientation::Vertical;
    return ScreenOrientation::Unknown;
}

std::uint8_t PlayersOf(QByteArrayView value)
{
    bool ok = false;
    const int players = QByteArray(value.data(), value.size()).toInt(&ok);
    return ok && players > 0 && players <= 255 ? std::uint8_t(players) : 0;
}

void ReadMachineTag(QByteArrayView attributes, MachineTraits& traits, MachineKnowledge& knowledge)
{
    traits.isBios = Attribute(attributes, "isbios") == "yes";
    traits.isDevice = Attribute(attributes, "isdevice") == "yes";
    traits.isMechanical = Attribute(attributes, "ismechanical") == "yes";
    traits.runnable = Attribute(attributes, "runnable") != "no";
    traits.cloneOf = NameNumberOf(Attribute(attributes, "cloneof"), knowledge);
    traits.romOf = NameNumberOf(Attribute(attributes, "romof"), knowledge);
    traits.sampleOf = NameNumberOf(Attribute(attributes, "sampleof"), knowledge);
}

bool StartsWith(const char* at, const char* end, QByteArrayView prefix)
{
    return end - at >= prefix.size() && std::memcmp(at, prefix.data(), std::size_t(prefix.size())) == 0;
}

// The attributes of the tag whose name (with the space after it) starts at at.
QByteArrayView AttributesAfter(const char* at, const char* end, qsizetype nameLength)
{
    const char* const from = at + nameLength - 1;
    const char* close = static_cast<const char*>(std::memchr(from, '>', std::size_t(end - from)));
    return QByteArrayView(from, (close ? close : end) - from);
}

// Where the walk over a machine's children goes after one child. MAME writes the children in the
// order its document type fixes: roms, disks, device references, samples, chips, displays,
// sound, input, then dip switches, configurations, ports and adjusters, which hold half of the
// list's text and nothing read here, then the driver, then features, devices and slots.
enum class NextChild { Following, Driver, None };

// Looks at the one child element starting just after its "<" at at. Most elements of a
// machine are roms, chips, ports and dip switches: the first letter sends them on their way.
NextChild ReadChild(const char* at, const char* end, MachineTraits& traits, MachineKnowledge& knowledge)
{
    switch (*at) {
    case 'r':
        if (StartsWith(at, end, "rom ")) {
            const ListedRom rom = ListedRomReader::ReadRom(AttributesAfter(at, end, 4), knowledge.Roms());
            traits.hasOwnRoms = traits.hasOwnRoms || !rom.IsMerged();
        }
        return NextChild::Following;
    case 'd':
        if (StartsWith(at, end, "device_ref ")) {
            if (const QByteArrayView device = FirstAttribute(AttributesAfter(at, end, 11), "name"); !device.isEmpty())
                knowledge.AddDeviceRef(device);
        } else if (StartsWith(at, end, "disk ")) {
            ListedRomReader::ReadDisk(AttributesAfter(at, end, 5), knowledge.Roms());
        } else if (StartsWith(at, end, "driver ")) {
            traits.driverStatus = StatusOf(FirstAttribute(AttributesAfter(at, end, 7), "status"));
            return NextChild::None;
        } else if (StartsWith(at, end, "dipswitch ")) {
            return NextChild::Driver;
        } else if (traits.orientation == ScreenOrientation::Unknown && StartsWith(at, end, "display ")) {
            traits.orientation = OrientationOf(Attribute(AttributesAfter(at, end, 8), "rotate"));
        }
        return NextChild::Following;
    case 'i':
        if (StartsWith(at, end, "input "))
            traits.players = PlayersOf(FirstAttribute(AttributesAfter(at, end, 6), "players"));
        return NextChild::Following;
    case 'c':
        return StartsWith(at, end, "configuration ") ? NextChild::Driver : NextChild::Following;
    case 'p':
        return StartsWith(at, end, "port ") ? NextChild::Driver : NextChild::Following;
    default:
        return NextChild::Following;
    }
}

// The "<" of the machine's driver element, or nullptr when it has none.
const char* DriverAfter(const char* at, const char* end)
{
    // memmem skips the dip switches several times faster than QByteArrayView::indexOf.
    static constexpr char tag[] = "<driver ";
    return static_cast<const char*>(memmem(at, std::size_t(end - at), tag, sizeof tag - 1));
}

} // namespace

MachineTraits MachineTraitsReader::Read(QByteArrayView machineText, MachineKnowledge& knowledge)
{
    MachineTraits traits;
    knowledge.BeginMachine(traits);
    const qsizetype open = machineText.indexOf('<');
    if (open < 0)
        return traits;
    const QByteArrayView machineName = TagName(machineText, open + 1);
    const QByteArrayView machineTag = TagAttributes(machineText, open + 1 + machineName.size());
    ReadMachineTag(machineTag, traits, knowledge);

    const char* const end = machineText.data() + machineText.size();
    const char* at = machineTag.data() + machineTag.size();
    while (at < end && (at = static_cast<const char*>(std::memchr(at, '<', std::size_t(end - at)))) != nullptr) {
        if (++at >= end)
            break;
        const NextChild next = ReadChild(at, end, traits, knowledge);
        if (next == NextChild::None)
            break;
        if (next == NextChild::Driver && (at = DriverAfter(at, end)) == nullptr)
            break;
    }
    return traits;
}

} // namespace quarvel
