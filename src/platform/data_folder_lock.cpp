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

std::string kind_of(mode_t mode)
{
    if (S_ISLNK(mode)) return "it is a symbolic link";
    if (S_ISDIR(mode)) return "it is a directory";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISSOCK(mode)) return "it is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    return "it is not a regular file";
}

// Whether the game could create files in `folder`; one it cannot is no refusal, as the game
// then writes nothing there (the store runs on memory alone).
bool writable(const std::filesystem::path& folder)
{
    const char* dir = folder.empty() ? "." : folder.c_str();
    return ::faccessat(AT_FDCWD, dir, W_OK | X_OK, AT_EACCESS) == 0;
}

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

DataFolderInUse::DataFolderInUse(const std::filesystem::path& folder, const std::string& why)
    : std::runtime_error("the data folder " + folder.string() + " cannot be locked (" + why +
                         "), so a second game on it could not be stopped; move " +
                         (folder / DataFolderLock::file_name).string() +
                         " out of the way or choose another folder"),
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
    auto refuse = [&](const std::string& why) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        throw DataFolderInUse(folder, file.string() + ": " + why);
    };

    // O_NOFOLLOW: a link at the name would have the game create or open a file anywhere.
    // O_NONBLOCK: a FIFO someone left under the name must not hang the start.
    constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // flock() needs no write access: a lock file made before the folder turned read-only, or
    // one made immutable, still locks.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd_ = ::open(file.c_str(), O_RDONLY | flags);
    if (fd_ < 0) {
        // What stands at the name says more than the system's words for it: a link answers
        // "too many levels of symbolic links", a socket "no such device or address".
        struct stat st {};
        const std::string why = ::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? kind_of(st.st_mode)
                                                                                       : reason(errno);
        if (!writable(folder)) {
            problem_ = "cannot lock " + file.string() + " (" + why + ")";
            return;
        }
        refuse(why);
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) refuse(reason(errno));
    if (!S_ISREG(st.st_mode)) refuse(kind_of(st.st_mode));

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
    refuse(reason(error));  // e.g. a network folder without locks
}

DataFolderLock::~DataFolderLock()
{
    // Closing the only descriptor of the lock's open file description releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace wh
