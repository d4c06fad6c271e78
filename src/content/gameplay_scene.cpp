#include "content/gameplay_scene.h"

#include <array>
#include <cmath>
#include <string>

#include "ads/call_ads.h"
#include "content/scene_kit.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/follow_camera.h"
#include "platform/rigid_body.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "shell/loading.h"
#include "transport/gameplay.h"
#include "transport/next_trigger.h"
#include "transport/player_collision.h"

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

// Along each level's road, measured from the truck's start: three coins, then a dusty stretch,
// then (in levels 4 and 9) the wall; the animal stands further on and the finish at the end.
constexpr std::array<float, 3> coin_distances{40.0f, 60.0f, 80.0f};
constexpr float coin_radius = 1.5f;
constexpr float dust_distance = 120.0f;
constexpr glm::vec3 dust_size{20.0f, 4.0f, 20.0f};
constexpr float wall_distance = 160.0f;
constexpr glm::vec3 wall_size{12.0f, 6.0f, 4.0f};
constexpr glm::vec3 animal_volume_size{8.0f, 4.0f, 8.0f};
constexpr glm::vec3 finish_volume_size{16.0f, 6.0f, 16.0f};
constexpr glm::vec3 truck_size{2.6f, 3.0f, 7.0f};
constexpr std::array<int, 2> wall_levels{4, 9};

glm::vec3 forward(float yaw_degrees)
{
    const float yaw = yaw_degrees * 3.14159265f / 180.0f;
    return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

// A point `distance` along the level's road from the truck's start.
glm::vec3 along(const Place& start, float distance) { return start.position + forward(start.yaw) * distance; }

Place trailer_start(const Place& truck) { return {along(truck, -trailer_distance), truck.yaw}; }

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

    Loading& loading = loader(engine);
    SceneObject& controller = object(engine, "GAMEPLAY");
    GAMEPLAY& game = controller.add<GAMEPLAY>();
    game.LL = &loading;

    // The truck and its trailer.
    SceneObject& truck = object(engine, "Truck");
    truck.set_tag("Player");
    truck.add<RigidBody>().freeze_rotation = true;
    truck.add<VehicleController>();
    truck.add<Collider>().size = truck_size;
    PlayerCollision& collision = truck.add<PlayerCollision>();
    collision.game = &game;
    game.PLAYER = &truck;
    game.durtparticle = &panel(engine, "Dust", &truck);
    game.trailer = &object(engine, "Trailer");

    // Cameras.
    SceneObject& driving_camera = object(engine, "Driving camera");
    driving_camera.add<Camera>().far_clip = 1000.0f;
    driving_camera.add<FollowCamera>().target = &truck;
    game.rcc_cam = &driving_camera;
    SceneObject& cam = object(engine, "Gameplay camera");
    game.cam = &cam;
    for (int i = 0; i < 3; ++i) game.Cam0.push_back(&object(engine, numbered("Camera view", i), &cam, i == 0));

    AudioSource& coin_sound = object(engine, "Coin sound").add<AudioSource>();
    coin_sound.clip = "coin";

    // Levels: root, start markers, finish, coins, dust, walls, animals.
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
        volume(engine, numbered("Finish volume", k), &finish, "complete", finish_volume_size);
        game.FINISHPOINT.push_back(&finish);

        for (std::size_t i = 0; i < coin_distances.size(); ++i) {
            const std::string name = "Coin " + std::to_string(k) + "-" + std::to_string(i);
            const glm::vec3 at = along(level.truck, coin_distances[i]);
            SceneObject& sparkle = panel(engine, name + " sparkle", &root);
            SceneObject& burst = panel(engine, name + " burst", &root);
            sparkle.set_position(at);
            burst.set_position(at);
            SceneObject& coin = object(engine, name, &root);
            coin.set_tag("coin");
            coin.set_position(at);
            Collider& trigger = coin.add<Collider>();
            trigger.shape = Collider::Shape::sphere;
            trigger.radius = coin_radius;
            trigger.trigger = true;
            NextTrigger& pickup = coin.add<NextTrigger>();
            pickup.Particle = &sparkle;
            pickup.Coins = &burst;
            pickup.Collect = &coin_sound;
        }
        volume(engine, numbered("Dust", k), &root, "dustparticle", dust_size)
            .object()
            .set_position(along(level.truck, dust_distance));
    }
    for (int k : wall_levels)
        volume(engine, numbered("Wall volume", k), &game.LEVELS[k], "wall", wall_size)
            .object()
            .set_position(along(levels[static_cast<std::size_t>(k)].truck, wall_distance));
    for (const Animal& a : animals) {
        const TransportLevel& level = levels[static_cast<std::size_t>(a.level)];
        SceneObject& cube = object(engine, a.tag, &game.LEVELS[a.level]);
        cube.set_tag(a.tag);
        cube.set_position(level.truck.position + a.offset);
        Collider& trigger = cube.add<Collider>();
        trigger.size = animal_volume_size;
        trigger.trigger = true;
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
    button(engine, "Pause button", &canvas, game, "pause");
    button(engine, "Camera button", &canvas, game, "CameraSwitch");
    button(engine, "Controls button", &canvas, game, "controlchange");
    game.canvas = &canvas;

    SceneObject& skip = panel(engine, "Skip button", &ui);
    skip.add<Button>().calls(game, "SKIP");
    game.skipbutton = &skip;
    SceneObject& fast_forward = panel(engine, "Fast-forward panel", &ui);
    button(engine, "OK", &fast_forward, game, "ok");
    game.cutsceneskip = &fast_forward;
    game.dummyloading = &panel(engine, "Dummy loading", &ui);

    SceneObject& complete = panel(engine, "Level complete panel", &ui);
    button(engine, "Next", &complete, game, "next");
    button(engine, "Restart", &complete, game, "RESTART");
    button(engine, "Home", &complete, game, "HOME");
    SceneObject& paused = panel(engine, "Pause panel", &ui);
    button(engine, "Resume", &paused, game, "RESUME");
    button(engine, "Restart", &paused, game, "RESTART");
    button(engine, "Home", &paused, game, "HOME");
    game.PANELS.push_back(&complete);
    game.PANELS.push_back(&paused);

    // Each instruction panel's button leads on to driving.
    for (int k = 0; k < 10; ++k) {
        SceneObject& instruction = panel(engine, numbered("Instruction", k), &ui);
        object(engine, "Start driving", &instruction)
            .add<Button>()
            .switches(instruction, false)
            .switches(canvas, true)
            .calls(game, "ok")
            .calls(collision, "engine");
        game.instruction.push_back(&instruction);
    }
    SceneObject& warning = object(engine, "Advert warning", &ui);
    warning.add<Text>().text = "Advert in 3 seconds";
    game.adWarningText = &warning;
}

}  // namespace wh::content
