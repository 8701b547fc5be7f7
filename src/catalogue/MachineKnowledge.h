#pragma once

#include "catalogue/MachineRoms.h"
#include "catalogue/MachineTraits.h"
#include "catalogue/RomTable.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quarvel {

// The traits of every machine of a machine table, row for row, and the names they refer to,
// each name held once however many machines refer to it.
class MachineKnowledge {
public:
    static constexpr std::size_t NoRow = std::size_t(-1);

    // The number for a name as the list writes it (UTF-8, entity references not yet decoded),
    // the same for every equal spelling.
    std::uint32_t NameNumber(QByteArrayView listed);
    const QString& Name(std::uint32_t number) const { return names_[number]; }

    // Starts a machine's device references and rom entries; AddDeviceRef and Roms().Add then
    // add to them.
    void BeginMachine(MachineTraits& traits)
    {
        traits.deviceRefStart = std::uint32_t(deviceRefs_.size());
        traits.romStart = roms_.Entries();
        ++partMachines_;
    }
    void AddDeviceRef(QByteArrayView listedName) { deviceRefs_.push_back(NameNumber(listedName)); }

    // The rom and disk entries of every machine, and their names.
    MachineRoms& Roms() { return roms_; }
    const MachineRoms& Roms() const { return roms_; }
    // The rom and disk entries of the machine at row, in list order.
    std::span<const ListedRom> RomsOf(std::size_t row) const { return roms_.Of(RomRange(row)); }
    // Keeps the traits and entries of the given rows only, in that order.
    void KeepRows(const std::vector<std::size_t>& rows);
    void Clear();

    // The machines of the parts one after the other, as one knowledge read from all of them in
    // that order gives them: the same numbers for the same names, the same entries. The parts
    // hold no traits of their own: traits holds them all in list order, each part's machines
    // after those of the part before, with numbers the part gave. Writing every part's traits
    // into one table as they are read keeps a big list from holding them twice while joining.
    static MachineKnowledge Joined(std::vector<MachineKnowledge> parts, std::vector<MachineTraits> traits);

    std::size_t Size() const { return traits_.size(); }
    const MachineTraits& Traits(std::size_t row) const { return traits_[row]; }
    // The names the machine at row refers to as devices, in list order.
    std::vector<std::uint32_t> DeviceRefs(std::size_t row) const;

    // Links every name to the row of the first machine of that name in roms, the table the
    // traits belong to; call once its rows are final.
    void LinkRows(const RomTable& roms);
    // The row of the machine a name stands for; NoRow when no machine of the table has it.
    std::size_t RowOf(std::uint32_t number) const { return number < rowOfName_.size() ? rowOfName_[number] : NoRow; }

private:
    struct ListedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    MachineRoms::Range RomRange(std::size_t row) const;
    void Reserve(const std::vector<MachineKnowledge>& parts);
    void AppendMachinesOf(MachineKnowledge& part, std::size_t firstRow);
    std::vector<std::uint32_t> NumbersOfNamesOf(MachineKnowledge& part);

    std::vector<MachineTraits> traits_;
    // The machines begun in a part that is to be joined, whose traits its reader holds.
    std::size_t partMachines_ = 0;
    MachineRoms roms_;
    std::vector<std::uint32_t> deviceRefs_;
    std::vector<QString> names_;
    // Looked up by the bytes as listed, so that a name seen before costs neither a decode nor a
    // text of its own.
    std::unordered_map<std::string, std::uint32_t, ListedHash, std::equal_to<>> numberOfListed_;
    std::vector<std::size_t> rowOfName_;
};

} // namespace quarvel
