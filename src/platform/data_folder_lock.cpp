#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace wh {

namespace {

std::string reason(int error) { return std::error_code(error, std::generic_category()).message(); }

#ifdef __EMSCRIPTEN__
// A browser's flock() locks nothing between tabs, and two tabs on one IndexedDB would overwrite
// each other's files: the page asks for the game's Web Lock (ifAvailable) before the game starts
// and says here whether it got it. Where no page asked (node), only the flock() below guards.
EM_JS(int, page_lock_refused, (), { return Module.whDataFolderLock === false ? 1 : 0; });
#endif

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

#ifdef __EMSCRIPTEN__
    if (page_lock_refused()) {
        ::close(fd_);
        fd_ = -1;
        throw DataFolderInUse(folder);
    }
#endif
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
