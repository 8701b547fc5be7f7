#pragma once

#include "romfolder/SourceType.h"

#include <QString>

namespace quarvel {

// The settings the program keeps per user between runs.
struct SessionSettings {
    // The machine list or MAME executable last opened.
    QString XmlLoc;
    // The source folder, ending with its delimiter unless none is chosen.
    QString SourceFolder;
    QString OutFolder;
    SourceType SrcType = SourceType::SevenZip;
    // Deletions unlink the archives instead of sending them to the trash.
    bool DeletePermanently = false;
    // The window asks, with what a batch would do, before it runs one.
    bool AskBeforeBatch = true;
};

} // namespace quarvel
