/*
 * Inflates a complete zlib stream in memory, 64 KiB at a time, and replaces the caller's bytes
 * with the result, or throws the library's error text.
 */
#include "catalogue/DecompressStream.h"

#include "base/QuarvelError.h"

#include <zlib.h>

namespace quarvel {

namespace {

QString ZlibErrorText(int code, const z_stream& stream)
{
    // zlib sets msg for a detailed failure; without one, the generic text for the code is used.
    return QString::fromLatin1(stream.msg ? stream.msg : zError(code));
}

} // namespace

void DecompressStream(QByteArray& stream)
{
    z_stream zs{};
    if (const int code = inflateInit(&zs); code != Z_OK)
        throw QuarvelError(ZlibErrorText(code, zs));

    QByteArray inflated;
    char chunk[64 * 1024];
    zs.next_in = reinterpret_cast<Bytef*>(stream.data());
    zs.avail_in = static_cast<uInt>(stream.size());
    int code = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        code = inflate(&zs, Z_NO_FLUSH);
        // Only the bytes inflate wrote this round are kept: a full chunk less whatever room it
        // left in avail_out.
        inflated.append(chunk, static_cast<qsizetype>(sizeof chunk - zs.avail_out));
        // Input used up without reaching the stream's end: the data is incomplete.
        if (code == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            code = Z_BUF_ERROR;
    } while (code == Z_OK);

    const QString error = code == Z_STREAM_END ? QString() : ZlibErrorText(code, zs);
    // The error text is read while the stream is still set up; the stream's state is then released
    // on both the failing and the successful path.
    inflateEnd(&zs);
    if (!error.isEmpty())
        throw QuarvelError(error);
    // The input is replaced only on success, so a failure leaves the caller's bytes as they were.
    stream = std::move(inflated);
}

} // namespace quarvel
