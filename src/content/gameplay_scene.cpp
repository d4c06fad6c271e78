#include "content/gameplay_scene.h"

#include <array>
#include <cmath>
#include <string>

#include "ads/call_ads.h"
#include "content/scene_kit.h"
#include "platform/camera.h"
#include "platform/rigid_body.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "shell/loading.h"
#include "transport/gameplay.h"

namespace wh::content {

namespace {

// ---- Layout ---------------------------------------------------------------------------------

struct TransportLevel {
    Place truck;        // truck start
    glm::vec3 finish;   // centre of the finish
};

// Each level is its own stretch of country, 2 km from the next, so no two are ever drawn together.
constexpr std::array<TransportLevel, 10> levels{{
    {{{0.0f, 0.0f, 0.0f}, 0.0f}, {0.0f, 0.0f, 420.0f}},
    {{{2000.0f, 0.0f, 0.0f}, 90.0f}, {2450.0f, 0.0f, 0.0f}},
    {{{4000.0f, 0.0f, 0.0f}, 180.0f}, {4000.0f, 0.0f, -480.0f}},
    {{{6000.0f, 0.0f, 0.0f}, 270.0f}, {5500.0f, 0.0f, 0.0f}},
    {{{8000.0f, 0.0f, 0.0f}, 45.0f}, {8300.0f, 0.0f, 300.0f}},
    {{{10000.0f, 0.0f, 0.0f}, 135.0f}, {10350.0f, 0.0f, -350.0f}},
    {{{12000.0f, 0.0f, 0.0f}, 225.0f}, {11600.0f, 0.0f, -400.0f}},
    {{{14000.0f, 0.0f, 0.0f}, 315.0f}, {13600.0f, 0.0f, 400.0f}},
    {{{16000.0f, 0.0f, 0.0f}, 30.0f}, {16250.0f, 0.0f, 430.0f}},
    {{{18000.0f, 0.0f, 0.0f}, 300.0f}, {17550.0f, 0.0f, 260.0f}},
}};

// The trailer starts hitched, this far behind the truck along its heading.
constexpr float trailer_distance = 9.0f;

Place trailer_start(const Place& truck)
{
    const float yaw = truck.yaw * 3.14159265f / 180.0f;
    const glm::vec3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
    return {truck.position - forward * trailer_distance, truck.yaw};
}

// CUTSCENESTART: the start cutscene of each level, each animal's right after its level's.
constexpr std::array<const char*, 18> cutscenes{
    "Cutscene level 0", "Cutscene bear",  "Cutscene level 1", "Cutscene elephant", "Cutscene level 2",
    "Cutscene lion",    "Cutscene level 3", "Cutscene wolf",  "Cutscene level 4", "Cutscene level 5",
    "Cutscene eagle",   "Cutscene level 6", "Cutscene crocodile", "Cutscene level 7", "Cutscene fox",
    "Cutscene level 8", "Cutscene hippo",   "Cutscene level 9"};

// cubes: each animal with the level it stands in; the object's name is its volume's tag.
struct Animal {
    const char* tag;
    int level;
    glm::vec3 offset;  // from the level's truck start
};
constexpr std::array<Animal, 8> animals{{
    {"bear", 0, {0.0f, 0.0f, 200.0f}},
    {"ELEPHANT", 1, {220.0f, 0.0f, 0.0f}},
    {"LION", 2, {0.0f, 0.0f, -240.0f}},
    {"wolf", 3, {-250.0f, 0.0f, 0.0f}},
    {"eagle", 5, {170.0f, 0.0f, -170.0f}},
    {"crocodail", 6, {-200.0f, 0.0f, -200.0f}},
    {"fox", 7, {-200.0f, 0.0f, 200.0f}},
    {"hippo", 8, {120.0f, 0.0f, 210.0f}},
}};

std::string numbered(const char* name, int i) { return std::string(name) + " " + std::to_string(i); }

SceneObject& panel(Engine& engine, std::string name, SceneObject* parent = nullptr)
{
    return object(engine, std::move(name), parent, false);
}

}  // namespace

void build_gameplay_scene(Engine& engine)
{
    // The facade comes first, so it has woken before anything in the scene asks for an advert.
    object(engine, "CallAds").add<CallAds>();

    SceneObject& loader_object = object(engine, "Loading");
    Loading& loader = loader_object.add<Loading>();
    SceneObject& screen = panel(engine, "Loading screen", &loader_object);
    Image& bar = object(engine, "Loading bar", &screen).add<Image>();
    bar.set_fill(0.0f);
    loader.loadingScreen = &screen;
    loader.loadingSlider = &bar;
    loader.loadingText = &object(engine, "Loading percent", &screen).add<RichText>();

    SceneObject& controller = object(engine, "GAMEPLAY");
    GAMEPLAY& game = controller.add<GAMEPLAY>();
    game.LL = &loader;

    // The truck and its trailer.
    SceneObject& truck = object(engine, "Truck");
    truck.set_tag("Player");
    truck.add<RigidBody>().freeze_rotation = true;
    truck.add<VehicleController>();
    game.PLAYER = &truck;
    game.durtparticle = &panel(engine, "Dust", &truck);
    game.trailer = &object(engine, "Trailer");

    // Cameras.
    SceneObject& driving_camera = object(engine, "Driving camera");
    driving_camera.add<Camera>().far_clip = 1000.0f;
    game.rcc_cam = &driving_camera;
    SceneObject& cam = object(engine, "Gameplay camera");
    game.cam = &cam;
    for (int i = 0; i < 3; ++i) game.Cam0.push_back(&object(engine, numbered("Camera view", i), &cam, i == 0));

    // Levels: root, start markers, finish, animals.
    SceneObject& markers = object(engine, "Start markers");
    SceneObject& levels_root = object(engine, "Levels");
    for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
        const TransportLevel& level = levels[static_cast<std::size_t>(k)];
        SceneObject& root = object(engine, numbered("LEVEL", k), &levels_root, false);
        game.LEVELS.push_back(&root);
        game.POS.push_back(&marker(engine, numbered("Truck start", k), &markers, level.truck));
        game.TRAILERPOS.push_back(&marker(engine, numbered("Trailer start", k), &markers, trailer_start(level.truck)));
        SceneObject& finish = object(engine, numbered("Finish", k), &root);
        finish.set_position(level.finish);
        game.FINISHPOINT.push_back(&finish);
    }
    for (const Animal& a : animals) {
        const TransportLevel& level = levels[static_cast<std::size_t>(a.level)];
        SceneObject& cube = object(engine, a.tag, &game.LEVELS[a.level]);
        cube.set_tag(a.tag);
        cube.set_position(level.truck.position + a.offset);
        game.cubes.push_back(&cube);
    }
    SceneObject& walls = object(engine, "Walls");
    game.WALL.push_back(&object(engine, "Wall closed", &walls, true));
    game.WALL.push_back(&object(engine, "Wall open", &walls, false));

    // Cutscenes and effects.
    SceneObject& cutscene_root = object(engine, "Cutscenes");
    for (const char* name : cutscenes) game.CUTSCENESTART.push_back(&panel(engine, name, &cutscene_root));
    SceneObject& fireworks = object(engine, "Fireworks");
    for (int k = 0; k < 10; ++k) game.FIREWORK.push_back(&panel(engine, numbered("Fireworks level", k), &fireworks));
    game.FIREWORK.push_back(&panel(engine, "Fireworks finish", &fireworks));
    game.animal.push_back(&panel(engine, "Zoo animal"));
    game.kisan.push_back(&panel(engine, "Kisan"));
    game.zebra.push_back(&panel(engine, "Zebra"));
    game.jail = &panel(engine, "Jail");

    // User interface.
    SceneObject& ui = object(engine, "UI");
    SceneObject& canvas = panel(engine, "Driving controls", &ui);
    game.canvas = &canvas;
    SceneObject& skip = panel(engine, "Skip button", &ui);
    skip.add<Button>().calls(game, "SKIP");
    game.skipbutton = &skip;
    game.cutsceneskip = &panel(engine, "Fast-forward panel", &ui);
    game.dummyloading = &panel(engine, "Dummy loading", &ui);
    game.PANELS.push_back(&panel(engine, "Level complete panel", &ui));
    game.PANELS.push_back(&panel(engine, "Pause panel", &ui));
    for (int k = 0; k < 10; ++k) {
        SceneObject& instruction = panel(engine, numbered("Instruction", k), &ui);
        object(engine, "Start driving", &instruction).add<Button>().switches(instruction, false).switches(canvas, true);
        game.instruction.push_back(&instruction);
    }
    SceneObject& warning = object(engine, "Advert warning", &ui);
    warning.add<Text>().text = "Advert in 3 seconds";
    game.adWarningText = &warning;
}

}  // namespace wh::content
