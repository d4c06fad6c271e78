// Every feeding level played through as a script, from its skipped introduction to the
// level-complete panel and on to what comes next. The five plays share their story; a row holds
// what each level does its own way (the walk to the truck, the drive, the finish by truck or on
// foot, whether progress is recorded), and the script for a row is written out from it and played
// through the headless runner, launched straight into AnimalFood, as a tester's script would be.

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

// A level finished by the truck: the finishing cutscene, the food swapped on the way, fireworks.
struct ByTruck {
    int cutscene;  // finishcutscene entry
    int loaded;    // animalfeeds entry switched off at the arrival
    int laid_out;  // animalfeeds entry switched on
    int fireworks;
    double cutscene_seconds;
};
// A level finished on foot: the food pieces the collector takes.
struct OnFoot {
    const char* tag;
    int pieces;
};

struct Playthrough {
    int level;
    double opening;                  // the introduction's game seconds
    std::optional<int> drive_to;     // the CHECKPOINT the engine shows; nullopt: no drive (level 4)
    std::optional<ByTruck> by_truck;  // nullopt: the level ends on foot
    std::optional<OnFoot> on_foot;
    int unlock_before;
    int unlock_after;
};
void PrintTo(const Playthrough& p, std::ostream* os) { *os << "level " << p.level; }

// Level 3 records no progress; level 4, after it, raises the counter it left at 3.
const Playthrough levels[] = {
    {0, 19, 0, std::nullopt, OnFoot{"grass", 4}, 0, 1},
    {1, 12, 1, ByTruck{1, 0, 1, 0, 8}, std::nullopt, 1, 2},
    {2, 10, 2, std::nullopt, OnFoot{"cowgrass", 6}, 2, 3},
    {3, 10, 4, ByTruck{2, 2, 3, 1, 7}, std::nullopt, 3, 3},
    {4, 13, std::nullopt, std::nullopt, OnFoot{"mixfood", 4}, 3, 4},
};

std::string decimal(double value, int digits = 2)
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
    const std::string c = "ANIAMLFOOD.";
    std::string s;
    auto line = [&s](const std::string& text) { s += text + "\n"; };
    auto expect = [&](const std::string& what, const std::string& value) {
        line("expect " + c + what + " == " + value);
    };
    // Time from the moment that starts the finish, run in steps up to each check.
    double elapsed = 0;
    auto at = [&](double t) {
        line("run " + decimal(t - elapsed));
        elapsed = t;
    };

    line("# Feeding level " + k + " from its introduction to the level-complete panel, and on.");
    line("pref CurrentLevelGameplay1 " + k);
    line("pref UnlockLevelGamePLay1 " + std::to_string(p.unlock_before));
    line("run 1");
    line("# The skip runs the introduction 20 times faster, until ok.");
    line("click skip");
    line("expect speed == 20");
    expect("skipbutton.active", "false");
    expect("skippanel.active", "true");
    line("run-until " + c + "instruction[" + k + "].active == true within " + decimal((p.opening - 1) / 20 + 0.1));
    expect("CUTSCENE[" + k + "].active", "false");
    line("click ok");
    line("expect speed == 1");
    expect("skippanel.active", "false");

    if (p.level == 0) {
        line("# Level 0 opens on foot: the instruction only closes, and the walk reaches the truck.");
        expect("CAM.active", "false");
        line("click \"@Start driving\"");
        expect("instruction[0].active", "false");
        expect("thirdperson[0].active", "true");
        expect("ENGINEBUTTON.active", "false");
        line("touch thirdperson Player");
        line("run 0.1");
        expect("thirdperson[0].active", "false");
        expect("CAM.active", "true");
        expect("ENGINEBUTTON.active", "true");
        expect("PLAYER.engine", "false");
    }
    if (p.drive_to) {
        const std::string checkpoint = "CHECKPOINT[" + std::to_string(*p.drive_to) + "].active";
        line("# The engine starts the truck and shows where to drive.");
        expect(checkpoint, "false");
        line("click ENGINE");
        expect("instruction[" + k + "].active", "false");
        expect("ENGINEBUTTON.active", "false");
        expect("PLAYER.engine", "true");
        expect("CANVAS.active", "true");
        expect("CAM.active", "true");
        expect(checkpoint, "true");
        line("drive 1 0 1");
        line("expect " + c + "PLAYER.position != @" + c + "POS[" + k + "].position");
        line("# The arrival holds the truck still, engine off, and is met once.");
        line("touch Player completeanimal");
        line("run 0.1");
        elapsed = 0.1;
        expect("PLAYER.kinematic", "true");
        expect("PLAYER.engine", "false");
        expect(checkpoint, "false");
        expect("CANVAS.active", "false");
        expect("CAM.active", "false");
    } else {
        line("# Level 4 has no drive: its instruction starts the feeding on foot, the truck stays off.");
        expect("CHECKPOINT[5].active", "true");
        line("click ENGINE");
        expect("instruction[4].active", "false");
        expect("PLAYER.engine", "false");
        expect("CANVAS.active", "false");
        expect("CAM.active", "false");
    }

    // Progress is recorded half a second into the finish, where the finish records it.
    auto unlock_checks = [&] {
        at(0.4);
        line("expect pref.UnlockLevelGamePLay1 == " + std::to_string(p.unlock_before));
        at(0.6);
        line("expect pref.UnlockLevelGamePLay1 == " + std::to_string(p.unlock_after));
    };
    double complete_at = 0;
    if (p.by_truck) {
        const ByTruck& t = *p.by_truck;
        const std::string cutscene = "finishcutscene[" + std::to_string(t.cutscene) + "].active";
        const std::string fireworks = "firework[" + std::to_string(t.fireworks) + "].active";
        line("# The finishing cutscene plays over the food laid out, then the fireworks.");
        expect(cutscene, "true");
        expect("animalfeeds[" + std::to_string(t.loaded) + "].active", "false");
        expect("animalfeeds[" + std::to_string(t.laid_out) + "].active", "true");
        unlock_checks();
        at(t.cutscene_seconds - 0.2);
        expect(cutscene, "true");
        expect(fireworks, "false");
        at(t.cutscene_seconds + 0.2);
        expect(cutscene, "false");
        expect("CAM.active", "true");
        expect(fireworks, "true");
        complete_at = t.cutscene_seconds + 2;
    } else {
        const OnFoot& f = *p.on_foot;
        line(std::string("# On foot: the collector takes the ") + f.tag + ", and the last piece ends the feeding.");
        expect("thirdperson[1].active", "true");
        if (p.level == 2) expect("CHECKPOINT[3].active", "true");
        for (int i = 1; i < f.pieces; ++i) {
            line(std::string("touch ") + f.tag + " collector");
            line("run 0.1");
        }
        expect("finishcutscene[0].active", "false");
        line(std::string("touch ") + f.tag + " collector");
        line("run 0.1");
        elapsed = 0.1;
        expect("finishcutscene[0].active", "true");
        unlock_checks();
        at(7.8);
        expect("finishcutscene[0].active", "true");
        expect("dummyloading.active", "false");
        at(8.2);  // the feeding's end completes the level at once
        expect("finishcutscene[0].active", "false");
        expect("thirdperson[1].active", "false");
        expect("CAM.active", "true");
        complete_at = 8;
    }
    line("# The loading picture, and the level-complete panel 6 s later.");
    if (elapsed < complete_at - 0.2) {
        at(complete_at - 0.2);
        expect("dummyloading.active", "false");
    }
    at(complete_at + 0.2);
    expect("dummyloading.active", "true");
    expect("isGameplayActive", "true");
    at(complete_at + 5.8);
    expect("panels[0].active", "false");
    at(complete_at + 6.2);
    expect("panels[0].active", "true");
    expect("dummyloading.active", "false");

    line("click next");
    line("expect pref.CurrentLevelGameplay1 == " + next);
    if (p.level < 4) {
        line("# The loader keeps its screen up for about 3.33 s, then the next level opens.");
        line("run 3.2");
        expect("levelindex", k);
        expect("LL.loadingScreen.active", "true");
        line("run-until " + c + "levelindex == " + next + " within 0.5");
        expect("LEVELS[" + next + "].active", "true");
        expect("CUTSCENE[" + next + "].active", "true");
    } else {
        line("# After the last level the main menu's direct load wins over the loader.");
        line("run-until scene == \"MainMenu\" within 0.5");
        line("expect pref.CurrentLevelGameplay1 == 5");
    }
    line("expect pref.UnlockLevelGamePLay1 == " + std::to_string(p.unlock_after));
    return s;
}

class FeedingLevelPlaythrough : public ::testing::TestWithParam<Playthrough> {};

TEST_P(FeedingLevelPlaythrough, FromTheIntroductionThroughTheFinishToWhatComesNext)
{
    const std::string name = "feeding_level" + std::to_string(GetParam().level) + "_playthrough.scn";
    const std::string text = script_for(GetParam());
    const scenario::Script parsed = scenario::parse(text, name);
    ASSERT_FALSE(parsed.error) << scenario::to_string(*parsed.error) << "\n" << text;
    RunnerOptions options;
    options.scene = "AnimalFood";
    const testing::Played played = testing::play_script(parsed, options);
    EXPECT_EQ(played.status, 0) << played.text() << "\n" << text;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FeedingLevelPlaythrough, ::testing::ValuesIn(levels),
                         [](const ::testing::TestParamInfo<Playthrough>& info) {
                             return "level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace wh
