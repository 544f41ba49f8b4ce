#include "DataPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

// Whether path opens for reading and is a regular file: a folder or a device
// of that name would open but not read as an image.
bool readableRegularFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular;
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
