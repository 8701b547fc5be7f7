#include "catalogue/MachineKnowledge.h"

#include "catalogue/XmlEntities.h"

namespace quarvel {

std::uint32_t MachineKnowledge::NameNumber(QByteArrayView listed)
{
    const std::string_view key(listed.data(), std::size_t(listed.size()));
    const auto known = numberOfListed_.find(key);
    if (known != numberOfListed_.end())
        return known->second;
    const auto number = std::uint32_t(names_.size());
    const QString text = QString::fromUtf8(listed);
    names_.push_back(listed.contains('&') ? DecodeXmlEntities(text) : text);
    numberOfListed_.emplace(std::string(key), number);
    return number;
}

void MachineKnowledge::KeepRows(const std::vector<std::size_t>& rows)
{
    // Each machine's references and entries end where the next one's start, so those of the
    // machines left out go too.
    std::vector<MachineTraits> kept;
    std::vector<std::uint32_t> deviceRefs;
    std::vector<MachineRoms::Range> romRanges;
    kept.reserve(rows.size());
    romRanges.reserve(rows.size());
    for (const std::size_t row : rows) {
        kept.push_back(traits_[row]);
        kept.back().deviceRefStart = std::uint32_t(deviceRefs.size());
        const std::vector<std::uint32_t> devices = DeviceRefs(row);
        deviceRefs.insert(deviceRefs.end(), devices.begin(), devices.end());
        romRanges.push_back(RomRange(row));
    }
    const std::vector<std::uint32_t> romStarts = roms_.KeepRanges(romRanges);
    for (std::size_t row = 0; row < kept.size(); ++row)
        kept[row].romStart = romStarts[row];
    traits_ = std::move(kept);
    deviceRefs_ = std::move(deviceRefs);
}

void MachineKnowledge::Clear()
{
    traits_.clear();
    partMachines_ = 0;
    roms_.Clear();
    deviceRefs_.clear();
    names_.clear();
    numberOfListed_.clear();
    rowOfName_.clear();
}

MachineKnowledge MachineKnowledge::Joined(std::vector<MachineKnowledge> parts, std::vector<MachineTraits> traits)
{
    if (parts.empty())
        return {};
    MachineKnowledge whole = std::move(parts.front());
    whole.traits_ = std::move(traits);
    whole.Reserve(parts);
    std::size_t firstRow = whole.partMachines_;
    for (std::size_t part = 1; part < parts.size(); ++part) {
        const std::size_t machines = parts[part].partMachines_;
        whole.AppendMachinesOf(parts[part], firstRow);
        firstRow += machines;
        // What the whole did not take over of a part goes as soon as it is in.
        parts[part] = MachineKnowledge();
    }
    return whole;
}

void MachineKnowledge::Reserve(const std::vector<MachineKnowledge>& parts)
{
    std::size_t deviceRefs = 0;
    for (std::size_t part = 1; part < parts.size(); ++part)
        deviceRefs += parts[part].deviceRefs_.size();
    // The entries and their names stay in the parts' blocks.
    deviceRefs_.reserve(deviceRefs_.size() + deviceRefs);
}

void MachineKnowledge::AppendMachinesOf(MachineKnowledge& part, std::size_t firstRow)
{
    const std::vector<std::uint32_t> numbers = NumbersOfNamesOf(part);
    const auto numberOf = [&numbers](std::uint32_t partNumber) {
        return partNumber == MachineTraits::NoName ? partNumber : numbers[partNumber];
    };
    const auto firstDeviceRef = std::uint32_t(deviceRefs_.size());
    const std::uint32_t firstEntry = roms_.Entries();
    const auto first = traits_.begin() + std::ptrdiff_t(firstRow);
    for (auto traits = first; traits != first + std::ptrdiff_t(part.partMachines_); ++traits) {
        traits->cloneOf = numberOf(traits->cloneOf);
        traits->romOf = numberOf(traits->romOf);
        traits->sampleOf = numberOf(traits->sampleOf);
        traits->deviceRefStart += firstDeviceRef;
        traits->romStart += firstEntry;
    }
    for (const std::uint32_t device : part.deviceRefs_)
        deviceRefs_.push_back(numbers[device]);
    roms_.Append(std::move(part.roms_));
}

// Takes the names of part this one lacks, in part's order, which is the order a read of part's
// machines after this one's would have met them in.
std::vector<std::uint32_t> MachineKnowledge::NumbersOfNamesOf(MachineKnowledge& part)
{
    using Listed = decltype(numberOfListed_)::iterator;
    std::vector<Listed> listedOf(part.names_.size());
    for (auto listed = part.numberOfListed_.begin(); listed != part.numberOfListed_.end(); ++listed)
        listedOf[listed->second] = listed;
    std::vector<std::uint32_t> numbers(part.names_.size());
    for (std::uint32_t partNumber = 0; partNumber < numbers.size(); ++partNumber) {
        const Listed listed = listedOf[partNumber];
        const auto known = numberOfListed_.find(listed->first);
        if (known != numberOfListed_.end()) {
            numbers[partNumber] = known->second;
            continue;
        }
        numbers[partNumber] = std::uint32_t(names_.size());
        names_.push_back(std::move(part.names_[partNumber]));
        auto node = part.numberOfListed_.extract(listed);
        node.mapped() = numbers[partNumber];
        numberOfListed_.insert(std::move(node));
    }
    return numbers;
}

std::vector<std::uint32_t> MachineKnowledge::DeviceRefs(std::size_t row) const
{
    const std::size_t end = row + 1 < traits_.size() ? traits_[row + 1].deviceRefStart : deviceRefs_.size();
    return {deviceRefs_.begin() + std::ptrdiff_t(traits_[row].deviceRefStart),
            deviceRefs_.begin() + std::ptrdiff_t(end)};
}

MachineRoms::Range MachineKnowledge::RomRange(std::size_t row) const
{
    return {traits_[row].romStart, row + 1 < traits_.size() ? traits_[row + 1].romStart : roms_.Entries()};
}

void MachineKnowledge::LinkRows(const RomTable& roms)
{
    // The names referred to are far fewer than the machines of a big list: they are indexed,
    // and each machine's name is looked up among them. Two spellings in the list of one name
    // ("&amp;" and "&#38;") are two numbers of one text, and both stand for its machine.
    std::unordered_map<std::string, std::uint32_t, ListedHash, std::equal_to<>> firstNumberOf;
    std::vector<std::uint32_t> firstNumber(names_.size());
    for (std::uint32_t number = 0; number < names_.size(); ++number)
        firstNumber[number] = firstNumberOf.try_emplace(names_[number].toStdString(), number).first->second;
    rowOfName_.assign(names_.size(), NoRow);
    for (std::size_t row = 0; row < roms.size(); ++row) {
        const QByteArrayView name = roms.RomFileUtf8(row);
        const auto found = firstNumberOf.find(std::string_view(name.data(), std::size_t(name.size())));
        if (found != firstNumberOf.end() && rowOfName_[found->second] == NoRow)
            rowOfName_[found->second] = row;
    }
    for (std::uint32_t number = 0; number < names_.size(); ++number)
        rowOfName_[number] = rowOfName_[firstNumber[number]];
}

} // namespace quarvel
