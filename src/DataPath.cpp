#include "DataPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// Windows has no O_CLOEXEC; _O_NOINHERIT keeps the descriptor from child processes alike.
constexpr int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC;
#endif

// Whether path opens for reading and is a regular file: a folder or a device
// of that name would open but not read as an image.
bool readableRegularFile(const std::string& path)
{
    const int fd = open(path.c_str(), kReadFlags);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular;
}

}  // namespace

#ifdef _WIN32
// The zip keeps korvath.exe and texture\ side by side, so the data folder is the
// executable's own folder. The name is handed to the narrow file functions, which
// read it in the ANSI code page; a folder that code page cannot spell is not used.
std::string installedDataDir()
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
#else
std::string installedDataDir()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.is_absolute())
        return {};
    // The link names the executable itself, with symbolic links resolved, so
    // going up from its folder lexically is safe.
    return (exe.parent_path() / ".." / "share" / "korvath").lexically_normal().string();
}
#endif

std::string findDataFile(const std::string& relativeName, const std::string& installedDir)
{
    if (readableRegularFile(relativeName))
        return relativeName;
    if (!installedDir.empty()) {
#ifdef _WIN32
        // Joined as text: std::filesystem would read these names as UTF-8, while they are
        // in the ANSI code page, like every narrow file name on Windows.
        std::string installed = installedDir + '\\' + relativeName;
#else
        std::string installed = (std::filesystem::path(installedDir) / relativeName).string();
#endif
        if (readableRegularFile(installed))
            return installed;
    }
    return relativeName;
}

std::string findDataFile(const std::string& relativeName)
{
    return findDataFile(relativeName, installedDataDir());
}
