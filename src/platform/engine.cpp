#include "platform/engine.h"

#include <algorithm>
#include <atomic>

#include "platform/camera.h"
#include "platform/vehicle_controller.h"

namespace wh {

std::uint64_t Engine::first_hierarchy_generation()
{
    static std::atomic<std::uint64_t> engines{0};
    return engines.fetch_add(1, std::memory_order_relaxed) << 40;
}

Engine* Engine::current_ = nullptr;

namespace {
constexpr double max_frame_seconds = 1.0 / 3.0;

// The platform's own program-wide statics, every one of them.
void reset_platform_statics() { VehicleController::set_control_scheme(0); }
}  // namespace

Engine::Engine(const EngineConfig& config)
    : data_dir_(config.data_dir),
      folder_lock_(config.data_dir),
      reset_statics_(config.reset_statics),
      prefs_(std::make_unique<PreferenceStore>(config.data_dir / "preferences.db", log_)),
      routines_(*this),
      delayed_calls_(*this),
      physics_(*this)
{
    // A store on memory alone has said why already, and there is nothing for a second game to
    // spoil; an unguarded store on disk is worth a line of its own.
    if (!folder_lock_.held() && prefs_->saves_to_disk())
        log_.error("data folder: " + folder_lock_.problem() + "; a second game on it would not be stopped");
    reset_platform_statics();
    if (reset_statics_ != nullptr) reset_statics_();
    current_ = this;
}

Engine::~Engine()
{
    routines_.stop_all();
    delayed_calls_.clear();
    objects_.clear();
    reset_platform_statics();
    if (reset_statics_ != nullptr) reset_statics_();
    if (current_ == this) current_ = nullptr;
}

void Engine::report(const ContentError& error, const Component& component, std::string_view where)
{
    log_.error(std::string(error.what()) + "; " + component.type_name() + "." + std::string(where) +
               " stopped");
}

// ---- Scenes -------------------------------------------------------------------------------

void Engine::launch(std::string_view scene)
{
    if (scenes_.find(scene) == nullptr) {
        log_.error("scene \"" + std::string(scene) + "\" is not in the build");
        return;
    }
    replace_scene(std::string(scene));
}

void Engine::load_scene(std::string_view scene)
{
    if (scenes_.find(scene) == nullptr) {
        log_.error("scene \"" + std::string(scene) + "\" is not in the build");
        return;
    }
    pending_scene_ = scene;
}

std::shared_ptr<AsyncLoad> Engine::load_scene_async(std::string_view scene)
{
    if (scenes_.find(scene) == nullptr) {
        log_.error("scene \"" + std::string(scene) + "\" is not in the build");
        return nullptr;
    }
    auto load = std::make_shared<AsyncLoad>(std::string(scene), real_time_, services_.scene_load_seconds());
    async_loads_.push_back(load);
    return load;
}

void Engine::change_scene()
{
    std::string next;
    std::shared_ptr<AsyncLoad> activated;
    if (!pending_scene_.empty()) {
        next = std::exchange(pending_scene_, {});
    } else {
        for (auto& weak : async_loads_) {
            auto load = weak.lock();
            if (load && load->allow_scene_activation && load->progress(real_time_) >= 0.9f) {
                activated = load;
                next = load->scene();
                break;
            }
        }
    }
    std::erase_if(async_loads_, [](const auto& w) { return w.expired(); });
    if (next.empty()) return;
    if (activated) activated->done_ = true;
    replace_scene(next);
}

void Engine::replace_scene(const std::string& scene)
{
    for (auto& object : objects_)
        if (!object->destroyed_ && !object->root().kept_) mark_destroyed(*object);
    free_destroyed();
    // Loads begun by the old scene died with its routines; any still watched are dropped too.
    async_loads_.clear();

    scene_name_ = scene;
    const std::size_t first_new = objects_.size();
    building_ = true;
    (*scenes_.find(scene))(*this);
    building_ = false;

    // Wake in build order. Index loop: waking may create objects.
    for (std::size_t i = first_new; i < objects_.size(); ++i) {
        SceneObject& object = *objects_[i];
        if (!object.active_in_hierarchy_) continue;
        for (std::size_t c = 0; c < object.components_.size(); ++c) wake(*object.components_[c]);
    }
    run_starts();
}

// ---- Objects ------------------------------------------------------------------------------

SceneObject& Engine::create_object(std::string name, SceneObject* parent)
{
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    hierarchy_reshaped();
    if (parent != nullptr) object.set_parent(parent);
    return object;
}

std::vector<SceneObject*> Engine::objects() const
{
    std::vector<SceneObject*> live;
    live.reserve(objects_.size());
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->root().kept_) live.push_back(o.get());
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->root().kept_) live.push_back(o.get());
    return live;
}

SceneObject* Engine::find_object(std::string_view name) const
{
    for (SceneObject* o : objects())
        if (o->name() == name) return o;
    return nullptr;
}

namespace {
// The engine writes each reference's owner and field into it, for error lines.
class NameReferences : public FieldVisitor {
public:
    explicit NameReferences(const char* owner) : owner_(owner) {}
    void field(const char* name, RefBase& ref) override { ref.bind_name(owner_, name); }
    void field(const char* name, RefListBase& list) override { list.bind_name(owner_, name); }

private:
    const char* owner_;
};
}  // namespace

Camera* Engine::current_camera() const
{
    Camera* best = nullptr;
    for (Component* c : components_) {  // build order, so a later camera of equal depth wins
        auto* camera = dynamic_cast<Camera*>(c);
        if (camera != nullptr && camera->active() && (best == nullptr || camera->depth >= best->depth)) best = camera;
    }
    return best;
}

void Engine::register_component(Component& component)
{
    NameReferences namer(component.type_name());
    component.visit_fields(namer);
    // Keep the walk in build order: by object, then in the order added. Components are nearly
    // always added to the newest object, so the search from the back stops at once.
    const std::uint64_t serial = component.object().serial_;
    auto at = components_.end();
    while (at != components_.begin() && (*(at - 1))->object().serial_ > serial) --at;
    components_.insert(at, &component);
    hierarchy_reshaped();
    component.serial_ = component_serial_++;
    physics_.add(component);
    if (component.object().active_in_hierarchy()) join_walk(component);
    if (!building_ && component.object().active_in_hierarchy()) wake(component);
}

void Engine::wake(Component& component)
{
    if (component.woken_ || component.destroyed()) return;
    component.woken_ = true;
    pending_starts_.push_back(component.handle());
    starts_to_check_ = true;
    guard(component, "wake", [&] { component.wake(); });
}

void Engine::activation_changed(SceneObject& object, bool was_active)
{
    for (const auto& observe : activation_observers_) observe(object, object.active_self_);
    hierarchy_changed(object, was_active);
}

namespace {
// Gives back the part of a scratch list that one walk pushed, however the walk ends.
struct PopTo {
    std::vector<SceneObject*>& list;
    std::size_t size;
    ~PopTo() { list.resize(size); }
};
}  // namespace

std::size_t Engine::push_subtree(SceneObject& object)
{
    const std::size_t base = subtree_.size();
    subtree_.push_back(&object);
    for (std::size_t i = base; i < subtree_.size(); ++i)
        for (SceneObject* child : subtree_[i]->children_) subtree_.push_back(child);
    return base;
}

void Engine::hierarchy_changed(SceneObject& object, bool was_active)
{
    if (was_active == object.active_in_hierarchy_) return;
    // A bare leaf (the bulk of a scene's switching): nothing below it, nothing on it to wake,
    // start, update or stop, and no collider for physics to hear of.
    if (object.children_.empty() && object.components_.empty()) return;
    // Walk a copy of the subtree: hooks called below may reshape the hierarchy. A walk nested
    // in a hook pushes its copy after this one and pops it before returning, so the indices
    // below stay this walk's.
    const std::size_t base = push_subtree(object);
    const std::size_t end = subtree_.size();
    const PopTo pop{subtree_, base};
    for (std::size_t i = base; i < end; ++i) physics_.object_changed(*subtree_[i]);

    if (!object.active_in_hierarchy_) {
        for (std::size_t i = base; i < end; ++i)
            for (auto& c : subtree_[i]->components_) {
                leave_walk(*c);
                routines_.stop_for(*c, false);
            }
        return;
    }
    starts_to_check_ = true;  // components waiting for their object to start may start now
    for (std::size_t i = base; i < end; ++i) {
        SceneObject* o = subtree_[i];
        if (!o->active_in_hierarchy_ || o->destroyed_) continue;
        for (auto& c : o->components_) join_walk(*c);
    }
    if (building_) return;
    for (std::size_t i = base; i < end; ++i) {
        SceneObject* o = subtree_[i];
        if (!o->active_in_hierarchy_ || o->destroyed_) continue;
        for (std::size_t c = 0; c < o->components_.size(); ++c) wake(*o->components_[c]);
    }
}

void Engine::mark_destroyed(SceneObject& object)
{
    if (object.destroyed_) return;
    const std::size_t base = push_subtree(object);
    const std::size_t end = subtree_.size();
    const PopTo pop{subtree_, base};
    for (std::size_t i = base; i < end; ++i) {
        SceneObject* o = subtree_[i];
        o->destroyed_ = true;
        o->active_in_hierarchy_ = false;
        HandleTable::remove(o->handle_);
        o->handle_ = {};
        for (auto& c : o->components_) {
            leave_walk(*c);
            routines_.stop_for(*c, true);
            delayed_calls_.cancel_all(*c);
            physics_.remove(*c);
            HandleTable::remove(c->handle_);
            c->handle_ = {};
        }
    }
    any_destroyed_ = true;
    hierarchy_reshaped();
}

void Engine::free_destroyed()
{
    // During the update walk (a scene launched from an update) the memory waits for the end of
    // the frame, as the walk may still hold it.
    if (!any_destroyed_ || walking_) return;
    any_destroyed_ = false;
    drop_stale_updaters();
    std::erase_if(components_, [](Component* c) { return c->destroyed(); });
    for (auto& o : objects_)
        if (o->destroyed_ && o->parent_ != nullptr && !o->parent_->destroyed_)
            std::erase(o->parent_->children_, o.get());
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

void Engine::notify_background(bool paused)
{
    const std::vector<Component*> listeners = components_;  // a hook may add or destroy components
    for (Component* c : listeners)
        if (c->active()) guard(*c, paused ? "background" : "foreground", [&] { c->on_background(paused); });
}

// ---- Frame --------------------------------------------------------------------------------

void Engine::post_to_game_thread(Handle owner, std::string what, std::function<void()> code)
{
    {
        const std::lock_guard lock(posted_mutex_);
        posted_.push_back({owner, std::move(what), std::move(code)});
    }
    any_posted_.store(true, std::memory_order_release);
}

void Engine::run_posted()
{
    // Work posted while this runs (from here or another thread) waits for the next frame.
    if (!any_posted_.exchange(false, std::memory_order_acquire)) return;
    std::vector<Posted> batch;
    {
        const std::lock_guard lock(posted_mutex_);
        batch.swap(posted_);
    }
    for (Posted& p : batch)
        if (p.code) deliver_to(p.owner, p.what, p.code);
}

void Engine::frame(double real_seconds)
{
    ++frame_count_;
    real_seconds = std::max(0.0, real_seconds);
    frame_time_ = static_cast<float>(std::min(real_seconds, max_frame_seconds)) * game_speed_;
    game_time_ += frame_time_;
    real_time_ += real_seconds;
    log_.take_posted();
    run_posted();
    ad_network_.deliver(real_time_, frame_count_);
    consent_.deliver(real_time_, frame_count_);
    physics_.advance(frame_time_);

    run_starts();
    run_updates();
    delayed_calls_.fire_due();
    routines_.resume_due();
    change_scene();
    free_destroyed();
    touch_.end_frame();
}

void Engine::run_starts()
{
    // In rounds: a start may wake more components, which start in a next round of this same
    // phase, before those still waiting are looked at again. Components whose object is
    // inactive stay pending until it is active again. The list is worked in place: each round
    // keeps its waiting entries at the front, then the woken ones are rotated ahead of them.
    if (!starts_to_check_) return;
    starts_to_check_ = false;
    for (;;) {
        const std::size_t round = pending_starts_.size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < round; ++i) {
            const Handle h = pending_starts_[i];
            auto* c = static_cast<Component*>(HandleTable::resolve(h));
            if (c == nullptr || c->started_) continue;
            if (!c->object().active_in_hierarchy()) {
                pending_starts_[kept++] = h;
                continue;
            }
            c->started_ = true;
            guard(*c, "start", [&] { c->start(); });
        }
        const auto first = pending_starts_.begin();
        const bool woke_more = pending_starts_.size() > round;
        pending_starts_.erase(first + static_cast<std::ptrdiff_t>(kept), first + static_cast<std::ptrdiff_t>(round));
        if (!woke_more) break;
        std::rotate(pending_starts_.begin(), pending_starts_.begin() + static_cast<std::ptrdiff_t>(kept),
                    pending_starts_.end());
    }
}

// ---- The update walk ----------------------------------------------------------------------

bool Engine::built_before(const Component* a, const Component* b)
{
    const std::uint64_t oa = a->object_->serial_;
    const std::uint64_t ob = b->object_->serial_;
    return oa != ob ? oa < ob : a->serial_ < b->serial_;
}

void Engine::join_walk(Component& c)
{
    if (!c.wants_update_ || c.walk_wanted_) return;
    c.walk_wanted_ = true;
    if (c.walk_entry_) return;  // its stale entry serves again
    c.walk_entry_ = true;
    updaters_joining_.push_back(&c);
    // A walk under way still updates a component it has not reached, as a walk over a copy of
    // every component would; one made during the walk waits for the next frame.
    if (walking_ && c.serial_ < walk_serial_limit_ && (walk_at_ == nullptr || built_before(walk_at_, &c))) {
        const auto from = walk_extra_.begin() + static_cast<std::ptrdiff_t>(walk_extra_next_);
        walk_extra_.insert(std::upper_bound(from, walk_extra_.end(), &c, built_before), &c);
    }
}

void Engine::leave_walk(Component& c)
{
    if (!c.walk_wanted_) return;
    c.walk_wanted_ = false;
    ++stale_updaters_;
}

void Engine::drop_stale_updaters()
{
    if (stale_updaters_ == 0) return;
    stale_updaters_ = 0;
    const auto stale = [](Component* c) {
        if (c->walk_wanted_) return false;
        c->walk_entry_ = false;
        return true;
    };
    std::erase_if(updaters_, stale);
    std::erase_if(updaters_joining_, stale);
}

void Engine::prepare_walk()
{
    drop_stale_updaters();
    if (updaters_joining_.empty()) return;
    // Merge the joiners in from the back, in place: joiners are mostly the newest components,
    // which go at the end.
    std::sort(updaters_joining_.begin(), updaters_joining_.end(), built_before);
    std::size_t i = updaters_.size();
    std::size_t j = updaters_joining_.size();
    std::size_t k = i + j;
    updaters_.resize(k);
    while (j > 0) {
        if (i > 0 && built_before(updaters_joining_[j - 1], updaters_[i - 1]))
            updaters_[--k] = updaters_[--i];
        else
            updaters_[--k] = updaters_joining_[--j];
    }
    updaters_joining_.clear();
}

inline void Engine::visit(Component& c)
{
    walk_at_ = &c;
    ++walked_;
    if (!c.wants_update_ || !c.started_ || c.destroyed() || !c.object_->active_in_hierarchy_) return;
    guard(c, "update", [&] { c.update(); });
    if (!c.wants_update_) leave_walk(c);
}

void Engine::run_updates()
{
    // An update may add components (they wait for the next frame), destroy them (their memory
    // stays until the end of the frame, and destroyed ones are skipped) or switch objects (the
    // walk updates what it reaches while it is on).
    prepare_walk();
    walking_ = true;
    walk_at_ = nullptr;
    walk_serial_limit_ = component_serial_;
    walked_ = 0;
    walk_extra_next_ = 0;
    struct EndWalk {
        Engine& engine;
        ~EndWalk()
        {
            engine.walking_ = false;
            engine.walk_at_ = nullptr;
            engine.walk_extra_.clear();
        }
    } end_walk{*this};
    const std::size_t count = updaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        while (walk_extra_next_ < walk_extra_.size() && built_before(walk_extra_[walk_extra_next_], c))
            visit(*walk_extra_[walk_extra_next_++]);
        visit(*c);
    }
    while (walk_extra_next_ < walk_extra_.size()) visit(*walk_extra_[walk_extra_next_++]);
}

}  // namespace wh
