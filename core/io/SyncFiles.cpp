/*
 * Forces files and then their folders to disk. Each name is resolved against the folder, and its
 * data is synced while its parent folder is collected into a set, so each folder is synced once,
 * after all its files. Failures do not stop the pass: the first errno and the failing name become
 * a warning text.
 */
#include "io/SyncFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "io/WorkingFolder.h"

namespace vellamy {
namespace {

// 0, or the errno of the first failure.
int SyncPath(const std::string& path, bool folder) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // A file that does not exist is not an error, since there is nothing to lose.
    if (fd < 0) return errno == ENOENT ? 0 : errno;
    int result = (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0 ? 0 : errno;
    if (result == EINVAL || result == EROFS) result = 0;  // a device or a pipe has nothing to sync
    ::close(fd);
    return result;
}

}  // namespace

std::optional<std::string> SyncFiles(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    std::set<std::string> folders;
    std::string failed;
    int error = 0;
    for (const std::string& name : names) {
        const std::filesystem::path path(ResolveIn(folder, name));
        // A bare name with no parent puts "." in the set; the set removes duplicates, so a folder
        // holding many files is synced once.
        folders.insert(path.has_parent_path() ? path.parent_path().string() : std::string("."));
        // Later files are still synced after a failure; only the first failure is reported.
        if (const int e = SyncPath(path.string(), false); e && !error) {
            error = e;
            failed = name;
        }
    }
    for (const std::string& holder : folders)
        if (const int e = SyncPath(holder, true); e && !error) {
            error = e;
            failed = holder;
        }
    if (!error) return std::nullopt;
    return failed + " could not be synced to the disk (" + std::strerror(error) + "): a power cut may lose it";
}

}  // namespace vellamy
