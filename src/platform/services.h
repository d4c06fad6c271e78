#pragma once
// Application services and platform readings that the game asks for and tests override.

#include <functional>
#include <string>
#include <vector>

namespace wh {

class Services {
public:
    Services();

    // Device memory in MB: the machine's own unless overridden.
    int device_memory_mb() const { return device_memory_mb_; }
    void set_device_memory_mb(int mb) { device_memory_mb_ = mb; }

    bool network_reachable() const { return network_reachable_; }
    void set_network_reachable(bool on) { network_reachable_ = on; }

    // The player's sound setting, as the game's settings keep it: off silences every sound the
    // front end would make.
    bool sound_on() const { return sound_on_; }
    void set_sound_on(bool on) { sound_on_ = on; }

    bool screen_kept_awake() const { return screen_awake_; }
    void keep_screen_awake() { screen_awake_ = true; }

    // Outside links: every address the game asked to open, in order, is kept; the front end's
    // opener hands each one on (the window: to the desktop's opener; the runner: to the log).
    using LinkOpener = std::function<void(const std::string& address)>;
    void open_link(const std::string& address);
    const std::vector<std::string>& links() const { return links_; }
    void set_link_opener(LinkOpener opener) { link_opener_ = std::move(opener); }

    // The game asks to end; the front end ends the program cleanly after the current call.
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // Real time an asynchronous scene load takes to reach its held point.
    double scene_load_seconds() const { return scene_load_seconds_; }
    void set_scene_load_seconds(double s) { scene_load_seconds_ = s; }

private:
    int device_memory_mb_;
    bool network_reachable_ = true;
    bool screen_awake_ = false;
    bool sound_on_ = true;
    double scene_load_seconds_ = 0.5;
    std::vector<std::string> links_;
    LinkOpener link_opener_;
    bool quit_requested_ = false;
};

}  // namespace wh
