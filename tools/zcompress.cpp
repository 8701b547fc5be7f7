// Writes the zlib stream (RFC 1950) of one file into another, at the best compression.
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

// Returns 2 on a wrong argument count and 1 when reading, compressing or writing fails.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zcompress INPUT OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zcompress: cannot read %s\n", argv[1]);
        return 1;
    }
    // Reads the whole input into memory before compressing.
    const std::vector<unsigned char> plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // compressBound gives the most compress2 can need, so the buffer is never too small; compress2
    // then lowers packedSize to the bytes it wrote.
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, plain.data(), static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION)
        != Z_OK) {
        std::fprintf(stderr, "zcompress: compression failed\n");
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packedSize));
    // Checking after the write also catches a failed open, because writing to an unopened stream
    // sets its fail bit.
    if (!out) {
        std::fprintf(stderr, "zcompress: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
