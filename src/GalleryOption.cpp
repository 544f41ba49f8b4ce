#include "GalleryOption.h"

#include <cstring>

GalleryOption takeGalleryOption(int& argc, char** argv)
{
    GalleryOption option;
    int i = 1;
    while (i < argc) {
        if (std::strcmp(argv[i], "--gallery") != 0) {
            ++i;
            continue;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            option.error = "--gallery needs a directory: korvath --gallery DIR";
            return option;
        }
        // An option where the directory belongs is a slip, not a folder name
        // ("./-name" still names such a folder).
        if (argv[i + 1][0] == '-') {
            option.error = std::string("--gallery needs a directory, not the option '") + argv[i + 1] +
                           "': korvath --gallery DIR";
            return option;
        }
        if (option.requested) {
            option.error = "--gallery is given more than once";
            return option;
        }
        option.requested = true;
        option.dir = argv[i + 1];
        // The rest moves down over the two arguments, the terminating null included.
        for (int j = i; j + 2 <= argc; ++j)
            argv[j] = argv[j + 2];
        argc -= 2;
    }
    return option;
}
