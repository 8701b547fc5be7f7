#include "archives/LzmaDecoder.h"

#include "util/QuarvelError.h"

#include <QtEndian>

#include <algorithm>

#include <lzma.h>

namespace quarvel {

namespace {

// The output grows as the stream decodes, from this much up by doubling, so a few hostile bytes
// that claim a large output cannot make it allocate that much before they fail.
constexpr quint64 FirstOutputBytes = 64 * 1024;
constexpr qsizetype LzmaPropertiesBytes = 5;
constexpr unsigned LzmaLiteralStates = 9 * 5 * 5;
constexpr unsigned Lzma2LargestDictionaryBits = 40;

[[noreturn]] void RefuseStream()
{
    throw QuarvelError(QStringLiteral("the 7z header does not decompress"));
}

// A dictionary larger than the output is never used: no match can reach further back.
uint32_t DictionarySize(quint64 declared, quint64 unpackSize)
{
    return uint32_t(std::max<quint64>(std::min(declared, unpackSize), LZMA_DICT_SIZE_MIN));
}

lzma_options_lzma LzmaOptions(QByteArrayView properties, quint64 unpackSize)
{
    if (properties.size() != LzmaPropertiesBytes)
        RefuseStream();
    unsigned states = static_cast<unsigned char>(properties[0]);
    if (states >= LzmaLiteralStates)
        RefuseStream();
    lzma_options_lzma options{};
    options.lc = states % 9;
    states /= 9;
    options.lp = states % 5;
    options.pb = states / 5;
    options.dict_size = DictionarySize(qFromLittleEndian<quint32>(properties.data() + 1), unpackSize);
    return options;
}

lzma_options_lzma Lzma2Options(QByteArrayView properties, quint64 unpackSize)
{
    if (properties.size() != 1)
        RefuseStream();
    const unsigned bits = static_cast<unsigned char>(properties[0]);
    if (bits > Lzma2LargestDictionaryBits)
        RefuseStream();
    const quint64 declared =
        bits == Lzma2LargestDictionaryBits ? 0xFFFFFFFFu : quint64(2 | (bits & 1)) << (bits / 2 + 11);
    lzma_options_lzma options{};
    options.dict_size = DictionarySize(declared, unpackSize);
    return options;
}

class RawDecoder {
public:
    RawDecoder(LzmaDecoder::Method method, lzma_options_lzma& options)
    {
        const lzma_filter filters[] = {
            {method == LzmaDecoder::Method::Lzma ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA2, &options},
            {LZMA_VLI_UNKNOWN, nullptr},
        };
        if (lzma_raw_decoder(&stream_, filters) != LZMA_OK)
            RefuseStream();
    }
    ~RawDecoder() { lzma_end(&stream_); }
    RawDecoder(const RawDecoder&) = delete;
    RawDecoder& operator=(const RawDecoder&) = delete;

    QByteArray Decode(QByteArrayView packed, quint64 unpackSize)
    {
        stream_.next_in = reinterpret_cast<const uint8_t*>(packed.data());
        stream_.avail_in = size_t(packed.size());
        QByteArray output;
        quint64 produced = 0;
        lzma_ret result = LZMA_OK;
        while (result == LZMA_OK && produced < unpackSize) {
            const quint64 capacity = std::min(unpackSize, std::max(FirstOutputBytes, produced * 2));
            output.resize(qsizetype(capacity));
            stream_.next_out = reinterpret_cast<uint8_t*>(output.data()) + produced;
            stream_.avail_out = size_t(capacity - produced);
            result = lzma_code(&stream_, LZMA_FINISH);
            produced = capacity - stream_.avail_out;
        }
        if (produced != unpackSize)
            RefuseStream();
        return output;
    }

private:
    lzma_stream stream_ = LZMA_STREAM_INIT;
};

} // namespace

QByteArray LzmaDecoder::Decode(Method method, QByteArrayView properties, QByteArrayView packed, quint64 unpackSize)
{
    lzma_options_lzma options =
        method == Method::Lzma ? LzmaOptions(properties, unpackSize) : Lzma2Options(properties, unpackSize);
    RawDecoder decoder(method, options);
    return decoder.Decode(packed, unpackSize);
}

} // namespace quarvel
