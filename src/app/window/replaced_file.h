#pragma once
// A file the window writes whole or not at all (a recording, a screenshot): written beside its
// path under a name of its own and renamed into place once every byte is on disk, so a full
// disk or a kill never leaves half a file at the path, and a file already there stays as it
// was until the new one replaces it.
//
// The stand-in is made by open(), before anything is written, so a path that cannot be written
// (a missing folder, a directory, a path under a file, a folder the game may not write) is
// known at once; a disk that fills in the meantime shows at commit().

#include <filesystem>
#include <string>
#include <string_view>

namespace wh::window {

class ReplacedFile {
public:
    explicit ReplacedFile(std::filesystem::path path) : path_(std::move(path)) {}
    // Removes the stand-in when nothing was committed.
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // Makes the stand-in ("<folder>/.<name>.<pid>-<n>.part"); empty when it could, else why
    // not, in the system's words.
    std::string open();
    // Writes `bytes` to the stand-in, makes them durable and renames the stand-in to the path;
    // empty when done, else why not (the stand-in is removed and the path left as it was).
    std::string commit(std::string_view bytes);

    const std::filesystem::path& path() const { return path_; }

private:
    void discard();

    std::filesystem::path path_;
    std::filesystem::path stand_in_;
    int fd_ = -1;
};

// Whether `a` and `b` name one file: the same device and inode when both exist, else the same
// path once resolved. "-" names standard input.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace wh::window
