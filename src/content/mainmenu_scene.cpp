#include "content/mainmenu_scene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "ads/call_ads.h"
#include "content/figures.h"
#include "content/scene_kit.h"
#include "garage/camera_garage_controller.h"
#include "garage/player_selection_controller_qzt.h"
#include "garage/skin_marks.h"
#include "platform/audio_source.h"
#include "platform/materials.h"
#include "shell/choice_marks.h"
#include "shell/levels_controller.h"
#include "shell/mainmenu.h"
#include "shell/text_progress_animation.h"
#include "shell/typewriter_ui.h"

namespace wh::content {

namespace {
using namespace ui_style;

// The control buttons, numbered as the vehicle package numbers its schemes: each a picture of
// the scheme over its name.
struct ControlChoice {
    const char* label;
    const Picture* picture;
};
constexpr std::array<ControlChoice, 4> control_choices{{
    {"Buttons", &pictures::controls_buttons},
    {"Tilt", &pictures::controls_tilt},
    {"Wheel", &pictures::controls_wheel},
    {"Joystick", &pictures::controls_joystick},
}};
constexpr glm::vec2 control_button{270.0f, 200.0f};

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

// The garage camera's viewpoints, each looking at its own target from `yaw` and `pitch` at the
// orbit's distance: the whole rig, the cab, the trailer. Past a glide the orbit keeps its own yaw
// and pitch and circles the new target. The targets keep near the rig's middle and low, and the
// orbit far out with a long lens, so that at any yaw the camera stays well clear of the rig
// (circling the cab, it passes the trailer's tail 20 m off) while the rig still fills the middle
// of the view, standing above the skin shop.
struct Viewpoint {
    glm::vec3 target;
    float yaw;    // degrees about the up axis; 0 looks along the truck's heading
    float pitch;  // degrees; positive looks down from above
};
constexpr std::array<Viewpoint, 3> viewpoints{{
    {{0.0f, 1.3f, -4.9f}, 135.0f, 15.0f},
    {{0.0f, 1.3f, -2.5f}, 215.0f, 25.0f},
    {{0.0f, 1.3f, -7.3f}, 305.0f, 25.0f},
}};
constexpr float garage_orbit = 34.0f;        // metres from the target
constexpr float garage_lens = 31.0f;         // degrees, up and down
constexpr float garage_glide = 0.5f;         // seconds between viewpoints
// The drag's pitch: from low, where the camera stands at about the rig's roof (so that the ways it
// eases or glides between two of its places pass over the rig, metres clear of it), to a view
// from above that still shows the rig at a slant rather than only its roofs, its near end above
// the skin shop along the bottom.
constexpr float garage_lowest_pitch = 3.0f;
constexpr float garage_highest_pitch = 30.0f;

// The skins' prices, in shop order (artwork's truck skins); the first is free.
constexpr std::array<std::int32_t, truck_skin_count> skin_prices{0, 500, 1000, 1500, 2500, 4000};

// The level loading overlay stays up for the level selection's wait: its count ends with it.
constexpr float level_loading_seconds = 4.0f;

// Level buttons: a grid of up to five a row, under the panel's title.
constexpr glm::vec2 level_button_size{220.0f, 180.0f};
constexpr float level_column = 260.0f;
constexpr float level_row_height = 220.0f;

// The top banners take the canvas's top 80 or so pixels: the corners' controls stand below them.
constexpr float below_banners = 150.0f;

// The coin balance in the top-right corner, under the banner: an icon and the number.
Text& coin_balance(Engine& engine, SceneObject& parent)
{
    SceneObject& badge =
        panel(engine, "Coin balance", &parent, {top_right, {380.0f, 120.0f}, {-40.0f, below_banners}}, true);
    image(engine, "Coin icon", &badge, {left, {90.0f, 90.0f}, {15.0f, 0.0f}}, pictures::coin, palette::coin);
    return text(engine, "Coins", &badge, {right, {250.0f, 100.0f}, {-15.0f, 0.0f}}, "0", label);
}

// One level button: its button, its image (locked until the level opens) and, as its first
// child, the mark shown on open levels.
SceneObject& level_button(Engine& engine, int level, SceneObject& parent, const glm::vec2& offset,
                          LevelsController& levels, const char* handler, const std::string& name)
{
    Button& b = button(engine, name, &parent, {top, level_button_size, offset}, std::to_string(level + 1), levels,
                       handler, level);
    b.object().get<Image>()->picture = pictures::level_locked.name;
    image(engine, name + " open", &b.object(), {top_right, {60.0f, 60.0f}, {-10.0f, 10.0f}}, pictures::level_open)
        .object()
        .set_active(false);
    return b.object();
}

// A mode's level panel: title, the level buttons with the picture of each open one, and the
// button over to the other mode.
SceneObject& level_panel(Engine& engine, SceneObject& parent, const std::string& name, const std::string& title,
                         bool active, LevelsController& levels, const char* handler, int count,
                         const std::string& button_name, std::string (*picture)(int), RefList<SceneObject>& buttons,
                         std::vector<std::string>& open_pictures)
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
        open_pictures.push_back(picture(i));
    }
    return p;
}

// The truck on show behind the menus and in the garage, wearing the program-wide truck material.
// The floor reaches out far enough that its edge lies near the horizon from every garage view.
struct Showroom {
    std::shared_ptr<Material> skin;
    const SceneObject& truck;
};
Showroom showroom(Engine& engine)
{
    SceneObject& room = object(engine, "Showroom");
    shape(object(engine, "Showroom floor", &room), VisualShape::plane, {240.0f, 0.0f, 240.0f},
          palette::showroom_floor);
    SceneObject& truck = object(engine, "Showroom truck", &room);
    SceneObject& trailer = object(engine, "Showroom trailer", &room);
    trailer.set_position({0.0f, 0.0f, -trailer_distance});
    return {truck_figures(engine, truck, trailer), truck};
}

// The main menu's view of the showroom: the truck seen from ahead and to its left, nose towards
// the menu's buttons and the trailer trailing away behind it, standing right of them, between the
// coin balance above and the links below, at every window shape (the field of view is fixed up
// and down, so the narrowest, 4:3, decides how far right it may stand).
Framing menu_shot(const SceneObject& truck)
{
    const Visual::Bounds b = truck.get<Visual>()->local_bounds();
    const glm::vec3 size = b.max - b.min;
    return framing(truck.position() + (b.min + b.max) * 0.5f, size.y, size.z, {155.0f, 14.0f, 0.12f, -30.0f});
}

// The garage camera (off until the garage opens) with its viewpoints and their targets. The
// scene gives it viewpoint 0's pose: the orbit starts from the scene's yaw and pitch.
CameraGarageController& garage_camera(Engine& engine)
{
    SceneObject& points = object(engine, "Garage viewpoints");
    SceneObject& camera = object(engine, "Garage camera", nullptr, false);
    view(camera, view_depth::overview, garage_lens);
    CameraGarageController& garage = camera.add<CameraGarageController>();
    garage.transitionDuration = garage_glide;
    garage.distance = garage_orbit;
    garage.yMinLimit = garage_lowest_pitch;
    garage.yMaxLimit = garage_highest_pitch;
    for (std::size_t i = 0; i < viewpoints.size(); ++i) {
        const Viewpoint& v = viewpoints[i];
        const glm::quat look = from_euler_degrees({v.pitch, v.yaw, 0.0f});
        SceneObject& at = object(engine, "Garage viewpoint " + std::to_string(i), &points);
        at.set_position(v.target + look * glm::vec3(0.0f, 0.0f, -garage_orbit));
        at.set_rotation(look);
        SceneObject& target = object(engine, "Garage target " + std::to_string(i), &points);
        target.set_position(v.target);
        garage.cameraPositions.push_back(&at);
        garage.cartargets.push_back(&target);
    }
    camera.set_position(garage.cameraPositions[0].position());
    camera.set_rotation(garage.cameraPositions[0].rotation());
    return garage;
}

// Every skin's sample in a strip under the garage's title, clear of the truck: the one worn
// marked, the one on show pointed at from below, a padlock on each not bought.
void skin_samples(Engine& engine, SceneObject& garage, PlayerSelectionController_QZT& shop)
{
    constexpr glm::vec2 sample{120.0f, 86.0f};
    constexpr float step = 140.0f;
    SceneObject& strip =
        panel(engine, "Skin samples", &garage, {top, {step * truck_skin_count + 40.0f, 140.0f}, {0.0f, 175.0f}}, true);
    SkinMarks& marks = strip.add<SkinMarks>();
    marks.shop = &shop;
    for (int k = 0; k < truck_skin_count; ++k) {
        const glm::vec2 at{(static_cast<float>(k) - (truck_skin_count - 1) * 0.5f) * step, 16.0f};
        const std::string name = "Skin sample " + std::to_string(k);
        Image& picture = image(engine, name, &strip, {top, sample, at}, skin_sample_picture(k), skin_paint(k));
        marks.samples.push_back(&picture);
        Image& pointer = image(engine, name + " on show", &strip, {top, {80.0f, 12.0f}, at + glm::vec2(0.0f, 104.0f)},
                               "", ink);
        pointer.object().set_active(false);
        marks.pointers.push_back(&pointer.object());
        Image& lock = image(engine, name + " lock", &picture.object(), {bottom_left, {44.0f, 44.0f}, {4.0f, -4.0f}},
                            pictures::lock);
        marks.locks.push_back(&lock.object());
    }
}

// The skin shop along the bottom of the garage, clear of the truck: browse, the lock and price
// of the skin shown, buy and use.
void skin_shop(Engine& engine, SceneObject& garage, PlayerSelectionController_QZT& shop)
{
    SceneObject& bar = panel(engine, "Skin shop", &garage, {bottom, {1000.0f, 330.0f}, {0.0f, -30.0f}}, true);
    Button& previous =
        button(engine, "Previous skin", &bar, {top_left, {200.0f, 140.0f}, {30.0f, 20.0f}}, "<", shop, "PreviousTexture");
    Button& next = button(engine, "Next skin", &bar, {top_right, {200.0f, 140.0f}, {-30.0f, 20.0f}}, ">", shop,
                          "NextTexture");
    Image& lock = image(engine, "Skin lock", &bar, {top, {90.0f, 90.0f}, {-195.0f, 45.0f}}, pictures::lock);
    lock.object().set_active(false);
    image(engine, "Skin price coin", &bar, {top, {80.0f, 80.0f}, {-90.0f, 50.0f}}, pictures::coin, palette::coin);
    Text& price = text(engine, "Skin price", &bar, {top, {280.0f, 100.0f}, {100.0f, 40.0f}}, "0", label);
    Button& buy =
        button(engine, "Buy skin", &bar, {bottom, {400.0f, 140.0f}, {-220.0f, -20.0f}}, "Buy", shop, "PurchaseTexture");
    buy.object().set_active(false);
    Button& use =
        button(engine, "Use skin", &bar, {bottom, {400.0f, 140.0f}, {220.0f, -20.0f}}, "Use", shop, "UseTexture");

    for (int k = 0; k < truck_skin_count; ++k) {
        shop.carTextures.push_back(truck_skin(k));
        shop.texturePrices.push_back(skin_prices[static_cast<std::size_t>(k)]);
    }
    shop.BuyTextureButton = &buy.object();
    shop.TexturePriceText = &price;
    shop.lockimg = &lock.object();
    shop.nextButton = &next;
    shop.previousButton = &previous;
    shop.useTextureButton = &use;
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
    menu.s11 = pictures::sound_on.name;
    menu.s22 = pictures::sound_off.name;

    // The menu's view of the showroom, and the garage's own.
    const Showroom room = showroom(engine);
    const Framing menu_view = menu_shot(room.truck);
    menu.CUTSCENE =
        &view_from(engine, "Menu cutscene", nullptr, view_depth::overview, menu_view.eye, menu_view.target);
    CameraGarageController& garage_view = garage_camera(engine);
    menu.camer = &garage_view.object();
    SceneObject& music = object(engine, "Menu sound");
    AudioSource& tune = music.add<AudioSource>();
    tune.clip = "menu";
    tune.kind = SoundKind::music;
    menu.SFXSOUNDMAIN = &music;

    SceneObject& ui = screen(engine, "UI", nullptr);

    // The main menu over the showroom: title, play, the advert button, settings and quit in the
    // corner, the links along the bottom, the coins top right.
    SceneObject& main_panel = screen(engine, "Main menu", &ui);
    // The title types itself in behind a cursor at every visit of the menu.
    typewriterUI& typed = text(engine, "Title", &main_panel, {top, {1000.0f, 160.0f}, {0.0f, 50.0f}}, "Wildhaul", title)
                              .object()
                              .add<typewriterUI>();
    typed.delayBeforeStart = 0.3f;
    typed.timeBtwChars = 0.12f;
    typed.leadingChar = "_";
    typed.leadingCharBeforeDelay = true;
    menu.ccount.push_back(&coin_balance(engine, main_panel));
    // Below the middle, so that the showroom's truck stands clear above the play button.
    button(engine, "Play", &main_panel, {centre, {600.0f, 190.0f}, {0.0f, 90.0f}}, "Play", menu, "PLAY");
    Button& advert = button(engine, "Watch an advert", &main_panel, {centre, {600.0f, 140.0f}, {0.0f, 265.0f}},
                            "Watch an advert", menu, "COMM");
    advert.object().get<Image>()->colour = quiet_fill;
    advert.label_colour = ink;
    button(engine, "Settings", &main_panel, {top_left, {320.0f, 140.0f}, {40.0f, below_banners}}, "Settings", menu,
           "Seeting");
    button(engine, "Quit", &main_panel, {top_left, {320.0f, 140.0f}, {40.0f, below_banners + 160.0f}}, "Quit", menu,
           "Exit");
    for (std::size_t i = 0; i < links.size(); ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * 340.0f;
        Button& link = button(engine, links[i].name, &main_panel, {bottom, {320.0f, 130.0f}, {x, -40.0f}},
                              links[i].label, menu, links[i].handler);
        link.object().get<Image>()->colour = quiet_fill;
        link.label_colour = ink;
    }
    menu.Mainmenu = &main_panel;

    SceneObject& settings = panel(engine, "Settings", &ui, {centre, {1300.0f, 820.0f}});
    text(engine, "Settings title", &settings, {top, {900.0f, 120.0f}, {0.0f, 30.0f}}, "Settings", heading);
    Button& sound = button(engine, "Sound", &settings, {top, {440.0f, 150.0f}, {0.0f, 170.0f}}, "Sound", menu,
                           "soundcontrol");
    Image& icon = *sound.object().get<Image>();
    icon.picture = menu.s11;
    menu.IMG = &icon;
    text(engine, "Controls title", &settings, {top, {900.0f, 70.0f}, {0.0f, 330.0f}}, "Driving controls", label);
    // The scheme the vehicles drive with is marked. Tilt and the joystick stay on offer: the
    // choice is stored whatever it is, and the mark shows that the vehicles keep theirs.
    ControlSchemeMarks& in_use = settings.add<ControlSchemeMarks>();
    for (std::size_t c = 0; c < control_choices.size(); ++c) {
        const float x = (static_cast<float>(c) - 1.5f) * 290.0f;
        const std::string name = "Controls " + std::to_string(c);
        Button& b = button(engine, name, &settings, {top, control_button, {x, 412.0f}}, control_choices[c].label, menu,
                           "ChangeControl", static_cast<int>(c));
        Image& look = *b.object().get<Image>();
        look.picture = control_choices[c].picture->name;
        look.colour = quiet_fill;
        b.label_colour = ink;
        b.label_size = body;
        in_use.schemes.push_back(&look);
    }
    // Escape closes the settings, the quit question and the mode selection as their Back does,
    // and leaves the garage as its Back does.
    button(engine, "Back", &settings, {bottom, {320.0f, 140.0f}, {0.0f, -40.0f}}, "Back", menu, "back").back_action = true;
    menu.setting = &settings;

    SceneObject& quit = panel(engine, "Quit confirmation", &ui, {centre, {900.0f, 480.0f}});
    text(engine, "Quit question", &quit, {top, {800.0f, 120.0f}, {0.0f, 50.0f}}, "Quit the game?", heading);
    button(engine, "Yes", &quit, {bottom, {300.0f, 140.0f}, {-180.0f, -50.0f}}, "Yes", menu, "YES");
    button(engine, "No", &quit, {bottom, {300.0f, 140.0f}, {180.0f, -50.0f}}, "No", menu, "back").back_action = true;
    menu.exit = &quit;

    // The garage, seen through its camera: the viewpoint buttons at the sides, the advert for
    // coins and the balance at the top, the skin shop along the bottom between the ways out.
    // Both ways out take a skin that was only previewed off the truck first.
    SceneObject& garage = screen(engine, "Garage", &ui, false);
    PlayerSelectionController_QZT& shop = garage.add<PlayerSelectionController_QZT>();
    shop.carMaterial = room.skin;
    text(engine, "Garage title", &garage, {top, {800.0f, 130.0f}, {0.0f, 50.0f}}, "Garage", heading)
        .object()
        .add<typewriterUI>()
        .timeBtwChars = 0.08f;
    menu.ccount.push_back(&coin_balance(engine, garage));
    Button& coins_advert = button(engine, "Watch an advert for coins", &garage,
                                  {top_left, {440.0f, 140.0f}, {40.0f, below_banners}}, "Watch ad +500", shop,
                                  "watchadd");
    coins_advert.object().get<Image>()->colour = quiet_fill;
    coins_advert.label_colour = ink;
    button(engine, "Previous view", &garage, {left, {200.0f, 150.0f}, {40.0f, -60.0f}}, "< View", garage_view,
           "MoveToPreviousPosition");
    button(engine, "Next view", &garage, {right, {200.0f, 150.0f}, {-40.0f, -60.0f}}, "View >", garage_view,
           "MoveToNextPosition");
    skin_samples(engine, garage, shop);
    skin_shop(engine, garage, shop);
    button(engine, "Back", &garage, {bottom_left, {320.0f, 140.0f}, {40.0f, -40.0f}}, "Back")
        .calls(shop, "EndPreview")
        .calls(menu, "garageback")
        .back_action = true;
    button(engine, "Continue", &garage, {bottom_right, {400.0f, 150.0f}, {-40.0f, -40.0f}}, "Continue")
        .calls(shop, "EndPreview")
        .calls(menu, "next");
    menu.garage = &garage;

    // Both modes' levels are on the level selection, which its one button opens.
    SceneObject& modes = panel(engine, "Mode selection", &ui, {centre, {1200.0f, 700.0f}});
    text(engine, "Mode title", &modes, {top, {900.0f, 120.0f}, {0.0f, 40.0f}}, "Choose a mode", heading);
    text(engine, "Mode words", &modes, {top, {1000.0f, 120.0f}, {0.0f, 170.0f}},
         "Animal transport or animal feeding: pick a level of either on the next screen.");
    button(engine, "Levels", &modes, {top, {640.0f, 160.0f}, {0.0f, 320.0f}}, "To the levels", menu, "carrier");
    button(engine, "Back", &modes, {bottom, {320.0f, 140.0f}, {0.0f, -40.0f}}, "Back", menu, "modeback").back_action =
        true;
    menu.modeselection = &modes;

    // The level selection opens on the transport levels.
    SceneObject& selection = screen(engine, "Level selection", &ui, false);
    SceneObject& transport = level_panel(engine, selection, "Transport levels", "Animal transport", true, levels,
                                         "SelectLevel", transport_level_count, "Transport level ", transport_level_picture,
                                         levels.levelButtons, levels.levelButtonSprite);
    button(engine, "Feeding levels button", &transport, {bottom, {560.0f, 140.0f}, {0.0f, -40.0f}}, "Animal feeding",
           menu, "MODE1");
    SceneObject& feeding = level_panel(engine, selection, "Feeding levels", "Animal feeding", false, levels,
                                       "SelectLevel1", feeding_level_count, "Feeding level ", feeding_level_picture,
                                       levels.levelButtons1, levels.levelButtonSprite1);
    button(engine, "Transport levels button", &feeding, {bottom, {560.0f, 140.0f}, {0.0f, -40.0f}}, "Animal transport",
           menu, "MODE2");
    menu.levelselection = &selection;
    menu.cargomode = &transport;
    menu.foodtransport = &feeding;
    menu.loading = &loading_panel(engine, ui, "Level panels loading");
    // The level's loading overlay counts up to 100 per cent over the wait before the level loads.
    SceneObject& level_loading = loading_panel(engine, ui, "Level loading");
    SceneObject& card = *level_loading.children().front();  // under "Loading", on its card
    Text& percent = text(engine, "Level loading percent", &card, {bottom, {400.0f, 100.0f}, {0.0f, -50.0f}},
                         "0%", label);
    TextProgressAnimation& count = percent.object().add<TextProgressAnimation>();
    count.progressText = &percent;
    count.duration = level_loading_seconds;
    levels.loading = &level_loading;

    loader(engine);
}

}  // namespace wh::content
