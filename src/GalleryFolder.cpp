#include "GalleryFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "GalleryInterrupt.h"
#include "GalleryStates.h"

#ifdef _WIN32
#include <windows.h>
#endif

const char* const kGalleryContactSheetFile = "contact-sheet.png";
const char* const kGalleryIndexFile = "index.html";
const char* const kGalleryProbeName = "korvath-gallery";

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
    std::string tmp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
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

bool prepareGalleryDir(const std::string& dir, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        *error = "cannot create the gallery directory " + dir + ": " + ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        *error = "the gallery directory " + dir + " is not a directory";
        return false;
    }
    // A directory that exists may still refuse new files; find out before rendering.
    std::string probe = joinGalleryPath(dir, "." + std::string(kGalleryProbeName) + ".XXXXXX");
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
    // "." + a name the gallery writes (or the write probe's) + "." + mkstemp's six characters.
    constexpr size_t kSuffix = 7;
    if (name.size() < 1 + kSuffix + 1 || name[0] != '.' || name[name.size() - kSuffix] != '.')
        return false;
    for (size_t i = name.size() - kSuffix + 1; i < name.size(); ++i)
        if (std::isalnum(static_cast<unsigned char>(name[i])) == 0)
            return false;
    const std::string base = name.substr(1, name.size() - 1 - kSuffix);
    if (base == kGalleryContactSheetFile || base == kGalleryIndexFile || base == kGalleryProbeName)
        return true;
    return std::any_of(states.begin(), states.end(),
                       [&base](const GalleryState& s) { return s.file == base; });
}
