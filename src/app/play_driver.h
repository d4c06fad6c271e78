#pragma once
// Plays the game as a player would, frame by frame: the one place that builds the game's engine,
// shared by the scenario runner and the tests. Both press buttons through click() here, so a test
// presses exactly the button a script would.
//
// A driver owns an engine on a data folder (a fresh temporary one, removed with the driver, unless
// one is given) with every scene of the game added and the game's program-wide statics reset.
// Nothing runs until launch(), or the first frame, which launches the game's first scene. Every
// frame lasts 1/fps s of real time; game time follows the game speed. Once the game has quit it
// plays no more: frames() stops and click() finds nothing.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine.h"
#include "platform/inspector.h"
#include "platform/temp_dir.h"

namespace wh {

class Button;

class PlayDriver {
public:
    static constexpr int default_fps = 60;

    // Throws DataFolderInUse, having touched nothing in it, when another game holds `data_dir`.
    explicit PlayDriver(const std::filesystem::path& data_dir = {}, int fps = default_fps);
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    Engine& engine() { return engine_; }
    const Engine& engine() const { return engine_; }
    Inspector& inspector() { return inspector_; }
    // The folder the game plays on: the one given, or the temporary one.
    const std::filesystem::path& data_dir() const { return data_dir_; }
    int fps() const { return fps_; }
    double frame_seconds() const { return 1.0 / fps_; }

    // Builds, wakes and starts `scene` at once (the game's first scene when empty), replacing
    // whatever scene there was.
    void launch(std::string_view scene = {});
    bool launched() const { return launched_; }
    // Whether the game has asked to end.
    bool quit();

    // Advances `n` frames, launching the game's first scene first if nothing has launched yet.
    // Stops early once the game has quit: returns the frames played.
    long frames(long n);
    // Advances `seconds` of real time, rounded to whole frames (frames_for); returns the frames
    // played, as frames() does.
    long run(double seconds);
    long frames_for(double seconds) const;
    // Frames until `done` holds (checked before the first), for at most `seconds`; whether it
    // holds.
    bool run_until(const std::function<bool()>& done, double seconds);

    // A tap on the button bound to `handler` (a plain name, or "Class.handler"), with that int
    // argument when given: every binding of the button runs at once, in order. Where several such
    // buttons can be clicked, the first in scene order (the hierarchy depth first, as a dump shows
    // it) takes the tap; a button can be clicked when it is active in the hierarchy and
    // interactable. False, and nothing clicked, when there is none.
    [[nodiscard]] bool click(std::string_view handler, std::optional<int> argument = std::nullopt);
    // The button click() would tap, or nullptr. `@NAME` names a button by its object's name
    // instead (the first clickable one so named), for buttons that only switch objects and so
    // have no handler to name them by; an argument is then ignored.
    Button* find_button(std::string_view handler, std::optional<int> argument = std::nullopt);

    // Runs just before the game launches: the world it launches into is set by then.
    void set_launch_observer(std::function<void()> observer) { launch_observer_ = std::move(observer); }
    // Run around every frame played: `before` sees the input the frame will read (a recorder
    // notes it), `after` the state it left (the window draws it). One pair; empty clears them.
    void set_frame_observers(std::function<void()> before, std::function<void()> after)
    {
        before_frame_ = std::move(before);
        after_frame_ = std::move(after);
    }

private:
    // Before the engine, so the folder outlives the store the engine keeps in it.
    std::unique_ptr<TempDir> scratch_;
    std::filesystem::path data_dir_;
    int fps_;
    Engine engine_;
    Inspector inspector_;
    bool launched_ = false;
    std::function<void()> launch_observer_;
    std::function<void()> before_frame_;
    std::function<void()> after_frame_;
};

}  // namespace wh
