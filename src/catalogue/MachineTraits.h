#pragma once

#include <cstdint>
#include <limits>

namespace quarvel {

// How well MAME emulates a machine, as its driver element says; Unknown where the list gives
// none (devices have no driver).
enum class DriverStatus : std::uint8_t { Unknown, Good, Imperfect, Preliminary };
// Each status as the list's driver element writes it, in the order of the enumeration.
inline constexpr const char* DriverStatusWords[] = {"", "good", "imperfect", "preliminary"};

enum class ScreenOrientation : std::uint8_t { Unknown, Horizontal, Vertical };
inline constexpr const char* ScreenOrientationWords[] = {"", "horizontal", "vertical"};

// What the machine list says of one machine beyond the five fields of its record, kept small:
// flags and small integers, and the names it refers to as numbers into MachineKnowledge.
struct MachineTraits {
    static constexpr std::uint32_t NoName = std::numeric_limits<std::uint32_t>::max();

    // One bit each: a big list holds a million of these.
    bool isBios : 1 = false;
    bool isDevice : 1 = false;
    bool isMechanical : 1 = false;
    bool runnable : 1 = true;
    bool hasOwnRoms : 1 = false; // a rom entry that is not merged from another machine
    DriverStatus driverStatus = DriverStatus::Unknown;
    ScreenOrientation orientation = ScreenOrientation::Unknown;
    std::uint8_t players = 0; // 0 where the list does not say
    std::uint32_t cloneOf = NoName;
    std::uint32_t romOf = NoName;
    std::uint32_t sampleOf = NoName;
    // Where the machine's device references and rom entries start; each ends where the next
    // machine's starts, so that no count takes room in every machine.
    std::uint32_t deviceRefStart = 0;
    std::uint32_t romStart = 0;
};

static_assert(sizeof(MachineTraits) <= 24);

} // namespace quarvel
