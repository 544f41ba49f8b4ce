#include "DataPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "RGBpixmap.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// Windows has no O_CLOEXEC; _O_NOINHERIT keeps the descriptor from child processes alike.
constexpr int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
// Non-blocking too: should the name be swapped for a pipe after the type check, the open
// still does not wait for a writer.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
#endif

// Whether path is a regular file that opens for reading. The type is checked
// first: opening a named pipe would wait for a writer, and a folder or a device
// of that name would not read as an image.
bool readableRegularFile(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = open(path.c_str(), kReadFlags);
    if (fd < 0)
        return false;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular;
}

// Whether anything at all goes by that name, even a dangling link or an entry
// in a folder that cannot be searched; a name that is simply absent is not.
bool present(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::symlink_status(path, ec);
    if (ec)
        return ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory;
    return st.type() != std::filesystem::file_type::not_found;
}

}  // namespace

#ifdef _WIN32
// The name is handed to the narrow file functions, which read it in the ANSI code
// page; a folder that code page cannot spell is not used.
std::string executableDir()
{
    std::wstring exe(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
        if (n == 0)
            return {};
        if (n < exe.size()) {
            exe.resize(n);
            break;
        }
        exe.resize(exe.size() * 2);  // truncated: try a larger buffer
    }
    const std::wstring dir = std::filesystem::path(exe).parent_path().wstring();
    if (dir.empty())
        return {};
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, dir.data(),
                                         static_cast<int>(dir.size()), nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy)
        return {};
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, dir.data(), static_cast<int>(dir.size()), narrow.data(),
                        size, nullptr, nullptr);
    return narrow;
}

// The zip keeps korvath.exe and texture\ side by side, so the data folder is the
// executable's own folder.
std::string installedDataDir() { return executableDir(); }
#else
std::string executableDir()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.is_absolute())
        return {};
    return exe.parent_path().string();
}

std::string installedDataDir()
{
    const std::string dir = executableDir();
    if (dir.empty())
        return {};
    // /proc/self/exe names the executable itself, with symbolic links resolved, so
    // going up from its folder lexically is safe.
    return (std::filesystem::path(dir) / ".." / "share" / "korvath").lexically_normal().string();
}
#endif

namespace {
// The installed copy's name, or empty when the installed folder is unknown.
std::string installedCopy(const std::string& relativeName, const std::string& installedDir)
{
    if (installedDir.empty())
        return {};
#ifdef _WIN32
    // Joined as text: std::filesystem would read these names as UTF-8, while they are
    // in the ANSI code page, like every narrow file name on Windows.
    return installedDir + '\\' + relativeName;
#else
    return (std::filesystem::path(installedDir) / relativeName).string();
#endif
}
}  // namespace

std::string findDataFile(const std::string& relativeName, const std::string& installedDir)
{
    if (readableRegularFile(relativeName))
        return relativeName;
    std::string installed = installedCopy(relativeName, installedDir);
    if (!installed.empty() && readableRegularFile(installed))
        return installed;
    return relativeName;
}

std::string findDataFile(const std::string& relativeName)
{
    return findDataFile(relativeName, installedDataDir());
}

namespace {
// One copy of an image, read into a pixmap of its own: what the reader said, and whether the
// image can be used as it is.
struct ImageCopy {
    std::string path;
    RGBpixmap image;
    BmpReadReport report;
    int result = 0;

    explicit ImageCopy(std::string name) : path(std::move(name)) { result = image.readBMPFile(path, report); }

    // Read, and whole: a file cut short shows black where its pixels are missing.
    bool usable() const { return result == 1 && report.missingBytes == 0; }
    bool cutShort() const { return result == 1 && report.missingBytes > 0; }

    // What the reader said; for a copy cut short, with blackened, that its missing pixels
    // are black in the image used.
    void print(bool blackened) const
    {
        std::string text = report.messages;
        if (cutShort())
            text += shortFileMessage(path, report.missingBytes, blackened);
        if (!text.empty()) {
            std::fputs(text.c_str(), stdout);
            std::fflush(stdout);
        }
    }

    // Hands the image read over to target.
    void moveInto(RGBpixmap& target)
    {
        std::swap(target.pixel, image.pixel);
        std::swap(target.nRows, image.nRows);
        std::swap(target.nCols, image.nCols);
    }
};
}  // namespace

int readDataImage(RGBpixmap& image, const std::string& relativeName, const std::string& installedDir)
{
    const std::string installed = installedCopy(relativeName, installedDir);
    // The working folder's copy, when anything goes by its name, is read first. A missing one
    // is passed over quietly while the installed copy stands in.
    std::optional<ImageCopy> working;
    if (present(relativeName) || installed.empty())
        working.emplace(relativeName);
    if (working && working->usable()) {
        working->print(false);
        working->moveInto(image);
        return 1;
    }
    if (installed.empty()) {
        working->print(true);
        if (working->cutShort())
            working->moveInto(image);
        return working->result;
    }
    ImageCopy fallback(installed);
    if (fallback.usable()) {
        if (working) {
            working->print(false);
            std::printf("korvath: using the installed copy %s instead\n", installed.c_str());
            std::fflush(stdout);
        }
        fallback.moveInto(image);
        return 1;
    }
    // Neither copy can be used: each place tried is reported, in the order tried. A copy cut
    // short, the working folder's first, is still better than no image: it is used with its
    // missing pixels black.
    if (!working)
        working.emplace(relativeName);
    ImageCopy* const used = working->cutShort() ? &*working : fallback.cutShort() ? &fallback : nullptr;
    working->print(used == &*working);
    fallback.print(used == &fallback);
    if (used == nullptr)
        return 0;
    used->moveInto(image);
    return 1;
}
