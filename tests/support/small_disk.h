#pragma once
// A filesystem of a few megabytes of its own (a size-limited tmpfs), for what a nearly full
// disk does to the game. Mounting needs the right to (root, as the CI runs; a player's machine
// may not give it): where it is missing, mounted() is false and why_not() says why, and the
// test skips with that message.
//
// No mount outlives its test: the test process first moves into a mount namespace of its own
// (so even a crash takes the mount with it), and the object unmounts when it goes, whatever
// the test did. The browser build's tests, under node, can mount nothing: there mounted() is
// false too.

#include <sched.h>
#include <sys/mount.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace wh::testing {

class SmallDisk {
public:
    // `size`: tmpfs's own spelling ("1m", "2m"). `read_only`: a disk nothing can be written to.
    explicit SmallDisk(const std::string& size, bool read_only = false)
    {
#ifdef __EMSCRIPTEN__
        (void)read_only;
        why_not_ = "cannot mount a " + size + " tmpfs under node (the browser build's C library mounts nothing)";
#else
        private_mounts();
        const std::string options = "size=" + size + ",mode=0755";
        if (::mount("wildhaul-test", dir_.path().c_str(), "tmpfs", read_only ? MS_RDONLY : 0, options.c_str()) != 0) {
            why_not_ = "cannot mount a " + size + " tmpfs here (" + std::strerror(errno) +
                       "); the full-disk cases need one: run them as root";
            return;
        }
        mounted_ = true;
#endif
    }
    ~SmallDisk()
    {
#ifndef __EMSCRIPTEN__
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }
    const std::filesystem::path& path() const { return dir_.path(); }

    // Takes every byte left with a file of its own, as another program filling the disk would.
    void fill() const
    {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        static const char block[1 << 16] = {};
        for (std::size_t chunk = sizeof block; chunk > 0; chunk /= 2)
            while (::write(fd, block, chunk) == static_cast<ssize_t>(chunk)) {
            }
        ::close(fd);
    }
    // Gives back what fill() took.
    void free() const { ::unlink(filler().c_str()); }

private:
    std::filesystem::path filler() const { return dir_.path() / "filler"; }

    // Once per process. Without the right to, mounts land in the shared namespace and only the
    // destructor takes them away.
#ifndef __EMSCRIPTEN__
    static void private_mounts()
    {
        static const bool done = ::unshare(CLONE_NEWNS) == 0 &&
                                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        (void)done;
    }
#endif

    TempDir dir_;
    bool mounted_ = false;
    std::string why_not_;
};

}  // namespace wh::testing
