#include "audit/ContentAudit.h"

#include "audit/AuditCache.h"
#include "audit/DirectoryPool.h"
#include "catalogue/MachineNeeds.h"
#include "romfolder/SourceFolder.h"

#include <algorithm>
#include <unordered_map>

namespace quarvel {

namespace {

constexpr std::size_t NotRead = std::size_t(-1);
// A romof chain longer than this is a loop in a broken list, not a machine.
constexpr int LongestRomOfChain = 16;

// The directories read, each with a mark per entry that a ROM accounted for it.
struct ReadArchives {
    std::vector<std::size_t> indexOfRow;
    std::vector<ArchiveDirectory> directories;
    std::vector<std::vector<bool>> used;

    const ArchiveDirectory* Of(std::size_t row) const
    {
        return indexOfRow[row] == NotRead ? nullptr : &directories[indexOfRow[row]];
    }
    bool Listed(std::size_t row) const { return Of(row) != nullptr && !Of(row)->IsRefused(); }
};

// Where one ROM may sit: an archive, the folder inside it ("" for its top), and whether the
// machine merges the ROM from another machine to look there.
struct Place {
    std::size_t row;
    QString folder;
    bool own;
    bool mergedOnly;
};

struct Found {
    std::size_t row;
    std::size_t entry;
    bool own;
};

// The entry's name inside folder ("" for the archive's top), or nothing when it lies elsewhere.
std::optional<QStringView> NameInside(const QString& entryName, const QString& folder)
{
    if (folder.isEmpty())
        return entryName.contains(u'/') ? std::nullopt : std::optional<QStringView>(entryName);
    if (entryName.size() <= folder.size() || entryName[folder.size()] != u'/'
        || !entryName.startsWith(folder, Qt::CaseInsensitive))
        return std::nullopt;
    return QStringView(entryName).sliced(folder.size() + 1);
}

void Worsen(MachineAudit& audit, AuditStatus status)
{
    audit.status = std::max(audit.status, status);
}

QString Hex(std::uint32_t crc)
{
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0'));
}

QString HexOf(const std::array<std::uint8_t, 20>& digest)
{
    const QByteArray bytes(reinterpret_cast<const char*>(digest.data()), qsizetype(digest.size()));
    return QString::fromLatin1(bytes.toHex());
}

// The machines row takes ROMs from by romof, nearest first, a loop cut where it closes.
RowIndexes RomOfChain(const MachineKnowledge& knowledge, std::size_t row)
{
    RowIndexes chain;
    std::size_t at = row;
    for (int step = 0; step < LongestRomOfChain; ++step) {
        at = knowledge.RowOf(knowledge.Traits(at).romOf);
        if (at == MachineKnowledge::NoRow || at == row || std::ranges::find(chain, at) != chain.end())
            break;
        chain.push_back(at);
    }
    return chain;
}

class MachineCheck {
public:
    MachineCheck(const AuditInputs& inputs, ReadArchives& archives)
        : inputs_(inputs)
        , archives_(archives)
        , roms_(inputs.knowledge.Roms())
    {
    }

    // Checks the ROMs of row, found in the places given, into audit; returns how many of the
    // machine's own ROMs (not merged from another) were found, right or wrong.
    int CheckRoms(std::size_t row, const std::vector<Place>& places, MachineAudit& audit)
    {
        int ownFound = 0;
        bool mergedInOwn = false;
        bool mergedElsewhere = false;
        for (const ListedRom& rom : inputs_.knowledge.RomsOf(row)) {
            if (rom.Has(ListedRom::IsDisk))
                continue;
            std::optional<Found> found = rom.Has(ListedRom::HasCrc) ? FindByCrc(rom, places) : std::nullopt;
            const bool exact = found.has_value();
            if (!found)
                found = FindByName(rom, places);
            if (found) {
                archives_.used[archives_.indexOfRow[found->row]][found->entry] = true;
                (found->own ? mergedInOwn : mergedElsewhere) |= rom.IsMerged();
                ownFound += rom.IsMerged() ? 0 : 1;
            }
            if (rom.Has(ListedRom::NoDump))
                continue;
            if (!found)
                Lack(audit, rom, QStringLiteral("missing %1").arg(roms_.Text(rom.name)));
            else if (!exact && !SameByNameAlone(rom, Entry(*found)))
                Lack(audit, rom, BadText(rom, Entry(*found)));
            else if (!SameSha1(rom, Entry(*found)))
                Lack(audit, rom, BadSha1Text(rom, Entry(*found)));
        }
        audit.setType = mergedInOwn || !mergedElsewhere ? SetType::NonMerged : SetType::Split;
        return ownFound;
    }

    // The places of row's ROMs: its own archive, its parent's, and those along its romof chain.
    std::vector<Place> PlacesOf(std::size_t row) const
    {
        std::vector<Place> places;
        if (archives_.Listed(row))
            places.push_back({row, QString(), true, false});
        const std::size_t parent = inputs_.knowledge.RowOf(inputs_.knowledge.Traits(row).cloneOf);
        if (parent != MachineKnowledge::NoRow && archives_.Listed(parent)) {
            places.push_back({parent, inputs_.machines[row].RomFile(), false, false});
            places.push_back({parent, QString(), false, false});
        }
        for (const std::size_t link : RomOfChain(inputs_.knowledge, row)) {
            if (link != parent && archives_.Listed(link))
                places.push_back({link, QString(), false, true});
        }
        return places;
    }

private:
    const ArchiveEntry& Entry(const Found& found) const { return archives_.Of(found.row)->Entries()[found.entry]; }

    // The name the ROM goes by in place: a machine it merges from may call it otherwise.
    QString NameIn(const ListedRom& rom, const Place& place) const
    {
        return rom.IsMerged() && !place.own && place.folder.isEmpty() ? roms_.Text(rom.merge) : roms_.Text(rom.name);
    }

    // matchesIn(place) gives the test of an entry and its name inside the place: the test by name
    // makes the ROM's name once a place, the test by CRC never does.
    template <typename MatchesIn>
    std::optional<Found> FindIn(const ListedRom& rom, const std::vector<Place>& places, MatchesIn matchesIn) const
    {
        for (const Place& place : places) {
            if (place.mergedOnly && !rom.IsMerged())
                continue;
            const std::vector<ArchiveEntry>& entries = archives_.Of(place.row)->Entries();
            const auto matches = matchesIn(place);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].isFolder)
                    continue;
                const std::optional<QStringView> inside = NameInside(entries[i].name, place.folder);
                if (inside && matches(entries[i], *inside))
                    return Found{place.row, i, place.own};
            }
        }
        return std::nullopt;
    }

    std::optional<Found> FindByCrc(const ListedRom& rom, const std::vector<Place>& places) const
    {
        return FindIn(rom, places, [&rom](const Place&) {
            return [&rom](const ArchiveEntry& entry, QStringView) {
                return entry.crc == rom.crc && entry.size == rom.size;
            };
        });
    }

    std::optional<Found> FindByName(const ListedRom& rom, const std::vector<Place>& places) const
    {
        return FindIn(rom, places, [this, &rom](const Place& place) {
            return [name = NameIn(rom, place)](const ArchiveEntry&, QStringView inside) {
                return inside.compare(name, Qt::CaseInsensitive) == 0;
            };
        });
    }

    // A ROM found by its name is right only when the list gives no CRC to compare, or the
    // archive stores none (an empty file in a 7z), and the sizes agree.
    static bool SameByNameAlone(const ListedRom& rom, const ArchiveEntry& entry)
    {
        return entry.size == rom.size && (!rom.Has(ListedRom::HasCrc) || !entry.crc || *entry.crc == rom.crc);
    }

    // Only a full audit knows the data's SHA-1, and only some ROMs of the list give one.
    static bool SameSha1(const ListedRom& rom, const ArchiveEntry& entry)
    {
        return !rom.Has(ListedRom::HasSha1) || !entry.sha1 || *entry.sha1 == rom.sha1;
    }

    QString BadSha1Text(const ListedRom& rom, const ArchiveEntry& entry) const
    {
        return QStringLiteral("bad %1: sha1 %2, expected sha1 %3")
            .arg(roms_.Text(rom.name), HexOf(*entry.sha1), HexOf(rom.sha1));
    }

    QString BadText(const ListedRom& rom, const ArchiveEntry& entry) const
    {
        return QStringLiteral("bad %1: size %2 crc %3, expected size %4 crc %5")
            .arg(roms_.Text(rom.name), QString::number(entry.size),
                 entry.crc ? Hex(*entry.crc) : QStringLiteral("none"), QString::number(rom.size),
                 rom.Has(ListedRom::HasCrc) ? Hex(rom.crc) : QStringLiteral("none"));
    }

    static void Lack(MachineAudit& audit, const ListedRom& rom, const QString& problem)
    {
        audit.problems.append(problem);
        audit.lacking.push_back(rom);
        Worsen(audit, problem.startsWith(u'b') ? AuditStatus::Bad : AuditStatus::Incomplete);
    }

    const AuditInputs& inputs_;
    ReadArchives& archives_;
    const MachineRoms& roms_;
};

} // namespace

namespace {

// The present archives the audit of rows looks into: each machine's own, its parent's, those
// along its romof chain, and the same for every machine it needs.
RowIndexes ArchivesToRead(const AuditInputs& inputs, const RowIndexes& audited, const MachineNeeds& needs)
{
    RowIndexes toRead;
    std::vector<bool> marked(inputs.machines.size(), false);
    const auto add = [&](std::size_t row) {
        if (row != MachineKnowledge::NoRow && !marked[row] && inputs.machines[row].InDisk()) {
            marked[row] = true;
            toRead.push_back(row);
        }
    };
    const auto addWithSources = [&](std::size_t row) {
        add(row);
        add(inputs.knowledge.RowOf(inputs.knowledge.Traits(row).cloneOf));
        for (const std::size_t link : RomOfChain(inputs.knowledge, row))
            add(link);
    };
    for (const std::size_t row : audited) {
        addWithSources(row);
        for (const std::size_t needed : needs.Required(row))
            addWithSources(needed);
    }
    return toRead;
}

// The clones without an archive of their own, by parent row.
std::unordered_map<std::size_t, RowIndexes> ClonesWithoutArchive(const AuditInputs& inputs)
{
    std::unordered_map<std::size_t, RowIndexes> clones;
    for (std::size_t row = 0; row < inputs.machines.size() && row < inputs.knowledge.Size(); ++row) {
        const std::size_t parent = inputs.knowledge.RowOf(inputs.knowledge.Traits(row).cloneOf);
        if (parent != MachineKnowledge::NoRow && !inputs.machines[row].InDisk())
            clones[parent].push_back(row);
    }
    return clones;
}

class AuditRun {
public:
    AuditRun(const AuditInputs& inputs, const MachineNeeds& needs, ReadArchives& archives)
        : inputs_(inputs)
        , needs_(needs)
        , archives_(archives)
        , check_(inputs, archives)
        , clones_(ClonesWithoutArchive(inputs))
    {
    }

    std::vector<MachineAudit> Audit(const RowIndexes& audited)
    {
        std::vector<MachineAudit> audits;
        for (const std::size_t row : audited)
            audits.push_back(OwnRoms(row));
        for (MachineAudit& audit : audits)
            CheckMergedClones(audit);
        for (MachineAudit& audit : audits)
            CheckNeeds(audit);
        for (MachineAudit& audit : audits)
            ListUnknownEntries(audit);
        return audits;
    }

private:
    MachineAudit OwnRoms(std::size_t row)
    {
        MachineAudit audit;
        audit.row = row;
        const ArchiveDirectory* own = archives_.Of(row);
        if (own == nullptr || own->IsRefused()) {
            audit.status = AuditStatus::Unreadable;
            audit.problems.append(own ? own->RefusalReason() : QStringLiteral("not read"));
            return audit;
        }
        check_.CheckRoms(row, check_.PlacesOf(row), audit);
        return audit;
    }

    // A clone that has no archive but whose ROMs its parent's archive holds is part of a merged
    // set: what it lacks, the parent's row tells.
    void CheckMergedClones(MachineAudit& parent)
    {
        const auto clones = clones_.find(parent.row);
        if (parent.status == AuditStatus::Unreadable || clones == clones_.end())
            return;
        for (const std::size_t clone : clones->second) {
            MachineAudit audit;
            if (check_.CheckRoms(clone, check_.PlacesOf(clone), audit) == 0)
                continue;
            parent.setType = SetType::Merged;
            for (const QString& problem : std::as_const(audit.problems))
                parent.problems.append(QStringLiteral("%1: %2").arg(inputs_.machines[clone].RomFile(), problem));
            parent.lacking.insert(parent.lacking.end(), audit.lacking.begin(), audit.lacking.end());
            Worsen(parent, audit.status);
        }
    }

    void CheckNeeds(MachineAudit& audit)
    {
        if (audit.status == AuditStatus::Unreadable)
            return;
        for (const std::size_t needed : needs_.Required(audit.row)) {
            const bool device = inputs_.knowledge.Traits(needed).isDevice;
            const QString archive = ArchiveFileName(inputs_.machines[needed], inputs_.extension);
            if (!archives_.Of(needed)) {
                if (device || !audit.lacking.empty())
                    Need(audit, QStringLiteral("needs %1").arg(archive));
            } else if (archives_.Of(needed)->IsRefused()) {
                Need(audit, QStringLiteral("unreadable %1: %2").arg(archive, archives_.Of(needed)->RefusalReason()));
            } else if (device) {
                CheckDevice(audit, needed);
            }
        }
    }

    void CheckDevice(MachineAudit& audit, std::size_t device)
    {
        MachineAudit deviceAudit;
        check_.CheckRoms(device, check_.PlacesOf(device), deviceAudit);
        if (deviceAudit.status != AuditStatus::Complete)
            Need(audit, QStringLiteral("device %1 is %2")
                            .arg(inputs_.machines[device].RomFile(),
                                 QLatin1String(AuditStatusWords[std::size_t(deviceAudit.status)])));
    }

    static void Need(MachineAudit& audit, const QString& problem)
    {
        audit.problems.append(problem);
        Worsen(audit, AuditStatus::Incomplete);
    }

    void ListUnknownEntries(MachineAudit& audit)
    {
        if (audit.status == AuditStatus::Unreadable)
            return;
        const std::size_t index = archives_.indexOfRow[audit.row];
        const std::vector<ArchiveEntry>& entries = archives_.directories[index].Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].isFolder && !archives_.used[index][i])
                audit.unknownEntries.append(entries[i].name);
        }
    }

    const AuditInputs& inputs_;
    const MachineNeeds& needs_;
    ReadArchives& archives_;
    MachineCheck check_;
    std::unordered_map<std::size_t, RowIndexes> clones_;
};

} // namespace

namespace {

// Reads through the cache: the stamp is taken before the read, so an archive that changes while
// it is read is kept under its old stamp and read again next time.
ArchiveReader CachedReader(const ArchiveReader& reader, AuditLevel level, AuditCache& cache)
{
    return [&reader, level, &cache](const QString& path) {
        const std::optional<FileStamp> stamp = FileStamp::OfTarget(path);
        if (!stamp)
            return reader(path);
        if (std::optional<std::vector<ArchiveEntry>> entries = cache.Find(level, path, *stamp))
            return ArchiveDirectory::Listing(std::move(*entries));
        ArchiveDirectory directory = reader(path);
        if (!directory.IsRefused())
            cache.Keep(level, path, *stamp, directory.Entries());
        return directory;
    };
}

} // namespace

ContentAudit::ContentAudit(AuditInputs inputs, ArchiveReader reader, AuditLevel level, AuditCache* cache)
    : inputs_(std::move(inputs))
    , reader_(std::move(reader))
    , level_(level)
    , cache_(cache)
{
}

std::optional<std::vector<MachineAudit>> ContentAudit::Run(const RowIndexes& rows, OperationReporting reporting,
                                                           const CancelFlag& cancel) const
{
    const RomTable& machines = inputs_.machines;
    const MachineNeeds needs(machines, inputs_.knowledge);
    RowIndexes audited;
    for (const std::size_t row : rows) {
        if (row < machines.size() && row < inputs_.knowledge.Size() && machines[row].InDisk())
            audited.push_back(row);
    }
    const RowIndexes toRead = ArchivesToRead(inputs_, audited, needs);
    ReadArchives archives{std::vector<std::size_t>(machines.size(), NotRead), {}, {}};
    QStringList paths;
    for (std::size_t i = 0; i < toRead.size(); ++i) {
        archives.indexOfRow[toRead[i]] = i;
        paths.append(inputs_.sourceFolder + ArchiveFileName(machines[toRead[i]], inputs_.extension));
    }
    std::optional<std::vector<ArchiveDirectory>> directories = DirectoryPool::Read(
        paths, cache_ ? CachedReader(reader_, level_, *cache_) : reader_, reporting, cancel);
    if (cache_)
        cache_->Save();
    if (!directories)
        return std::nullopt;
    archives.directories = std::move(*directories);
    for (const ArchiveDirectory& directory : archives.directories)
        archives.used.emplace_back(directory.Entries().size(), false);
    return AuditRun(inputs_, needs, archives).Audit(audited);
}

} // namespace quarvel
