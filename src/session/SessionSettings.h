#pragma once

#include "romfolder/SourceType.h"

#include <QString>

namespace quarvel {

// The four settings the program keeps per user between runs.
struct SessionSettings {
    // The machine list or MAME executable last opened.
    QString XmlLoc;
    // The source folder, ending with its delimiter unless none is chosen.
    QString SourceFolder;
    QString OutFolder;
    SourceType SrcType = SourceType::SevenZip;
};

} // namespace quarvel
