#include "archives/LzmaDecoder.h"

#include "base/QuarvelError.h"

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

// Only the output bounds how far back a match can reach, so the dictionary is sized from it, never
// from the properties. Its floor lets a thread's decoder keep one dictionary from header to header:
// liblzma allocates a new one whenever the size changes.
constexpr quint64 DictionaryFloor = quint64(1) << 20;

uint32_t DictionarySize(quint64 unpackSize)
{
    quint64 size = DictionaryFloor;
    while (size < unpackSize)
        size *= 2;
    return uint32_t(size);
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
    options.dict_size = DictionarySize(unpackSize);
    return options;
}

lzma_options_lzma Lzma2Options(QByteArrayView properties, quint64 unpackSize)
{
    if (properties.size() != 1)
        RefuseStream();
    const unsigned bits = static_cast<unsigned char>(properties[0]);
    if (bits > Lzma2LargestDictionaryBits)
        RefuseStream();
    lzma_options_lzma options{};
    options.dict_size = DictionarySize(unpackSize);
    return options;
}

// One per thread, kept from header to header: liblzma then reuses its state and dictionary instead
// of allocating and clearing them for every archive, which cost more than reading the archive. A
// dictionary above the floor serves one unusually large header and is let go right after it, so a
// hostile header cannot leave the thread holding tens of megabytes.
class RawDecoder {
public:
    RawDecoder() = default;
    ~RawDecoder() { lzma_end(&stream_); }
    RawDecoder(const RawDecoder&) = delete;
    RawDecoder& operator=(const RawDecoder&) = delete;

    QByteArray Decode(LzmaDecoder::Method method, lzma_options_lzma& options, QByteArrayView packed, quint64 unpackSize)
    {
        const LargeDictionaryRelease release{*this, options.dict_size > DictionaryFloor};
        return DecodeKept(method, options, packed, unpackSize);
    }

private:
    struct LargeDictionaryRelease {
        RawDecoder& decoder;
        bool large;

        ~LargeDictionaryRelease()
        {
            if (large)
                decoder.Release();
        }
    };

    void Release()
    {
        lzma_end(&stream_);
        stream_ = LZMA_STREAM_INIT;
    }

    QByteArray DecodeKept(LzmaDecoder::Method method, lzma_options_lzma& options, QByteArrayView packed,
                          quint64 unpackSize)
    {
        const lzma_filter filters[] = {
            {method == LzmaDecoder::Method::Lzma ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA2, &options},
            {LZMA_VLI_UNKNOWN, nullptr},
        };
        if (lzma_raw_decoder(&stream_, filters) != LZMA_OK)
            RefuseStream();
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
            result = lzma_code(&stream_, LZMA_RUN);
            produced = capacity - stream_.avail_out;
        }
        if (produced != unpackSize)
            RefuseStream();
        return output;
    }

    lzma_stream stream_ = LZMA_STREAM_INIT;
};

} // namespace

QByteArray LzmaDecoder::Decode(Method method, QByteArrayView properties, QByteArrayView packed, quint64 unpackSize)
{
    lzma_options_lzma options = method == Method::Lzma ? LzmaOptions(properties, unpackSize)
                                                       : Lzma2Options(properties, unpackSize);
    thread_local RawDecoder decoder;
    return decoder.Decode(method, options, packed, unpackSize);
}

} // namespace quarvel
