#pragma once
// Writes what the window shows as a PNG: the back buffer, read before the swap (after it the
// buffer's contents are undefined), rows flipped from GL's bottom-up order. Written whole or not
// at all (ReplacedFile): a full disk leaves no truncated picture, and says so.

#include <filesystem>
#include <string>

namespace wh::window {

// Empty when written, else why not.
std::string write_screenshot(const std::filesystem::path& file, int width, int height);

}  // namespace wh::window
