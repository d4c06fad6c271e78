/*
 * Assembles scene pieces by creating engine objects, hanging components on them and handing back
 * references for the caller to place or wire further. Whatever creates an object here ends in
 * object(); the UI builders stack on it through screen, panel, text, image and button, and the
 * larger in-level pieces are compositions of those. Parents are built before their children, since
 * a child takes its parent at creation. Buttons reach the level controller through a component
 * reference and a handler name, while cameras and displays hold pointers to the truck or to texts
 * made alongside them. No state is kept here between calls.
 */
#include "content/scene_kit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/figures.h"
#include "level/coin_count.h"
#include "level/next_stop.h"
#include "platform/follow_camera.h"
#include "platform/materials.h"
#include "platform/on_screen_controls.h"
#include "platform/rigid_body.h"
#include "platform/vehicle_controller.h"

namespace wh::content {

namespace {

// Multiplies an angle in degrees into radians for the standard trigonometric functions; yaws and
// tilts are passed around in degrees and converted only where a sine, cosine or tangent is taken.
constexpr float degrees = 3.14159265f / 180.0f;

// The truck's box: full extents, standing on the ground.
constexpr glm::vec3 truck_size{2.6f, 3.0f, 7.0f};

// Follow offsets in the truck's frame (+Z ahead): the driving camera sits behind the trailer,
// the other two views high to the side and nearly overhead; the gameplay camera's own view is
// the widest.
constexpr glm::vec3 driving_offset{0.0f, 7.0f, -24.0f};
constexpr glm::vec3 side_offset{10.0f, 9.0f, -16.0f};
constexpr glm::vec3 overhead_offset{0.0f, 30.0f, -12.0f};
constexpr glm::vec3 wide_offset{0.0f, 14.0f, -36.0f};
// Goes to the driving camera alone; the other truck views keep the Camera's default far clip.
constexpr float driving_far_clip = 1000.0f;

// Touch targets of the driving controls.
constexpr glm::vec2 pedal{200.0f, 300.0f};
constexpr glm::vec2 brake_pedal{200.0f, 220.0f};

// Adds the object's UiRect, so it is meant for an object that has none yet; one made by screen()
// already carries a stretched one.
UiRect& place(SceneObject& o, const Pin& pin) { return o.add<UiRect>().pin(pin.anchor, pin.size, pin.offset); }

// The two pedals every control scheme drives with, bottom right.
void pedals(Engine& engine, SceneObject& scheme)
{
    // Offsets are measured from the bottom right corner. The accelerator covers 40 to 240 pixels
    // in from the right edge and the brake starts at 280, which leaves a 40 pixel gap between the
    // touch targets. Widening the accelerator means moving the brake too.
    image(engine, "Accelerator", &scheme, {ui_style::bottom_right, pedal, {-40.0f, -40.0f}}, pictures::pedal_accelerate);
    image(engine, "Brake", &scheme, {ui_style::bottom_right, brake_pedal, {-280.0f, -40.0f}}, pictures::pedal_brake);
}

}  // namespace

// ---- Objects ------------------------------------------------------------------------------------

SceneObject& object(Engine& engine, std::string name, SceneObject* parent, bool active)
{
    SceneObject& o = engine.create_object(std::move(name), parent);
    o.set_active(active);
    return o;
}

SceneObject& marker(Engine& engine, std::string name, SceneObject* parent, const Place& place)
{
    SceneObject& m = object(engine, std::move(name), parent);
    // The pose is set in world space after parenting, so the place's coordinates hold wherever the
    // parent stands.
    face(m, place.position, place.yaw);
    return m;
}

Collider& volume(Engine& engine, std::string name, SceneObject* parent, const std::string& tag, glm::vec3 size)
{
    SceneObject& o = object(engine, std::move(name), parent);
    o.set_tag(tag);
    Collider& c = o.add<Collider>();
    c.size = size;
    // The box is centred half its height up, so its underside lies at the object's origin: a 4 m
    // tall volume gets centre 2 and spans 0 to 4. The object itself is not moved here; the caller
    // places it.
    c.center = {0.0f, size.y * 0.5f, 0.0f};
    c.trigger = true;
    return c;
}

glm::vec3 road_point(const Place& start, float along, float side)
{
    const float yaw = start.yaw * degrees;
    // Yaw 0 looks along +Z with +X to the right, and yaw 90 looks along +X with -Z to the right.
    // From a start at yaw 90, 10 m along and 2 m to the side adds (10, 0, -2). The height stays
    // the start's, so roads are level.
    const glm::vec3 ahead{std::sin(yaw), 0.0f, std::cos(yaw)};
    const glm::vec3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    return start.position + ahead * along + right * side;
}

void face(SceneObject& o, const glm::vec3& at, float yaw)
{
    o.set_position(at);
    o.set_rotation(from_euler_degrees({0.0f, yaw, 0.0f}));
}

std::string numbered(const char* name, int i) { return std::string(name) + " " + std::to_string(i); }

SceneObject& on_road(Engine& engine, std::string name, SceneObject* parent, const Place& start, float along,
                     float side, bool active)
{
    SceneObject& o = object(engine, std::move(name), parent, active);
    // Position and heading both come from the same start, so everything laid along one road lines
    // up with it, bends excluded: the road is a straight line.
    face(o, road_point(start, along, side), start.yaw);
    return o;
}

void ground_and_road(Engine& engine, SceneObject& root, const Place& start, int k, float middle, float length,
                     float ground_size)
{
    constexpr float road_width = 12.0f;
    // Ground, road and centre line are flat planes at nearly the same height. The road is raised
    // 0.02 m and its dashes 0.03 m, because planes at equal height would flicker through one
    // another.
    shape(on_road(engine, numbered("Ground", k), &root, start, middle), VisualShape::plane,
          {ground_size, 0.0f, ground_size}, palette::grass);
    Visual& road = shape(on_road(engine, numbered("Road", k), &root, start, middle), VisualShape::plane,
                         {road_width, 0.0f, length}, palette::road, {0.0f, 0.02f, 0.0f});
    // Dashes are 5 m long and centred every 12 m, leaving 7 m gaps; the first begins 2.5 m in from
    // the road's near end. A 100 m road gets eight, centred from -45 to 39 along its own length.
    for (float z = -length * 0.5f + 5.0f; z < length * 0.5f; z += 12.0f)
        road.add(VisualShape::plane, {0.3f, 0.0f, 5.0f}, palette::road_line, {0.0f, 0.03f, z});
}

// ---- Looks and views ----------------------------------------------------------------------------

Visual& shape(SceneObject& o, VisualShape kind, const glm::vec3& size, const Colour& colour, const glm::vec3& offset)
{
    // Each call adds a Visual of its own to the object. More shapes for the same look go onto the
    // returned visual, as the road's dashes do.
    return o.add<Visual>().add(kind, size, colour, offset);
}

// The default field of view is 60 degrees, and framing() computes its distances from that figure;
// a view placed by framing() but given another angle would show its subject at a different share
// of the height.
Camera& view(SceneObject& o, int depth, float field_of_view)
{
    Camera& c = o.add<Camera>();
    c.depth = depth;
    c.field_of_view = field_of_view;
    return c;
}

SceneObject& view_from(Engine& engine, std::string name, SceneObject* parent, int depth, const glm::vec3& eye,
                       const glm::vec3& target, bool active)
{
    SceneObject& o = object(engine, std::move(name), parent, active);
    view(o, depth);
    o.set_position(eye);
    const glm::vec3 look = target - eye;
    // With the eye on the target there is no direction to look in, and normalising a zero vector
    // would give an invalid rotation, so the object keeps the rotation it was created with. The
    // limit is on the squared length, so it amounts to a tenth of a millimetre.
    if (glm::dot(look, look) > 1e-8f) {
        const glm::vec3 forward = glm::normalize(look);
        // Looking almost straight up or down, within about 0.8 degrees, the usual up axis is
        // parallel to the view and cannot fix its roll; +Z stands in for it.
        const glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        o.set_rotation(glm::quatLookAtLH(forward, up));  // the game looks along +Z
    }
    return o;
}

Framing framing(const glm::vec3& centre, float height, float width, const Shot& shot)
{
    // Must stay half of view()'s default field of view, or subjects come out larger or smaller
    // than their share.
    constexpr float half_view = 30.0f * degrees;  // half the default field of view, up and down
    const float extent = std::max(height, width * 0.4f);
    // At distance d the view is 2 · d · tan(30°) tall, and this solves for the d at which the
    // extent fills `share` of it. A subject 3 m tall and 7 m wide has extent max(3, 2.8) = 3; at
    // share 0.5 that gives about 5.2 m. The share must be above zero, since it divides.
    const float distance = std::max(extent / (2.0f * std::tan(half_view) * shot.share), shot.nearest);
    // Unit direction for a heading and a downward tilt: a positive tilt gives a negative y, so
    // stepping back along it puts the eye above the subject.
    auto along = [](float yaw, float tilt) {
        const float y = yaw * degrees, t = tilt * degrees;
        return glm::vec3(std::sin(y) * std::cos(t), -std::sin(t), std::cos(y) * std::cos(t));
    };
    const glm::vec3 eye = centre - along(shot.yaw, shot.tilt) * distance;
    // The eye is fixed before turn and rise are applied, so they swing the view in place without
    // changing the distance. With both at zero the target is the subject's centre again.
    return {eye, eye + along(shot.yaw + shot.turn, shot.tilt - shot.rise) * distance};
}

// ---- UI elements --------------------------------------------------------------------------------

SceneObject& screen(Engine& engine, std::string name, SceneObject* parent, bool active,
                    std::optional<Colour> background)
{
    SceneObject& o = object(engine, std::move(name), parent, active);
    o.add<UiRect>().stretch();
    // Without a background the screen has no Image at all and serves purely as a container for its
    // children.
    if (background) o.add<Image>().colour = *background;
    return o;
}

SceneObject& panel(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, bool active,
                   const Colour& background)
{
    SceneObject& o = object(engine, std::move(name), parent, active);
    place(o, pin);
    Image& back = o.add<Image>();
    back.picture = pictures::panel.name;
    back.colour = background;
    return o;
}

Text& text(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, std::string words, float font_size)
{
    SceneObject& o = object(engine, std::move(name), parent);
    place(o, pin);
    Text& t = o.add<Text>();
    t.text = std::move(words);
    t.font_size = font_size;
    return t;
}

Image& image(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, std::string picture,
             const Colour& colour)
{
    SceneObject& o = object(engine, std::move(name), parent);
    place(o, pin);
    Image& i = o.add<Image>();
    i.picture = std::move(picture);
    i.colour = colour;
    return i;
}

Image& image(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, const Picture& picture,
             const Colour& colour)
{
    // Only the picture's name is passed on; the string overload does the building.
    return image(engine, std::move(name), parent, pin, std::string(picture.name), colour);
}

Button& button(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, std::string label)
{
    SceneObject& o = object(engine, std::move(name), parent);
    place(o, pin);
    Image& back = o.add<Image>();
    back.picture = pictures::button.name;
    back.colour = ui_style::button_fill;
    Button& b = o.add<Button>();
    b.label = std::move(label);
    b.label_colour = ui_style::dark_ink;
    // Tall buttons get larger lettering: from 150 pixels up the label is 80 · 0.8 = 64, below that
    // 52. The pause panel's 150 pixel Resume thus reads larger than its 140 pixel Restart.
    b.label_size = pin.size.y >= 150.0f ? ui_style::heading * 0.8f : ui_style::label;
    return b;
}

Button& button(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, std::string label,
               Component& target, std::string handler, std::optional<int> argument)
{
    // The handler is named by a string, which the compiler cannot check against the target. Its
    // spelling and case must match the controller's, which mixes forms such as "pause", "RESUME"
    // and "CameraSwitch".
    return button(engine, std::move(name), parent, pin, std::move(label)).calls(target, std::move(handler), argument);
}

Loading& loader(Engine& engine)
{
    using namespace ui_style;
    // The Loading component sits on a holder that stays on, with the screen as a separate child
    // that starts off, so hiding the screen does not switch the component off with it.
    SceneObject& holder = object(engine, "Loading");
    Loading& loading = holder.add<Loading>();
    SceneObject& loading_screen = screen(engine, "Loading screen", &holder, false, ui_style::backdrop);
    text(engine, "Loading title", &loading_screen, {centre, {900.0f, 140.0f}, {0.0f, -80.0f}}, "Loading", heading);
    Image& track = image(engine, "Loading bar track", &loading_screen, {bottom, {1200.0f, 56.0f}, {0.0f, -170.0f}},
                         pictures::bar_track, Colour::hex(0x0B1622));
    // The bar is a child of its track and is stretched over it, which replaces the empty pin given
    // here. Resizing the track therefore resizes the bar.
    Image& bar = image(engine, "Loading bar", &track.object(), {}, pictures::bar, button_fill);
    bar.object().get<UiRect>()->stretch();
    bar.set_fill(0.0f);  // every loading bar starts empty
    SceneObject& percent = object(engine, "Loading percent", &loading_screen);
    place(percent, {bottom, {400.0f, 100.0f}, {0.0f, -250.0f}});
    percent.add<RichText>().font_size = label;
    // These pointers are how the component reaches the screen, bar and percentage; the percentage
    // must be a RichText, unlike the other texts built here.
    loading.loadingScreen = &loading_screen;
    loading.loadingSlider = &bar;
    loading.loadingText = percent.get<RichText>();
    return loading;
}

// ---- The truck rig ------------------------------------------------------------------------------

std::shared_ptr<Material> truck_figures(Engine& engine, SceneObject& truck, SceneObject& trailer)
{
    Visual& body = truck.add<Visual>();
    truck_figure(body);
    Material skin;
    skin.main_texture = default_truck_skin;
    // The material is looked up by name, and the skin matters only when this call is the first to
    // ask for it. Later trucks share that same material, so a skin change made to it shows on all
    // of them.
    body.material = engine.materials().get(truck_material, skin);
    trailer_figure(trailer.add<Visual>());
    return body.material;
}

TruckRig truck_rig(Engine& engine, const std::string& cam_name)
{
    SceneObject& truck = object(engine, "Truck");
    truck.set_tag("Player");
    truck.add<RigidBody>().freeze_rotation = true;
    truck.add<VehicleController>();
    Collider& box = truck.add<Collider>();
    box.size = truck_size;
    // Half the height up, 1.5 m, so the box stands on the truck's origin. It covers the truck
    // only; the trailer gets no collider here.
    box.center = {0.0f, truck_size.y * 0.5f, 0.0f};
    SceneObject& trailer = object(engine, "Trailer", &truck);
    // A local position, so the trailer stays 9 m behind however the truck is moved or turned.
    trailer.set_local_position({0.0f, 0.0f, -trailer_distance});
    truck_figures(engine, truck, trailer);
    SceneObject& dust = object(engine, "Dust", &truck, false);
    dust_cloud_figure(dust.add<Visual>());

    // The gameplay camera object and its views all follow the truck.
    auto follower = [&](SceneObject& o, const glm::vec3& offset, int depth) -> Camera& {
        FollowCamera& follow = o.add<FollowCamera>();
        follow.target = &truck;
        follow.offset = offset;
        return view(o, depth);
    };
    // The wide camera has the lowest depth of the four, so it shows only while none of the three
    // driving views is on. Those views are its children, so switching this object off for a
    // cutscene takes them all away together.
    SceneObject& cam = object(engine, cam_name);
    follower(cam, wide_offset, view_depth::gameplay);
    SceneObject& rcc_cam = object(engine, "Driving camera", &cam);
    follower(rcc_cam, driving_offset, view_depth::driving).far_clip = driving_far_clip;
    // This view and the overhead one share the driving camera's depth, so depth cannot choose
    // between them. They start off, and one of the three is meant to be on at a time.
    SceneObject& side = object(engine, "Camera view 1", &cam, false);
    follower(side, side_offset, view_depth::driving);
    SceneObject& overhead = object(engine, "Camera view 2", &cam, false);
    follower(overhead, overhead_offset, view_depth::driving);
    // The order of the views is their index for the camera button, and the first must be the one
    // that starts on.
    return {truck, trailer, dust, cam, rcc_cam, {&rcc_cam, &side, &overhead}};
}

SceneObject& overview(Engine& engine, std::string name, SceneObject* parent, const Place& start)
{
    // The eye stands 30 m before the start and 25 m up, aimed at the road 40 m past it: a drop of
    // 25 m over 70 m, about 20 degrees down.
    return view_from(engine, std::move(name), parent, view_depth::overview,
                     road_point(start, -30.0f) + glm::vec3(0, 25, 0), road_point(start, 40.0f));
}

// ---- In-level UI --------------------------------------------------------------------------------

SceneObject& driving_controls(Engine& engine, SceneObject& ui, Component& controller)
{
    using namespace ui_style;
    SceneObject& canvas = screen(engine, "Driving controls", &ui, false);
    // The top row stands below the band a top banner takes.
    const glm::vec2 corner_button{160.0f, 140.0f};
    // Measured from the right edge, the row runs Pause 40 to 200, Camera 220 to 380 and Controls
    // 400 to 640, with 20 pixels between neighbours. A change of width shifts the offsets of those
    // further left, and the driving HUD ends just beside the last.
    constexpr float below_banner = 110.0f;
    // Escape pauses the level.
    button(engine, "Pause button", &canvas, {top_right, corner_button, {-40.0f, below_banner}}, "Pause", controller,
           "pause")
        .back_action = true;
    button(engine, "Camera button", &canvas, {top_right, corner_button, {-220.0f, below_banner}}, "View", controller,
           "CameraSwitch");
    button(engine, "Controls button", &canvas, {top_right, {240.0f, 140.0f}, {-400.0f, below_banner}}, "Controls",
           controller, "controlchange");

    // One group per control scheme, numbered as the vehicle package numbers them.
    OnScreenControls& controls = canvas.add<OnScreenControls>();
    // The button scheme alone starts on, the other three off. Each scheme is a full screen of its
    // own with its own pair of pedals, so switching one object swaps the whole set.
    SceneObject& touch = screen(engine, "Button controls", &canvas);
    image(engine, "Steer left", &touch, {bottom_left, {220.0f, 220.0f}, {40.0f, -40.0f}}, pictures::arrow_left);
    image(engine, "Steer right", &touch, {bottom_left, {220.0f, 220.0f}, {300.0f, -40.0f}}, pictures::arrow_right);
    pedals(engine, touch);
    SceneObject& tilt = screen(engine, "Tilt controls", &canvas, false);
    text(engine, "Tilt hint", &tilt, {bottom_left, {480.0f, 120.0f}, {40.0f, -40.0f}}, "Tilt to steer", label);
    pedals(engine, tilt);
    SceneObject& wheel = screen(engine, "Steering wheel controls", &canvas, false);
    image(engine, "Steering wheel", &wheel, {bottom_left, {380.0f, 380.0f}, {40.0f, -40.0f}}, pictures::steering_wheel);
    pedals(engine, wheel);
    SceneObject& stick = screen(engine, "Joystick controls", &canvas, false);
    image(engine, "Joystick", &stick, {bottom_left, {320.0f, 320.0f}, {60.0f, -60.0f}}, pictures::joystick);
    pedals(engine, stick);
    // A scheme's place in this list is its number: buttons 0, tilt 1, steering wheel 2, joystick
    // 3. Reordering the list would show the wrong controls for a chosen number.
    for (SceneObject* scheme : {&touch, &tilt, &wheel, &stick}) controls.schemes.push_back(scheme);
    return canvas;
}

NextStop& driving_hud(Engine& engine, SceneObject& controls, SceneObject& truck)
{
    using namespace ui_style;
    // Below the top banners' band, right of the advert warning and left of the top row's buttons.
    SceneObject& hud = panel(engine, "Driving HUD", &controls, {top, {580.0f, 100.0f}, {20.0f, 110.0f}}, true);
    image(engine, "Coins icon", &hud, {left, {64.0f, 64.0f}, {14.0f, 0.0f}}, pictures::coin);
    // Both texts start empty and are handed to the components added to the panel. The coins end at
    // 216 and the way text starts at 218, so neither box can grow without moving the other.
    Text& coins = text(engine, "Coins", &hud, {left, {130.0f, 90.0f}, {86.0f, 0.0f}}, "", body);
    hud.add<CoinCount>().count = &coins;
    Text& way = text(engine, "Next stop", &hud, {right, {350.0f, 90.0f}, {-12.0f, 0.0f}}, "", body);
    NextStop& next = hud.add<NextStop>();
    next.truck = &truck;
    next.distance = &way;
    return next;
}

SceneObject& skip_button(Engine& engine, SceneObject& ui, Component& controller, const std::string& handler)
{
    // Takes the same corner as the pedals and would cover part of them, so it should not be on
    // together with the driving controls.
    Button& skip = button(engine, "Skip button", &ui, {ui_style::bottom_right, {340.0f, 150.0f}, {-40.0f, -40.0f}},
                          "Skip", controller, handler);
    // button() has no parameter for starting off, so the object is switched off after it is built.
    skip.object().set_active(false);
    return skip.object();
}

SceneObject& fast_forward_panel(Engine& engine, SceneObject& ui, Component& controller)
{
    using namespace ui_style;
    // Along the bottom, clear of the instruction panel that comes up while the game still runs
    // fast; its button says what it does, beside the instruction's own.
    SceneObject& p = panel(engine, "Fast-forward panel", &ui, {bottom, {840.0f, 190.0f}, {0.0f, -40.0f}});
    text(engine, "Fast-forward text", &p, {left, {390.0f, 110.0f}, {30.0f, 0.0f}}, "Fast-forwarding");
    button(engine, "OK", &p, {right, {390.0f, 140.0f}, {-30.0f, 0.0f}}, "Normal speed", controller, "ok");
    return p;
}

Instruction instruction_panel(Engine& engine, SceneObject& ui, std::string name, std::string title,
                              std::string words, std::string button_label)
{
    using namespace ui_style;
    // The name is copied, not moved, because the title and words below still build their own names
    // from it.
    SceneObject& p = panel(engine, name, &ui, {centre, {1100.0f, 560.0f}, {0.0f, -60.0f}});
    text(engine, name + " title", &p, {top, {900.0f, 110.0f}, {0.0f, 40.0f}}, std::move(title), heading);
    text(engine, name + " words", &p, {top, {980.0f, 200.0f}, {0.0f, 170.0f}}, std::move(words));
    Button& b =
        button(engine, "Start driving", &p, {bottom, {480.0f, 140.0f}, {0.0f, -40.0f}}, std::move(button_label));
    return {p, b};
}

SceneObject& level_complete_panel(Engine& engine, SceneObject& ui, Component& controller)
{
    using namespace ui_style;
    SceneObject& p = panel(engine, "Level complete panel", &ui, {centre, {1000.0f, 620.0f}});
    text(engine, "Level complete title", &p, {top, {860.0f, 120.0f}, {0.0f, 40.0f}}, "Level complete!", heading);
    // Rows are measured down from the panel's top: title 40 to 160, Next 200 to 350, the last row
    // 400 to 540 of 620. Restart and Home, 300 wide and centred 170 either side, leave 40 pixels
    // between them.
    button(engine, "Next", &p, {top, {520.0f, 150.0f}, {0.0f, 200.0f}}, "Next level", controller, "next");
    button(engine, "Restart", &p, {top, {300.0f, 140.0f}, {-170.0f, 400.0f}}, "Restart", controller, "RESTART");
    button(engine, "Home", &p, {top, {300.0f, 140.0f}, {170.0f, 400.0f}}, "Home", controller, "HOME");
    return p;
}

SceneObject& pause_panel(Engine& engine, SceneObject& ui, Component& controller)
{
    using namespace ui_style;
    // Clear of the driving controls' top row and bottom corners, which an animal's sequence
    // ending during the pause brings back.
    SceneObject& p = panel(engine, "Pause panel", &ui, {centre, {1000.0f, 540.0f}, {0.0f, -20.0f}});
    text(engine, "Pause title", &p, {top, {820.0f, 100.0f}, {0.0f, 25.0f}}, "Paused", heading);
    // Escape resumes, as it paused.
    button(engine, "Resume", &p, {top, {440.0f, 150.0f}, {-240.0f, 150.0f}}, "Resume", controller, "RESUME")
        .back_action = true;
    Button& advert = button(engine, "Watch an advert", &p, {top, {440.0f, 150.0f}, {240.0f, 150.0f}}, "Watch an advert",
                            controller, "COMM");
    button(engine, "Restart", &p, {top, {300.0f, 140.0f}, {-170.0f, 340.0f}}, "Restart", controller, "RESTART");
    button(engine, "Home", &p, {top, {300.0f, 140.0f}, {170.0f, 340.0f}}, "Home", controller, "HOME");
    // button() gives every button the same bright fill and dark label, so the quieter look is set
    // afterwards, fill and label together to keep the words readable.
    advert.object().get<Image>()->colour = quiet_fill;
    advert.label_colour = ink;
    return p;
}

SceneObject& loading_panel(Engine& engine, SceneObject& ui, std::string name)
{
    // The screen behind shows dimmed; the words stand on a card of their own, so that nothing
    // behind reads through them.
    SceneObject& p = screen(engine, name, &ui, false, ui_style::shade);
    // The card is passed as on because panel() builds panels off by default; otherwise switching
    // the screen on would show only the shade. Its words end 180 pixels down the 380 pixel card,
    // leaving the lower 200 for a count.
    SceneObject& card = panel(engine, name + " card", &p, {ui_style::centre, loading_card, {0.0f, 40.0f}}, true,
                              ui_style::card_fill);
    text(engine, name + " text", &card, {ui_style::top, {700.0f, 140.0f}, {0.0f, 40.0f}}, "Loading", ui_style::heading);
    return p;
}

SceneObject& advert_warning(Engine& engine, SceneObject& ui)
{
    // Top left, below a top banner's band: the corner nothing else of the level's UI uses, so it
    // never covers a button.
    Text& warning = text(engine, "Advert warning", &ui, {ui_style::top_left, {640.0f, 90.0f}, {40.0f, 100.0f}},
                         "Advert in 3 seconds");
    // The shade goes on the text's own object, so the words and their background share one
    // rectangle and are shown or hidden by one switch.
    warning.object().add<Image>().colour = ui_style::shade;
    return warning.object();
}

}  // namespace wh::content
