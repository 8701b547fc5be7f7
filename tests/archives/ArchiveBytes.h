#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quarvel::test {

// Archive bytes written field by field, for the archives and damage the 7z command cannot make.

void AppendLittleEndian(QByteArray& bytes, quint64 value, int byteCount);
void SetLittleEndian(QByteArray& bytes, qsizetype offset, quint64 value, int byteCount);
quint64 LittleEndianAt(const QByteArray& bytes, qsizetype offset, int byteCount);
quint32 CrcOf(QByteArrayView bytes);

// A number as a 7z header writes it: the leading one bits of the first byte count the bytes after it.
QByteArray SevenZipNumber(quint64 value);

// A 7z archive of packed streams followed by a header, with the start header and both CRCs right.
QByteArray SevenZipArchive(const QByteArray& packedStreams, const QByteArray& header);
// A 7z archive's header as stored (packed or plain), and what lies between its start header and it.
QByteArray SevenZipHeaderOf(const QByteArray& archive);
QByteArray SevenZipPackedStreamsOf(const QByteArray& archive);
// The archive with another header, its CRCs made right again.
QByteArray WithSevenZipHeader(const QByteArray& archive, const QByteArray& header);

// An encoded header: one folder of one coder that unpacks the packed stream at packPosition.
QByteArray SevenZipEncodedHeader(QByteArrayView methodId, QByteArrayView properties, quint64 packPosition,
                                 quint64 packedSize, quint64 unpackSize, std::optional<quint32> crc);
// The bytes packed as a raw LZMA2 stream, as 7z stores a coder's output, and the coder's dictionary byte.
QByteArray RawLzma2(const QByteArray& bytes);
inline constexpr char Lzma2DictionaryProperty = 0x10;

} // namespace quarvel::test
