#pragma once
// The signals that ask a program to end, besides the two SDL turns into a window's quit
// (SIGINT, SIGTERM): a terminal hanging up (SIGHUP) and SIGQUIT. By default either kills the
// window on the spot, and the session's recording and the store's exit with it; caught, each
// ends the window the way closing it does. A second one ends it at once, the default way, in
// case the clean end is what hangs.

namespace wh::window {

void catch_quit_signals();
// Whether one of them has come since catch_quit_signals().
bool quit_signalled();

}  // namespace wh::window
