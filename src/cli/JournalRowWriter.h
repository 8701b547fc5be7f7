#pragma once

#include "cli/RowText.h"

#include <QString>

#include <cstdio>

namespace quarvel {

struct JournalFile;

// Writes the journals of the file operations as TSV with a header row, one row per journal.
class JournalRowWriter {
public:
    explicit JournalRowWriter(std::FILE* stream);

    void Write(const JournalFile& journal);

private:
    RowBuffer out_;
};

} // namespace quarvel
