/*
 * Flattens the scene model into the lists a front end draws and plays from: camera, parts, UI
 * elements, sounds and adverts. The cache keeps what a walk of the hierarchy found, and a build
 * renews it only when the engine's hierarchy generation has moved. A build then reads the current
 * values through the cached pointers, compares them with what the last build left and calls
 * moved() once if something visible differs. The pointer, focus, highlight and stick setters work
 * between builds on the elements already laid out, and the queries answer from those same
 * elements, so their answers are as old as the last build.
 */
#include "platform/frame_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"

namespace wh {

namespace {

// Sizes the arrays indexed by a VisualShape's number, so a shape numbered 4 or more would write
// past their end. shape_start_ needs one entry more, for the end of the last shape.
constexpr std::size_t shape_count = 4;

Colour times(const Colour& a, const Colour& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Writes `value` into `slot` when it differs; true when it did.
template <class T>
bool put(T& slot, const T& value)
{
    if (slot == value) return false;
    slot = value;
    return true;
}

// Overload resolution prefers this one for strings, because a non-template wins over a template
// that matches equally well.
bool put(std::string& slot, const std::string& value)
{
    if (slot == value) return false;
    slot.assign(value);  // within the slot's capacity once it has held a text this long
    return true;
}

}  // namespace

// ---- What the build found in the model ------------------------------------------------------

struct FrameView::Cache {
    // Only compared, not followed, so it may outlast the engine it names.
    const Engine* engine = nullptr;
    std::uint64_t generation = 0;

    struct VisualNode {
        Visual* visual;
        std::string texture;  // the texture `look` was found for
        SurfaceLook look;
    };
    std::vector<VisualNode> visuals;
    std::vector<Camera*> cameras;  // in build order
    std::vector<VehicleController*> vehicles;

    struct UiNode {
        SceneObject* object;
        UiRect* rect;
        Image* image;
        Button* button;
        TextBase* text;
        bool rich;
        int parent;  // the node of the nearest ancestor with a UiRect; -1 for the canvas
        std::string picture;  // the picture `look` was found for
        PictureLook look;
        ScreenRect laid;  // this build's rectangle
    };
    std::vector<UiNode> ui;  // hierarchy order: a parent before its children, kept roots last

    struct SoundNode {
        AudioSource* source;
        // The source's play count as the last build saw it; a higher count now means it was played
        // since.
        int plays_heard;
    };
    std::vector<SoundNode> sounds;

    bool fresh(const Engine& e) const { return engine == &e && generation == e.hierarchy_generation(); }
    void renew(Engine& e);
};

// Rebuilds all the lists from scratch, carrying over only the play counts. The old source pointers
// serve as map keys and are not followed, since their components may have been freed by now.
void FrameView::Cache::renew(Engine& e)
{
    std::unordered_map<const AudioSource*, int> heard;
    if (engine == &e)
        for (const SoundNode& s : sounds) heard.emplace(s.source, s.plays_heard);
    engine = &e;
    generation = e.hierarchy_generation();

    visuals.clear();
    cameras.clear();
    vehicles.clear();
    sounds.clear();
    // Components on inactive objects are kept too. Switching an object on or off doesn't move the
    // generation, so build has to test activity itself.
    for (Component* c : e.components()) {
        if (c->destroyed()) continue;
        if (auto* v = dynamic_cast<Visual*>(c)) visuals.push_back({v, {}, {}});
        else if (auto* camera = dynamic_cast<Camera*>(c)) cameras.push_back(camera);
        else if (auto* vehicle = dynamic_cast<VehicleController*>(c)) vehicles.push_back(vehicle);
        else if (auto* s = dynamic_cast<AudioSource*>(c)) {
            // A sound met for the first time has been heard as it is: only later plays start it.
            auto at = heard.find(s);
            // Keeping the old count lets a play made in the same frame as a hierarchy change still
            // sound: heard 2, now 3, and the build below starts it.
            sounds.push_back({s, at != heard.end() ? at->second : s->plays});
        }
    }
    // A component freed at the end of a frame may leave its address to a new one; the textures
    // and pictures are looked up afresh, so a reused address can only cost a lookup.
    for (VisualNode& v : visuals)
        if (v.visual->material) v.look = e.looks().texture(v.texture = v.visual->material->main_texture);

    ui.clear();
    std::unordered_map<const SceneObject*, int> node_of;
    std::vector<std::pair<SceneObject*, int>> stack;  // an object and its nearest UI ancestor's node
    // The stack hands out its last entry first, so roots go on in reverse, kept ones at the
    // bottom. With a kept root K and scene roots A and B, the stack is K, B, A and the walk goes
    // A, B, K, which draws K over the scene.
    const std::vector<SceneObject*> all = e.objects();
    for (bool kept : {true, false})
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->parent() == nullptr && (*it)->kept_across_loads() == kept) stack.push_back({*it, -1});
    while (!stack.empty()) {
        // Copied rather than bound by reference, because pop_back ends the stack's entry.
        auto [o, parent] = stack.back();
        stack.pop_back();
        // An object without a UiRect passes its own UI ancestor on, so plain grouping objects
        // between two rectangles don't break the layout chain.
        int under = parent;
        if (auto* r = o->get<UiRect>()) {
            UiNode n{o, r, o->get<Image>(), o->get<Button>(), o->get<TextBase>(), false, parent, {}, {}, {}};
            n.rich = dynamic_cast<RichText*>(n.text) != nullptr;
            if (n.image != nullptr) n.look = e.looks().picture(n.picture = n.image->picture);
            // The index this node is about to get, so it must be read before the push.
            under = static_cast<int>(ui.size());
            ui.push_back(std::move(n));
        }
        // Reversed for the same reason as the roots: the first child is popped, and so drawn,
        // first.
        const auto& children = o->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, under});
    }
}

// ---- The view -------------------------------------------------------------------------------

FrameView::FrameView() : cache_(std::make_unique<Cache>()) {}
// Defined here because the unique_ptr's deleter needs Cache to be a complete type.
FrameView::~FrameView() = default;

// The window's size in canvas units: at a scale of 2, a window of 1600 by 900 gives a canvas of
// 800 by 450. A scale of zero falls back to the reference size instead of dividing by it.
glm::vec2 FrameView::canvas_for(const glm::vec2& window)
{
    const float s = scale(window);
    return s > 0.0f ? window / s : UiRect::reference;
}

ScreenRect FrameView::to_window(const ScreenRect& on_canvas, const glm::vec2& window)
{
    const float s = scale(window);
    return {on_canvas.min * s, on_canvas.max * s};
}

glm::vec2 FrameView::to_canvas(const glm::vec2& window_point, const glm::vec2& window)
{
    const float s = scale(window);
    return s > 0.0f ? window_point / s : window_point;
}

// The span looks into opaque_, whose contents the next build may swap out, so take it again after
// a build.
std::span<const FramePart> FrameView::opaque(VisualShape shape) const
{
    const auto s = static_cast<std::size_t>(shape);
    return std::span<const FramePart>(opaque_).subspan(shape_start_[s], shape_start_[s + 1] - shape_start_[s]);
}

// The order of the sections matters: the camera comes before the parts, whose distances are
// measured from it, and the elements come before the pointer marks, which read their rectangles
// and buttons.
void FrameView::build(Engine& engine)
{
    Cache& cache = *cache_;
    if (!cache.fresh(engine)) cache.renew(engine);
    // Results are joined with |= because it evaluates its right side even when changed is already
    // true; a short-circuiting || would skip the write.
    bool changed = false;

    // ---- The camera, by Engine::current_camera's rule
    const Camera* best = nullptr;
    // The >= hands a tie to the later camera: depths 1, 2, 2 pick the third.
    for (const Camera* c : cache.cameras)
        if (c->active() && (best == nullptr || c->depth >= best->depth)) best = c;
    changed |= put(has_camera_, best != nullptr);
    // With no camera on, camera_ keeps its last values and only has_camera_ tells.
    if (best != nullptr) {
        const SceneObject& eye = best->object();
        changed |= put(camera_, FrameCamera{eye.position(), eye.rotation(), best->field_of_view, best->near_clip,
                                            best->far_clip});
    }

    // ---- Parts: gathered in build order, then the opaque ones placed by shape and the
    // translucent ones sorted farthest first. Nothing is drawn without a camera.
    gathered_.clear();
    next_translucent_.clear();
    depths_.clear();
    std::size_t per_shape[shape_count] = {};
    if (best != nullptr) {
        for (Cache::VisualNode& node : cache.visuals) {
            const Visual& v = *node.visual;
            if (v.parts.empty() || !v.active()) continue;
            Colour tint;
            SurfacePattern pattern = SurfacePattern::plain;
            if (v.material) {
                // The name and the look found for it are replaced together, so the lookup runs
                // only when the name differs.
                if (node.texture != v.material->main_texture)  // the skin shop swapped it
                    node.look = engine.looks().texture(node.texture = v.material->main_texture);
                tint = times(v.material->colour, node.look.tint);
                pattern = node.look.pattern;
            }
            const SceneObject& o = v.object();
            // Position and rotation only; size belongs to the part. Scaling comes last in the
            // product below, so a part's size doesn't stretch its offset.
            const glm::mat4 pose = glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
            for (const VisualPart& part : v.parts) {
                glm::vec3 size = part.size;
                if (part.shape == VisualShape::plane) size.y = 1.0f;  // flat: its height means nothing
                FramePart p{part.shape, glm::scale(glm::translate(pose, part.offset), size), times(part.colour, tint),
                            pattern};
                // The alpha is already the product of part, material and texture: 0.5 times 0.8
                // times 1 gives 0.4, which is translucent.
                if (p.colour.a < 0.999f) {
                    const glm::vec3 centre(p.transform[3]);
                    const glm::vec3 d = centre - camera_.position;
                    // Squared distance sorts like distance and saves the root. The index leads
                    // back to the part, so the sort moves small pairs instead of whole parts.
                    depths_.push_back({glm::dot(d, d), static_cast<std::uint32_t>(next_translucent_.size())});
                    next_translucent_.push_back(p);
                } else {
                    ++per_shape[static_cast<std::size_t>(p.shape)];
                    gathered_.push_back(p);
                }
            }
        }
    }
    // Running totals give each shape its range: counts of 2, 0, 3, 1 give starts 0, 2, 2, 5, 6, so
    // shape 2 takes entries 2 to 4.
    shape_start_[0] = 0;
    for (std::size_t s = 0; s < shape_count; ++s) shape_start_[s + 1] = shape_start_[s] + per_shape[s];
    placed_.resize(gathered_.size());
    {
        // One write position per shape. Parts go in as gathered, so those of one shape keep their
        // build order, and an unchanged scene compares equal below.
        std::size_t next[shape_count];
        std::copy(shape_start_, shape_start_ + shape_count, next);
        for (const FramePart& p : gathered_) placed_[next[static_cast<std::size_t>(p.shape)]++] = p;
    }
    // Swapping keeps both buffers' memory. placed_ then holds the old parts, which the translucent
    // pass overwrites.
    if (placed_ != opaque_) {
        changed = true;
        opaque_.swap(placed_);
    }
    // Farthest first; parts at one distance keep their build order, so the order never flickers.
    std::sort(depths_.begin(), depths_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    placed_.resize(next_translucent_.size());
    for (std::size_t i = 0; i < depths_.size(); ++i) placed_[i] = next_translucent_[depths_[i].second];
    if (placed_ != translucent_) {
        changed = true;
        translucent_.swap(placed_);
    }

    // ---- UI elements, in draw order, each laid out inside its parent's rectangle. The
    // on-screen controls show the input of the truck that drives (the first running one).
    const VehicleController* truck = nullptr;
    for (const VehicleController* v : cache.vehicles)
        if (v->active()) {
            truck = v;
            break;
        }
    const float steering = truck != nullptr ? std::clamp(truck->steering, -1.0f, 1.0f) : 0.0f;
    const float throttle = truck != nullptr ? std::clamp(truck->throttle, -1.0f, 1.0f) : 0.0f;
    // Throttle is negated: full throttle with the wheel straight gives (0, -1).
    truck_knob_ = glm::vec2(steering, -throttle);  // the joystick's knob without a finger on it
    const glm::vec2 canvas = canvas_for(window_);
    std::size_t count = 0;
    for (Cache::UiNode& node : cache.ui) {
        if (!node.object->active_in_hierarchy()) continue;
        // The parent's rectangle is from this build: parents come earlier in the list, and an
        // object active in the hierarchy has active ancestors, so the parent was not skipped.
        const ScreenRect outer = node.parent >= 0 ? cache.ui[static_cast<std::size_t>(node.parent)].laid
                                                  : ScreenRect{{0.0f, 0.0f}, canvas};
        node.laid = node.rect->within(outer);
        if (count == elements_.size()) elements_.emplace_back();  // the buffer never shrinks
        // Slots are reused by position, so one may hold another object's values. Every field has
        // to be written even when the component behind it is missing, or the old value would show.
        FrameElement& e = elements_[count++];
        // Assigned without put, as are the button and field below: a different object that looks
        // the same is no visible change.
        e.object = node.object;
        changed |= put(e.rect, node.laid);

        const Image* image = node.image;
        changed |= put(e.has_image, image != nullptr);
        if (image != nullptr && node.picture != image->picture)  // the game changed the picture
            node.look = engine.looks().picture(node.picture = image->picture);
        const PictureLook look = image != nullptr ? node.look : PictureLook{ImageRole::block};
        changed |= put(e.role, look.role);
        changed |= put(e.icon, look.icon);
        changed |= put(e.variant, look.variant);
        changed |= put(e.control, look.control);
        changed |= put(e.colour, image != nullptr ? image->colour : Colour{});
        changed |= put(e.fill, image != nullptr ? image->fill() : 1.0f);
        changed |= put(e.selected, image != nullptr && image->selected);
        changed |= put(e.turn, look.control == DrivingControl::wheel ? steering * wheel_full_turn : 0.0f);

        TextBase* text = node.text;
        changed |= put(e.text_style, text == nullptr ? TextStyle::none : node.rich ? TextStyle::rich : TextStyle::plain);
        static const std::string none;
        changed |= put(e.text, text != nullptr ? text->text : none);
        changed |= put(e.font_size, text != nullptr ? text->font_size : 0.0f);
        changed |= put(e.text_colour, text != nullptr ? text->colour : Colour{});
        e.field = look.role == ImageRole::text_field ? text : nullptr;

        Button* button = node.button;
        e.button = button;
        changed |= put(e.label, button != nullptr ? button->label : none);
        changed |= put(e.label_size, button != nullptr ? button->label_size : 0.0f);
        changed |= put(e.label_colour, button != nullptr ? button->label_colour : Colour{});
        changed |= put(e.interactable, button != nullptr && button->clickable());
        changed |= put(e.back_action, button != nullptr && button->back_action);
    }
    changed |= put(element_count_, count);
    changed |= mark_pointer();

    // ---- Sounds
    sounds_.clear();
    // Sounds don't count as a change of the view, and the list lasts only until the next build
    // clears it.
    bool music = false, ambience = false;
    for (Cache::SoundNode& s : cache.sounds) {
        const AudioSource& source = *s.source;
        const bool on = source.active();
        if (source.kind == SoundKind::music) music |= on;
        if (source.kind == SoundKind::ambience) ambience |= on;
        // Several plays between two builds give one entry: heard 2, now 5, starts the effect once.
        // The count is taken over even when the source is off, so a play missed that way isn't
        // made up later.
        if (source.plays > s.plays_heard && on && source.kind == SoundKind::effect)
            sounds_.push_back({SoundKind::effect, source.effect});
        s.plays_heard = source.plays;
    }
    // Only the step from off to on is listed. One music source handing over to another between two
    // builds adds no entry.
    if (music && !music_) sounds_.push_back({SoundKind::music, SoundEffect::chime});
    if (ambience && !ambience_) sounds_.push_back({SoundKind::ambience, SoundEffect::chime});
    music_ = music;
    ambience_ = ambience;
    sound_on_ = engine.services().sound_on();

    // ---- Adverts: the countdown a player reads moves the view once a second
    AdNetwork& ads = engine.ad_network();
    const AdOnScreen on_screen = ads.on_screen();
    // Has to come before the put below, which overwrites the state it compares with. Real time
    // keeps the countdown independent of game speed.
    if (on_screen != advert_.on_screen) advert_since_ = engine.real_time();
    const double shown = on_screen == AdOnScreen::none ? 0.0 : engine.real_time() - advert_since_;
    changed |= put(advert_.on_screen, on_screen);
    // Going from 1.9 to 2.1 seconds counts as a change, from 2.1 to 2.9 doesn't.
    changed |= std::floor(shown) != std::floor(advert_.seconds_shown);
    advert_.seconds_shown = shown;
    std::size_t banners = 0;
    for (const auto& view : ads.live_banners()) {
        if (!view->shown()) continue;
        const FrameBanner b{view->position(), view->size()};
        if (banners == banners_.size()) {
            banners_.push_back(b);
            changed = true;
        } else {
            changed |= put(banners_[banners], b);
        }
        ++banners;
    }
    if (banners != banners_.size()) {
        banners_.resize(banners);
        changed = true;
    }

    if (changed) moved();
}

// ---- The pointer ----------------------------------------------------------------------------

bool FrameView::mark_pointer()
{
    // The remembered pointers are only compared with those of the elements, not followed. Build
    // joins the result to its own changes, while the setters call moved() themselves.
    bool changed = false;
    for (FrameElement& e : marked_elements()) {
        const bool hovered = e.button != nullptr && e.interactable && e.button == hovered_;
        changed |= put(e.hovered, hovered);
        // Needs the pointer over the held button: dragging off clears the pressed look, and coming
        // back restores it.
        changed |= put(e.pressed, hovered && e.button == held_on_);
        changed |= put(e.focused, e.field != nullptr && e.field == focus_);
        changed |= put(e.highlighted, e.button != nullptr && e.interactable && e.button == highlight_);
        // While held, the knob follows the finger; otherwise a joystick shows the truck's input
        // and other controls rest at the centre.
        const bool held = stick_ != nullptr && e.object == stick_ && is_stick(e.control);
        const glm::vec2 resting = e.control == DrivingControl::joystick ? truck_knob_ : glm::vec2(0.0f);
        changed |= put(e.knob, held ? stick_offset(e.rect, stick_at_) : resting);
    }
    return changed;
}

void FrameView::set_stick(const SceneObject* stick, const glm::vec2& at)
{
    stick_ = stick;
    stick_at_ = at;
    if (mark_pointer()) moved();
}

// Divides by the half size per axis, so the edge is at length 1, and pulls longer offsets back to
// it. In a rectangle from 100 to 300 on both axes, the point (500, 600) gives (3, 4), length 5,
// and so (0.6, 0.8). The minimum of 1 avoids dividing by zero in an empty rectangle.
glm::vec2 FrameView::stick_offset(const ScreenRect& rect, const glm::vec2& at)
{
    const glm::vec2 half = glm::max(rect.size() * 0.5f, glm::vec2(1.0f));
    const glm::vec2 off = (at - rect.centre()) / half;
    const float length = glm::length(off);
    return length > 1.0f ? off / length : off;
}

void FrameView::set_pointer(const Button* hovered, const Button* held_on)
{
    hovered_ = hovered;
    held_on_ = held_on;
    if (mark_pointer()) moved();
}

void FrameView::set_focus(const TextBase* field)
{
    focus_ = field;
    if (mark_pointer()) moved();
}

void FrameView::set_highlight(const Button* button)
{
    highlight_ = button;
    if (mark_pointer()) moved();
}

// A button counts as reachable when a press at the centre of one of its elements would land on it,
// so one covered there by something drawn later doesn't.
bool FrameView::reachable(const Button* button) const
{
    if (button == nullptr) return false;
    for (const FrameElement& e : elements())
        if (e.button == button && e.interactable && hit(e.rect.centre()).button == button) return true;
    return false;
}

// Picks the button to step to from `from` in direction `toward`, which should have length 1 for
// the distances to be in canvas units. If `from` isn't reachable, the button nearest the canvas
// middle is chosen; if nothing lies ahead, the result is `from` itself; with no reachable button
// it is nullptr.
Button* FrameView::next_button(const Button* from, const glm::vec2& toward) const
{
    struct Reachable {
        Button* button;
        glm::vec2 at;
    };
    std::vector<Reachable> reachable;
    const Reachable* start = nullptr;
    for (const FrameElement& e : elements()) {
        if (e.button == nullptr || !e.interactable || hit(e.rect.centre()).button != e.button) continue;
        // A button of several elements (a picture over its frame) counts once.
        if (std::any_of(reachable.begin(), reachable.end(), [&](const Reachable& r) { return r.button == e.button; }))
            continue;
        reachable.push_back({e.button, e.rect.centre()});
    }
    // Looked up only once the list is complete, since a push_back could move the entries start
    // points into.
    for (const Reachable& r : reachable)
        if (r.button == from) start = &r;
    Button* best = start != nullptr ? start->button : nullptr;
    float best_score = std::numeric_limits<float>::max();
    const glm::vec2 middle = canvas() * 0.5f;
    for (const Reachable& r : reachable) {
        float score = 0.0f;
        if (start == nullptr) {
            score = glm::length(r.at - middle);
        } else {
            const glm::vec2 d = r.at - start->at;
            // Moving right from (100, 100), a button at (300, 100) scores 200, and one at (200,
            // 180) scores 100 + 2 × 80 = 260, so the first wins though the second is closer.
            const float ahead = glm::dot(d, toward);
            if (r.button == from || ahead <= 1.0f) continue;
            // Straight ahead is nearer than the same distance aside.
            score = ahead + 2.0f * std::abs(d.x * toward.y - d.y * toward.x);
        }
        if (score < best_score) {
            best_score = score;
            best = r.button;
        }
    }
    return best;
}

// Walks the draw order backwards, so the topmost element answers. The element pointer in the
// result holds only until the next build, which may grow the buffer.
FrameHit FrameView::hit(const glm::vec2& point) const
{
    const std::span<const FrameElement> all = elements();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const FrameElement& e = *it;
        // Bare text lets the point through to what lies beneath.
        if (!e.has_image && e.button == nullptr) continue;
        const ScreenRect& r = e.rect;
        // The far edges are excluded, so a point on the border shared by two neighbours belongs to
        // one of them.
        if (point.x < r.min.x || point.y < r.min.y || point.x >= r.max.x || point.y >= r.max.y) continue;
        // An element without a usable button still stops the search, which keeps a panel from
        // passing presses to the buttons under it.
        return {&e, e.interactable ? e.button : nullptr};
    }
    return {};
}

// The back button drawn last wins, so a dialog's comes before that of the screen beneath. Unlike
// reachable, this doesn't ask whether something covers it.
Button* FrameView::back() const
{
    const std::span<const FrameElement> all = elements();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->back_action && it->interactable) return it->button;
    return nullptr;
}

}  // namespace wh
