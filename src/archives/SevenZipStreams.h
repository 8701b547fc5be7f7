#pragma once

#include <QByteArrayView>

#include <optional>
#include <vector>

namespace quarvel {

// The property ids that open each section of a 7z header.
enum class SevenZipId : quint8 {
    End = 0x00,
    Header = 0x01,
    ArchiveProperties = 0x02,
    AdditionalStreamsInfo = 0x03,
    MainStreamsInfo = 0x04,
    FilesInfo = 0x05,
    PackInfo = 0x06,
    UnpackInfo = 0x07,
    SubStreamsInfo = 0x08,
    Size = 0x09,
    Crc = 0x0A,
    Folder = 0x0B,
    CodersUnpackSize = 0x0C,
    NumUnpackStream = 0x0D,
    EmptyStream = 0x0E,
    EmptyFile = 0x0F,
    Anti = 0x10,
    Name = 0x11,
    EncodedHeader = 0x17,
};

// One coder of a folder. Properties views the header the coder was read from.
struct SevenZipCoder {
    QByteArrayView methodId;
    QByteArrayView properties;
    quint64 inStreams = 1;
    quint64 outStreams = 1;
};

// A chain of coders that turns its packed streams into one unpacked stream.
struct SevenZipFolder {
    std::vector<SevenZipCoder> coders;
    // One size per out stream of all its coders.
    std::vector<quint64> unpackSizes;
    // The out stream no other coder takes in: the folder's unpacked data.
    quint64 mainOutStream = 0;
    // The in streams no other coder feeds, which take the folder's packed streams in order.
    quint64 packedStreams = 1;
    std::optional<quint32> crc;

    quint64 UnpackSize() const { return unpackSizes[mainOutStream]; }
};

// One file's data inside a folder's unpacked stream.
struct SevenZipSubstream {
    quint64 size = 0;
    std::optional<quint32> crc;
};

// Where the packed streams lie (from the end of the signature header) and how they unpack.
struct SevenZipStreams {
    quint64 packPosition = 0;
    std::vector<quint64> packSizes;
    std::vector<SevenZipFolder> folders;
    // The files' data, folder by folder, in the order of the files that have some.
    std::vector<SevenZipSubstream> substreams;
};

} // namespace quarvel
