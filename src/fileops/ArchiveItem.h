#pragma once

#include "fileops/FileActions.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace quarvel {

// One archive a file operation acts on: the machine's index in RomList and the archive's file
// name in the source folder, as the match found it on disk (PACMAN.7Z for pacman).
struct ArchiveItem {
    std::size_t machine = 0;
    QString fileName;
};

using ArchiveItems = std::vector<ArchiveItem>;

// Told what became of each archive, as soon as its action ends, so that the machine tables
// follow the disk.
using ArchiveResultSink = std::function<void(const ArchiveItem&, FileActionResult)>;

} // namespace quarvel
