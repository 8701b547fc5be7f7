#pragma once

#include "catalogue/MachineKind.h"

#include <QString>

#include <cstdint>

#include <vector>

namespace quarvel {

// Which machines the last content audit lets through.
enum class AuditShown : std::uint8_t {
    Every, // whatever the audit said, audited or not
    OnlyComplete, // only machines the audit found complete
    OnlyProblems, // only machines the audit found incomplete, bad or unreadable
};

// What the Roms List filters by.
struct RomFilterInputs {
    QString text; // empty: no text filter
    bool showClones = false;
    // Per category name of the session, in its order: whether its machines are shown. A category
    // past the end of this list is shown.
    std::vector<bool> shownCategories;
    bool showUncategorised = true; // machines whose category is empty or names no listed category
    bool onlyPresent = true; // only machines whose archive is in the source folder
    KindFilter kind;
    AuditShown audit = AuditShown::Every; // a machine not audited passes only Every
    // Per row of the table: whether the machine may be shown at all; empty lets every row through.
    std::vector<bool> onlyRows;
};

} // namespace quarvel
