#include "catalogue/ListedRomReader.h"

#include "catalogue/MachineRoms.h"

#include <array>
#include <charconv>
#include <cstring>

namespace quarvel {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Calls take(name, value) for every name="value" pair of the tag, in one pass: a rom tag has
// up to nine short attributes and the real list some 340,000 rom tags, so a plain walk over
// the characters beats a library search per quote.
template <typename Take>
void ForEachAttribute(QByteArrayView tag, Take take)
{
    const char* at = tag.data();
    const char* const end = at + tag.size();
    while (at < end) {
        while (at < end && IsBlank(*at))
            ++at;
        const char* const name = at;
        while (at < end && *at != '=')
            ++at;
        if (end - at < 2 || at[1] != '"')
            return;
        const char* const value = at + 2;
        const char* close = value;
        while (close < end && *close != '"')
            ++close;
        if (close == end)
            return;
        take(QByteArrayView(name, at - name), QByteArrayView(value, close - value));
        at = close + 1;
    }
}

// Each byte's value as a hex digit, -1 for any other byte: a rom tag's CRC and SHA-1 are 48 digits.
constexpr std::array<std::int8_t, 256> HexDigits = [] {
    std::array<std::int8_t, 256> digits{};
    digits.fill(-1);
    for (int c = 0; c < 10; ++c)
        digits[std::size_t('0' + c)] = std::int8_t(c);
    for (int c = 0; c < 6; ++c) {
        digits[std::size_t('a' + c)] = std::int8_t(10 + c);
        digits[std::size_t('A' + c)] = std::int8_t(10 + c);
    }
    return digits;
}();

int HexDigit(char c)
{
    return HexDigits[static_cast<unsigned char>(c)];
}

bool ReadCrc(QByteArrayView value, std::uint32_t& crc)
{
    if (value.size() != 8)
        return false;
    std::uint32_t read = 0;
    for (const char c : value) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        read = (read << 4) | std::uint32_t(digit);
    }
    crc = read;
    return true;
}

bool ReadSha1(QByteArrayView value, std::array<std::uint8_t, 20>& sha1)
{
    if (value.size() != qsizetype(2 * sha1.size()))
        return false;
    for (std::size_t i = 0; i < sha1.size(); ++i) {
        const int high = HexDigit(value[qsizetype(2 * i)]);
        const int low = HexDigit(value[qsizetype(2 * i + 1)]);
        if (high < 0 || low < 0)
            return false;
        sha1[i] = std::uint8_t(high << 4 | low);
    }
    return true;
}

std::uint8_t DumpFlag(QByteArrayView status)
{
    if (status == "nodump")
        return ListedRom::NoDump;
    if (status == "baddump")
        return ListedRom::BadDump;
    return 0;
}

// Whether name, already known to be as long as word, is word.
template <std::size_t Length>
bool Is(QByteArrayView name, const char (&word)[Length])
{
    return std::memcmp(name.data(), word, Length - 1) == 0;
}

void Take(QByteArrayView name, QByteArrayView value, ListedRom& rom, MachineRoms& roms)
{
    // A rom tag has up to nine attributes: the length of a name and its first letters tell the
    // seven read here apart, so that each attribute costs one comparison at most.
    switch (name.size()) {
    case 3:
        if (Is(name, "crc") && ReadCrc(value, rom.crc))
            rom.flags |= ListedRom::HasCrc;
        break;
    case 4:
        if (name[0] == 'n' && Is(name, "name")) {
            rom.name = roms.Keep(value);
        } else if (name[0] == 's' && name[1] == 'i' && Is(name, "size")) {
            std::from_chars(value.data(), value.data() + value.size(), rom.size);
        } else if (name[0] == 's' && Is(name, "sha1")) {
            if (ReadSha1(value, rom.sha1))
                rom.flags |= ListedRom::HasSha1;
        } else if (name[0] == 'b' && Is(name, "bios")) {
            rom.bios = roms.Keep(value);
        }
        break;
    case 5:
        // MAME mostly merges a rom under its own name, which then is kept once.
        if (Is(name, "merge"))
            rom.merge = value == roms.Bytes(rom.name) ? rom.name : roms.Keep(value);
        break;
    case 6:
        if (name[0] == 's' && Is(name, "status"))
            rom.flags |= DumpFlag(value);
        break;
    default:
        break;
    }
}

ListedRom ReadEntry(QByteArrayView attributes, std::uint8_t kind, MachineRoms& roms)
{
    ListedRom rom;
    rom.flags = kind;
    ForEachAttribute(attributes, [&](QByteArrayView name, QByteArrayView value) { Take(name, value, rom, roms); });
    roms.Add(rom);
    return rom;
}

} // namespace

ListedRom ListedRomReader::ReadRom(QByteArrayView attributes, MachineRoms& roms)
{
    return ReadEntry(attributes, 0, roms);
}

ListedRom ListedRomReader::ReadDisk(QByteArrayView attributes, MachineRoms& roms)
{
    return ReadEntry(attributes, ListedRom::IsDisk, roms);
}

} // namespace quarvel
