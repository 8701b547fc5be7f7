/*
 * Pairs each machine kind with its command-line word and a test on the machine's traits, and
 * filters machines by the kinds chosen. The single Kinds table serves both the word lookup and
 * KindFilter, which keeps one bit per chosen kind.
 */
#include "catalogue/MachineKind.h"

#include <algorithm>
#include <array>

namespace quarvel {

namespace {

bool IsGame(const MachineTraits& traits)
{
    return traits.runnable && !traits.isBios && !traits.isDevice && !traits.isMechanical;
}

// Entries follow the enum's order. Only the game test excludes the other kinds, so a machine
// marked both BIOS and device holds both kinds.
const std::array<MachineKindInfo, 4> Kinds{{
    {MachineKind::Game, "game", IsGame},
    {MachineKind::Bios, "bios", [](const MachineTraits& traits) { return traits.isBios; }},
    {MachineKind::Device, "device", [](const MachineTraits& traits) { return traits.isDevice; }},
    {MachineKind::Mechanical, "mechanical", [](const MachineTraits& traits) { return traits.isMechanical; }},
}};

} // namespace

std::span<const MachineKindInfo> MachineKinds()
{
    return Kinds;
}

std::optional<MachineKind> MachineKindOfWord(const QString& word)
{
    const auto found = std::find_if(Kinds.begin(), Kinds.end(),
                                    [&](const MachineKindInfo& info) { return word == QLatin1String(info.word); });
    // The word must match exactly, letter case included: "Game" finds nothing.
    return found == Kinds.end() ? std::nullopt : std::optional<MachineKind>(found->kind);
}

bool IsWorkingGame(const MachineTraits& traits)
{
    return IsGame(traits)
           && (traits.driverStatus == DriverStatus::Good || traits.driverStatus == DriverStatus::Imperfect);
}

bool KindFilter::Passes(const MachineTraits& traits) const
{
    // The working-games test runs before the kinds, so working games only combined with Bios alone
    // lets nothing through.
    if (workingGamesOnly_ && !IsWorkingGame(traits))
        return false;
    if (kinds_ == 0)
        return true;
    return std::any_of(Kinds.begin(), Kinds.end(), [&](const MachineKindInfo& info) {
        // A machine passes if it holds any chosen kind: choosing Bios and Device lets through
        // both.
        return (kinds_ & Bit(info.kind)) != 0 && info.holds(traits);
    });
}

} // namespace quarvel
