// Every transport level played through as a script, from its opening to the level-complete panel
// and on to what comes next. The ten plays share their story; a row holds what each level does its
// own way, and the script for a row is written out from it and played through the headless runner,
// launched straight into GAMEPLAY, exactly as a tester's script would be.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "support/played_script.h"

namespace wh {
namespace {

// The animal a level's truck stops at: the tag of its volume, the cutscene its sequence plays,
// its entry in GAMEPLAY.cubes (switched off when the sequence lets the truck go), and how long
// after the stop the sequence is still sure to be on (0.3 s short of its end).
struct Animal {
    const char* tag;
    int cutscene;
    int cube;
    double still_on;
};

struct Playthrough {
    int level;
    float skip_speed;           // the game speed the skip button sets
    double instruction_within;  // real seconds after the skip until the instruction panel shows
    std::optional<Animal> animal;  // nullopt: a gate level, whose wall volume swaps the walls
    bool unlocks;                  // whether the finish raises the unlock counter
    std::optional<int> next_cutscene;  // the next level's opening; nullopt: the main menu follows
};
void PrintTo(const Playthrough& p, std::ostream* os) { *os << "level " << p.level; }

constexpr Playthrough levels[] = {
    {0, 17, 1.15, Animal{"bear", 1, 0, 9.7}, true, 2},
    {1, 30, 0.60, Animal{"ELEPHANT", 3, 1, 7.7}, true, 4},
    {2, 30, 0.70, Animal{"LION", 5, 2, 18.7}, true, 6},
    {3, 30, 0.93, Animal{"wolf", 7, 3, 8.7}, true, 8},
    {4, 30, 0.77, std::nullopt, true, 9},
    {5, 30, 0.83, Animal{"eagle", 10, 4, 20.7}, true, 11},
    {6, 30, 0.83, Animal{"crocodail", 12, 5, 9.7}, true, 13},
    {7, 30, 0.87, Animal{"fox", 14, 6, 12.7}, true, 15},
    {8, 30, 0.50, Animal{"hippo", 16, 7, 8.7}, true, 17},
    {9, 30, 0.83, std::nullopt, false, std::nullopt},
};

std::string decimal(double value, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// The scenario for one row.
std::string script_for(const Playthrough& p)
{
    const std::string k = std::to_string(p.level);
    const std::string next = std::to_string(p.level + 1);
    const std::string unlocked = std::to_string(p.unlocks ? p.level + 1 : p.level);
    std::string s;
    auto line = [&s](const std::string& text) { s += text + "\n"; };

    line("# Transport level " + k + " from its opening to the level-complete panel, and on to " +
         (p.next_cutscene ? "level " + next : std::string("the main menu")) + ".");
    line("pref CurrentLevelGameplay " + k);
    line("pref UnlockLevelGamePLay " + k);
    line("run 1");
    line("click SKIP");
    line("expect speed == " + decimal(p.skip_speed, 0));
    line("run-until GAMEPLAY.instruction[" + k + "].active == true within " + decimal(p.instruction_within, 2));
    line("# The instruction panel's button leads on to driving at normal speed.");
    line("click engine");
    line("expect speed == 1");
    line("expect GAMEPLAY.instruction[" + k + "].active == false");
    line("expect GAMEPLAY.cutsceneskip.active == false");
    line("expect GAMEPLAY.canvas.active == true");
    line("expect GAMEPLAY.PLAYER.engine == true");
    line("drive 1 0 1");
    line("expect GAMEPLAY.PLAYER.position != @GAMEPLAY.POS[" + k + "].position");
    line("# A coin pays 5 once.");
    line("touch Player coin");
    line("run 0.1");
    line("expect pref.money == 5");
    line("touch Player coin");
    line("run 0.1");
    line("expect pref.money == 10");
    if (p.animal) {
        const Animal& a = *p.animal;
        const std::string cutscene = "GAMEPLAY.CUTSCENESTART[" + std::to_string(a.cutscene) + "].active";
        const std::string cube = "GAMEPLAY.cubes[" + std::to_string(a.cube) + "].active";
        line(std::string("# The ") + a.tag + " stops the truck for its cutscene, then lets it go.");
        line(std::string("touch Player ") + a.tag);
        line("run 0.1");
        line("expect GAMEPLAY.PLAYER.drag == 30");
        line("expect GAMEPLAY.PLAYER.engine == false");
        line("expect " + cutscene + " == true");
        line("expect GAMEPLAY.canvas.active == false");
        line("run " + decimal(a.still_on, 1));
        line("expect " + cube + " == true");
        line("run-until " + cube + " == false within 0.4");
        line("expect " + cutscene + " == false");
        line("expect GAMEPLAY.PLAYER.drag == 0");
        line("expect GAMEPLAY.PLAYER.engine == true");
        line("expect GAMEPLAY.canvas.active == true");
    } else {
        line("# The wall volume swaps the walls without braking.");
        line("touch Player wall");
        line("run 0.1");
        line("expect GAMEPLAY.WALL[0].active == false");
        line("expect GAMEPLAY.WALL[1].active == true");
        line("expect GAMEPLAY.PLAYER.engine == true");
    }
    line("# The finish: unlock at 0.5 s, fireworks at 2 s, loading panel at 8 s, the panel at 14 s.");
    line("touch Player complete");
    line("run 0.4");
    line("expect GAMEPLAY.PLAYER.drag == 30");
    line("expect GAMEPLAY.canvas.active == false");
    line("expect GAMEPLAY.FINISHPOINT[" + k + "].active == false");
    line("expect pref.UnlockLevelGamePLay == " + k);
    line("run 0.2");
    line("expect pref.UnlockLevelGamePLay == " + unlocked);
    line("run 1.3");
    line("expect GAMEPLAY.FIREWORK[" + k + "].active == false");
    line("run 0.2");
    line("expect GAMEPLAY.FIREWORK[" + k + "].active == true");
    line("expect GAMEPLAY.FIREWORK[10].active == true");
    line("run 5.8");
    line("expect GAMEPLAY.dummyloading.active == false");
    line("run 0.2");
    line("expect GAMEPLAY.dummyloading.active == true");
    line("expect GAMEPLAY.isGameplayActive == false");
    line("run 5.8");
    line("expect GAMEPLAY.PANELS[0].active == false");
    line("run 0.2");
    line("expect GAMEPLAY.PANELS[0].active == true");
    line("expect GAMEPLAY.dummyloading.active == false");
    line("click next");
    line("expect pref.CurrentLevelGameplay == " + next);
    if (p.next_cutscene) {
        line("# The loader keeps its screen up for about 3.33 s.");
        line("run 3.2");
        line("expect GAMEPLAY.LEVELINDEX == " + k);
        line("expect GAMEPLAY.LL.loadingScreen.active == true");
        line("run-until GAMEPLAY.LEVELINDEX == " + next + " within 0.5");
        line("expect GAMEPLAY.LEVELS[" + next + "].active == true");
        line("expect GAMEPLAY.CUTSCENESTART[" + std::to_string(*p.next_cutscene) + "].active == true");
    } else {
        line("# After the last level the main menu's direct load wins over the loader.");
        line("run-until scene == \"MainMenu\" within 0.5");
        line("expect pref.CurrentLevelGameplay == " + next);
    }
    line("expect pref.UnlockLevelGamePLay == " + unlocked);
    return s;
}

class LevelPlaythrough : public ::testing::TestWithParam<Playthrough> {};

TEST_P(LevelPlaythrough, FromTheOpeningThroughTheFinishToWhatComesNext)
{
    const std::string name = "level" + std::to_string(GetParam().level) + "_playthrough.scn";
    const std::string text = script_for(GetParam());
    const scenario::Script parsed = scenario::parse(text, name);
    ASSERT_FALSE(parsed.error) << scenario::to_string(*parsed.error) << "\n" << text;
    RunnerOptions options;
    options.scene = "GAMEPLAY";
    const testing::Played played = testing::play_script(parsed, options);
    EXPECT_EQ(played.status, 0) << played.text();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPlaythrough, ::testing::ValuesIn(levels),
                         [](const ::testing::TestParamInfo<Playthrough>& info) {
                             return "level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace wh
