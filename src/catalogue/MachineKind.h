#pragma once

#include "catalogue/MachineTraits.h"

#include <QString>

#include <initializer_list>

#include <optional>
#include <span>

namespace quarvel {

// The kinds of machine a user filters by. A BIOS, a device and a mechanical machine are what
// MAME marks so; a game is a runnable machine that is none of those three.
enum class MachineKind { Game, Bios, Device, Mechanical };

struct MachineKindInfo {
    MachineKind kind;
    const char* word; // as the command line takes it
    bool (*holds)(const MachineTraits&);
};

// Every kind, in the order the command line's help names them.
std::span<const MachineKindInfo> MachineKinds();
std::optional<MachineKind> MachineKindOfWord(const QString& word);

// A game whose driver MAME rates good or imperfect.
bool IsWorkingGame(const MachineTraits& traits);

// Which machines the Roms List and the command line let through by their kind: those of any
// of the kinds chosen (every machine when none is), and only working games when asked.
class KindFilter {
public:
    constexpr KindFilter() = default;
    constexpr KindFilter(std::initializer_list<MachineKind> kinds, bool workingGamesOnly)
        : workingGamesOnly_(workingGamesOnly)
    {
        for (const MachineKind kind : kinds)
            Add(kind);
    }

    constexpr void Add(MachineKind kind) { kinds_ |= Bit(kind); }
    constexpr void SetWorkingGamesOnly(bool only) { workingGamesOnly_ = only; }
    constexpr bool PassesEveryMachine() const { return kinds_ == 0 && !workingGamesOnly_; }
    bool Passes(const MachineTraits& traits) const;

    friend constexpr bool operator==(const KindFilter&, const KindFilter&) = default;

private:
    static constexpr unsigned Bit(MachineKind kind) { return 1u << unsigned(kind); }

    unsigned kinds_ = 0;
    bool workingGamesOnly_ = false;
};

} // namespace quarvel
