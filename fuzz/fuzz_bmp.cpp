// Fuzz target for the BMP reader: any bytes at all must be read or refused
// without a crash, a hang on a huge header, or a read of uninitialised memory.
// Built with clang, libFuzzer drives it; with other compilers a small main
// replays the files named on the command line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "RGBpixmap.h"

namespace {
std::string scratchPath()
{
    return "/tmp/korvath-fuzz-" + std::to_string(static_cast<long>(getpid())) + ".bmp";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader works on named files, so each input goes through one.
    const std::string path = scratchPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RGBpixmap pixmap;
    if (pixmap.readBMPFile(path) == 1) {
        // Touch every pixel so that the sanitizers see any undefined value.
        unsigned int sum = 0;
        const long long count = static_cast<long long>(pixmap.nRows) * pixmap.nCols;
        for (long long i = 0; i < count; ++i)
            sum += pixmap.pixel[i].r + pixmap.pixel[i].g + pixmap.pixel[i].b;
        if (sum == 0xFFFFFFFFu)
            std::printf("%u\n", sum);
    }
    std::remove(path.c_str());
    return 0;
}

#ifndef KORVATH_LIBFUZZER
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    return 0;
}
#endif
