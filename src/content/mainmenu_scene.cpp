#include "content/mainmenu_scene.h"

#include <array>
#include <string>

#include "ads/call_ads.h"
#include "content/figures.h"
#include "content/scene_kit.h"
#include "platform/audio_source.h"
#include "platform/materials.h"
#include "shell/levels_controller.h"
#include "shell/mainmenu.h"

namespace wh::content {

namespace {
using namespace ui_style;

constexpr int transport_levels = 10;
constexpr int feeding_levels = 5;
// The control buttons, numbered as the vehicle package numbers its schemes.
constexpr std::array<const char*, 4> control_labels{"Buttons", "Tilt", "Wheel", "Joystick"};

// The outside links: the maker's store page, this game's, two other games', the privacy policy.
constexpr const char* more_games_link = "https://store.example/apps/developer?id=Wildhaul+Studio&hl=en&gl=US";
constexpr const char* tarvex_link = "https://store.example/apps/details?id=com.wildhaul.tarvex&hl=en&gl=US";
constexpr const char* morvin_link = "https://store.example/apps/details?id=com.wildhaul.morvin&hl=en";
constexpr const char* rate_us_link = "https://store.example/apps/details?id=com.wildhaul.trucks";
constexpr const char* privacy_link = "https://wildhaul.example/privacy";

// The link buttons along the bottom of the main menu: name, label, handler.
struct Link {
    const char* name;
    const char* label;
    const char* handler;
};
constexpr std::array<Link, 5> links{{
    {"More games", "More games", "MOREGAME"},
    {"Tarvex", "Tarvex", "tarvex"},
    {"Morvin", "Morvin", "morvin"},
    {"Rate us", "Rate us", "RATEUS"},
    {"Privacy policy", "Privacy", "privacy"},
}};

// Level buttons: a grid of up to five a row, under the panel's title.
constexpr glm::vec2 level_button_size{220.0f, 180.0f};
constexpr float level_column = 260.0f;
constexpr float level_row_height = 220.0f;

// The coin balance in the top-right corner: an icon and the number.
Text& coin_balance(Engine& engine, SceneObject& parent)
{
    SceneObject& badge = panel(engine, "Coin balance", &parent, {top_right, {380.0f, 120.0f}, {-40.0f, 40.0f}}, true);
    image(engine, "Coin icon", &badge, {left, {90.0f, 90.0f}, {15.0f, 0.0f}}, "coin", palette::coin);
    return text(engine, "Coins", &badge, {right, {250.0f, 100.0f}, {-15.0f, 0.0f}}, "0", label);
}

// One level button: its button, its image (locked until the level opens) and, as its first
// child, the mark shown on open levels.
SceneObject& level_button(Engine& engine, int level, SceneObject& parent, const glm::vec2& offset,
                          LevelsController& levels, const char* handler, const std::string& name)
{
    Button& b = button(engine, name, &parent, {top, level_button_size, offset}, std::to_string(level + 1), levels,
                       handler, level);
    b.object().get<Image>()->picture = "level_locked";
    image(engine, name + " open", &b.object(), {top_right, {60.0f, 60.0f}, {-10.0f, 10.0f}}, "level_open")
        .object()
        .set_active(false);
    return b.object();
}

// A mode's level panel: title, the level buttons with the picture of each open one, and the
// button over to the other mode.
SceneObject& level_panel(Engine& engine, SceneObject& parent, const std::string& name, const std::string& title,
                         bool active, LevelsController& levels, const char* handler, int count,
                         const std::string& button_name, const std::string& picture, RefList<SceneObject>& buttons,
                         std::vector<std::string>& pictures)
{
    SceneObject& p = panel(engine, name, &parent, {centre, {1500.0f, 820.0f}}, active);
    text(engine, name + " title", &p, {top, {1000.0f, 110.0f}, {0.0f, 30.0f}}, title, heading);
    const int per_row = 5;
    const int rows = (count + per_row - 1) / per_row;
    for (int i = 0; i < count; ++i) {
        const int column = i % per_row;
        const int row = i / per_row;
        // A single row sits in the middle of the panel's height.
        const float y = rows == 1 ? 280.0f : 170.0f + level_row_height * static_cast<float>(row);
        const glm::vec2 offset{(static_cast<float>(column) - 2.0f) * level_column, y};
        buttons.push_back(&level_button(engine, i, p, offset, levels, handler, button_name + std::to_string(i)));
        pictures.push_back(picture + std::to_string(i));
    }
    return p;
}

// The truck on show behind the menus, wearing the program-wide truck skin.
void showroom(Engine& engine)
{
    SceneObject& room = object(engine, "Showroom");
    shape(object(engine, "Showroom floor", &room), VisualShape::plane, {60.0f, 0.0f, 60.0f}, palette::showroom_floor);
    SceneObject& truck = object(engine, "Showroom truck", &room);
    Visual& body = truck.add<Visual>();
    truck_figure(body);
    Material skin;
    skin.main_texture = default_truck_skin;
    body.material = engine.materials().get(truck_material, skin);
    SceneObject& trailer = object(engine, "Showroom trailer", &room);
    trailer.set_position({0.0f, 0.0f, -trailer_distance});
    trailer_figure(trailer.add<Visual>());
}
}  // namespace

void build_mainmenu_scene(Engine& engine)
{
    object(engine, "CallAds").add<CallAds>();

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

    // The menu's view of the showroom, and the garage's closer one.
    showroom(engine);
    menu.CUTSCENE = &view_from(engine, "Menu cutscene", nullptr, view_depth::overview, {10.0f, 4.5f, 12.0f},
                               {0.0f, 1.5f, -2.0f});
    menu.camer = &view_from(engine, "Garage camera", nullptr, view_depth::overview, {-7.0f, 3.0f, 7.0f},
                            {0.0f, 1.6f, 0.0f}, false);
    SceneObject& music = object(engine, "Menu sound");
    music.add<AudioSource>().clip = "menu";
    menu.SFXSOUNDMAIN = &music;

    SceneObject& ui = screen(engine, "UI", nullptr);

    // The main menu over the showroom: title, play, the advert button, settings and quit in the
    // corner, the links along the bottom, the coins top right.
    SceneObject& main_panel = screen(engine, "Main menu", &ui);
    text(engine, "Title", &main_panel, {top, {1000.0f, 160.0f}, {0.0f, 50.0f}}, "Wildhaul", title);
    menu.ccount.push_back(&coin_balance(engine, main_panel));
    button(engine, "Play", &main_panel, {centre, {600.0f, 190.0f}, {0.0f, -10.0f}}, "Play", menu, "PLAY");
    Button& advert = button(engine, "Watch an advert", &main_panel, {centre, {600.0f, 140.0f}, {0.0f, 175.0f}},
                            "Watch an advert", menu, "COMM");
    advert.object().get<Image>()->colour = quiet_fill;
    advert.label_colour = ink;
    button(engine, "Settings", &main_panel, {top_left, {320.0f, 140.0f}, {40.0f, 40.0f}}, "Settings", menu, "Seeting");
    button(engine, "Quit", &main_panel, {top_left, {320.0f, 140.0f}, {40.0f, 200.0f}}, "Quit", menu, "Exit");
    for (std::size_t i = 0; i < links.size(); ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * 340.0f;
        Button& link = button(engine, links[i].name, &main_panel, {bottom, {320.0f, 130.0f}, {x, -40.0f}},
                              links[i].label, menu, links[i].handler);
        link.object().get<Image>()->colour = quiet_fill;
        link.label_colour = ink;
    }
    menu.Mainmenu = &main_panel;

    SceneObject& settings = panel(engine, "Settings", &ui, {centre, {1300.0f, 820.0f}});
    text(engine, "Settings title", &settings, {top, {900.0f, 120.0f}, {0.0f, 40.0f}}, "Settings", heading);
    Button& sound = button(engine, "Sound", &settings, {top, {440.0f, 150.0f}, {0.0f, 190.0f}}, "Sound", menu,
                           "soundcontrol");
    Image& icon = *sound.object().get<Image>();
    icon.picture = menu.s11;
    menu.IMG = &icon;
    text(engine, "Controls title", &settings, {top, {900.0f, 90.0f}, {0.0f, 370.0f}}, "Driving controls", label);
    for (std::size_t c = 0; c < control_labels.size(); ++c) {
        const float x = (static_cast<float>(c) - 1.5f) * 290.0f;
        button(engine, "Controls " + std::to_string(c), &settings, {top, {270.0f, 150.0f}, {x, 470.0f}},
               control_labels[c], menu, "ChangeControl", static_cast<int>(c));
    }
    button(engine, "Back", &settings, {bottom, {320.0f, 140.0f}, {0.0f, -40.0f}}, "Back", menu, "back");
    menu.setting = &settings;

    SceneObject& quit = panel(engine, "Quit confirmation", &ui, {centre, {900.0f, 480.0f}});
    text(engine, "Quit question", &quit, {top, {800.0f, 120.0f}, {0.0f, 50.0f}}, "Quit the game?", heading);
    button(engine, "Yes", &quit, {bottom, {300.0f, 140.0f}, {-180.0f, -50.0f}}, "Yes", menu, "YES");
    button(engine, "No", &quit, {bottom, {300.0f, 140.0f}, {180.0f, -50.0f}}, "No", menu, "back");
    menu.exit = &quit;

    // NOTE: the garage's own camera moves and skin shop come later; its way back and on work.
    SceneObject& garage = screen(engine, "Garage", &ui, false);
    text(engine, "Garage title", &garage, {top, {800.0f, 130.0f}, {0.0f, 50.0f}}, "Garage", heading);
    menu.ccount.push_back(&coin_balance(engine, garage));
    button(engine, "Back", &garage, {bottom_left, {320.0f, 140.0f}, {40.0f, -40.0f}}, "Back", menu, "garageback");
    button(engine, "Continue", &garage, {bottom_right, {400.0f, 150.0f}, {-40.0f, -40.0f}}, "Continue", menu, "next");
    menu.garage = &garage;

    SceneObject& modes = panel(engine, "Mode selection", &ui, {centre, {1200.0f, 620.0f}});
    text(engine, "Mode title", &modes, {top, {900.0f, 120.0f}, {0.0f, 40.0f}}, "Choose a mode", heading);
    button(engine, "Levels", &modes, {top, {640.0f, 170.0f}, {0.0f, 220.0f}}, "Choose a level", menu, "carrier");
    button(engine, "Back", &modes, {bottom, {320.0f, 140.0f}, {0.0f, -40.0f}}, "Back", menu, "modeback");
    menu.modeselection = &modes;

    // The level selection opens on the transport levels.
    SceneObject& selection = screen(engine, "Level selection", &ui, false);
    SceneObject& transport = level_panel(engine, selection, "Transport levels", "Animal transport", true, levels,
                                         "SelectLevel", transport_levels, "Transport level ", "transport_level_",
                                         levels.levelButtons, levels.levelButtonSprite);
    button(engine, "Feeding levels button", &transport, {bottom, {560.0f, 140.0f}, {0.0f, -40.0f}}, "Animal feeding",
           menu, "MODE1");
    SceneObject& feeding = level_panel(engine, selection, "Feeding levels", "Animal feeding", false, levels,
                                       "SelectLevel1", feeding_levels, "Feeding level ", "feeding_level_",
                                       levels.levelButtons1, levels.levelButtonSprite1);
    button(engine, "Transport levels button", &feeding, {bottom, {560.0f, 140.0f}, {0.0f, -40.0f}}, "Animal transport",
           menu, "MODE2");
    menu.levelselection = &selection;
    menu.cargomode = &transport;
    menu.foodtransport = &feeding;
    menu.loading = &loading_panel(engine, ui, "Level panels loading");
    levels.loading = &loading_panel(engine, ui, "Level loading");

    loader(engine);
}

}  // namespace wh::content
