#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace wh {

namespace {

std::string reason(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

DataFolderInUse::DataFolderInUse(const std::filesystem::path& folder)
    : std::runtime_error("another Wildhaul game is already using the data folder " + folder.string() +
                         "; close it before starting this one"),
      folder_(folder)
{
}

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
{
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // A failure shows up as a failure to open the lock file, just below.
    }
    const std::filesystem::path file = folder / file_name;
    auto give_up = [&](const std::string& why) {
        problem_ = "cannot lock " + file.string() + " (" + why + ")";
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    };

    // O_NONBLOCK: a FIFO someone left under the name must not hang the start.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    // A lock file made before the folder turned read-only still locks: flock() needs no write access.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        give_up(reason(errno));
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        give_up("not a regular file");
        return;
    }

    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    if (error == EWOULDBLOCK) {
        ::close(fd_);
        fd_ = -1;
        throw DataFolderInUse(folder);
    }
    give_up(reason(error));  // e.g. a network folder without locks: play on, unguarded
}

DataFolderLock::~DataFolderLock()
{
    // Closing the only descriptor of the lock's open file description releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace wh
