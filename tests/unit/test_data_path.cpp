// Where the viewer finds a data file: the working folder first, then the installed data
// folder beside the program, else the name as given (so the reader reports it as before).

#include "DataPath.h"
#include "RGBpixmap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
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

enum class Entry { None, File, Folder, Pipe };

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
        if (entry == Entry::Pipe) {
#ifdef _WIN32
            FAIL() << "no named pipes in a Windows folder";
#else
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
#endif
        }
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
#ifndef _WIN32
        // Opening a named pipe for reading waits for a writer: the lookup must not open it.
        {"a named pipe of that name in the working folder is passed over", Entry::Pipe, Entry::File, true,
         true},
        {"a named pipe installed, nothing in the working folder", Entry::None, Entry::Pipe, true, false},
#endif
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

// What the viewer reads for an image, and what it says: the working folder's copy when
// anything goes by its name, the installed copy in its place when that read fails, said in
// one line after the reader's own report; the installed copy quietly when there is no working
// copy; and the reader's report of the name as given when neither can be read.
TEST_F(DataPathTest, ReadsTheWorkingCopyElseTheInstalledOneAndSaysSo)
{
    enum class Copy { None, Red, Blue, Empty, Pipe };
    const auto place = [](const fs::path& file, Copy copy) {
        if (copy == Copy::None)
            return;
        fs::create_directories(file.parent_path());
        if (copy == Copy::Pipe) {
#ifdef _WIN32
            FAIL() << "no named pipes in a Windows folder";
#else
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
#endif
            return;
        }
        if (copy == Copy::Empty) {
            std::ofstream{file};
            return;
        }
        RGBpixmap image;
        image.makeCheckerboard();
        for (int i = 0; i < image.nRows * image.nCols; ++i)
            image.pixel[i] = copy == Copy::Red ? mRGB(255, 0, 0) : mRGB(0, 0, 255);
        ASSERT_EQ(image.writeBMPFile(file.string()), 1);
    };
    const std::string installedFile = (installed_ / kName).string();
    const std::string missing =
        std::string(" can't open file: ") + kName + "\nkorvath: " + kName + ": No such file or directory\n";
    const std::string usingInstalled = "korvath: using the installed copy " + installedFile + " instead\n";
    struct Case {
        const char* name;
        Copy inWork;
        Copy inInstalled;
        int result;
        Copy read;  // whose pixels the image holds, None for an image left empty
        std::string output;
    };
    const Case cases[] = {
        {"the working copy wins", Copy::Red, Copy::Blue, 1, Copy::Red, ""},
        {"only installed: read quietly", Copy::None, Copy::Blue, 1, Copy::Blue, ""},
#ifndef _WIN32
        {"a named pipe in the working folder", Copy::Pipe, Copy::Blue, 1, Copy::Blue,
         std::string(" can't open file: ") + kName + "\nkorvath: " + kName + ": a named pipe, not an image file\n" +
             usingInstalled},
        {"an empty file in the working folder", Copy::Empty, Copy::Blue, 1, Copy::Blue,
         std::string("not a 24 bit/pixelimage!\nkorvath: ") + kName + ": the file is empty\n" + usingInstalled},
        {"a named pipe and nothing installed", Copy::Pipe, Copy::None, 0, Copy::None,
         std::string(" can't open file: ") + kName + "\nkorvath: " + kName + ": a named pipe, not an image file\n"},
        {"an unreadable installed copy is never opened", Copy::None, Copy::Pipe, 0, Copy::None, missing},
#endif
        {"in neither", Copy::None, Copy::None, 0, Copy::None, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(work_ / "texture");
        fs::remove_all(installed_ / "texture");
        place(work_ / kName, c.inWork);
        place(installed_ / kName, c.inInstalled);

        RGBpixmap image;
        testing::internal::CaptureStdout();
        const int result = readDataImage(image, kName, installed_.string());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(result, c.result);
        if (c.read == Copy::None) {
            EXPECT_EQ(image.pixel, nullptr);
        } else {
            ASSERT_NE(image.pixel, nullptr);
            EXPECT_EQ(image.pixel[0].r, c.read == Copy::Red ? 255 : 0);
            EXPECT_EQ(image.pixel[0].b, c.read == Copy::Blue ? 255 : 0);
        }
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
