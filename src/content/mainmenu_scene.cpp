#include "content/mainmenu_scene.h"

#include <string>

#include "ads/call_ads.h"
#include "content/scene_kit.h"
#include "platform/audio_source.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "shell/levels_controller.h"
#include "shell/mainmenu.h"

namespace wh::content {

namespace {
constexpr int transport_levels = 10;
constexpr int feeding_levels = 5;
constexpr int control_schemes = 4;  // 0 touch buttons, 1 tilt, 2 steering wheel, 3 joystick

// The outside links: the maker's store page, this game's, two other games', the privacy policy.
constexpr const char* more_games_link = "https://store.example/apps/developer?id=Wildhaul+Studio&hl=en&gl=US";
constexpr const char* tarvex_link = "https://store.example/apps/details?id=com.wildhaul.tarvex&hl=en&gl=US";
constexpr const char* morvin_link = "https://store.example/apps/details?id=com.wildhaul.morvin&hl=en";
constexpr const char* rate_us_link = "https://store.example/apps/details?id=com.wildhaul.trucks";
constexpr const char* privacy_link = "https://wildhaul.example/privacy";

// One level button: its button, its image (locked until the level opens) and, as its first
// child, the mark shown on open levels.
SceneObject& level_button(Engine& engine, const std::string& name, SceneObject& panel, LevelsController& levels,
                          const char* handler, int level)
{
    SceneObject& b = object(engine, name, &panel);
    b.add<Button>().calls(levels, handler, level);
    b.add<Image>().picture = "level_locked";
    object(engine, name + " open", &b, false);
    return b;
}
// A mode's row of level buttons, with the picture of each open button.
void level_row(Engine& engine, SceneObject& panel, LevelsController& levels, const std::string& name,
               const std::string& picture, const char* handler, int count, RefList<SceneObject>& buttons,
               std::vector<std::string>& pictures)
{
    for (int i = 0; i < count; ++i) {
        buttons.push_back(&level_button(engine, name + std::to_string(i), panel, levels, handler, i));
        pictures.push_back(picture + std::to_string(i));
    }
}
}  // namespace

void build_mainmenu_scene(Engine& engine)
{
    object(engine, "CallAds").add<CallAds>();
    loader(engine);

    SceneObject& controller = object(engine, "MAINMENU");
    MAINMENU& menu = controller.add<MAINMENU>();
    LevelsController& levels = controller.add<LevelsController>();
    menu.moreGamesLink = more_games_link;
    menu.tarvexLink = tarvex_link;
    menu.morvinLink = morvin_link;
    menu.rateUsLink = rate_us_link;
    menu.privacyLink = privacy_link;
    menu.s11 = "sound_on";
    menu.s22 = "sound_off";

    menu.CUTSCENE = &object(engine, "Menu cutscene");
    menu.camer = &object(engine, "Garage camera", nullptr, false);
    SceneObject& music = object(engine, "Menu sound");
    music.add<AudioSource>().clip = "menu";
    menu.SFXSOUNDMAIN = &music;

    SceneObject& ui = object(engine, "UI");
    SceneObject& main_panel = object(engine, "Main menu", &ui);
    button(engine, "Play", &main_panel, menu, "PLAY");
    button(engine, "Settings", &main_panel, menu, "Seeting");
    button(engine, "Quit", &main_panel, menu, "Exit");
    button(engine, "More games", &main_panel, menu, "MOREGAME");
    button(engine, "Tarvex", &main_panel, menu, "tarvex");
    button(engine, "Morvin", &main_panel, menu, "morvin");
    button(engine, "Rate us", &main_panel, menu, "RATEUS");
    button(engine, "Privacy policy", &main_panel, menu, "privacy");
    menu.ccount.push_back(&object(engine, "Coins", &main_panel).add<Text>());
    menu.Mainmenu = &main_panel;

    SceneObject& settings = object(engine, "Settings", &ui, false);
    Button& sound = button(engine, "Sound", &settings, menu, "soundcontrol");
    Image& icon = sound.object().add<Image>();
    icon.picture = menu.s11;
    menu.IMG = &icon;
    for (int c = 0; c < control_schemes; ++c)
        button(engine, "Controls " + std::to_string(c), &settings, menu, "ChangeControl", c);
    button(engine, "Back", &settings, menu, "back");
    menu.setting = &settings;

    SceneObject& quit = object(engine, "Quit confirmation", &ui, false);
    button(engine, "Yes", &quit, menu, "YES");
    button(engine, "No", &quit, menu, "back");
    menu.exit = &quit;

    // The garage's own camera and shop come later; its way back and on work already.
    SceneObject& garage = object(engine, "Garage", &ui, false);
    button(engine, "Back", &garage, menu, "garageback");
    button(engine, "Continue", &garage, menu, "next");
    menu.ccount.push_back(&object(engine, "Coins", &garage).add<Text>());
    menu.garage = &garage;

    SceneObject& modes = object(engine, "Mode selection", &ui, false);
    button(engine, "Levels", &modes, menu, "carrier");
    button(engine, "Back", &modes, menu, "modeback");
    menu.modeselection = &modes;

    // The level selection opens on the transport levels.
    SceneObject& selection = object(engine, "Level selection", &ui, false);
    SceneObject& transport = object(engine, "Transport levels", &selection);
    level_row(engine, transport, levels, "Transport level ", "transport_level_", "SelectLevel", transport_levels,
              levels.levelButtons, levels.levelButtonSprite);
    button(engine, "Feeding levels button", &transport, menu, "MODE1");
    SceneObject& feeding = object(engine, "Feeding levels", &selection, false);
    level_row(engine, feeding, levels, "Feeding level ", "feeding_level_", "SelectLevel1", feeding_levels,
              levels.levelButtons1, levels.levelButtonSprite1);
    button(engine, "Transport levels button", &feeding, menu, "MODE2");
    menu.levelselection = &selection;
    menu.cargomode = &transport;
    menu.foodtransport = &feeding;
    menu.loading = &object(engine, "Level panels loading", &ui, false);
    levels.loading = &object(engine, "Level loading", &ui, false);
}

}  // namespace wh::content
