// A cutscene in the real window: the bear's, reached by driving into it, shows the bear where
// its box lands on the screen. The session's script is played again headless, in-process, to
// the same end (a replay plays the same fixed steps), and the bear's box is projected through
// the view shown there; the screenshot, taken while the cutscene stands still, must hold the
// bear's coat in that box and hardly anywhere else.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "app/play_driver.h"
#include "app/scenario_script.h"
#include "app/scenario_runner.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "played_in_the_window.h"
#include "support/camera_view.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

using testing::hex;
using testing::Picture;
using testing::Rgb;
using testing::Session;

constexpr const char* script = "cutscene_in_the_window";
constexpr Rgb bear_coat = hex(0x6B4423);

// The bear's cutscene from about 24.9 s; the script ends at about 29 s.
class CutsceneInTheWindow : public testing::PlayedInTheWindow<CutsceneInTheWindow> {
public:
    static Session session() { return {script, {{"28.5", "cutscene.png"}}, false, "GAMEPLAY"}; }
};

TEST_F(CutsceneInTheWindow, ShowsTheBearWhereItsBoxLandsOnTheScreen)
{
    ASSERT_TRUE(played());
    const Picture p = shot("cutscene.png");
    ASSERT_TRUE(p.loaded());

    std::ifstream in(std::string(WH_WINDOW_SCRIPTS "/") + script + ".scn");
    std::stringstream text;
    text << in.rdbuf();
    const scenario::Script parsed = scenario::parse(text.str(), script);
    ASSERT_FALSE(parsed.error);
    RunnerOptions options;
    options.scene = "GAMEPLAY";
    options.out = std::fopen("/dev/null", "w");
    ScenarioRun run(parsed, options);
    int status = -1;
    for (ScenarioRun::Need need = run.next();; need = run.next()) {
        if (const auto* tap = std::get_if<ScenarioRun::Tap>(&need)) {
            tap->button->click();
            run.landed({});
        } else if (std::holds_alternative<ScenarioRun::Frame>(need)) {
            run.driver().frames(1);
        } else {
            status = std::get<ScenarioRun::Done>(need).status;
            break;
        }
    }
    std::fclose(options.out);
    ASSERT_EQ(status, 0);
    const Engine& engine = run.driver().engine();
    const GAMEPLAY& game = *engine.find_component<GAMEPLAY>();
    ASSERT_EQ(engine.current_camera(), game.CUTSCENESTART[1].get<Camera>());

    const testing::ScreenBox bear = testing::project(*engine.current_camera(), float(p.width()) / float(p.height()),
                                                     testing::world_box(*game.cubes[0].get<Visual>()));
    ASSERT_TRUE(bear.inside());
    const double inside = p.shade_share(bear.min.x, bear.min.y, bear.max.x, bear.max.y, bear_coat);
    const double area = (bear.max.x - bear.min.x) * (bear.max.y - bear.min.y);
    const double everywhere = p.shade_share(0, 0, 1, 1, bear_coat);
    EXPECT_GT(inside, 0.3) << "the bear's coat fills its box";
    EXPECT_GT(inside * area, 0.8 * everywhere) << "and shows hardly anywhere else";
    EXPECT_GT(area, 0.03) << "the bear is more than a few pixels";
}

}  // namespace
}  // namespace wh
