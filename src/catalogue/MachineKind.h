#pragma once

#include "catalogue/MachineTraits.h"

#include <QString>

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
bool IsOfKind(const MachineTraits& traits, MachineKind kind);

// A game whose driver MAME rates good or imperfect.
bool IsWorkingGame(const MachineTraits& traits);

// Which machines the Roms List and the command line let through by their kind.
enum class KindFilter { AllMachines, GamesOnly, WorkingGamesOnly };
bool PassesKindFilter(const MachineTraits& traits, KindFilter filter);

} // namespace quarvel
