#include "fileops/FileActionOutcome.h"

#include "text/TextFunctions.h"

#include <array>

namespace quarvel {

namespace {

// In the order of FileActionResult, worded as the system words its own reasons.
constexpr std::array<const char*, 8> ResultTexts{
    "Done",
    "No folder in the path",
    "No such file or directory",
    "Is a directory",
    "Not a regular file",
    "File exists",
    "Source and destination are the same file",
    "Unexpected failure",
};

} // namespace

QString FileActionOutcome::Reason() const
{
    if (error != 0)
        return SystemReason(error);
    return QString::fromLatin1(ResultTexts[static_cast<std::size_t>(result)]);
}

} // namespace quarvel
