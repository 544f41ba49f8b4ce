#pragma once
// What the benchmarks that open windows share: the check for an X display and the move to
// the source tree, whose texture/ holds the images the viewer reads, and the median they
// report. KORVATH_SOURCE_DIR is defined by the build for each benchmark that includes this.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// 0 when there is an X display and the working directory is now the source tree; otherwise
// the status to exit with: 77 ("no display here", which CTest reports as skipped) without a
// display unless KORVATH_REQUIRE_DISPLAY=1, and 1 on failure.
inline int enterSourceTreeWithDisplay(const char* program)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        const char* require = std::getenv("KORVATH_REQUIRE_DISPLAY");
        std::fprintf(stderr, "%s: no X display (DISPLAY is not set)\n", program);
        return (require != nullptr && std::strcmp(require, "1") == 0) ? 1 : 77;
    }
    if (chdir(KORVATH_SOURCE_DIR) != 0) {
        std::perror((std::string(program) + ": chdir " KORVATH_SOURCE_DIR).c_str());
        return 1;
    }
    return 0;
}

// The median of v; 0 for no values.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
