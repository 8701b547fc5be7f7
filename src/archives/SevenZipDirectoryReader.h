#pragma once

#include "archives/ArchiveDirectory.h"

#include <QByteArrayView>
#include <QString>

namespace quarvel {

class ArchiveSource;

// Lists a 7z archive from its signature header and its header, both checked against their CRCs:
// those are all it reads, with the packed header's stream when the header is encoded. An encoded
// header is decoded only when it is packed by LZMA or LZMA2 alone; any other coder, a filter or
// encryption included, is refused by its method id.
class SevenZipDirectoryReader {
public:
    static ArchiveDirectory ReadFile(const QString& path);
    // The bytes of a whole archive.
    static ArchiveDirectory ReadBytes(QByteArrayView archive);
    // Throws the refusal as a QuarvelError.
    static std::vector<ArchiveEntry> Read(ArchiveSource& source);
};

} // namespace quarvel
