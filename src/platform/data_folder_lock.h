#pragma once
// One game per data folder. Two games on one folder would each hold the store's values in
// memory and overwrite the other's progress, so the engine locks the folder before anything
// opens the store, and a second game on it stops before it has touched a file.
//
// The lock is an flock() on "wildhaul.lock" in the folder, held on an open file description
// for as long as the lock object lives. The system drops it when the process ends, however it
// ends, so a killed game never leaves a stale lock; and a second lock in the same process is
// refused too, as flock() answers per open file description, not per process. The lock file
// itself is never removed: unlinking it while another game opens it would let two games hold
// locks on two different files of the same name.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace wh {

// A second game on a folder another game holds. what() is the message the player gets (the
// headless runner prints it, the window shows it); it names the folder.
class DataFolderInUse : public std::runtime_error {
public:
    explicit DataFolderInUse(const std::filesystem::path& folder);
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

class DataFolderLock {
public:
    static constexpr const char* file_name = "wildhaul.lock";

    // Creates the folder if it is missing and locks it. Throws DataFolderInUse when another
    // lock holds it. A lock file that cannot be made (a read-only folder, something in the
    // way) is no refusal: the lock is then not held, problem() says why, and the game plays
    // on unguarded, as it would have without a lock.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held; empty while it is.
    const std::string& problem() const { return problem_; }

private:
    int fd_ = -1;
    std::string problem_;
};

}  // namespace wh
