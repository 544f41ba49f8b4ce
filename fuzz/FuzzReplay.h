#pragma once
// Without libFuzzer (another compiler, or a build that only replays), a fuzz target is a program
// that hands each file named on its command line to the target's entry point once, so the corpus
// and any crashing input can be run again under a debugger.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

inline int replayFiles(int argc, char** argv, int (*testOneInput)(const std::uint8_t*, std::size_t))
{
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        testOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    return 0;
}
