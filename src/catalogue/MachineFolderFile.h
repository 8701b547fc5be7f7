#pragma once

#include "catalogue/RomTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <cstdint>

#include <vector>

namespace quarvel {

// One folder of a MAME "folders" file that users keep beside catver.ini (bestgames.ini,
// series.ini, nplayers.ini …). Such a file lists machines under "[Folder]" headers, one name
// per line, or holds "name=Folder" entries under one header; both kinds of line may mix.
class MachineFolderFile {
public:
    static constexpr std::int64_t MaxBytes = std::int64_t(64) << 20;

    // The rows of roms whose machine the file's folder named folder holds, names and folder
    // compared ignoring ASCII letter case. Throws a QuarvelError "Folder file not loaded: …"
    // for a file that cannot be read and for a folder the file does not have.
    static std::vector<bool> RowsInFolder(const QString& path, const QString& folder, const RomTable& roms);

    // The machine names, folded to lower case, that the lines text (see TextLines) lists in
    // the folder; empty when it has no such folder.
    static QSet<QByteArray> NamesInFolder(QByteArrayView linesText, QByteArrayView folder);
};

} // namespace quarvel
