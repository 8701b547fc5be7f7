/*
 * Opens the file once and records its size and modification time. It then serves pieces by seeking
 * and reading, and CheckUnchanged compares that record again after the reads. Every failure goes
 * through ThrowError, which puts the reason into TextLines' open-error text.
 */
#include "text/ListFileReader.h"

#include "base/QuarvelError.h"
#include "files/Paths.h"
#include "text/TextLines.h"

namespace quarvel {

namespace {

QString ChangedReason()
{
    return QStringLiteral("The list changed while it was read.");
}

} // namespace

ListFileReader::ListFileReader(const QString& path)
    : path_(path)
    , file_(path)
{
    if (IsSpecialFile(path))
        ThrowError(QStringLiteral("It is not a regular file."));
    if (!file_.open(QIODevice::ReadOnly))
        ThrowError(file_.errorString());
    // This state is what Size reports and what CheckUnchanged compares against, so it must be
    // taken after the open succeeds.
    opened_ = StateNow();
    if (opened_.size >= TextLines::MaxDocumentBytes)
        ThrowError(QStringLiteral("The file is 4 GiB or larger, too large to read."));
}

void ListFileReader::Read(qint64 offset, qsizetype length, QByteArray& piece)
{
    piece.resize(length);
    if (!file_.seek(offset))
        ThrowError(ChangedReason());
    const qint64 got = file_.read(piece.data(), length);
    if (got < 0)
        ThrowError(file_.errorString());
    // A read shorter than asked means the file lost bytes since it was opened.
    if (got != length)
        ThrowError(ChangedReason());
}

void ListFileReader::CheckUnchanged()
{
    char past = 0;
    // At the old size a read must return no byte, which catches growth even before the reported
    // size changes.
    if (!file_.seek(opened_.size) || file_.read(&past, 1) != 0 || StateNow() != opened_)
        ThrowError(ChangedReason());
}

ListFileReader::FileState ListFileReader::StateNow() const
{
    return {file_.size(), file_.fileTime(QFileDevice::FileModificationTime)};
}

void ListFileReader::ThrowError(const QString& reason) const
{
    throw QuarvelError(TextLines::OpenErrorText(path_, reason));
}

} // namespace quarvel
