// The soak's menu driver (tests/soak/run.sh): picks entries of the popup menu of a viewer that
// the soak started, through the end-to-end harness's own menu driver (e2e/E2EHarness.h), which
// finds the menus' windows and their entries on the screen.
//
//   soak_menu shape                        one line per main-menu entry, in order: its
//                                          submenu's entry count (0 for a plain entry), its
//                                          text and its submenu's entry texts, separated by tabs
//   soak_menu count SUBMENU                the entry count of that submenu
//   soak_menu pick PID WINDOW MAIN [SUB]   closes any open menu, then picks main-menu entry
//                                          MAIN of the viewer with that pid and X window id,
//                                          and for a submenu its entry SUB; each is a text or
//                                          a position from 0 (no entry's text is a number)
//
// Exits 0 when done, 1 when the pick failed (the reason on standard error), 2 on a bad
// command line.

#include <sys/types.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "E2EHarness.h"

namespace {

constexpr int kUsageStatus = 2;

int usage()
{
    std::fprintf(stderr, "usage: soak_menu shape\n"
                         "       soak_menu count SUBMENU\n"
                         "       soak_menu pick PID WINDOW MAIN [SUB]\n");
    return kUsageStatus;
}

// The whole of text as a number from 0; -1 for anything else.
long number(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && v <= INT_MAX ? v : -1;
}

// The position of text (or the position text names) among labels; -1 when there is none.
int position(const std::vector<std::string>& labels, const std::string& text)
{
    const long n = number(text);
    if (n >= 0)
        return n < static_cast<long>(labels.size()) ? static_cast<int>(n) : -1;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == text)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> mainLabels()
{
    std::vector<std::string> labels;
    for (const MenuEntry& item : e2e::mainMenu())
        labels.push_back(item.label);
    return labels;
}

int pick(const std::vector<std::string>& args)
{
    if (args.size() < 3 || args.size() > 4)
        return usage();
    const long pid = number(args[0]);
    if (pid <= 0 || number(args[1]) < 0)
        return usage();

    const int mainIndex = position(mainLabels(), args[2]);
    if (mainIndex < 0) {
        std::fprintf(stderr, "soak_menu: the menu has no entry \"%s\"\n", args[2].c_str());
        return 1;
    }
    const MenuEntry& item = e2e::mainMenu()[static_cast<std::size_t>(mainIndex)];
    int sub = -1;
    if (args.size() == 4) {
        sub = position(item.entries, args[3]);
        if (sub < 0) {
            std::fprintf(stderr, "soak_menu: \"%s\" has no entry \"%s\"\n", item.label.c_str(),
                         args[3].c_str());
            return 1;
        }
    }
    if (item.entries.empty() != (sub < 0)) {
        std::fprintf(stderr, "soak_menu: \"%s\" %s\n", item.label.c_str(),
                     sub < 0 ? "needs an entry of its submenu" : "has no submenu");
        return 1;
    }

    e2e::KorvathProcess viewer;
    if (!viewer.attach(static_cast<pid_t>(pid), args[1]) || !viewer.closeMenus() ||
        !viewer.pickMenuAt(mainIndex, sub)) {
        std::fprintf(stderr, "soak_menu: %s\n", viewer.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty())
        return usage();
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());

    if (command == "shape" && rest.empty()) {
        for (const MenuEntry& item : e2e::mainMenu()) {
            std::printf("%zu\t%s", item.entries.size(), item.label.c_str());
            for (const std::string& entry : item.entries)
                std::printf("\t%s", entry.c_str());
            std::printf("\n");
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (command == "count" && rest.size() == 1) {
        const int mainIndex = position(mainLabels(), rest[0]);
        if (mainIndex < 0) {
            std::fprintf(stderr, "soak_menu: the menu has no entry \"%s\"\n", rest[0].c_str());
            return 1;
        }
        std::printf("%zu\n", e2e::mainMenu()[static_cast<std::size_t>(mainIndex)].entries.size());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (command == "pick")
        return pick(rest);
    return usage();
}
