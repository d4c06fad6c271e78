#pragma once
// What the scene builders share: objects and markers, shapes and views, UI elements on the
// 1920 × 1080 canvas, and the pieces both mode scenes hold (the truck rig, the driving controls,
// the skip, fast-forward, pause, level-complete and loading panels, the advert warning).
//
// Sections: objects · looks and views · UI elements · the truck rig · in-level UI.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/colour.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "platform/visual.h"
#include "content/artwork.h"
#include "level/loading.h"

namespace wh {
class NextStop;
}

namespace wh::content {

// ---- Objects ------------------------------------------------------------------------------------

struct Place {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;  // degrees about the up axis
};

// A plain object, switched on or off as the scene starts.
SceneObject& object(Engine& engine, std::string name, SceneObject* parent = nullptr, bool active = true);
// A marker: an object used only for its world pose.
SceneObject& marker(Engine& engine, std::string name, SceneObject* parent, const Place& place);
// A trigger volume tagged `tag`: a box of `size` standing on the ground at its object's position,
// on a new object under `parent`. Its visual is the caller's: every volume a truck can meet shows.
Collider& volume(Engine& engine, std::string name, SceneObject* parent, const std::string& tag, glm::vec3 size);

// Along a road that starts at `start`: the point `along` metres ahead and `side` metres to the
// right of it.
glm::vec3 road_point(const Place& start, float along, float side = 0.0f);
// Sets the object's world pose to `at`, turned to the place's heading.
void face(SceneObject& o, const glm::vec3& at, float yaw);
// "Name k": one of a per-level set of objects.
std::string numbered(const char* name, int i);
// An object `along` metres down the road from `start` and `side` metres right of it, turned with
// the road.
SceneObject& on_road(Engine& engine, std::string name, SceneObject* parent, const Place& start, float along,
                     float side = 0.0f, bool active = true);
// Level k's ground (a square `ground_size` across) and road (`length` long, with its centre line),
// both centred `middle` metres down the road from `start`.
void ground_and_road(Engine& engine, SceneObject& root, const Place& start, int k, float middle, float length,
                     float ground_size);

// ---- Looks and views ----------------------------------------------------------------------------

// A visual of one simple shape.
Visual& shape(SceneObject& o, VisualShape kind, const glm::vec3& size, const Colour& colour,
              const glm::vec3& offset = {});

// Which view is shown over which (Camera::depth; the rule is Engine::current_camera's).
namespace view_depth {
inline constexpr int overview = 0;  // a level's or a menu's standing view
inline constexpr int gameplay = 1;  // the gameplay camera object's own wide view
inline constexpr int driving = 2;   // the driving camera and the camera button's other views
inline constexpr int cutscene = 3;  // a cutscene plays over everything
}  // namespace view_depth

// A camera on `o` at `depth`.
Camera& view(SceneObject& o, int depth, float field_of_view = 60.0f);
// A view object at `eye` looking at `target`.
SceneObject& view_from(Engine& engine, std::string name, SceneObject* parent, int depth, const glm::vec3& eye,
                       const glm::vec3& target, bool active = true);

// Where a view of the default field of view stands to show a subject whole: its middle `centre`,
// `height` tall and `width` across its widest way over the ground, looked at along `yaw` (degrees
// about the up axis, as a Place's) and `tilt` degrees down, from far enough that it fills about
// `share` of the view's height (its width counted at four tenths, so that a long subject still
// fits a 4:3 window), and never nearer than `nearest` metres. `turn` then swings the view that
// many degrees about the up axis, so that the subject stands off the middle (negative: right of
// it), and `rise` lifts it that many degrees, so that the subject stands below the middle.
struct Shot {
    float yaw;
    float tilt;
    float share;
    float turn = 0.0f;
    float nearest = 0.0f;
    float rise = 0.0f;
};
struct Framing {
    glm::vec3 eye;
    glm::vec3 target;
};
Framing framing(const glm::vec3& centre, float height, float width, const Shot& shot);

// ---- UI elements --------------------------------------------------------------------------------

// Where an element stands in its parent: its point `anchor` on the parent's same point (top-left
// {0,0}, centre {0.5,0.5}, bottom-right {1,1}), moved by `offset`, `size` canvas pixels large.
struct Pin {
    glm::vec2 anchor{0.5f};
    glm::vec2 size{0.0f};
    glm::vec2 offset{0.0f};
};

namespace ui_style {
inline constexpr float title = 112.0f;
inline constexpr float heading = 80.0f;
inline constexpr float label = 52.0f;
inline constexpr float body = 44.0f;
inline constexpr Colour backdrop = Colour::hex(0x1E3A5F);
inline constexpr Colour panel_fill = Colour::hex(0x12263F, 0.94f);
inline constexpr Colour card_fill = Colour::hex(0x12263F);  // a message's own card over a screen
inline constexpr Colour shade = Colour::hex(0x0B1622, 0.85f);
inline constexpr Colour button_fill = Colour::hex(0xF2A516);
inline constexpr Colour quiet_fill = Colour::hex(0x3C6E9F);
inline constexpr Colour ink = Colour::hex(0xFFFFFF);
inline constexpr Colour dark_ink = Colour::hex(0x1B1B1B);
inline constexpr glm::vec2 centre{0.5f, 0.5f};
inline constexpr glm::vec2 top{0.5f, 0.0f};
inline constexpr glm::vec2 bottom{0.5f, 1.0f};
inline constexpr glm::vec2 top_left{0.0f, 0.0f};
inline constexpr glm::vec2 top_right{1.0f, 0.0f};
inline constexpr glm::vec2 bottom_left{0.0f, 1.0f};
inline constexpr glm::vec2 bottom_right{1.0f, 1.0f};
inline constexpr glm::vec2 left{0.0f, 0.5f};
inline constexpr glm::vec2 right{1.0f, 0.5f};
}  // namespace ui_style

// A UI container filling its parent (the canvas for a root), with a background when given.
SceneObject& screen(Engine& engine, std::string name, SceneObject* parent, bool active = true,
                    std::optional<Colour> background = std::nullopt);
// A panel at `pin`, with a background.
SceneObject& panel(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, bool active = false,
                   const Colour& background = ui_style::panel_fill);
Text& text(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, std::string words,
           float font_size = ui_style::body);
Image& image(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, std::string picture,
             const Colour& colour = {});
Image& image(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, const Picture& picture,
             const Colour& colour = {});
// A button at `pin` whose click calls `handler` on `target`.
Button& button(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, std::string label,
               Component& target, std::string handler, std::optional<int> argument = std::nullopt);
// A button at `pin` with no binding yet: the caller binds it.
Button& button(Engine& engine, std::string name, SceneObject* parent, const Pin& pin, std::string label);

// The scene's loader: a loading screen (off) with an empty bar and a percentage text. Build it
// last, so that its screen is drawn over everything else.
Loading& loader(Engine& engine);

// ---- The truck rig ------------------------------------------------------------------------------

// The truck (tagged "Player": body, collider, vehicle controller, a visual wearing the
// program-wide truck material) with its trailer and dust as children, and the gameplay camera
// object holding the driving camera and the camera button's other two views.
struct TruckRig {
    SceneObject& truck;
    SceneObject& trailer;                  // a child of the truck: placing the truck brings it
    SceneObject& dust;                     // the truck's dust, off
    SceneObject& cam;                      // the gameplay camera object, off during cutscenes
    SceneObject& rcc_cam;                  // the driving camera (follow camera), inside cam
    std::array<SceneObject*, 3> views;     // the camera button's views; [0] is rcc_cam, on
};
// `cam_name` names the gameplay camera object.
TruckRig truck_rig(Engine& engine, const std::string& cam_name);

// The trailer rides hitched this far behind the truck, along its heading.
inline constexpr float trailer_distance = 9.0f;

// The truck material's name in Engine::materials, and the skin it starts with.
inline constexpr const char* truck_material = "truck";
inline const std::string default_truck_skin = truck_skin(0);
// The truck's body and trailer on `truck` and `trailer`, the body wearing the program-wide truck
// material (made with the first skin on its first use), which it returns.
std::shared_ptr<Material> truck_figures(Engine& engine, SceneObject& truck, SceneObject& trailer);

// A level's standing view over its start, for the moments no other view is on.
SceneObject& overview(Engine& engine, std::string name, SceneObject* parent, const Place& start);

// ---- In-level UI, both modes --------------------------------------------------------------------
// `controller` is the mode's level controller, whose handlers carry the same names in both.

// The driving controls (off): pause, camera and control-change buttons, and the on-screen
// controls of the four schemes, the chosen one shown.
SceneObject& driving_controls(Engine& engine, SceneObject& ui, Component& controller);
// The driving controls' head-up display, at the top between the corners: the player's coins and
// the way to the next stop from `truck`, whose stops the scene fills in.
NextStop& driving_hud(Engine& engine, SceneObject& controls, SceneObject& truck);
// The skip button (off), bound to the mode's skip handler (SKIP in transport, skip in feeding).
SceneObject& skip_button(Engine& engine, SceneObject& ui, Component& controller, const std::string& handler = "SKIP");
// The panel shown while a skipped cutscene runs fast (off), its OK bound to ok.
SceneObject& fast_forward_panel(Engine& engine, SceneObject& ui, Component& controller);
// An instruction panel (off) with its title, its words and one button, bound by the caller.
struct Instruction {
    SceneObject& panel;
    Button& button;
};
Instruction instruction_panel(Engine& engine, SceneObject& ui, std::string name, std::string title,
                              std::string words, std::string button_label);
// The level-complete panel (off): next, RESTART, HOME.
SceneObject& level_complete_panel(Engine& engine, SceneObject& ui, Component& controller);
// The pause panel (off): RESUME, RESTART, HOME, and COMM (an advert).
SceneObject& pause_panel(Engine& engine, SceneObject& ui, Component& controller);
// A full-screen loading panel (off): "Loading" on a card in the middle, with room below the
// words for a count.
inline constexpr glm::vec2 loading_card{820.0f, 380.0f};
SceneObject& loading_panel(Engine& engine, SceneObject& ui, std::string name);
// The warning that a timed advert is coming (on; the level's set-up hides it).
SceneObject& advert_warning(Engine& engine, SceneObject& ui);

}  // namespace wh::content
