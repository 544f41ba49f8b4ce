// Where the viewer finds a data file: the working folder first, then the installed data
// folder beside the program, else the name as given (so the reader reports it as before).

#include "DataPath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "texture/sun.bmp";

enum class Entry { None, File, Folder };

// A working folder and an installed data folder in a fresh temporary directory; the test
// runs inside the working folder.
class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "korvath-datapath-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        work_ = root_ / "work";
        installed_ = root_ / "share" / "korvath";
        fs::create_directories(work_);
        fs::create_directories(installed_);
        previous_ = fs::current_path();
        fs::current_path(work_);
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static void make(const fs::path& path, Entry entry)
    {
        if (entry == Entry::None)
            return;
        fs::create_directories(entry == Entry::Folder ? path : path.parent_path());
        if (entry == Entry::File)
            std::ofstream(path) << "BM";
    }

    fs::path root_, work_, installed_, previous_;
};

TEST_F(DataPathTest, WorkingFolderFirstThenInstalledFolderElseTheNameAsGiven)
{
    struct Case {
        const char* name;
        Entry inWork;
        Entry inInstalled;
        bool installedFolderKnown;
        bool expectInstalled;
    };
    const Case cases[] = {
        {"in both: the working folder wins", Entry::File, Entry::File, true, false},
        {"only in the working folder", Entry::File, Entry::None, true, false},
        {"only installed", Entry::None, Entry::File, true, true},
        {"a folder of that name in the working folder is passed over", Entry::Folder, Entry::File, true,
         true},
        {"in neither", Entry::None, Entry::None, true, false},
        {"a folder installed, nothing in the working folder", Entry::None, Entry::Folder, true, false},
        {"installed folder unknown", Entry::None, Entry::File, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(work_ / "texture");
        fs::remove_all(installed_ / "texture");
        make(work_ / kName, c.inWork);
        make(installed_ / kName, c.inInstalled);

        const std::string found = findDataFile(kName, c.installedFolderKnown ? installed_.string() : "");
        EXPECT_EQ(found, c.expectInstalled ? (installed_ / kName).string() : std::string(kName));
    }
}

#ifdef _WIN32
// A user's folder may hold a letter beyond ASCII (C:\Users\Zoë); the program's narrow file
// names are in the ANSI code page, which spells that letter.
TEST_F(DataPathTest, InstalledFolderWithALetterBeyondAscii)
{
    const fs::path folder = root_ / L"Zo\u00eb";
    make(folder / kName, Entry::File);
    const std::wstring wide = folder.wstring();
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
    ASSERT_GT(size, 0);
    ASSERT_FALSE(lossy) << "the ANSI code page cannot spell the folder's name";
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        narrow.data(), size, nullptr, nullptr);
    EXPECT_EQ(findDataFile(kName, narrow), narrow + "\\" + kName);
}

// The zip keeps the images in texture\ beside korvath.exe.
TEST(DataPath, InstalledFolderIsTheExecutablesFolder)
{
    const fs::path exe = fs::canonical(_wpgmptr);
    EXPECT_EQ(installedDataDir(), exe.parent_path().string());
}
#else
TEST(DataPath, InstalledFolderIsShareKorvathBesideTheExecutablesFolder)
{
    const fs::path exe = fs::canonical("/proc/self/exe");
    EXPECT_EQ(installedDataDir(), (exe.parent_path().parent_path() / "share" / "korvath").string());
}
#endif

}  // namespace
