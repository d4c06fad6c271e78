#include "platform/desktop_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace wh {

bool open_with_desktop(const std::string& address)
{
    // An address that looks like an option would be read as one by the opener.
    if (address.empty() || address.front() == '-') return false;

    // Openers started earlier have long finished; collect them so none lingers as a zombie.
    static std::vector<pid_t> started;
    std::erase_if(started, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });

#ifdef __EMSCRIPTEN__
    // A browser starts no programs: the page opens links in a tab of its own (app/web).
    return false;
#else
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    started.push_back(pid);
    return true;
#endif
}

}  // namespace wh
