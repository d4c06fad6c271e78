#pragma once
// What the browser build's tests cannot do where they run (node, on the machine's files through
// emscripten's C library, one thread), said once: a test or a case that needs it is skipped
// there, saying why. On the desktop nothing is skipped.

#include <gtest/gtest.h>

namespace wh::testing {

#ifdef __EMSCRIPTEN__
inline constexpr bool browser_build = true;
#else
inline constexpr bool browser_build = false;
#endif

// The reasons, as the skips give them.
inline constexpr const char* no_processes = "the browser build starts no other process (no fork, exec or kill)";
inline constexpr const char* no_threads = "the browser build has one thread";
inline constexpr const char* no_flock =
    "flock() locks nothing in the browser build: there the page's Web Lock keeps a second tab out "
    "(the browser check's second tab)";
inline constexpr const char* no_hard_links =
    "the browser build keeps a store aside by renames alone (its file systems have no hard links)";
inline constexpr const char* no_special_files = "the browser build's file system makes no FIFOs or sockets";
inline constexpr const char* no_wal =
    "the browser build's store keeps a rollback journal, not a WAL (one thread, a file synced whole)";
inline constexpr const char* no_desktop =
    "the browser build opens links in a tab of the page's own, not through the desktop";

}  // namespace wh::testing

// Skips the test in the browser build, saying `why` (one of the reasons above).
#define WH_SKIP_IN_BROWSER_BUILD(why)                               \
    do {                                                            \
        if (::wh::testing::browser_build) GTEST_SKIP() << (why);    \
    } while (0)
