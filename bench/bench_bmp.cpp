// The BMP reader and writer against baselines measured in the same run, on a
// generated 2048 x 2048 24-bit file (12 MiB of pixel rows):
//   - reading: RGBpixmap::readBMPFile against stb_image's stbi_load of the same
//     file, and against a plain fread of its bytes (the floor for any reader);
//   - writing: RGBpixmap::writeBMPFile against stb_image_write's stbi_write_bmp
//     of the same image, and against a plain fwrite of the same bytes.
// The cases take turns within each round, so that a busy moment of the machine
// falls on all of them alike; each time is the median of its rounds. Before
// timing, the file read back by both readers is checked to be the same image.
//   bench_bmp [--rounds N] [--size PIXELS]     (defaults 15 and 2048)
// Each summary ratio is printed on its own line as "ratio: <name> = <value>".

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BenchArgs.h"
#include "RGBpixmap.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Case {
    const char* name;
    std::function<void()> run;
    std::vector<double> ms;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// A picture with detail in every channel, so that no reader is helped by runs of equal bytes.
void fillImage(RGBpixmap& pm, int side)
{
    delete[] pm.pixel;
    pm.pixel = new mRGB[static_cast<std::size_t>(side) * static_cast<std::size_t>(side)];
    pm.nRows = side;
    pm.nCols = side;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            pm.pixel[static_cast<std::size_t>(i) * side + j] =
                mRGB(static_cast<unsigned char>(i * 7 + j), static_cast<unsigned char>(i ^ j),
                     static_cast<unsigned char>(j * 13 - i * 3));
}

std::vector<unsigned char> readAll(const std::string& file)
{
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        unsigned char chunk[1 << 16];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

// Both readers must give the same picture: stb_image puts the top row first,
// the pixmap the bottom row (the first one in the file).
bool sameImage(const std::string& file, int side)
{
    RGBpixmap ours;
    if (ours.readBMPFile(file) != 1 || ours.nRows != side || ours.nCols != side)
        return false;
    int w = 0, h = 0, channels = 0;
    unsigned char* theirs = stbi_load(file.c_str(), &w, &h, &channels, 3);
    bool same = theirs != nullptr && w == side && h == side;
    for (int i = 0; same && i < side; ++i)
        for (int j = 0; same && j < side; ++j) {
            const unsigned char* p = theirs + (static_cast<std::size_t>(side - 1 - i) * side + j) * 3;
            const mRGB& q = ours.at(i, j);
            same = p[0] == q.r && p[1] == q.g && p[2] == q.b;
        }
    stbi_image_free(theirs);
    return same;
}

}  // namespace

int main(int argc, char** argv)
{
    BmpOptions options;
    if (!bmpArgs(&options).parse(argc, argv))
        return kUsageStatus;
    const int rounds = options.rounds;
    const int side = options.side;

    const std::string stem = "/tmp/korvath-bench-bmp-" + std::to_string(static_cast<long>(getpid()));
    const std::string file = stem + ".bmp";
    const std::string scratch = stem + "-out.bmp";

    RGBpixmap image;
    fillImage(image, side);
    if (image.writeBMPFile(file) != 1)
        return 1;
    const std::vector<unsigned char> fileBytes = readAll(file);
    if (!sameImage(file, side)) {
        std::printf("bench_bmp: the reader and stbi_load disagree on %s\n", file.c_str());
        return 1;
    }
    // stb_image_write takes the top row first.
    std::vector<unsigned char> topFirst(static_cast<std::size_t>(side) * side * 3);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const mRGB& p = image.at(side - 1 - i, j);
            unsigned char* q = &topFirst[(static_cast<std::size_t>(i) * side + j) * 3];
            q[0] = p.r;
            q[1] = p.g;
            q[2] = p.b;
        }

    long long sink = 0;
    Case reads[] = {
        {"readBMPFile",
         [&] {
             RGBpixmap pm;
             pm.readBMPFile(file);
             sink += pm.pixel[0].r;
         },
         {}},
        {"stbi_load",
         [&] {
             int w, h, c;
             unsigned char* p = stbi_load(file.c_str(), &w, &h, &c, 3);
             sink += p[0];
             stbi_image_free(p);
         },
         {}},
        {"fread",
         [&] {
             std::vector<unsigned char> buf(fileBytes.size());
             FILE* f = std::fopen(file.c_str(), "rb");
             sink += static_cast<long long>(std::fread(buf.data(), 1, buf.size(), f));
             std::fclose(f);
         },
         {}},
    };
    Case writes[] = {
        {"writeBMPFile", [&] { sink += image.writeBMPFile(scratch); }, {}},
        {"stbi_write_bmp",
         [&] { sink += stbi_write_bmp(scratch.c_str(), side, side, 3, topFirst.data()); },
         {}},
        {"fwrite",
         [&] {
             FILE* f = std::fopen(scratch.c_str(), "wb");
             sink += static_cast<long long>(std::fwrite(fileBytes.data(), 1, fileBytes.size(), f));
             std::fclose(f);
         },
         {}},
    };

    // Round r starts at case r mod 3, so no case always runs first or last.
    const auto timeRound = [](Case* cases, int count, int r) {
        for (int k = 0; k < count; ++k) {
            Case& c = cases[(r + k) % count];
            const Clock::time_point t0 = Clock::now();
            c.run();
            c.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    };
    for (int r = 0; r < rounds; ++r) {
        timeRound(reads, 3, r);
        timeRound(writes, 3, r);
    }
    std::remove(file.c_str());
    std::remove(scratch.c_str());

    std::printf("bench_bmp: %d x %d 24-bit BMP (%zu bytes), median of %d rounds\n", side, side,
                fileBytes.size(), rounds);
    for (const Case* group : {reads, writes})
        for (int k = 0; k < 3; ++k)
            std::printf("  %-15s %9.2f ms\n", group[k].name, median(group[k].ms));
    const double ourRead = median(reads[0].ms), ourWrite = median(writes[0].ms);
    std::printf("ratio: bmp_read_vs_stbi = %.2f\n", ourRead / median(reads[1].ms));
    std::printf("ratio: bmp_read_vs_fread = %.2f\n", ourRead / median(reads[2].ms));
    std::printf("ratio: bmp_write_vs_stbi_write = %.2f\n", ourWrite / median(writes[1].ms));
    std::printf("ratio: bmp_write_vs_fwrite = %.2f\n", ourWrite / median(writes[2].ms));
    return sink == -1 ? 1 : 0;
}
