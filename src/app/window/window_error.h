#pragma once
// A step of opening the window that failed. what() is the message for the player, who is told
// to try --headless instead; the program exits with status 2.

#include <stdexcept>

namespace wh::window {

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace wh::window
