#pragma once

#include "cli/CliOptions.h"
#include "cli/RowText.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace quarvel {

// Writes what present machines lack: TSV with a header row, the missing archives separated by
// blanks, or JSON lines with the archives as an array.
class NeedsRowWriter {
public:
    NeedsRowWriter(RowFormat format, std::FILE* stream);

    void Write(const QString& machine, const QStringList& missingArchives);

private:
    RowFormat format_;
    RowBuffer out_;
};

} // namespace quarvel
