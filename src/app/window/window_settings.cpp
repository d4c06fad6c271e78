/*
 * Turns the window's remembered place and size into a small text file and back, and fits them to
 * the displays at hand. load() reads a bounded amount of the file and hands it to parse(), which
 * lays the readable lines over the defaults; text() builds the lines that save() writes through a
 * ReplacedFile. parse() checks numbers against fixed limits alone, so fitted() is the step that
 * compares them with real displays. These methods return new values and leave the object they are
 * called on as it was.
 */
#include "app/window/window_settings.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <glm/common.hpp>

#include "app/window/replaced_file.h"

namespace wh::window {

namespace {

// Far beyond any file the window writes; a larger one is not this file.
constexpr std::size_t max_file_bytes = 64 * 1024;
// The desktop's coordinates stay within this either way, whatever the file says.
constexpr int max_coordinate = 1 << 20;

std::optional<int> whole(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars reports a number too large for int as an error, and the check on end refuses
    // anything left over: "800px" gives nothing, as does an empty text.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text)
{
    // A carriage return counts as blank because parse() splits at the line feed alone; with CRLF
    // line ends whole() would otherwise refuse each value.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The part of a window's title bar a player needs on screen to take hold of it.
constexpr glm::ivec2 grip{96, 32};

bool overlaps(const DisplayBounds& display, const glm::ivec2& at, const glm::ivec2& size)
{
    const glm::ivec2 low = glm::max(display.at, at);
    const glm::ivec2 high = glm::min(display.at + display.size, at + size);
    // A window 1280 wide at x = 1800 on a display 1920 wide shows 120 points, enough for the
    // grip's 96; at x = 1850 it shows 70 and does not count. Apart, the difference is negative and
    // fails.
    return high.x - low.x >= std::min(grip.x, size.x) && high.y - low.y >= std::min(grip.y, size.y);
}

}  // namespace

std::filesystem::path WindowSettings::default_file()
{
    std::filesystem::path folder;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // A relative HOME is refused like a missing one; the user database is asked next, and /tmp
        // is the last resort.
        if (home == nullptr || home[0] != '/') {
            const passwd* entry = ::getpwuid(::getuid());
            home = entry != nullptr ? entry->pw_dir : "/tmp";
        }
        folder = std::filesystem::path(home) / ".config";
    }
    return folder / "wildhaul" / "window.conf";
}

WindowSettings WindowSettings::parse(std::string_view text, const WindowSettings& defaults)
{
    WindowSettings out = defaults;
    std::optional<int> x, y;
    if (text.size() > max_file_bytes) return out;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a line feed, so end is then the text's size; the limit keeps
        // remove_prefix() within the text, beyond which it is undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (key == "width") {
            if (const auto v = whole(value, min_size.x, max_side)) out.size.x = *v;
        } else if (key == "height") {
            if (const auto v = whole(value, min_size.y, max_side)) out.size.y = *v;
        } else if (key == "x") {
            x = whole(value, -max_coordinate, max_coordinate);
        } else if (key == "y") {
            y = whole(value, -max_coordinate, max_coordinate);
        } else if (key == "maximised" || key == "full_screen") {
            if (const auto v = whole(value, 0, 1)) (key == "maximised" ? out.maximised : out.full_screen) = *v == 1;
        }
    }
    // A place is both coordinates or none.
    if (x && y) out.position = glm::ivec2(*x, *y);
    return out;
}

std::string WindowSettings::text() const
{
    std::string out = "# The Wildhaul window as it was last left (the game's progress is in its own store).\n";
    out += "width=" + std::to_string(size.x) + "\nheight=" + std::to_string(size.y) + "\n";
    if (position) out += "x=" + std::to_string(position->x) + "\ny=" + std::to_string(position->y) + "\n";
    out += "maximised=" + std::to_string(int(maximised)) + "\nfull_screen=" + std::to_string(int(full_screen)) + "\n";
    return out;
}

WindowSettings WindowSettings::load(const std::filesystem::path& file, const WindowSettings& defaults)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return defaults;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    // One byte more than parse() accepts, so that a longer file is refused there rather than read
    // as if it ended at the limit.
    text.resize(max_file_bytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return parse(text, defaults);
}

std::string WindowSettings::save(const std::filesystem::path& file) const
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return error.message();
    ReplacedFile replaced(file);
    if (std::string why = replaced.open(); !why.empty()) return why;
    return replaced.commit(text());
}

WindowSettings WindowSettings::fitted(std::span<const DisplayBounds> displays) const
{
    if (displays.empty()) return *this;
    WindowSettings out = *this;
    const DisplayBounds* home = &displays.front();
    bool placed = false;
    if (position) {
        for (const DisplayBounds& display : displays)
            if (overlaps(display, *position, size)) {
                home = &display;
                placed = true;
                break;
            }
    }
    // The upper limit is raised to min_size so that the limits cannot cross on a tiny display: one
    // 100 points wide still gives a window 160 wide.
    out.size = glm::clamp(size, min_size, glm::max(home->size, min_size));
    if (!placed) {
        out.position.reset();
    } else {
        // Its title bar below the display's top and its left part on it.
        const glm::ivec2 at = *position;
        // Uses the size already clamped above. For a window 1280 wide on a display 1920 wide at 0,
        // x may run from -1184 to 1824, which leaves 96 points showing at either side.
        const glm::ivec2 low{home->at.x - out.size.x + grip.x, home->at.y};
        const glm::ivec2 high = glm::max(low, home->at + home->size - grip);
        out.position = glm::clamp(at, low, high);
    }
    return out;
}

}  // namespace wh::window
