#pragma once
// A script played through the headless runner in-process: its exit status and every line it
// wrote, exactly as the program prints them.
//
// The play is watched as a player sees it: after every frame and every tap the frame view is
// built at 16:9, 4:3 and 21:9, and each pair of texts drawn over each other (text_overlap.h)
// and each picture without a drawing is a test failure, named with the script's line and the
// scene. So every scripted test — the level playthroughs, the scenario scripts — also checks
// that the screens it reaches show one message at a time.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "support/text_overlap.h"

namespace wh::testing {

struct Played {
    int status = -1;
    std::vector<std::string> lines;

    // The whole output, for a failure message.
    std::string text() const
    {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }
};

// Watches the frames of one play; each fault is reported once, where it first shows.
class ScreenWatch {
public:
    ScreenWatch()
    {
        for (std::size_t i = 0; i < std::size(windows); ++i) views_[i].set_window(windows[i].size);
    }

    void look(Engine& engine, const std::string& script)
    {
        for (std::size_t i = 0; i < std::size(windows); ++i) {
            FrameView& view = views_[i];
            view.build(engine);
            const std::string where = script + ", scene \"" + engine.scene_name() + "\" at " + windows[i].name +
                                      ", " + std::to_string(engine.frame_count()) + " frames in";
            for (const DrawnOver& pair : texts_drawn_over_each_other(view))
                if (seen_.insert(pair.which()).second)
                    ADD_FAILURE() << "texts drawn over each other: " << pair.describe() << " (" << where << ")";
            for (const FrameElement& e : view.elements())
                if (e.has_image && e.role == ImageRole::picture && e.icon == Icon::none) {
                    const std::string name = e.object != nullptr ? e.object->name() : "?";
                    if (seen_.insert("picture " + name).second)
                        ADD_FAILURE() << "a picture without a drawing on " << name << " (" << where << ")";
                }
        }
    }

private:
    struct Window {
        const char* name;
        glm::vec2 size;
    };
    static constexpr Window windows[] = {{"16:9", {1920.0f, 1080.0f}}, {"4:3", {1024.0f, 768.0f}}, {"21:9", {2560.0f, 1080.0f}}};
    FrameView views_[std::size(windows)];
    std::set<std::string> seen_;
};

inline Played play_script(const scenario::Script& script, RunnerOptions options = {})
{
    char* buffer = nullptr;
    std::size_t size = 0;
    options.out = open_memstream(&buffer, &size);
    Played played;
    ScreenWatch watch;
    options.shown = [&watch, &script](PlayDriver& driver) {
        if (driver.launched()) watch.look(driver.engine(), script.file);
    };
    played.status = run_scenario(script, options);
    std::fclose(options.out);
    const std::string all(buffer, size);
    std::free(buffer);
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\n', start);
        played.lines.push_back(all.substr(start, end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    return played;
}

}  // namespace wh::testing
