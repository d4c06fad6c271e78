/*
 * Turns SIGHUP and SIGQUIT into a flag that the program polls through quit_signalled(); nothing
 * here clears it.
 */
#include "app/window/quit_signals.h"

#include <signal.h>

#include <initializer_list>

namespace wh::window {

namespace {

volatile sig_atomic_t signalled = 0;

void note(int) { signalled = 1; }

}  // namespace

void catch_quit_signals()
{
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores a signal's default action once it is delivered; SA_RESTART resumes
    // interrupted system calls that can be restarted.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGHUP, SIGQUIT}) {
        // One the caller ignores (nohup) stays ignored.
        struct sigaction was {};
        if (::sigaction(signal, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

bool quit_signalled() { return signalled != 0; }

}  // namespace wh::window
