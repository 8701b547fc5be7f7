#pragma once

#include "archives/ArchiveEntry.h"
#include "archives/SevenZipStreams.h"

#include <vector>

namespace quarvel {

class SevenZipCursor;

// Reads the files section of a 7z header, after its id, and gives each file its data from the
// streams: the files that have data take the streams' files in order, and the others are empty
// files or folders. Times, attributes and padding are skipped by their sizes. An anti item,
// which only marks a file for deletion when an update is applied, is left out.
class SevenZipFilesReader {
public:
    static std::vector<ArchiveEntry> Read(SevenZipCursor& cursor, const SevenZipStreams& streams);
    // The entries of a header without a files section: none, which only a header without data may have.
    static std::vector<ArchiveEntry> WithoutFiles(const SevenZipStreams& streams);
};

} // namespace quarvel
