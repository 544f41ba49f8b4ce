#include "GalleryFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/file.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "GalleryInterrupt.h"
#include "GalleryStates.h"

#ifdef _WIN32
#include <windows.h>
#endif

const char* const kGalleryContactSheetFile = "contact-sheet.png";
const char* const kGalleryIndexFile = "index.html";
const char* const kGalleryIndexMarker = "<!-- korvath gallery index -->";
const char* const kGalleryOwnPrefix = ".korvath-gallery.";
const char* const kGalleryProbeName = "probe";
const char* const kGalleryLockFile = ".korvath-gallery.lock";

namespace {

#ifdef _WIN32
std::string windowsErrorText(DWORD err)
{
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, err,
                                   0, text, sizeof text, nullptr);
    std::string message(text, n);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "the write failed" : message;
}
#endif

}  // namespace

std::string galleryErrnoText(int err) { return err != 0 ? std::strerror(err) : "the write failed"; }

std::string joinGalleryPath(const std::string& dir, const std::string& file)
{
    return (std::filesystem::path(dir) / file).string();
}

// The temporary file beside `path` is removed on any failure.
bool writeFileThrough(const std::string& path, const std::function<bool(std::FILE*)>& fill,
                      std::string* error)
{
    const std::filesystem::path target(path);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::string tmp = (dir / (kGalleryOwnPrefix + target.filename().string() + ".XXXXXX")).string();
    // Removes the temporary file, with nothing left for an interruption to remove.
    const auto discard = [&tmp]() {
        const HeldGalleryInterruptions held;
        unlink(tmp.c_str());
        forgetGalleryTemporary();
    };
    int fd = -1;
    errno = 0;
    {
        const HeldGalleryInterruptions held;
        fd = mkstemp(tmp.data());
        if (fd >= 0)
            recordGalleryTemporary(tmp);
    }
    if (fd < 0) {
        *error = "cannot write " + path + ": " + galleryErrnoText(errno);
        return false;
    }
    std::FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
        *error = "cannot write " + path + ": " + galleryErrnoText(errno);
        close(fd);
        discard();
        return false;
    }
    errno = 0;
    const bool filled = fill(f) && std::fflush(f) == 0 && std::ferror(f) == 0;
    const int fillErr = errno;
    const bool closed = std::fclose(f) == 0;
    if (!filled || !closed) {
        *error = "cannot write " + path + ": " + galleryErrnoText(filled ? errno : fillErr);
        discard();
        return false;
    }
    // The usual permissions under the umask, as for any file the user writes; mkstemp gave 600.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(tmp.c_str(), 0666 & ~mask);
    bool renamed = false;
    std::string reason;
    {
        const HeldGalleryInterruptions held;
#ifdef _WIN32
        // Windows' rename refuses to replace a file, as a second gallery run into one folder needs.
        renamed = MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
        if (!renamed)
            reason = windowsErrorText(GetLastError());
#else
        renamed = std::rename(tmp.c_str(), path.c_str()) == 0;
        if (!renamed)
            reason = galleryErrnoText(errno);
#endif
        if (renamed)
            forgetGalleryTemporary();
    }
    if (!renamed) {
        *error = "cannot write " + path + ": " + reason;
        discard();
        return false;
    }
    return true;
}

namespace {

// The first of path and the folders above it that is a symbolic link to nothing, or empty.
// Such a link stands where a folder would be made, and the system's reason for refusing
// ("File exists") would not say so.
std::string danglingLinkOnTheWay(const std::filesystem::path& path)
{
    std::error_code ec;
    for (std::filesystem::path p = path; !p.empty(); p = p.parent_path()) {
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec)) &&
            std::filesystem::status(p, ec).type() == std::filesystem::file_type::not_found)
            return p.string();
        if (p == p.parent_path())
            break;
    }
    return {};
}

}  // namespace

bool prepareGalleryDir(const std::string& dir, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        const std::string link = danglingLinkOnTheWay(std::filesystem::path(dir).lexically_normal());
        if (!link.empty()) {
            const std::filesystem::path target = std::filesystem::read_symlink(link, ec);
            *error = "cannot create the gallery directory " + dir + ": " + link + " is a symbolic link to " +
                     target.string() + ", which does not exist";
            return false;
        }
        *error = "cannot create the gallery directory " + dir + ": " + ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        *error = "the gallery directory " + dir + " is not a directory";
        return false;
    }
    // A directory that exists may still refuse new files; find out before rendering.
    std::string probe = joinGalleryPath(dir, kGalleryOwnPrefix + std::string(kGalleryProbeName) + ".XXXXXX");
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        *error = "cannot write in the gallery directory " + dir + ": " + galleryErrnoText(errno);
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    return writeFileThrough(
        path,
        [&bytes](std::FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); },
        error);
}

bool isGalleryTemporary(const std::string& name, const std::vector<GalleryState>& states)
{
    // kGalleryOwnPrefix + a name the gallery writes (or the write probe's) + "." + mkstemp's six
    // characters.
    constexpr size_t kSuffix = 7;
    const std::string prefix = kGalleryOwnPrefix;
    if (name.size() < prefix.size() + 1 + kSuffix || name.compare(0, prefix.size(), prefix) != 0 ||
        name[name.size() - kSuffix] != '.')
        return false;
    for (size_t i = name.size() - kSuffix + 1; i < name.size(); ++i)
        if (std::isalnum(static_cast<unsigned char>(name[i])) == 0)
            return false;
    const std::string base = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix);
    if (base == kGalleryContactSheetFile || base == kGalleryIndexFile || base == kGalleryProbeName)
        return true;
    return std::any_of(states.begin(), states.end(),
                       [&base](const GalleryState& s) { return s.file == base; });
}

bool isGalleryIndex(const std::string& path)
{
    // The marker stands near the top of the page; a large file is not read through.
    constexpr std::streamsize kHead = 4096;
    std::ifstream in(path, std::ios::binary);
    std::string head(static_cast<size_t>(kHead), '\0');
    in.read(head.data(), kHead);
    head.resize(static_cast<size_t>(in.gcount()));
    return head.find(kGalleryIndexMarker) != std::string::npos;
}

GalleryDirLock::~GalleryDirLock()
{
#ifdef _WIN32
    if (handle_ != nullptr)
        CloseHandle(static_cast<HANDLE>(handle_));
#else
    if (fd_ >= 0)
        close(fd_);
#endif
}

bool GalleryDirLock::held() const
{
#ifdef _WIN32
    return handle_ != nullptr;
#else
    return fd_ >= 0;
#endif
}

namespace {

// What path is when it is not a regular file (a link followed), as "a folder, not a file"; empty
// for a file, and when that cannot be told.
std::string notAFileText(const std::string& path)
{
    std::error_code ec;
    switch (std::filesystem::status(path, ec).type()) {
    case std::filesystem::file_type::regular:
        return {};
    case std::filesystem::file_type::directory:
        return "a folder, not a file";
    case std::filesystem::file_type::not_found:
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)))
            return "a symbolic link to " + std::filesystem::read_symlink(path, ec).string() +
                   ", which does not exist";
        return {};
    case std::filesystem::file_type::none:  // not known (a folder that cannot be searched)
        return {};
    case std::filesystem::file_type::fifo:
        return "a named pipe, not a file";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return "a device, not a file";
    default:
        return "not a regular file";
    }
}

// Why the files a run would replace in dir may not be a gallery's, or empty.
std::string foreignFilesProblem(const std::string& dir, const std::vector<GalleryState>& states)
{
    std::error_code ec;
    const std::string index = joinGalleryPath(dir, kGalleryIndexFile);
    if (std::filesystem::exists(std::filesystem::symlink_status(index, ec))) {
        // Only a file is read for the marker: a named pipe would wait for a writer.
        const std::string notAFile = notAFileText(index);
        if (!notAFile.empty())
            return index + " is " + notAFile +
                   ", so it is no gallery's index page and the folder is someone else's; choose an "
                   "empty or new folder for the gallery; no gallery is written";
        if (isGalleryIndex(index))
            return {};
        return index + " is not a gallery's index page (it lacks the comment " + kGalleryIndexMarker +
               "), so the folder is someone else's; choose an empty or new folder for the gallery; "
               "no gallery is written";
    }
    // A folder with the lock file once held a gallery; one without an index is unfinished.
    if (std::filesystem::exists(std::filesystem::symlink_status(joinGalleryPath(dir, kGalleryLockFile), ec)))
        return {};
    std::vector<std::string> names = {kGalleryContactSheetFile};
    for (const GalleryState& s : states)
        names.push_back(s.file);
    for (const std::string& name : names) {
        const std::string path = joinGalleryPath(dir, name);
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
            return "the gallery would replace " + path +
                   ", in a folder that has held no gallery; choose an empty or new folder for the "
                   "gallery; no gallery is written";
    }
    return {};
}

}  // namespace

bool claimGalleryDir(const std::string& dir, const std::vector<GalleryState>& states, GalleryDirLock* lock,
                     std::string* error)
{
    *error = foreignFilesProblem(dir, states);
    if (!error->empty())
        return false;

    const std::string lockPath = joinGalleryPath(dir, kGalleryLockFile);
    const std::string taken =
        "another gallery is being written to " + dir + " (it holds " + lockPath +
        "); wait until it has finished, or choose another folder; no gallery is written";
#ifdef _WIN32
    // A handle that shares nothing: a second run's open fails until the first ends.
    HANDLE handle = CreateFileA(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        *error =
            err == ERROR_SHARING_VIOLATION ? taken : "cannot lock " + lockPath + ": " + windowsErrorText(err);
        return false;
    }
    lock->handle_ = handle;
#else
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = "cannot lock " + lockPath + ": " + galleryErrnoText(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        *error = err == EWOULDBLOCK ? taken : "cannot lock " + lockPath + ": " + galleryErrnoText(err);
        return false;
    }
    lock->fd_ = fd;
#endif

    // Under the lock no other run writes here, so every temporary file of ours is a killed run's.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && isGalleryTemporary(entry.path().filename().string(), states))
            std::filesystem::remove(entry.path(), ec);
    // The earlier gallery's index goes first: a folder without it is an unfinished gallery.
    for (const char* file : {kGalleryIndexFile, kGalleryContactSheetFile}) {
        const std::string path = joinGalleryPath(dir, file);
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            const int err = errno;
            *error = "cannot replace " + path + ": " + galleryErrnoText(err);
            return false;
        }
    }
    return true;
}
