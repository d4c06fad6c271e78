#include "content/gameplay_scene.h"

#include <algorithm>
#include <array>
#include <string>

#include "ads/call_ads.h"
#include "content/figures.h"
#include "content/scene_kit.h"
#include "platform/audio_source.h"
#include "level/loading.h"
#include "level/next_stop.h"
#include "transport/gameplay.h"
#include "transport/next_trigger.h"
#include "transport/player_collision.h"

namespace wh::content {

namespace {

// ---- Layout ---------------------------------------------------------------------------------
// Each level is one straight road from the truck's start; everything on it stands where the truck
// meets it, in this order: three coins, a dusty stretch, the gate (levels 4 and 9), the animal,
// the finish.

struct TransportLevel {
    Place start;      // the truck's start, facing down the road
    float finish_at;  // metres along the road
};

// Each level is its own stretch of country, 2 km from the next, so no two are ever drawn together.
constexpr std::array<TransportLevel, 10> levels{{
    {{{0.0f, 0.0f, 0.0f}, 0.0f}, 420.0f},
    {{{2000.0f, 0.0f, 0.0f}, 90.0f}, 450.0f},
    {{{4000.0f, 0.0f, 0.0f}, 180.0f}, 480.0f},
    {{{6000.0f, 0.0f, 0.0f}, 270.0f}, 500.0f},
    {{{8000.0f, 0.0f, 0.0f}, 45.0f}, 425.0f},
    {{{10000.0f, 0.0f, 0.0f}, 135.0f}, 495.0f},
    {{{12000.0f, 0.0f, 0.0f}, 225.0f}, 565.0f},
    {{{14000.0f, 0.0f, 0.0f}, 315.0f}, 565.0f},
    {{{16000.0f, 0.0f, 0.0f}, 30.0f}, 500.0f},
    {{{18000.0f, 0.0f, 0.0f}, 300.0f}, 520.0f},
}};

constexpr std::array<float, 3> coin_distances{40.0f, 60.0f, 80.0f};
constexpr float coin_radius = 1.5f;
constexpr float coin_height = 1.5f;  // the coin's centre, at the height of the truck's middle
constexpr float dust_distance = 120.0f;
constexpr glm::vec3 dust_size{20.0f, 4.0f, 20.0f};
constexpr float wall_distance = 160.0f;
constexpr glm::vec3 wall_size{12.0f, 6.0f, 4.0f};
constexpr std::array<int, 2> wall_levels{4, 9};
constexpr glm::vec3 animal_volume_size{8.0f, 4.0f, 8.0f};
constexpr glm::vec3 finish_volume_size{16.0f, 6.0f, 16.0f};
constexpr float ground_size = 1400.0f;
constexpr float verge = 7.0f;  // an animal stands this far right of the road's middle

// CUTSCENESTART: the start cutscene of each level, each animal's right after its level's.
struct Cutscene {
    const char* name;
    int level;
    int animal;  // index into `animals` for an animal's cutscene; -1 for a level's opening
};
constexpr std::array<Cutscene, 18> cutscenes{{
    {"Cutscene level 0", 0, -1}, {"Cutscene bear", 0, 0},      {"Cutscene level 1", 1, -1},
    {"Cutscene elephant", 1, 1}, {"Cutscene level 2", 2, -1},  {"Cutscene lion", 2, 2},
    {"Cutscene level 3", 3, -1}, {"Cutscene wolf", 3, 3},      {"Cutscene level 4", 4, -1},
    {"Cutscene level 5", 5, -1}, {"Cutscene eagle", 5, 4},     {"Cutscene level 6", 6, -1},
    {"Cutscene crocodile", 6, 5}, {"Cutscene level 7", 7, -1}, {"Cutscene fox", 7, 6},
    {"Cutscene level 8", 8, -1}, {"Cutscene hippo", 8, 7},     {"Cutscene level 9", 9, -1},
}};

// cubes: each animal with the level it stands in; the object's name is its volume's tag.
struct Animal {
    const char* tag;
    Beast beast;
    int level;
    float at;  // metres along the road
};
constexpr std::array<Animal, 8> animals{{
    {"bear", Beast::bear, 0, 200.0f},
    {"ELEPHANT", Beast::elephant, 1, 220.0f},
    {"LION", Beast::lion, 2, 240.0f},
    {"wolf", Beast::wolf, 3, 250.0f},
    {"eagle", Beast::eagle, 5, 240.0f},
    {"crocodail", Beast::crocodile, 6, 283.0f},
    {"fox", Beast::fox, 7, 283.0f},
    {"hippo", Beast::hippo, 8, 242.0f},
}};
constexpr int fox = 6;  // the jail's animal

// What each level's instruction panel says.
constexpr std::array<const char*, 10> instructions{
    "Drive down the road to the bear, then on to the finish.",
    "Drive to the elephant, then on to the finish.",
    "Drive to the lion, then on to the finish.",
    "Drive to the wolf, then on to the finish.",
    "Drive through the gate and on to the finish.",
    "Drive to the eagle, then on to the finish.",
    "Drive to the crocodile, then on to the finish.",
    "Drive to the fox, then on to the finish.",
    "Drive to the hippo, then on to the finish.",
    "Drive through the gate and on to the finish.",
};

const TransportLevel& level(int k) { return levels[static_cast<std::size_t>(k)]; }

// An object at `along` metres down level k's road, turned with the road.
SceneObject& on_road(Engine& engine, std::string name, SceneObject* parent, int k, float along, float side = 0.0f,
                     bool active = true)
{
    return content::on_road(engine, std::move(name), parent, level(k).start, along, side, active);
}

// The ground, the road and the trees along it.
void country(Engine& engine, SceneObject& root, int k)
{
    const float length = level(k).finish_at + 60.0f;  // from behind the trailer to past the finish
    const float middle = level(k).finish_at * 0.5f;
    ground_and_road(engine, root, level(k).start, k, middle, length, ground_size);
    Visual& trees = on_road(engine, numbered("Trees", k), &root, k, 0.0f).add<Visual>();
    int i = 0;
    for (float along = 25.0f; along < level(k).finish_at + 40.0f; along += 45.0f, ++i)
        for (float side : {-1.0f, 1.0f})
            tree_figure(trees, {side * (18.0f + 4.0f * static_cast<float>(i % 3)), 0.0f, along},
                        8.0f + static_cast<float>((i + (side > 0 ? 1 : 0)) % 3));
}

// An animal's cutscene watches it from the roadside beyond it, a little towards the truck that
// stops for it: the animal stands in profile right of and below the middle, facing the truck on
// the road behind, and nothing of the truck comes between (the truck stops with its front a few
// metres short of the animal, however fast it came). A low animal is looked at from higher up,
// so that it shows against the grass as more than a line.
Framing animal_shot(const SceneObject& animal, const Place& road)
{
    const Visual::Bounds b = animal.get<Visual>()->local_bounds();
    const glm::vec3 size = b.max - b.min;
    const glm::vec3 centre = animal.position() + animal.rotation() * ((b.min + b.max) * 0.5f);
    const float tilt = std::clamp(28.0f - 5.0f * size.y, 14.0f, 24.0f);
    return framing(centre, size.y, std::max(size.x, size.z), {road.yaw - 70.0f, tilt, 0.26f, -14.0f, 6.5f, 6.0f});
}

}  // namespace

void build_gameplay_scene(Engine& engine)
{
    // The facade comes first, so it has woken before anything in the scene asks for an advert.
    object(engine, "CallAds").add<CallAds>();

    SceneObject& controller = object(engine, "GAMEPLAY");
    GAMEPLAY& game = controller.add<GAMEPLAY>();

    // The truck and trailer, with the gameplay camera and its views.
    TruckRig rig = truck_rig(engine, "Gameplay camera");
    PlayerCollision& collision = rig.truck.add<PlayerCollision>();
    collision.game = &game;
    game.PLAYER = &rig.truck;
    game.trailer = &rig.trailer;
    game.durtparticle = &rig.dust;
    game.cam = &rig.cam;
    game.rcc_cam = &rig.rcc_cam;
    for (SceneObject* v : rig.views) game.Cam0.push_back(v);

    AudioSource& coin_sound = object(engine, "Coin sound").add<AudioSource>();
    coin_sound.clip = "coin";
    coin_sound.effect = SoundEffect::coin;

    // Levels: root, start markers, country, finish, coins, dust, gates, animals.
    SceneObject& markers = object(engine, "Start markers");
    SceneObject& levels_root = object(engine, "Levels");
    for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
        const Place& start = level(k).start;
        SceneObject& root = object(engine, numbered("LEVEL", k), &levels_root, false);
        game.LEVELS.push_back(&root);
        game.POS.push_back(&marker(engine, numbered("Truck start", k), &markers, start));
        game.TRAILERPOS.push_back(&marker(engine, numbered("Trailer start", k), &markers,
                                          {road_point(start, -trailer_distance), start.yaw}));
        country(engine, root, k);
        overview(engine, numbered("Level view", k), &root, start);

        SceneObject& finish = on_road(engine, numbered("Finish", k), &root, k, level(k).finish_at);
        finish_arch_figure(finish.add<Visual>(), finish_volume_size.x);
        Collider& line = volume(engine, numbered("Finish volume", k), &finish, "complete", finish_volume_size);
        finish_line_figure(line.object().add<Visual>(), finish_volume_size.x, 3.0f);
        game.FINISHPOINT.push_back(&finish);

        for (std::size_t i = 0; i < coin_distances.size(); ++i) {
            const std::string name = "Coin " + std::to_string(k) + "-" + std::to_string(i);
            const float along = coin_distances[i];
            SceneObject& sparkle = on_road(engine, name + " sparkle", &root, k, along, 0.0f, false);
            SceneObject& burst = on_road(engine, name + " burst", &root, k, along, 0.0f, false);
            for (SceneObject* effect : {&sparkle, &burst})
                effect->set_position(effect->position() + glm::vec3(0.0f, coin_height, 0.0f));
            sparkle_figure(sparkle.add<Visual>());
            coin_burst_figure(burst.add<Visual>());
            SceneObject& coin = object(engine, name, &root);
            coin.set_tag("coin");
            coin.set_position(road_point(start, along) + glm::vec3(0.0f, coin_height, 0.0f));
            coin.set_rotation(from_euler_degrees({90.0f, start.yaw, 0.0f}));  // on its edge, facing the truck
            Collider& trigger = coin.add<Collider>();
            trigger.shape = Collider::Shape::sphere;
            trigger.radius = coin_radius;
            trigger.trigger = true;
            coin_figure(coin.add<Visual>());
            NextTrigger& pickup = coin.add<NextTrigger>();
            pickup.Particle = &sparkle;
            pickup.Coins = &burst;
            pickup.Collect = &coin_sound;
        }
        Collider& dust = volume(engine, numbered("Dust", k), &root, "dustparticle", dust_size);
        face(dust.object(), road_point(start, dust_distance), start.yaw);
        shape(dust.object(), VisualShape::plane, {dust_size.x, 0.0f, dust_size.z}, palette::dust, {0.0f, 0.04f, 0.0f});
    }
    std::array<SceneObject*, levels.size()> gates{};
    for (int k : wall_levels) {
        Collider& gate = volume(engine, numbered("Wall volume", k), &game.LEVELS[k], "wall", wall_size);
        gates[static_cast<std::size_t>(k)] = &gate.object();
        face(gate.object(), road_point(level(k).start, wall_distance), level(k).start.yaw);
        gate_figure(gate.object().add<Visual>(), wall_size.x);
    }
    for (const Animal& a : animals) {
        SceneObject& cube = on_road(engine, a.tag, &game.LEVELS[a.level], a.level, a.at);
        cube.set_tag(a.tag);
        Collider& trigger = cube.add<Collider>();
        trigger.size = animal_volume_size;
        trigger.center = {0.0f, animal_volume_size.y * 0.5f, 0.0f};
        trigger.trigger = true;
        beast_figure(cube.add<Visual>(), a.beast, {verge, 0.0f, 0.0f});  // at the roadside, facing the truck
        game.cubes.push_back(&cube);
    }
    // The gate's barrier, down until the truck reaches it and then up, in each level with a gate.
    SceneObject& walls = object(engine, "Walls");
    SceneObject& closed = object(engine, "Wall closed", &walls, true);
    SceneObject& open = object(engine, "Wall open", &walls, false);
    for (int k : wall_levels) {
        barrier_figure(on_road(engine, numbered("Wall closed", k), &closed, k, wall_distance).add<Visual>(),
                       wall_size.x, true);
        barrier_figure(on_road(engine, numbered("Wall open", k), &open, k, wall_distance).add<Visual>(), wall_size.x,
                       false);
    }
    game.WALL.push_back(&closed);
    game.WALL.push_back(&open);

    // Cutscenes: each is its view, over the level's start or its animal.
    SceneObject& cutscene_root = object(engine, "Cutscenes");
    for (const Cutscene& c : cutscenes) {
        const Place& start = level(c.level).start;
        glm::vec3 eye = road_point(start, 22.0f, 12.0f) + glm::vec3(0.0f, 5.0f, 0.0f);
        glm::vec3 subject = start.position + glm::vec3(0.0f, 1.5f, 0.0f);
        if (c.animal >= 0) {
            const Framing shot = animal_shot(game.cubes[c.animal], start);
            eye = shot.eye;
            subject = shot.target;
        }
        game.CUTSCENESTART.push_back(
            &view_from(engine, c.name, &cutscene_root, view_depth::cutscene, eye, subject, false));
    }
    SceneObject& fireworks = object(engine, "Fireworks");
    for (int k = 0; k < 10; ++k) {
        SceneObject& show =
            on_road(engine, numbered("Fireworks level", k), &fireworks, k, level(k).finish_at, 0.0f, false);
        fireworks_figure(show.add<Visual>(), k);
        game.FIREWORK.push_back(&show);
    }
    // The fireworks of every finish go off over the truck, wherever it finishes.
    SceneObject& confetti = object(engine, "Fireworks finish", &rig.truck, false);
    confetti_figure(confetti.add<Visual>());
    game.FIREWORK.push_back(&confetti);

    SceneObject& giraffe = on_road(engine, "Zoo animal", nullptr, 1, 60.0f, -10.0f, false);
    beast_figure(giraffe.add<Visual>(), Beast::giraffe);
    game.animal.push_back(&giraffe);
    SceneObject& kisan = on_road(engine, "Kisan", nullptr, 0, 30.0f, -8.0f, false);
    farmer_figure(kisan.add<Visual>());
    game.kisan.push_back(&kisan);
    SceneObject& zebra = on_road(engine, "Zebra", nullptr, 0, 36.0f, -10.0f, false);
    beast_figure(zebra.add<Visual>(), Beast::zebra);
    game.zebra.push_back(&zebra);
    const Animal& caged = animals[fox];
    SceneObject& jail = on_road(engine, "Jail", nullptr, caged.level, caged.at, verge, false);
    cage_figure(jail.add<Visual>());
    game.jail = &jail;

    // User interface, in drawing order.
    SceneObject& ui = screen(engine, "UI", nullptr);
    game.canvas = &driving_controls(engine, ui, game);
    // The stops of each level in the order the truck meets them: the gate, the animal, the finish.
    NextStop& next_stop = driving_hud(engine, *game.canvas, rig.truck);
    for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
        if (SceneObject* gate = gates[static_cast<std::size_t>(k)]) next_stop.stops.push_back(gate);
        for (std::size_t a = 0; a < animals.size(); ++a)
            if (animals[a].level == k) next_stop.stops.push_back(&game.cubes[static_cast<long long>(a)]);
        next_stop.stops.push_back(&game.FINISHPOINT[k]);
    }
    game.skipbutton = &skip_button(engine, ui, game);
    game.cutsceneskip = &fast_forward_panel(engine, ui, game);
    // Each instruction panel's button leads on to driving.
    for (int k = 0; k < 10; ++k) {
        const Instruction shown = instruction_panel(engine, ui, numbered("Instruction", k), numbered("Level", k + 1),
                                                    instructions[static_cast<std::size_t>(k)], "Start driving");
        shown.button.switches(shown.panel, false)
            .switches(*game.canvas, true)
            .calls(game, "ok")
            .calls(collision, "engine");
        game.instruction.push_back(&shown.panel);
    }
    SceneObject& complete = level_complete_panel(engine, ui, game);
    SceneObject& paused = pause_panel(engine, ui, game);
    game.PANELS.push_back(&complete);
    game.PANELS.push_back(&paused);
    game.dummyloading = &loading_panel(engine, ui, "Dummy loading");
    game.adWarningText = &advert_warning(engine, ui);

    game.LL = &loader(engine);
}

}  // namespace wh::content
