#include "DataPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "RGBpixmap.h"

namespace {

// Whether path is a regular file that opens for reading. The type is checked
// first: opening a named pipe would wait for a writer, and a folder or a device
// of that name would not read as an image. The open cannot block either, should
// the name be swapped for a pipe in between.
bool readableRegularFile(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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

std::string findDataFile(const std::string& relativeName, const std::string& installedDir)
{
    if (readableRegularFile(relativeName))
        return relativeName;
    if (!installedDir.empty()) {
        std::string installed = (std::filesystem::path(installedDir) / relativeName).string();
        if (readableRegularFile(installed))
            return installed;
    }
    return relativeName;
}

std::string findDataFile(const std::string& relativeName)
{
    return findDataFile(relativeName, installedDataDir());
}

int readDataImage(RGBpixmap& image, const std::string& relativeName, const std::string& installedDir)
{
    const std::string installed =
        installedDir.empty() ? std::string() : (std::filesystem::path(installedDir) / relativeName).string();
    // The working folder's copy, when there is one, is read first and reports
    // its own faults; the installed copy stands in only when it is readable.
    if (present(relativeName) || installed.empty() || !readableRegularFile(installed)) {
        const int result = image.readBMPFile(relativeName);
        if (result == 1 || installed.empty() || !readableRegularFile(installed))
            return result;
        std::printf("korvath: using the installed copy %s instead\n", installed.c_str());
        std::fflush(stdout);
    }
    return image.readBMPFile(installed);
}
