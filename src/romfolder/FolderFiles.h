#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace quarvel {

class EventPump;

// The entries of folder (not of its subfolders) whose names match mask ("*" and "?", letter case
// ignored), folders left out, hidden and system entries (FIFOs, sockets, devices) kept: bare
// names in byte order, and their sizes. A link counts as its target; one whose target is missing
// is left out.
//
// Reading the sizes is most of the time a large folder takes, and it waits on the system, so
// it starts on other threads as soon as the folder is listed: the caller indexes the names
// meanwhile, and the first Size lends the caller's thread to what is left. A folder that
// cannot be listed has no files, and says why.
class FolderFiles {
public:
    // pump runs once, at the start.
    FolderFiles(const QString& folder, const QString& mask, EventPump& pump);
    ~FolderFiles();
    FolderFiles(const FolderFiles&) = delete;
    FolderFiles& operator=(const FolderFiles&) = delete;

    const std::vector<QString>& Names() const { return names_; }
    // Whether Names()[i] is a regular file rather than a system entry.
    bool IsRegularFile(std::size_t i) const { return regular_[i]; }
    // The errno of a folder that could not be listed, or 0.
    int ListError() const;
    // The size of the file Names()[i]; the first call waits for every size.
    qint64 Size(std::size_t i);

private:
    struct Reading;

    std::unique_ptr<Reading> reading_;
    std::vector<QString> names_;
    std::vector<bool> regular_;
};

} // namespace quarvel
