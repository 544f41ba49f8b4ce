/*
 * Fills the template's last six characters with random letters and digits until _mkdir accepts the
 * name, so checking and creating are one step.
 */
#include "WindowsCompat.h"

#include <direct.h>

#include <cerrno>
#include <cstring>
#include <random>

extern "C" char* mkdtemp(char* templ)
{
    const size_t length = templ == nullptr ? 0 : std::strlen(templ);
    if (length < 6 || std::strcmp(templ + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device entropy;
    std::mt19937 rng(entropy());
    // Bounds are inclusive and sizeof counts the NUL: 37 - 2 = 35, the index of '9'.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = length - 6; i < length; ++i)
            templ[i] = kLetters[pick(rng)];
        if (_mkdir(templ) == 0)
            return templ;
        // Only a taken name merits another draw; other failures keep _mkdir's errno.
        if (errno != EEXIST)
            return nullptr;
    }
    errno = EEXIST;
    return nullptr;
}
