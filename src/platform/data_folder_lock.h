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
//
// A lock that cannot be taken is a refusal too, whatever stands in its way (a directory, FIFO
// or socket at the name, a file the game may not open, a filesystem without locks): a game
// that played on unguarded would let a second one in beside it. The one exception is a folder
// the game cannot write at all, where the store runs on memory alone and writes nothing. The
// name is opened without following links, so a link there is refused rather than let the game
// create a file elsewhere or open someone else's.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace wh {

// A game may not play on the folder: another game holds it, or its lock cannot be taken, so
// another game could not be kept out. what() is the message the player gets (the headless
// runner prints it, the window shows it); it names the folder, and what stops the lock.
class DataFolderInUse : public std::runtime_error {
public:
    // Another game holds the folder.
    explicit DataFolderInUse(const std::filesystem::path& folder);
    // The lock cannot be taken; `why` says what stands in the way.
    DataFolderInUse(const std::filesystem::path& folder, const std::string& why);
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

class DataFolderLock {
public:
    static constexpr const char* file_name = "wildhaul.lock";

    // Creates the folder if it is missing and locks it. Throws DataFolderInUse when another
    // lock holds it or the lock cannot be taken. Only in a folder the game cannot write (or
    // create) is the lock not held: problem() says why, and the game plays on, on memory.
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
