// The frame view a front end reads, built without a display: the roles of the driving controls
// and the icons each scene shows, every picture and texture of the game with a look, the back
// action and the sound setting; and on a small scene of its own, the revision moving exactly when
// something drawn changes, parts by shape and farthest first, and each sound started reported
// once.

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/play_driver.h"
#include "content/scene_kit.h"
#include "core/store_keys.h"
#include "feeding/aniamlfood.h"
#include "garage/player_selection_controller_qzt.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "platform/visual.h"
#include "shell/levels_controller.h"
#include "shell/main.h"
#include "shell/mainmenu.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

// A multiset keeps duplicates, so a control drawn twice shows up as an extra entry and fails the
// comparison. Elements that are no driving control are left out.
std::multiset<DrivingControl> controls_of(const FrameView& view)
{
    std::multiset<DrivingControl> out;
    for (const FrameElement& e : view.elements())
        if (e.control != DrivingControl::none) out.insert(e.control);
    return out;
}

// Only images whose role is picture count. Icon::none is kept in the set rather than filtered out,
// because the caller looks for it to catch a picture that has no drawing.
std::set<Icon> icons_of(const FrameView& view)
{
    std::set<Icon> out;
    for (const FrameElement& e : view.elements())
        if (e.has_image && e.role == ImageRole::picture) out.insert(e.icon);
    return out;
}

// ---- The game's scenes --------------------------------------------------------------------------

class GameFrames : public ::testing::Test {
public:
    // The one frame lets the scene's start-up run before a test taps a button or reads the view.
    void launch(const char* scene)
    {
        driver.launch(scene);
        driver.frames(1);
    }
    // Rebuilds the one shared view and returns a reference to it, not a copy. A later call changes
    // what an earlier result shows, so a test comparing two frames must copy what it needs from
    // the first.
    const FrameView& built()
    {
        view.build(driver.engine());
        return view;
    }
    // A failed ASSERT in a helper leaves only the helper: the test carries on after a tap that
    // found no button, and the handler's name in the message tells which tap it was.
    void tap(std::string_view handler, std::optional<int> argument = std::nullopt)
    {
        ASSERT_TRUE(driver.click(handler, argument)) << handler;
    }

    // Declared before the view, so it is destroyed after it: the view's elements point at objects
    // of this driver's engine.
    PlayDriver driver;
    FrameView view;
};

// Each scheme's group says which control each of its pictures is, in both modes.
TEST_F(GameFrames, TheDrivingControlsSayWhichControlEachIs)
{
    using enum DrivingControl;
    // Indexed by the scheme number, so the rows must stay in step with the loop below. The order
    // within a row does not matter, only which controls there are and how many of each.
    const std::multiset<DrivingControl> expected[] = {
        {steer_left, steer_right, accelerator, brake},
        {accelerator, brake},  // tilt: the keys steer
        {wheel, accelerator, brake},
        {joystick, accelerator, brake},
    };
    // The control scheme is static and outlives both the scene and the test. Putting scheme 0 back
    // in a destructor also covers a test left early by a failure.
    struct Restore {
        ~Restore() { VehicleController::set_control_scheme(0); }
    } restore;
    for (const char* scene : {"GAMEPLAY", "AnimalFood"})
        for (int scheme = 0; scheme < 4; ++scheme) {
            SCOPED_TRACE(std::string(scene) + ", scheme " + std::to_string(scheme));
            // Set before the launch, so the scene starts with the scheme already chosen.
            VehicleController::set_control_scheme(scheme);
            launch(scene);
            // Switched on directly, so the controls are in the frame whatever state the scene's
            // start left them in.
            require(driver.engine().find_object("Driving controls"), "controls").set_active(true);
            EXPECT_EQ(controls_of(built()), expected[scheme]);
        }
}

// What each screen shows as pictures, each with its drawing.
TEST_F(GameFrames, EachScreenShowsItsPicturesAsIcons)
{
    using enum Icon;
    // One row per screen: `reach` holds the taps that lead there from the freshly launched scene,
    // and `shown` the icons that must at least be present.
    struct Screen {
        const char* name;
        const char* scene;
        std::function<void(GameFrames&)> reach;
        std::set<Icon> shown;
    };
    const Screen screens[] = {
        {"profile", "profile", [](GameFrames&) {}, {avatar, flag}},
        {"flags", "profile", [](GameFrames& t) { t.tap("ProfilePicChange", 1), t.tap("profilepic"); }, {avatar, flag}},
        {"menu", "MainMenu", [](GameFrames&) {}, {coin}},
        {"settings", "MainMenu", [](GameFrames& t) { t.tap("Seeting"); }, {sound_on}},
        {"settings, sound off", "MainMenu", [](GameFrames& t) { t.tap("Seeting"), t.tap("soundcontrol"); },
         {sound_off}},
        {"garage, a skin not bought", "MainMenu", [](GameFrames& t) { t.tap("PLAY"), t.tap("NextTexture"); },
         {coin, lock}},
        {"transport levels", "MainMenu",
         [](GameFrames& t) {
             // The counter is stored first and the menu launched again, so the scene starts with
             // it. At 1 the list is expected to hold both an open and a locked level, which is
             // what puts both icons on one screen.
             t.driver.engine().prefs().set_int(keys::UnlockLevelGamePLay, 1);
             t.launch("MainMenu");
             t.tap("PLAY"), t.tap("next"), t.tap("carrier");
         },
         {transport_level, level_open, level_locked}},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        launch(s.scene);
        s.reach(*this);
        // One more frame after the last tap, so that what the components do in their updates is in
        // the picture as well.
        driver.frames(1);
        const std::set<Icon> shown = icons_of(built());
        // Each expected icon must be there, but others may be too: a screen can gain a picture
        // without breaking its row. The one icon ruled out is none.
        for (const Icon icon : s.shown) EXPECT_TRUE(shown.count(icon)) << enum_names(icon)[static_cast<int>(icon)];
        EXPECT_FALSE(shown.count(Icon::none)) << "a picture without a drawing";
    }
}

// Every picture an image can show and every texture a material can wear has a look, and every
// picture its drawing: those the scenes build with and those the game's components switch to.
TEST_F(GameFrames, EveryPictureAndTextureOfTheGameHasALook)
{
    // Goes through the scenes by their registered names, so a newly registered scene is covered
    // without a change here.
    for (const std::string& scene : driver.engine().scenes().names()) {
        SCOPED_TRACE(scene);
        launch(scene.c_str());
        Engine& engine = driver.engine();
        // The names are gathered first and checked together below. Looking only at what the images
        // and materials hold now would miss the names a component keeps to switch to later, such
        // as a sprite shown after a tap.
        std::vector<std::string> pictures, textures;
        for (Component* c : engine.components()) {
            if (auto* i = dynamic_cast<Image*>(c); i != nullptr && !i->picture.empty()) pictures.push_back(i->picture);
            if (auto* v = dynamic_cast<Visual*>(c); v != nullptr && v->material) textures.push_back(v->material->main_texture);
            // From here on come the components that hold names of their own. Another component
            // that switches pictures or textures needs a branch here, or its names go unchecked.
            if (auto* m = dynamic_cast<main*>(c)) {
                pictures.insert(pictures.end(), m->Avtars.begin(), m->Avtars.end());
                pictures.insert(pictures.end(), m->flag.begin(), m->flag.end());
            }
            if (auto* m = dynamic_cast<MAINMENU*>(c)) pictures.insert(pictures.end(), {m->s11, m->s22});
            if (auto* l = dynamic_cast<LevelsController*>(c)) {
                pictures.insert(pictures.end(), l->levelButtonSprite.begin(), l->levelButtonSprite.end());
                pictures.insert(pictures.end(), l->levelButtonSprite1.begin(), l->levelButtonSprite1.end());
            }
            if (auto* shop = dynamic_cast<PlayerSelectionController_QZT*>(c))
                textures.insert(textures.end(), shop->carTextures.begin(), shop->carTextures.end());
        }
        for (const std::string& p : pictures) {
            EXPECT_TRUE(engine.looks().has_picture(p)) << p;
            const PictureLook look = engine.looks().picture(p);
            // Only the picture role needs an icon; a look with another role may leave it at none.
            EXPECT_FALSE(look.role == ImageRole::picture && look.icon == Icon::none) << p << " has no drawing";
        }
        for (const std::string& t : textures) EXPECT_TRUE(engine.looks().has_texture(t)) << t;
    }
}

// The steering wheel turns with the truck's steering, either way, and the stick's knob stands
// where the truck's steering and throttle put it; no other picture turns.
TEST_F(GameFrames, TheWheelTurnsAndTheKnobMovesWithTheTrucksInput)
{
    struct Restore {
        ~Restore() { VehicleController::set_control_scheme(0); }
    } restore;
    // Builds the view anew on each call and returns a pointer into its element list, so the
    // pointer is good only until the next build. That is why the loop over the other elements
    // below reads `view` and does not call built() again.
    auto control = [this](DrivingControl which) -> const FrameElement* {
        for (const FrameElement& e : built().elements())
            if (e.control == which) return &e;
        return nullptr;
    };
    // The scheme numbers match the table of expected controls above: 2 is the one with the wheel,
    // 3 the one with the joystick.
    for (const auto& [scheme, which] : {std::pair{2, DrivingControl::wheel}, std::pair{3, DrivingControl::joystick}}) {
        VehicleController::set_control_scheme(scheme);
        launch("GAMEPLAY");
        require(driver.engine().find_object("Driving controls"), "controls").set_active(true);
        VehicleController& truck = *driver.engine().find_component<VehicleController>();
        // Rest, then both signs of each input. Steering 0.5 with throttle 1 puts the knob at (0.5,
        // -1) and turns the wheel by half of wheel_full_turn; steering -1 with throttle -0.25
        // gives (-1, 0.25) and a full turn the other way.
        for (const auto& [steering, throttle] : {std::pair{0.0f, 0.0f}, std::pair{0.5f, 1.0f}, std::pair{-1.0f, -0.25f}}) {
            SCOPED_TRACE("scheme " + std::to_string(scheme) + ", steering " + std::to_string(steering));
            // The inputs are written straight to the truck and no frame is run before the build,
            // so nothing can overwrite them in between.
            truck.steering = steering;
            truck.throttle = throttle;
            const FrameElement* e = control(which);
            ASSERT_NE(e, nullptr);
            if (which == DrivingControl::wheel) {
                EXPECT_FLOAT_EQ(e->turn, steering * wheel_full_turn);
                EXPECT_EQ(e->knob, glm::vec2(0.0f));
            } else {
                EXPECT_EQ(e->knob, glm::vec2(steering, -throttle));
                EXPECT_EQ(e->turn, 0.0f);
            }
            for (const FrameElement& other : view.elements())
                EXPECT_TRUE(other.control == which || other.turn == 0.0f) << other.object->name();
        }
    }
}

// The skin the shop puts on shows in the truck's colour, without the view knowing its name.
TEST_F(GameFrames, ASkinSwappedInTintsTheTruck)
{
    launch("MainMenu");
    Material& skin = *driver.engine().materials().find(content::truck_material);
    // Copies the parts out, because the span looks into the view itself, which the second call
    // builds again.
    auto parts = [this] {
        const std::span<const FramePart> opaque = built().opaque();
        return std::vector<FramePart>(opaque.begin(), opaque.end());
    };
    const std::vector<FramePart> before = parts();
    // Read after the first build and before the texture changes, so the difference checked below
    // can come only from the swap.
    const std::uint64_t revision = view.revision();
    skin.main_texture = content::truck_skin(2);
    const std::vector<FramePart> after = parts();
    EXPECT_NE(view.revision(), revision);
    // The loop pairs parts by index, which needs the same number in the same order: a new texture
    // may recolour a part but not add, drop or move one.
    ASSERT_EQ(before.size(), after.size());
    const SurfaceLook look = driver.engine().looks().texture(content::truck_skin(2));
    int tinted = 0;
    // Parts whose colour stays the same wear something else and are passed over. For the rest the
    // new colour is the old one times the look's tint, which holds only while the skin worn at the
    // start leaves the colour unscaled.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i].colour != after[i].colour) {
            ++tinted;
            EXPECT_FLOAT_EQ(after[i].colour.b, before[i].colour.b * look.tint.b);
            EXPECT_FLOAT_EQ(after[i].colour.r, before[i].colour.r * look.tint.r);
        }
    // Without this the loop would pass when no part had changed at all.
    EXPECT_GT(tinted, 0);
}

// Escape's button: the open panel's way back in the menus, pause in a level and resume while
// paused; nothing where the screen has no way back.
TEST_F(GameFrames, TheBackActionIsTheOpenPanelsWayBack)
{
    // No back button counts as false, so a missing one fails the expectation instead of crashing.
    // Each call builds the view again and so sees the tap just made, with no frame run in between.
    auto back_binds = [this](const char* handler) {
        const Button* b = built().back();
        return b != nullptr && b->binds(handler);
    };
    launch("MainMenu");
    EXPECT_EQ(built().back(), nullptr);
    tap("Seeting");
    EXPECT_TRUE(back_binds("back"));
    tap("back");
    tap("Exit");
    EXPECT_TRUE(back_binds("back"));
    tap("back");
    tap("PLAY");
    EXPECT_TRUE(back_binds("garageback"));
    tap("next");
    EXPECT_TRUE(back_binds("modeback"));

    launch("profile");
    tap("ProfilePicChange", 1);
    tap("profilepic");
    EXPECT_TRUE(back_binds("FLAG"));

    // The stored level must match the index 1 used for the instruction panel below.
    driver.engine().prefs().set_int(keys::CurrentLevelGameplay1, 1);
    launch("AnimalFood");
    driver.run(1);
    tap("skip");
    // Level 1's introduction takes 12 game seconds. One has passed at normal speed, and skip runs
    // the other 11 at twenty times that, so the panel is due after about 0.55 s, within the limit
    // of 1.
    ASSERT_TRUE(driver.run_until([] { return ANIAMLFOOD::Instance()->instruction[1].active_in_hierarchy(); }, 1));
    // Brings the game speed back to 1; the wait after pause below counts on that.
    tap("ok");
    tap("ENGINE");
    EXPECT_TRUE(back_binds("pause"));
    tap("pause");
    // The pause panel comes up six seconds after pause, and the resume button is on it.
    driver.run(6.1);
    EXPECT_TRUE(back_binds("RESUME"));
}

// The sound setting as the game keeps it: "gamesound" 1 is off at every scene's start; the
// settings' toggle turns it on and off.
TEST_F(GameFrames, TheSoundSettingFollowsTheStoredChoice)
{
    driver.engine().prefs().set_int(keys::gamesound, 1);
    launch("profile");
    EXPECT_FALSE(built().sound_on());
    launch("MainMenu");
    EXPECT_FALSE(built().sound_on());
    EXPECT_FALSE(view.music());
    tap("Seeting");
    tap("soundcontrol");
    // The setting itself is seen without a frame, as the last check shows; this one gives the
    // scene's music time to follow it.
    driver.frames(1);
    EXPECT_TRUE(built().sound_on());
    EXPECT_TRUE(view.music());
    tap("soundcontrol");
    EXPECT_FALSE(built().sound_on());
}

// ---- A scene of its own -------------------------------------------------------------------------

class OwnFrames : public ::testing::Test {
public:
    // The smallest scene with one of each thing the tests change: a camera, an opaque box, a text,
    // a button on an image, a piece of music and a sound effect. The tests measure changes from
    // the build at the end.
    OwnFrames() : engine(EngineConfig{folder.path()})
    {
        SceneObject& eye = engine.create_object("Eye");
        camera = &eye.add<Camera>();
        eye.set_position({0.0f, 2.0f, -20.0f});
        shape = &engine.create_object("Shape").add<Visual>();
        shape->add(VisualShape::box, glm::vec3(1.0f), Colour{});
        SceneObject& ui = engine.create_object("UI");
        ui.add<UiRect>().stretch();
        SceneObject& title = engine.create_object("Title", &ui);
        title.add<UiRect>().pin({0.5f, 0.0f}, {600.0f, 100.0f}, {0.0f, 40.0f});
        text = &title.add<Text>();
        text->text = "Hello";
        SceneObject& go = engine.create_object("Go", &ui);
        go.add<UiRect>().pin({0.5f, 0.5f}, {400.0f, 150.0f});
        go.add<Image>();
        button = &go.add<Button>();
        button->label = "Go";
        SceneObject& music = engine.create_object("Music", nullptr);
        tune = &music.add<AudioSource>();
        tune->kind = SoundKind::music;
        // Off from the start, so that the first build does not already report the music as
        // started.
        music.set_active(false);
        chime = &engine.create_object("Chime").add<AudioSource>();
        chime->effect = SoundEffect::coin;
        // Takes in the scene as it stands, so a test's first build shows only what that test
        // changed.
        view.build(engine);
    }

    // Declared before the engine, which is constructed from its path, and so also destroyed after
    // it.
    testing::TempDir folder;
    Engine engine;
    Camera* camera = nullptr;
    Visual* shape = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    AudioSource* tune = nullptr;
    AudioSource* chime = nullptr;
    FrameView view;
};

// The cases run on one scene that is never reset, each starting from what the last one left, so
// their order matters. The changes to the button come before the one that hides it, since a hidden
// button has nothing drawn to change. Everything after "no camera" shows that the interface moves
// the revision without a camera too.
TEST_F(OwnFrames, TheRevisionMovesExactlyWhenSomethingDrawnChanges)
{
    struct Case {
        const char* what;
        std::function<void(OwnFrames&)> change;
        bool moves;
    };
    // The first five leave the drawing alone. Sounds and music are among them because they are
    // reported through sounds() and music(), not through the revision.
    const Case cases[] = {
        {"nothing", [](OwnFrames&) {}, false},
        {"a text written as it was", [](OwnFrames& t) { t.text->text = "Hello"; }, false},
        {"a sound played", [](OwnFrames& t) { t.chime->play_once(); }, false},
        {"music switched on", [](OwnFrames& t) { t.tune->object().set_active(true); }, false},
        {"the same pointer again", [](OwnFrames& t) { t.view.set_pointer(nullptr, nullptr); }, false},
        {"a text changed", [](OwnFrames& t) { t.text->text = "Bye"; }, true},
        {"a part moved", [](OwnFrames& t) { t.shape->object().set_position({0.0f, 0.0f, 1.0f}); }, true},
        {"a part's colour", [](OwnFrames& t) { t.shape->parts[0].colour = Colour::hex(0xFF0000); }, true},
        {"the camera turned", [](OwnFrames& t) { t.camera->object().set_rotation(from_euler_degrees({0, 10, 0})); },
         true},
        {"the view narrowed", [](OwnFrames& t) { t.camera->field_of_view = 40.0f; }, true},
        {"no camera", [](OwnFrames& t) { t.camera->object().set_active(false); }, true},
        {"the pointer over the button", [](OwnFrames& t) { t.view.set_pointer(t.button, nullptr); }, true},
        {"the button held down", [](OwnFrames& t) { t.view.set_pointer(t.button, t.button); }, true},
        {"a label changed", [](OwnFrames& t) { t.button->label = "Stop"; }, true},
        {"a fill", [](OwnFrames& t) { t.button->object().get<Image>()->set_fill(0.5f); }, true},
        {"a button no longer interactable", [](OwnFrames& t) { t.button->interactable = false; }, true},
        {"an element hidden", [](OwnFrames& t) { t.button->object().set_active(false); }, true},
        {"a window of another shape", [](OwnFrames& t) { t.view.set_window({1024.0f, 768.0f}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = view.revision();
        c.change(*this);
        view.build(engine);
        // Only whether the revision differs is checked; by how much it moves is left open.
        EXPECT_EQ(view.revision() != before, c.moves);
        // And once it has been read, the next build with nothing new leaves it.
        const std::uint64_t after = view.revision();
        view.build(engine);
        EXPECT_EQ(view.revision(), after);
    }
}

// sounds() holds only the starts picked up by the latest build, so a build with nothing new leaves
// it empty.
TEST_F(OwnFrames, EachSoundStartedIsReportedOnce)
{
    // Played twice before one frame is drawn, a sound starts once.
    chime->play_once();
    chime->play_once();
    view.build(engine);
    const std::vector<SoundStart> coin{{SoundKind::effect, SoundEffect::coin}};
    EXPECT_EQ(std::vector<SoundStart>(view.sounds().begin(), view.sounds().end()), coin);
    view.build(engine);
    EXPECT_TRUE(view.sounds().empty());
    // A sound played while its object is off is not heard, then or later.
    chime->object().set_active(false);
    chime->play_once();
    view.build(engine);
    chime->object().set_active(true);
    view.build(engine);
    EXPECT_TRUE(view.sounds().empty());
    // Music starts once and plays while it is on.
    tune->object().set_active(true);
    view.build(engine);
    // Asserted rather than expected, because the next line reads the first entry.
    ASSERT_EQ(view.sounds().size(), 1u);
    EXPECT_EQ(view.sounds()[0].kind, SoundKind::music);
    view.build(engine);
    EXPECT_TRUE(view.sounds().empty());
    EXPECT_TRUE(view.music());
    tune->object().set_active(false);
    view.build(engine);
    EXPECT_FALSE(view.music());
}

// A part with alpha 0.5 goes to the translucent list, one with full alpha to the opaque list. The
// parts are added out of order on purpose, so that neither list can come out right by keeping the
// order of adding.
TEST_F(OwnFrames, PartsComeByShapeAndTranslucentOnesFarthestFirst)
{
    Visual& many = engine.create_object("Many").add<Visual>();
    many.add(VisualShape::plane, glm::vec3(2.0f), Colour{}, {0, 0, 3});
    many.add(VisualShape::sphere, glm::vec3(1.0f), Colour::hex(0xFFFFFF, 0.5f), {0, 0, -5});  // nearest
    many.add(VisualShape::box, glm::vec3(1.0f), Colour{}, {0, 0, 4});
    many.add(VisualShape::sphere, glm::vec3(1.0f), Colour::hex(0xFFFFFF, 0.5f), {0, 0, 30});  // farthest
    many.add(VisualShape::sphere, glm::vec3(1.0f), Colour{}, {0, 0, 5});
    many.add(VisualShape::box, glm::vec3(1.0f), Colour::hex(0xFFFFFF, 0.5f), {0, 0, 10});
    view.build(engine);
    std::vector<VisualShape> opaque;
    for (const FramePart& p : view.opaque()) opaque.push_back(p.shape);
    // The fixture's own box is in the scene as well, hence two boxes although only one opaque box
    // is added here.
    EXPECT_EQ(opaque, (std::vector{VisualShape::box, VisualShape::box, VisualShape::sphere, VisualShape::plane}));
    EXPECT_EQ(view.opaque(VisualShape::box).size(), 2u);
    // A shape with no parts gives an empty range.
    EXPECT_EQ(view.opaque(VisualShape::cylinder).size(), 0u);
    std::vector<float> depths;
    // Column 3 of a glm matrix is its translation, so this is the part's z in the world. The eye
    // stands at z -20, which makes the parts at 30, 10 and -5 about 50, 30 and 15 away. The box
    // between the two spheres shows that distance, not shape, sets this order.
    for (const FramePart& p : view.translucent()) depths.push_back(p.transform[3].z);
    EXPECT_EQ(depths, (std::vector{30.0f, 10.0f, -5.0f}));
    // The transform takes the unit shape to the part's place and size in the world.
    many.object().set_position({5.0f, 0.0f, 0.0f});
    view.build(engine);
    const FramePart& plane = view.opaque(VisualShape::plane)[0];
    // The corner (0.5, 0, 0.5) of the unit plane scaled by 2 is (1, 0, 1); the part's offset (0,
    // 0, 3) and the object's (5, 0, 0) bring it to (6, 0, 4). Whole and half numbers are exact in
    // floats, so plain equality works.
    EXPECT_EQ(glm::vec3(plane.transform * glm::vec4(0.5f, 0.0f, 0.5f, 1.0f)), glm::vec3(6.0f, 0.0f, 4.0f));
}

TEST_F(OwnFrames, TheCameraIsTheEnginesCurrentOne)
{
    Camera& over = engine.create_object("Over").add<Camera>();
    over.depth = 1;
    over.far_clip = 250.0f;
    // Switching the second camera on and then off checks the view both when a camera appears and
    // when it goes. The expected values come from the engine's own choice, so the rule for
    // choosing stays in one place.
    for (bool on : {true, false}) {
        over.object().set_active(on);
        view.build(engine);
        ASSERT_NE(view.camera(), nullptr);
        const Camera& current = *engine.current_camera();
        EXPECT_EQ(view.camera()->far_clip, current.far_clip);
        EXPECT_EQ(view.camera()->position, current.object().position());
    }
}

TEST_F(OwnFrames, ATouchLandsOnTheTopmostElementAndTheButtonWhenItCanBeTapped)
{
    const ScreenRect go = button->object().get<UiRect>()->on_canvas();
    EXPECT_EQ(view.hit(go.centre()).button, button);
    EXPECT_EQ(view.hit(go.min - glm::vec2(1.0f)).element, nullptr);  // the stretched root has no image
    button->interactable = false;
    // A hit is answered from the last build, so the change to the button counts only after a new
    // one.
    view.build(engine);
    EXPECT_EQ(view.hit(go.centre()).button, nullptr);
    ASSERT_NE(view.hit(go.centre()).element, nullptr);
    // The element is still hit and still names its button; only the hit's own button is null when
    // it cannot be tapped.
    EXPECT_EQ(view.hit(go.centre()).element->button, button);
    // On a 4:3 window the canvas grows taller and the centred button moves down with it.
    const glm::vec2 window{1024.0f, 768.0f};
    view.set_window(window);
    view.build(engine);
    // Worked out by the layout itself, apart from the view. Below, the same point goes to the
    // canvas, is hit there, and the element's rectangle is taken back to the window; both ways
    // must agree to within float rounding.
    const ScreenRect in_window = button->object().get<UiRect>()->in_window(window);
    const ScreenRect mapped = FrameView::to_window(view.hit(FrameView::to_canvas(in_window.centre(), window)).element->rect, window);
    EXPECT_NEAR(mapped.min.y, in_window.min.y, 0.01f);
    EXPECT_NEAR(mapped.max.x, in_window.max.x, 0.01f);
}

// A view kept while its engine gives way to a new one, built where the old one stood, reads the
// new engine's scene: it never takes the old walk for the new one's.
TEST(FrameViewAcrossEngines, ANewEngineWhereTheOldOneStoodIsSeenAfresh)
{
    testing::TempDir first_folder, second_folder;
    // An optional holds its engine in its own storage, so reset and emplace put the second engine
    // at the first one's address. A view that knew its engine by address alone could not tell them
    // apart.
    std::optional<Engine> engine;
    FrameView view;
    engine.emplace(EngineConfig{first_folder.path()});
    engine->create_object("Eye").add<Camera>();
    engine->create_object("Old").add<Visual>().add(VisualShape::box, glm::vec3(1.0f), Colour{});
    view.build(*engine);
    ASSERT_EQ(view.opaque().size(), 1u);
    // Kept only to compare addresses; it is not followed after the reset.
    Engine* const where = &*engine;
    engine.reset();
    engine.emplace(EngineConfig{second_folder.path()});
    ASSERT_EQ(&*engine, where) << "the test needs the new engine where the old one stood";
    // As many changes of shape as the old engine had, so that a count from zero would match.
    engine->create_object("Eye").add<Camera>();
    engine->create_object("Quiet").add<AudioSource>();
    view.build(*engine);
    EXPECT_TRUE(view.opaque().empty()) << "the new engine has nothing to draw";
    // Added after the view has already read the new engine, so the view must also notice later
    // changes there and not stay with its empty list.
    Visual& shown = engine->create_object("New").add<Visual>();
    shown.add(VisualShape::sphere, glm::vec3(2.0f), Colour{});
    view.build(*engine);
    ASSERT_EQ(view.opaque().size(), 1u);
    EXPECT_EQ(view.opaque()[0].shape, VisualShape::sphere);
}

}  // namespace
}  // namespace wh
