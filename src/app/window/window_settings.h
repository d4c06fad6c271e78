#pragma once
// How the player last left the window — its size, its place, maximised or full screen — kept
// apart from the game's store, in the desktop's folder for a program's settings:
// $XDG_CONFIG_HOME/wildhaul/window.conf (else ~/.config/wildhaul/window.conf). The game's own
// settings and progress stay in its store; this file is the window's alone.
//
// The file is lines of KEY=VALUE (width, height, x, y, maximised, full_screen). It is the
// player's to edit, so it is read warily: a key missing, unknown, repeated or out of range, a
// line that is not one, a file too long or not text at all each leave that setting as it was
// by default, and fitted() keeps what was read on the displays there are, so no file can put
// the window out of reach or make it larger than a screen. It is written whole (ReplacedFile):
// a crash or a full disk leaves the last good copy.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace wh::window {

// A display's usable area, in the desktop's points.
struct DisplayBounds {
    glm::ivec2 at{0};
    glm::ivec2 size{0};
};

struct WindowSettings {
    static constexpr glm::ivec2 min_size{160, 120};
    static constexpr int max_side = 16384;

    glm::ivec2 size{1280, 720};
    std::optional<glm::ivec2> position;  // of the top left corner; none: centred
    bool maximised = false;
    bool full_screen = false;

    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;

    // $XDG_CONFIG_HOME/wildhaul/window.conf when that is an absolute path, else
    // ~/.config/wildhaul/window.conf.
    static std::filesystem::path default_file();

    // What `text` says, over `defaults` where it says nothing readable.
    static WindowSettings parse(std::string_view text, const WindowSettings& defaults);
    // The file's text: parse() reads it back as these settings.
    std::string text() const;

    // The settings in `file`, or `defaults` where it has none (a file missing or unreadable).
    static WindowSettings load(const std::filesystem::path& file, const WindowSettings& defaults);
    // Writes them to `file`, making its folder; empty when done, else why not.
    std::string save(const std::filesystem::path& file) const;

    // Kept on `displays` (the first is the primary): no larger than the display it opens on, and
    // placed where its top left part lies on a display, else centred. With no display known, as
    // they are.
    WindowSettings fitted(std::span<const DisplayBounds> displays) const;
};

}  // namespace wh::window
