#pragma once
// Hands an address to the desktop's opener (xdg-open) as one argument of a new process, never
// through a shell, so nothing in the address can run as a command.

#include <string>

namespace wh {

// Starts the opener and does not wait for it; false when it could not be started.
bool open_with_desktop(const std::string& address);

}  // namespace wh
