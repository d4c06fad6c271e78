#include "app/window/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

namespace wh::window {

namespace {

std::string system_words(int error) { return std::strerror(error); }

std::optional<struct stat> stat_of(const std::filesystem::path& path)
{
    struct stat info {};
    const int found = path == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(path.c_str(), &info);
    if (found != 0) return std::nullopt;
    return info;
}

}  // namespace

ReplacedFile::~ReplacedFile() { discard(); }

// Can be repeated harmlessly, since both members are reset to their empty values.
void ReplacedFile::discard()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!stand_in_.empty()) ::unlink(stand_in_.c_str());
    stand_in_.clear();
}

std::string ReplacedFile::open()
{
    discard();
    // A rename would take a directory's name only to fail: it is turned away by name now.
    if (const auto info = stat_of(path_); info && S_ISDIR(info->st_mode)) return system_words(EISDIR);
    // A path ending in a slash has no file name, so it is refused as a directory even when nothing
    // exists there.
    if (path_.filename().empty()) return system_words(EISDIR);
    static std::atomic<int> made{0};
    const std::filesystem::path folder = path_.parent_path();
    for (int tries = 0; tries < 100; ++tries) {
        // The process id and the counter keep names apart between processes and within one; a
        // leftover with the same name gives EEXIST, and the next number is tried.
        const std::string name = "." + path_.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                 std::to_string(made++) + ".part";
        const std::filesystem::path candidate = folder.empty() ? std::filesystem::path(name) : folder / name;
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ >= 0) {
            stand_in_ = candidate;
            return {};
        }
        if (errno != EEXIST) return system_words(errno);
    }
    return system_words(EEXIST);
}

std::string ReplacedFile::commit(std::string_view bytes)
{
    if (fd_ < 0) return "it was not opened";
    std::string why;
    // write() may take only part: of 10 bytes it may accept 6, and the next turn offers the other
    // 4. A result of 0 counts as a full disk, or the loop might never end.
    for (std::size_t done = 0; done < bytes.size() && why.empty();) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) why = system_words(n < 0 ? errno : ENOSPC);
        else done += static_cast<std::size_t>(n);
    }
    // Some filesystems take the bytes and refuse them only here.
    if (why.empty() && ::fsync(fd_) != 0) why = system_words(errno);
    // fd_ is emptied before the result is looked at, so discard() cannot close the same number
    // twice.
    if (::close(std::exchange(fd_, -1)) != 0 && why.empty()) why = system_words(errno);
    if (why.empty() && ::rename(stand_in_.c_str(), path_.c_str()) != 0) why = system_words(errno);
    if (!why.empty()) {
        discard();
        return why;
    }
    stand_in_.clear();
    return {};
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const auto first = stat_of(a), second = stat_of(b);
    if (first && second) return first->st_dev == second->st_dev && first->st_ino == second->st_ino;
    if (a == "-" || b == "-") return false;
    // Names are compared when a file is missing: "./a.png" and "a.png" match before either exists.
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(a, ignored), ignored) ==
           std::filesystem::weakly_canonical(std::filesystem::absolute(b, ignored), ignored);
}

}  // namespace wh::window
