// Where the viewer finds a data file: the working folder first, then the installed data
// folder beside the program, else the name as given (so the reader reports it as before).

#include "DataPath.h"
#include "RGBpixmap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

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
// copy; and the reader's report of each place tried when neither can be read.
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
    const std::string installedMissing = " can't open file: " + installedFile +
                                         "\nkorvath: " + installedFile + ": No such file or directory\n";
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
         std::string(" can't open file: ") + kName + "\nkorvath: " + kName +
             ": a named pipe, not an image file\n" + usingInstalled},
        {"an empty file in the working folder", Copy::Empty, Copy::Blue, 1, Copy::Blue,
         std::string("not a 24 bit/pixelimage!\nkorvath: ") + kName + ": the file is empty\n" +
             usingInstalled},
        {"a named pipe and nothing installed", Copy::Pipe, Copy::None, 0, Copy::None,
         std::string(" can't open file: ") + kName + "\nkorvath: " + kName +
             ": a named pipe, not an image file\n" + installedMissing},
        {"an unreadable installed copy is never opened", Copy::None, Copy::Pipe, 0, Copy::None,
         missing + " can't open file: " + installedFile + "\nkorvath: " + installedFile +
             ": a named pipe, not an image file\n"},
#endif
        {"in neither", Copy::None, Copy::None, 0, Copy::None, missing + installedMissing},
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

// A 64 x 64 image of one colour, as the bytes of its file.
std::string imageBytes(const fs::path& scratch, const mRGB& colour)
{
    RGBpixmap image;
    image.makeCheckerboard();
    for (int i = 0; i < image.nRows * image.nCols; ++i)
        image.pixel[i] = colour;
    EXPECT_EQ(image.writeBMPFile(scratch.string()), 1);
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void setLong(std::string& bytes, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] =
            static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFFu);
}

// How a copy of an image can be unusable, each made from the whole file's bytes.
enum class Fault {
    Missing,
    Folder,
    SymlinkLoop,
    NoPermission,
    Empty,
    NoSignature,
    TopDown,
    NegativeWidth,
    HeaderCut,
    PixelsCut
};

// Puts a copy with fault at file, made from whole (the bytes of a good 64 x 64 file).
void placeFaulty(const fs::path& file, Fault fault, const std::string& whole)
{
    if (fault == Fault::Missing)
        return;
    fs::create_directories(file.parent_path());
    if (fault == Fault::Folder) {
        fs::create_directory(file);
        return;
    }
    if (fault == Fault::SymlinkLoop) {
        fs::create_symlink(file.filename(), file);
        return;
    }
    std::string bytes = whole;
    switch (fault) {
    case Fault::Empty:
        bytes.clear();
        break;
    case Fault::NoSignature:
        bytes[0] = 'X';
        break;
    case Fault::TopDown:
        setLong(bytes, 22, -64);
        break;
    case Fault::NegativeWidth:
        setLong(bytes, 18, -64);
        break;
    case Fault::HeaderCut:
        bytes.resize(40);
        break;
    case Fault::PixelsCut:
        bytes.resize(bytes.size() - 1000);
        break;
    default:
        break;
    }
    std::ofstream(file, std::ios::binary) << bytes;
    if (fault == Fault::NoPermission)
        fs::permissions(file, fs::perms::none);
}

// What the reader says of a copy at name with fault; a cut pixel row's line also says the
// missing pixels are black when the copy is the one used.
std::string faultReport(const std::string& name, Fault fault, bool used)
{
    const std::string cannotOpen = " can't open file: " + name + "\nkorvath: " + name + ": ";
    switch (fault) {
    case Fault::Missing:
        return cannotOpen + "No such file or directory\n";
    case Fault::Folder:
        return cannotOpen + "a folder, not an image file\n";
    case Fault::SymlinkLoop:
        return cannotOpen + std::make_error_code(std::errc::too_many_symbolic_link_levels).message() + "\n";
    case Fault::NoPermission:
        return cannotOpen + "Permission denied\n";
    case Fault::Empty:
        return "not a 24 bit/pixelimage!\nkorvath: " + name + ": the file is empty\n";
    case Fault::NoSignature:
        return "korvath: " + name + ": not a BMP file\n";
    case Fault::TopDown:
        return "unsupported image size: 64 x -64\nkorvath: " + name + ": top-down images are not supported\n";
    case Fault::NegativeWidth:
        return "unsupported image size: -64 x 64\nkorvath: " + name + ": the width is negative (-64)\n";
    case Fault::HeaderCut:
        return "korvath: " + name + ": only 40 bytes, too short for the 54-byte header of a BMP image\n";
    case Fault::PixelsCut:
        return " file too short: " + name + " lacks 1000 bytes" +
               (used ? "; the missing pixels are black" : "") + "\n";
    }
    return {};
}

struct FaultCase {
    const char* name;
    Fault fault;
};

// Every kind of working copy that cannot be used; the ones only a user other than root can
// make (a file without read permission) are left out for root, which reads any file.
std::vector<FaultCase> faultCases()
{
    std::vector<FaultCase> cases = {
        {"missing", Fault::Missing},
        {"a folder in the file's place", Fault::Folder},
        {"an empty file", Fault::Empty},
        {"no BM signature", Fault::NoSignature},
        {"top-down", Fault::TopDown},
        {"a negative width", Fault::NegativeWidth},
        {"cut inside the header", Fault::HeaderCut},
        {"cut inside the pixels", Fault::PixelsCut},
    };
#ifndef _WIN32
    // A link to itself cannot be opened, by root either.
    cases.push_back({"a link that loops", Fault::SymlinkLoop});
    if (geteuid() != 0)
        cases.push_back({"no permission to read", Fault::NoPermission});
#endif
    return cases;
}

// Any working copy that cannot be used gives way to a good installed copy, a file cut short
// included: its black pixels are no image to show. The working copy's fault is reported, then
// the line that names the copy used instead; a missing working copy is passed over quietly.
// With no usable copy anywhere, each place is reported; a cut-short working copy is then
// used as it is, with its missing pixels black, and anything else leaves the image empty.
TEST_F(DataPathTest, EveryUnusableWorkingCopyGivesWayToTheInstalledOne)
{
    // The working copy is made from a red image, the installed one is blue.
    const std::string red = imageBytes(root_ / "red.bmp", mRGB(255, 0, 0));
    const std::string blue = imageBytes(root_ / "blue.bmp", mRGB(0, 0, 255));
    const std::string installedFile = (installed_ / kName).string();
    for (const FaultCase& c : faultCases()) {
        for (const bool installedGood : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (installedGood ? ", installed copy good" : ", none installed"));
            fs::remove_all(work_ / "texture");
            fs::remove_all(installed_ / "texture");
            placeFaulty(work_ / kName, c.fault, red);
            if (installedGood) {
                fs::create_directories((installed_ / kName).parent_path());
                std::ofstream(installed_ / kName, std::ios::binary) << blue;
            }
            RGBpixmap image;
            testing::internal::CaptureStdout();
            const int result = readDataImage(image, kName, installed_.string());
            const std::string output = testing::internal::GetCapturedStdout();
            if (installedGood) {
                EXPECT_EQ(result, 1);
                EXPECT_EQ(output, c.fault == Fault::Missing ? std::string()
                                                            : faultReport(kName, c.fault, false) +
                                                                  "korvath: using the installed copy " +
                                                                  installedFile + " instead\n");
                ASSERT_NE(image.pixel, nullptr);
                ASSERT_EQ(image.nRows, 64);
                ASSERT_EQ(image.nCols, 64);
                EXPECT_EQ(image.at(0, 0).b, 255) << "the installed copy's first pixel";
                EXPECT_EQ(image.at(63, 63).b, 255) << "the installed copy's last pixel";
            } else {
                const bool cutShort = c.fault == Fault::PixelsCut;
                EXPECT_EQ(result, cutShort ? 1 : 0);
                EXPECT_EQ(output, faultReport(kName, c.fault, true) +
                                      faultReport(installedFile, Fault::Missing, false));
                if (cutShort) {
                    ASSERT_NE(image.pixel, nullptr);
                    EXPECT_EQ(image.at(0, 0).r, 255) << "the working copy's first pixel";
                    EXPECT_EQ(image.at(63, 63).r, 0) << "a missing pixel";
                } else {
                    EXPECT_EQ(image.pixel, nullptr);
                }
            }
        }
    }
}

// When neither copy can be used, each place tried is named with its own reason: the installed
// copy's as well as the working folder's, in the order they are tried.
TEST_F(DataPathTest, NamesEachPlaceTriedAndItsReason)
{
    const std::string blue = imageBytes(root_ / "blue.bmp", mRGB(0, 0, 255));
    const std::string installedFile = (installed_ / kName).string();
    for (const Fault inWork : {Fault::Missing, Fault::Empty}) {
        for (const FaultCase& c : faultCases()) {
            if (c.fault == Fault::PixelsCut)
                continue;  // a cut-short copy is used; see above
            SCOPED_TRACE(std::string("working copy ") + (inWork == Fault::Missing ? "missing" : "empty") +
                         ", installed copy " + c.name);
            fs::remove_all(work_ / "texture");
            fs::remove_all(installed_ / "texture");
            placeFaulty(work_ / kName, inWork, blue);
            placeFaulty(installed_ / kName, c.fault, blue);
            RGBpixmap image;
            testing::internal::CaptureStdout();
            const int result = readDataImage(image, kName, installed_.string());
            EXPECT_EQ(testing::internal::GetCapturedStdout(),
                      faultReport(kName, inWork, false) + faultReport(installedFile, c.fault, false));
            EXPECT_EQ(result, 0);
            EXPECT_EQ(image.pixel, nullptr);
        }
    }
    // A cut-short installed copy is used, as a cut-short working copy would be.
    fs::remove_all(work_ / "texture");
    fs::remove_all(installed_ / "texture");
    placeFaulty(installed_ / kName, Fault::PixelsCut, blue);
    RGBpixmap image;
    testing::internal::CaptureStdout();
    EXPECT_EQ(readDataImage(image, kName, installed_.string()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              faultReport(kName, Fault::Missing, false) + faultReport(installedFile, Fault::PixelsCut, true));
    ASSERT_NE(image.pixel, nullptr);
    EXPECT_EQ(image.at(0, 0).b, 255);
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
