#pragma once
// A game in a child process, killed (SIGKILL) at a moment the test picks: what a kill leaves
// on disk is what the next start has to live with.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace wh::testing {

class KilledChild {
public:
    // Runs `body` in a child; `ready`, called there, lets the constructor return. The body
    // never returns: it waits to be killed, or _exits.
    explicit KilledChild(const std::function<void(const std::function<void()>& ready)>& body)
    {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pipe_fds[0]);
            body([&] { (void)!::write(pipe_fds[1], "r", 1); });
            for (;;) ::pause();
        }
        ::close(pipe_fds[1]);
        char byte = 0;
        started_ = pid_ > 0 && ::read(pipe_fds[0], &byte, 1) == 1;
        ::close(pipe_fds[0]);
    }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;
    ~KilledChild() { kill(); }

    // Whether the child got as far as `ready`.
    bool started() const { return started_; }

    // Kills the child, if it still runs, and waits for it; true when the kill is what ended it.
    bool kill()
    {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

}  // namespace wh::testing
