#include "content/animalfood_scene.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ads/call_ads.h"
#include "content/figures.h"
#include "content/scene_kit.h"
#include "feeding/aniamlfood.h"
#include "feeding/animalfoodplayer.h"
#include "feeding/food_gathered.h"
#include "feeding/multi_trigger_swap.h"
#include "feeding/on_foot_controls.h"
#include "level/next_stop.h"
#include "platform/audio_source.h"
#include "platform/third_person_camera.h"
#include "platform/walker.h"

namespace wh::content {

namespace {

// ---- Layout ---------------------------------------------------------------------------------
// Each level is one straight road from the truck's start to the animals. The truck stops at the
// arrival volume (CHECKPOINT), and the animals and, in the on-foot levels, their food stand to the
// right of where it stops: the feeding on foot starts from the truck's door, and the feeding's
// closing view rides on the truck, so both find the field wherever the truck stands. Level 4 is
// played on foot from its start, so its field lies beside the start.

struct FeedingLevel {
    Place start;       // the truck's start, facing down the road
    float arrival_at;  // metres along the road: the arrival volume
    float field_at;    // metres along the road: where the truck stands for the feeding
    Beast beast;       // the animals fed
    const char* instruction;
    const char* button;  // the instruction button's label
};

// Each level is its own stretch of country, 2 km from the next, so no two are ever drawn together.
constexpr std::array<FeedingLevel, 5> levels{{
    {{{0.0f, 0.0f, 0.0f}, 0.0f}, 180.0f, 175.0f, Beast::zebra,
     "Walk to your truck, drive the grass out to the zebras and hand it out on foot.", "Start walking"},
    {{{2000.0f, 0.0f, 0.0f}, 90.0f}, 220.0f, 215.0f, Beast::elephant, "Drive the hay out to the elephants.",
     "Start engine"},
    {{{4000.0f, 0.0f, 0.0f}, 180.0f}, 200.0f, 195.0f, Beast::giraffe,
     "Drive out to the giraffes, then gather their fresh grass on foot.", "Start engine"},
    {{{6000.0f, 0.0f, 0.0f}, 270.0f}, 240.0f, 235.0f, Beast::bear, "Drive the fruit out to the bears.",
     "Start engine"},
    {{{8000.0f, 0.0f, 0.0f}, 45.0f}, 150.0f, 0.0f, Beast::hippo,
     "Gather the mixed feed on foot and bring it to the hippos.", "Start walking"},
}};

constexpr float ground_size = 1000.0f;
constexpr glm::vec3 arrival_size{14.0f, 6.0f, 6.0f};
constexpr float herd_side = 28.0f;  // the animals stand this far right of the road's middle, fenced off the food

// The food on foot, as (along, side) from where the truck stands: grass in level 0, cow grass in
// level 2, mixed feed in level 4, each within a short walk of the truck's door.
struct Spot {
    float along;
    float side;
};
struct Food {
    int level;
    const char* tag;
    const char* name;
    Colour colour;
    std::vector<Spot> spots;
};
const std::array<Food, 3>& foods()
{
    static const std::array<Food, 3> table{{
        {0, "grass", "Grass", Colour::hex(0x4FA83A), {{-4.0f, 9.0f}, {2.0f, 13.0f}, {7.0f, 9.0f}, {10.0f, 15.0f}}},
        {2, "cowgrass", "Cow grass", Colour::hex(0x9DBA3C),
         {{-6.0f, 8.0f}, {-2.0f, 13.0f}, {3.0f, 9.0f}, {6.0f, 15.0f}, {10.0f, 10.0f}, {13.0f, 14.0f}}},
        {4, "mixfood", "Mixed feed", Colour::hex(0xB07A3A),
         {{-5.0f, 9.0f}, {0.0f, 14.0f}, {5.0f, 9.0f}, {9.0f, 13.0f}}},
    }};
    return table;
}
constexpr glm::vec3 pickup_size{0.9f, 0.6f, 0.9f};

// The walking characters: level 0's starts in the field level with the truck and walks to it; the
// feeding walker steps out of the truck's door (the truck's right side) facing the field.
constexpr Spot opening_walker{0.0f, 16.0f};
constexpr glm::vec3 door{4.0f, 0.0f, 0.5f};
constexpr glm::vec3 collector_size{1.8f, 2.0f, 1.8f};
// The opening walk's reach: wider than the farmer's body (Walker::radius), so it meets the
// truck he stands against.
constexpr glm::vec3 reach_size{1.2f, 2.0f, 1.2f};

// What stops someone on foot: the trailer (the truck's own box is the rig's), the paddock's
// fence and the animals in it, the trees' trunks.
constexpr glm::vec3 trailer_box{2.6f, 3.1f, 9.9f};
constexpr glm::vec3 trailer_box_centre{0.0f, 1.55f, 0.6f};  // over the bed and the hitch, up to the truck
constexpr float fence_thickness = 0.4f;
constexpr float fence_height = 1.2f;
constexpr glm::vec3 beast_box{2.2f, 2.6f, 4.2f};

constexpr Colour checkpoint_glow = Colour::hex(0xFFD23F, 0.6f);
constexpr Colour hay = Colour::hex(0xD9B44A);
constexpr Colour fruit = Colour::hex(0xE0552B);
constexpr Colour crate = Colour::hex(0x8B5A2B);
constexpr Colour basket = Colour::hex(0x9C6B30);
constexpr Colour fence = Colour::hex(0x7A5230);

const FeedingLevel& level(int k) { return levels[static_cast<std::size_t>(k)]; }

// An object at `along` metres down level k's road and `side` metres right of it, turned with the road.
SceneObject& on_road(Engine& engine, std::string name, SceneObject* parent, int k, float along, float side = 0.0f,
                     bool active = true)
{
    return content::on_road(engine, std::move(name), parent, level(k).start, along, side, active);
}

// A solid box on `o`, `centre` in its frame: it turns with the object for whoever walks into it.
void solid(SceneObject& o, const glm::vec3& size, const glm::vec3& centre)
{
    Collider& c = o.add<Collider>();
    c.size = size;
    c.center = centre;
}

// The ground, the road, the trees along it and the paddock the animals stand in; returns the herd.
SceneObject& country(Engine& engine, SceneObject& root, int k)
{
    const float end = level(k).arrival_at + 60.0f;
    const float middle = end * 0.5f - 20.0f;
    ground_and_road(engine, root, level(k).start, k, middle, end + 40.0f, ground_size);
    SceneObject& grove = on_road(engine, numbered("Trees", k), &root, k, 0.0f);
    Visual& trees = grove.add<Visual>();
    int i = 0;
    for (float along = 30.0f; along < end; along += 40.0f, ++i) {
        const glm::vec3 at{-(18.0f + 4.0f * static_cast<float>(i % 3)), 0.0f, along};
        const float height = 8.0f + static_cast<float>(i % 3);
        tree_figure(trees, at, height);
        solid(grove, {0.6f, height * 0.4f, 0.6f}, at + glm::vec3(0.0f, height * 0.2f, 0.0f));
    }
    // The paddock: a fence round the herd, beyond the field. Each animal of the herd is an object
    // of its own, so that what a view shows of one can be told; the fence and the animals stop
    // whoever walks into them.
    const float herd_at = level(k).field_at + 6.0f;
    SceneObject& paddock = on_road(engine, numbered("Paddock", k), &root, k, herd_at, herd_side);
    Visual& rails = paddock.add<Visual>();
    for (float x : {-8.0f, 8.0f}) {
        rails.add(VisualShape::box, {0.2f, fence_height, 20.0f}, fence, {x, 0.6f, 0.0f});
        solid(paddock, {fence_thickness, fence_height, 20.0f}, {x, 0.6f, 0.0f});
    }
    for (float z : {-10.0f, 10.0f}) {
        rails.add(VisualShape::box, {16.0f, fence_height, 0.2f}, fence, {0.0f, 0.6f, z});
        solid(paddock, {16.0f, fence_height, fence_thickness}, {0.0f, 0.6f, z});
    }
    SceneObject& herd = object(engine, numbered("Herd", k), &paddock);
    for (int a = 0; a < 3; ++a) {
        SceneObject& animal = object(engine, numbered("Herd", k) + " animal " + std::to_string(a), &herd);
        const float x = -4.5f + 4.5f * static_cast<float>(a);
        animal.set_local_position({x, 0.0f, -4.0f + 3.0f * static_cast<float>(a % 2)});
        beast_figure(animal.add<Visual>(), level(k).beast);
        solid(animal, beast_box, {0.0f, beast_box.y * 0.5f, 0.0f});
    }
    return herd;
}

// The box round some figures, in the frame of a place (the world's, by default): what a view
// frames.
class Extent {
public:
    explicit Extent(const Place& frame = {})
        : origin_(frame.position), to_frame_(glm::inverse(from_euler_degrees({0.0f, frame.yaw, 0.0f})))
    {
    }
    void add(const Visual& figure)
    {
        const Visual::Bounds b = figure.local_bounds();
        const SceneObject& o = figure.object();
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                   (i & 4) ? b.max.z : b.min.z};
            const glm::vec3 p = to_frame_ * (o.position() + o.rotation() * corner - origin_);
            lo_ = glm::min(lo_, p);
            hi_ = glm::max(hi_, p);
        }
    }
    void add_herd(const SceneObject& herd)
    {
        for (const SceneObject* animal : herd.children()) add(*animal->get<Visual>());
    }
    // Takes in another's box as it lies in that one's own frame.
    void merge(const Extent& other)
    {
        lo_ = glm::min(lo_, other.lo_);
        hi_ = glm::max(hi_, other.hi_);
    }
    // In the frame.
    glm::vec3 centre() const { return (lo_ + hi_) * 0.5f; }
    float height() const { return hi_.y - lo_.y; }
    float width() const { return std::max(hi_.x - lo_.x, hi_.z - lo_.z); }

private:
    glm::vec3 origin_;
    glm::quat to_frame_;
    glm::vec3 lo_{std::numeric_limits<float>::max()};
    glm::vec3 hi_{std::numeric_limits<float>::lowest()};
};

// Where the truck stands while the feeding on foot goes on: stopped by the arrival (its front
// just inside the volume) in levels 0 and 2, at its start in level 4.
Place feeding_stand(int k)
{
    constexpr float truck_half_length = 3.5f;
    if (k == 4) return level(k).start;
    return {road_point(level(k).start, level(k).arrival_at - arrival_size.z * 0.5f - truck_half_length),
            level(k).start.yaw};
}

// A glowing ring on the ground with a post: where to go next.
void checkpoint_figure(Visual& v, float width)
{
    v.add(VisualShape::cylinder, {width, 0.05f, width}, checkpoint_glow, {0.0f, 0.05f, 0.0f});
    v.add(VisualShape::cylinder, {0.25f, 5.0f, 0.25f}, checkpoint_glow, {0.0f, 2.5f, 0.0f});
    v.add(VisualShape::box, {1.4f, 0.9f, 0.1f}, checkpoint_glow, {0.7f, 4.4f, 0.0f});
}

// The arrival at the animals: a trigger volume across the road, under a gate.
SceneObject& arrival(Engine& engine, std::string name, SceneObject& root, int k, bool active)
{
    Collider& volume_ = volume(engine, std::move(name), &root, "completeanimal", arrival_size);
    SceneObject& o = volume_.object();
    face(o, road_point(level(k).start, level(k).arrival_at), level(k).start.yaw);
    Visual& v = o.add<Visual>();
    gate_figure(v, arrival_size.x);
    v.add(VisualShape::plane, {arrival_size.x, 0.0f, arrival_size.z}, checkpoint_glow, {0.0f, 0.05f, 0.0f});
    o.set_active(active);
    return o;
}

// A walking character: its figure and the view behind and above it, which rises over the truck
// or a fence rather than look through them.
Walker& walker(Engine& engine, std::string name, SceneObject* parent)
{
    SceneObject& person = object(engine, name, parent);
    Walker& walks = person.add<Walker>();
    farmer_figure(person.add<Visual>());
    SceneObject& eye = object(engine, name + " view", &person);
    eye.add<ThirdPersonCamera>().target = &person;
    view(eye, view_depth::driving);
    return walks;
}

// The walking controls (shown on foot by OnFootControls): the walking stick where the driving
// controls' steering sits, and a pause button where theirs is. Drawn under every panel.
OnFootControls& walking_controls(Engine& engine, SceneObject& ui, ANIAMLFOOD& food)
{
    using namespace ui_style;
    SceneObject& holder = screen(engine, "On foot", &ui);
    OnFootControls& shown = holder.add<OnFootControls>();
    SceneObject& controls = screen(engine, "Walking controls", &holder, false);
    image(engine, "Walking stick", &controls, {bottom_left, {320.0f, 320.0f}, {60.0f, -60.0f}},
          pictures::walking_stick);
    // Escape pauses on foot too.
    button(engine, "Pause on foot", &controls, {top_right, {160.0f, 140.0f}, {-40.0f, 110.0f}}, "Pause", food,
           "pause")
        .back_action = true;
    shown.controls = &controls;
    return shown;
}

// The food gathered on foot, top left below the advert warning's place: clear of the pause
// panel and of the driving controls a resume brings back.
FoodGathered& food_gathered(Engine& engine, SceneObject& ui, ANIAMLFOOD& food)
{
    using namespace ui_style;
    SceneObject& holder = screen(engine, "Food gathered", &ui);
    FoodGathered& gathered = holder.add<FoodGathered>();
    SceneObject& p = panel(engine, "Food gathered panel", &holder, {top_left, {360.0f, 160.0f}, {40.0f, 210.0f}});
    text(engine, "Food gathered title", &p, {top, {320.0f, 44.0f}, {0.0f, 10.0f}}, "Food gathered", 36.0f);
    Text& count = text(engine, "Food gathered count", &p, {bottom, {320.0f, 90.0f}, {0.0f, -10.0f}}, "", heading);
    gathered.food = &food;
    gathered.panel = &p;
    gathered.count = &count;
    return gathered;
}

}  // namespace

void build_animalfood_scene(Engine& engine)
{
    // The facade comes first, so it has woken before anything in the scene asks for an advert.
    object(engine, "CallAds").add<CallAds>();

    SceneObject& controller = object(engine, "ANIAMLFOOD");
    ANIAMLFOOD& food = controller.add<ANIAMLFOOD>();

    // The truck and trailer, with the driving camera object and its views.
    TruckRig rig = truck_rig(engine, "CAM");
    rig.truck.add<ANIMALFOODPLAYER>().FOOD = &food;
    food.PLAYER = &rig.truck;
    food.TRAILER = &rig.trailer;
    Collider& trailer_body = rig.trailer.add<Collider>();
    trailer_body.size = trailer_box;
    trailer_body.center = trailer_box_centre;
    food.CAM = &rig.cam;
    food.rcc_cam = &rig.rcc_cam;
    for (SceneObject* v : rig.views) food.Cam0.push_back(v);

    SceneObject& sound = object(engine, "Gameplay sound", nullptr, false);
    AudioSource& ambience = sound.add<AudioSource>();
    ambience.clip = "feeding_ambience";
    ambience.kind = SoundKind::ambience;
    food.GAMEPLAYSOUND = &sound;

    // Levels: root, start marker, country, the level's overview.
    std::vector<const SceneObject*> herds;
    SceneObject& markers = object(engine, "Start markers");
    SceneObject& levels_root = object(engine, "LEVELS");
    for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
        SceneObject& root = object(engine, numbered("LEVEL", k), &levels_root, false);
        food.LEVELS.push_back(&root);
        food.POS.push_back(&marker(engine, numbered("Truck start", k), &markers, level(k).start));
        herds.push_back(&country(engine, root, k));
        overview(engine, numbered("Level view", k), &root, level(k).start);
    }

    // CHECKPOINT: the arrival volumes of the drives, and the fields shown on foot (level 2's
    // second half, level 4).
    auto field_marker = [&](int k) -> SceneObject& {
        SceneObject& m = on_road(engine, numbered("Field marker", k), &food.LEVELS[k], k, level(k).field_at + 3.0f,
                                 12.0f, false);
        checkpoint_figure(m.add<Visual>(), 5.0f);
        return m;
    };
    SceneObject& arrival_0 = arrival(engine, "Arrival 0", food.LEVELS[0], 0, false);
    SceneObject& arrival_1 = arrival(engine, "Arrival 1", food.LEVELS[1], 1, false);
    SceneObject& arrival_2 = arrival(engine, "Arrival 2", food.LEVELS[2], 2, false);
    SceneObject& field_2 = field_marker(2);
    SceneObject& arrival_3 = arrival(engine, "Arrival 3", food.LEVELS[3], 3, false);
    for (SceneObject* checkpoint : {&arrival_0, &arrival_1, &arrival_2, &field_2, &arrival_3, &field_marker(4)})
        food.CHECKPOINT.push_back(checkpoint);
    // Level 4 has no drive; its arrival stands down the road for a truck set going by the
    // resume control, and does nothing there but hold it.
    SceneObject& level4_arrival = arrival(engine, "Arrival 4", food.LEVELS[4], 4, true);

    // The opening walk of level 0: a farmer off the road walks to the truck.
    SceneObject& opening = object(engine, "Opening walk", &food.LEVELS[0], false);
    Walker& farmer_walks = walker(engine, "Farmer", &opening);
    SceneObject& farmer = farmer_walks.object();
    face(farmer, road_point(level(0).start, opening_walker.along, opening_walker.side), level(0).start.yaw - 90.0f);
    farmer.set_tag("thirdperson");
    Collider& reach = farmer.add<Collider>();
    reach.size = reach_size;
    reach.center = {0.0f, reach_size.y * 0.5f, 0.0f};
    reach.trigger = true;
    food.thirdperson.push_back(&opening);

    // The feeding on foot: the farmer steps out of the truck's door with a basket, one food
    // collector per on-foot level on it. The three ride together on the one walker, so each
    // listens for its own level's food only (the other tags left blank, which no object
    // carries): a collector that matched another level's food would take it before that level's
    // own collector heard it.
    SceneObject& on_foot = object(engine, "Feeding on foot", &rig.truck, false);
    Walker& feeder_walks = walker(engine, "Feeder", &on_foot);
    SceneObject& feeder = feeder_walks.object();
    std::array<MultiTriggerSwap*, levels.size()> collectors{};
    feeder.set_local_position(door);
    feeder.set_local_rotation(from_euler_degrees({0.0f, 90.0f, 0.0f}));
    food.thirdperson.push_back(&on_foot);
    for (const Food& f : foods()) {
        Collider& hold = volume(engine, numbered("Collector", f.level), &feeder, "collector", collector_size);
        shape(hold.object(), VisualShape::box, {0.9f, 0.5f, 0.6f}, basket, {0.0f, 1.0f, 0.55f});
        MultiTriggerSwap& collect = hold.object().add<MultiTriggerSwap>();
        collectors[static_cast<std::size_t>(f.level)] = &collect;
        collect.anim = &food;
        collect.targetTag = collect.targetTag1 = collect.targetTag2 = "";
        RefList<SceneObject>* carried = &collect.playerObjectsToEnable;
        if (f.level == 0) collect.targetTag = f.tag;
        if (f.level == 2) {
            collect.targetTag1 = f.tag;
            carried = &collect.playerObjectsToEnable1;
        }
        if (f.level == 4) {
            collect.targetTag2 = f.tag;
            carried = &collect.playerObjectsToEnable2;
        }
        // What the basket holds: one more bundle for each piece picked up.
        for (std::size_t i = 0; i < f.spots.size(); ++i) {
            SceneObject& bundle = object(engine, std::string(f.name) + " carried " + std::to_string(i), &feeder, false);
            shape(bundle, VisualShape::box, {0.35f, 0.2f, 0.25f}, f.colour,
                  {-0.2f + 0.4f * static_cast<float>(i % 2), 1.35f + 0.2f * static_cast<float>(i / 2), 0.55f});
            carried->push_back(&bundle);
        }
        // The pieces on the field.
        for (std::size_t i = 0; i < f.spots.size(); ++i) {
            const Spot& s = f.spots[i];
            SceneObject& piece = on_road(engine, std::string(f.name) + " " + std::to_string(i), &food.LEVELS[f.level],
                                         f.level, level(f.level).field_at + s.along, s.side);
            piece.set_tag(f.tag);
            // A trigger, so it never stops the walker who comes to take it.
            Collider& c = piece.add<Collider>();
            c.size = pickup_size;
            c.center = {0.0f, pickup_size.y * 0.5f, 0.0f};
            c.trigger = true;
            Visual& v = shape(piece, VisualShape::sphere, pickup_size, f.colour, {0.0f, pickup_size.y * 0.5f, 0.0f});
            v.add(VisualShape::cylinder, {0.15f, 1.2f, 0.15f}, checkpoint_glow, {0.0f, 1.2f, 0.0f});
        }
    }

    // Cutscenes. Each level's introduction shows the herd waiting in its paddock, seen from the
    // road's side of the fence and in front of them, so that they face the view.
    SceneObject& cutscene_root = object(engine, "Cutscenes");
    for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
        Extent herd;
        herd.add_herd(*herds[static_cast<std::size_t>(k)]);
        const Framing shot = framing(herd.centre(), herd.height(), herd.width(),
                                     {level(k).start.yaw + 55.0f, 12.0f, 0.25f, 0.0f, 0.0f, 3.0f});
        food.CUTSCENE.push_back(&view_from(engine, numbered("Cutscene level", k), &cutscene_root,
                                           view_depth::cutscene, shot.eye, shot.target, false));
    }
    // The feeding on foot ends with the herd seen from above the field, wherever the truck stands
    // (the view rides on it; the truck stops in levels 0 and 2, and starts in level 4, a few
    // metres short of the herd along the road), framed for all three herds fed on foot.
    Extent fed;
    for (int k : {0, 2, 4}) {
        Extent herd(feeding_stand(k));
        herd.add_herd(*herds[static_cast<std::size_t>(k)]);
        fed.merge(herd);
    }
    const Framing fed_shot = framing(fed.centre(), fed.height(), fed.width(), {75.0f, 18.0f, 0.25f});
    food.finishcutscene.push_back(&view_from(engine, "Cutscene fed", &rig.truck, view_depth::cutscene,
                                             fed_shot.eye, fed_shot.target, false));

    // The food levels 1 and 3 carry: loaded on the trailer, then laid out before the animals.
    SceneObject& feeds = object(engine, "Animal feeds");
    struct Load {
        int level;
        const char* name;
        Colour colour;
        Colour holder;
    };
    for (const Load& load : {Load{1, "Hay", hay, hay}, Load{3, "Fruit", fruit, crate}}) {
        SceneObject& loaded = object(engine, std::string(load.name) + " loaded", &rig.trailer, false);
        Visual& on_trailer = loaded.add<Visual>();
        for (float z : {-2.5f, 0.0f, 2.5f}) {
            on_trailer.add(VisualShape::box, {2.0f, 1.0f, 2.0f}, load.holder, {0.0f, 1.7f, z});
            on_trailer.add(VisualShape::sphere, {1.6f, 0.5f, 1.6f}, load.colour, {0.0f, 2.3f, z});
        }
        const float at = level(load.level).field_at + 6.0f;
        SceneObject& laid = on_road(engine, std::string(load.name) + " laid out", &feeds, load.level, at,
                                    herd_side - 9.0f, false);
        Visual& piles = laid.add<Visual>();
        for (float z : {-6.0f, 0.0f, 6.0f}) {
            piles.add(VisualShape::box, {2.0f, 0.5f, 2.0f}, load.holder, {0.0f, 0.25f, z});
            piles.add(VisualShape::sphere, {1.8f, 0.8f, 1.8f}, load.colour, {0.0f, 0.7f, z});
        }
        food.animalfeeds.push_back(&loaded);
        food.animalfeeds.push_back(&laid);
        // The level ends over the food laid out before the herd, seen from above the road.
        Extent fed_here;
        fed_here.add_herd(*herds[static_cast<std::size_t>(load.level)]);
        fed_here.add(piles);
        const Framing shot = framing(fed_here.centre(), fed_here.height(), fed_here.width(),
                                     {level(load.level).start.yaw + 80.0f, 24.0f, 0.3f});
        food.finishcutscene.push_back(&view_from(engine, numbered("Cutscene finish", load.level), &cutscene_root,
                                                 view_depth::cutscene, shot.eye, shot.target, false));
    }
    SceneObject& fireworks = object(engine, "Fireworks");
    for (int k : {1, 3}) {
        SceneObject& show = on_road(engine, numbered("Fireworks level", k), &fireworks, k, level(k).field_at + 6.0f,
                                    herd_side * 0.5f, false);
        fireworks_figure(show.add<Visual>(), k);
        food.firework.push_back(&show);
    }

    // User interface, in drawing order.
    SceneObject& ui = screen(engine, "UI", nullptr);
    food.CANVAS = &driving_controls(engine, ui, food);
    // The way to the next stop the truck can make: each drive's arrival, and level 4's down the
    // road (the food fields' markers are for the walk, not the drive).
    NextStop& next_stop = driving_hud(engine, *food.CANVAS, rig.truck);
    for (SceneObject* arrival : {&arrival_0, &arrival_1, &arrival_2, &arrival_3, &level4_arrival})
        next_stop.stops.push_back(arrival);
    OnFootControls& walking = walking_controls(engine, ui, food);
    walking.walkers.push_back(&farmer_walks);
    walking.walkers.push_back(&feeder_walks);
    FoodGathered& gathered = food_gathered(engine, ui, food);
    for (MultiTriggerSwap* c : collectors) gathered.collectors.push_back(c);
    food.skipbutton = &skip_button(engine, ui, food, "skip");
    food.skippanel = &fast_forward_panel(engine, ui, food);
    for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
        const Instruction shown = instruction_panel(engine, ui, numbered("Instruction", k), numbered("Level", k + 1),
                                                    level(k).instruction, level(k).button);
        // Level 0 starts on foot: its truck waits for the engine button the walk brings up.
        if (k > 0) shown.button.calls(food, "ENGINE");
        shown.button.switches(shown.panel, false);
        // Level 4 is played on foot from the start, seen from behind the walker.
        if (k == 4) shown.button.switches(on_foot, true).switches(rig.cam, false);
        food.instruction.push_back(&shown.panel);
    }
    Button& engine_button = button(engine, "Engine button", &ui, {ui_style::right, {380.0f, 160.0f}, {-60.0f, 0.0f}},
                                   "Start engine", food, "ENGINE");
    engine_button.switches(engine_button.object(), false);
    engine_button.object().set_active(false);
    food.ENGINEBUTTON = &engine_button.object();
    food.panels.push_back(&level_complete_panel(engine, ui, food));
    food.panels.push_back(&pause_panel(engine, ui, food));
    food.dummyloading = &loading_panel(engine, ui, "Dummy loading");
    food.adWarningText = &advert_warning(engine, ui);
    // Under the loading and pause panels no one walks, and the walking controls make way for them
    // and for the driving controls, which walk whoever is on foot once a resume brings them back.
    for (SceneObject* covering : {food.CANVAS.get_if(), food.dummyloading.get_if(), food.panels.get_if(1)})
        walking.hidden_by.push_back(covering);
    for (Walker* w : {&farmer_walks, &feeder_walks})
        for (SceneObject* holding : {food.dummyloading.get_if(), food.panels.get_if(1)}) w->held_by.push_back(holding);

    food.LL = &loader(engine);
}

}  // namespace wh::content
