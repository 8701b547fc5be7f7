#pragma once

#include <QString>

namespace quarvel {

// The texts and flag the import gives a machine, as they go into a RomTable; the archive state
// is the match's to set.
struct RomRecord {
    QString RomFile{}; // short name, also the base name of its archive
    QString GameName{}; // description
    QString Category{};
    QString Year{};
    QString Manufacturer{};
    bool IsClone = false;
};

} // namespace quarvel
