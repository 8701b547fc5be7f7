#pragma once

#include "archives/SevenZipStreams.h"

namespace quarvel {

class SevenZipCursor;

// Reads a streams section of a 7z header, after its id: the packed streams, the folders of coders
// that unpack them and how each folder's data divides into files.
class SevenZipStreamsReader {
public:
    static SevenZipStreams Read(SevenZipCursor& cursor);
};

} // namespace quarvel
