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
    physics_.add(component);
    if (!building_ && component.object().active_in_hierarchy()) wake(component);
}

void Engine::wake(Component& component)
{
    if (component.woken_ || component.destroyed()) return;
    component.woken_ = true;
    pending_starts_.push_back(component.handle());
    guard(component, "wake", [&] { component.wake(); });
}

void Engine::activation_changed(SceneObject& object, bool was_active)
{
    for (const auto& observe : activation_observers_) observe(object, object.active_self_);
    hierarchy_changed(object, was_active);
}

void Engine::hierarchy_changed(SceneObject& object, bool was_active)
{
    if (was_active == object.active_in_hierarchy_) return;
    // Walk a copy of the subtree first: hooks called below may reshape the hierarchy.
    std::vector<SceneObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* child : subtree[i]->children_) subtree.push_back(child);
    for (SceneObject* o : subtree) physics_.object_changed(*o);

    if (!object.active_in_hierarchy_) {
        for (SceneObject* o : subtree)
            for (auto& c : o->components_) routines_.stop_for(*c, false);
        return;
    }
    if (building_) return;
    for (SceneObject* o : subtree) {
        if (!o->active_in_hierarchy_ || o->destroyed_) continue;
        for (std::size_t c = 0; c < o->components_.size(); ++c) wake(*o->components_[c]);
    }
}

void Engine::mark_destroyed(SceneObject& object)
{
    if (object.destroyed_) return;
    std::vector<SceneObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* child : subtree[i]->children_) subtree.push_back(child);
    for (SceneObject* o : subtree) {
        o->destroyed_ = true;
        o->active_in_hierarchy_ = false;
        HandleTable::remove(o->handle_);
        o->handle_ = {};
        for (auto& c : o->components_) {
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
    if (!any_destroyed_) return;
    any_destroyed_ = false;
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
    const std::lock_guard lock(posted_mutex_);
    posted_.push_back({owner, std::move(what), std::move(code)});
}

void Engine::run_posted()
{
    // Work posted while this runs (from here or another thread) waits for the next frame.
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
    // A start may wake more components; they start in this same phase. Components whose object
    // is inactive stay pending until it is active again.
    for (;;) {
        std::vector<Handle> batch = std::exchange(pending_starts_, {});
        std::vector<Handle> waiting;
        for (Handle h : batch) {
            auto* c = static_cast<Component*>(HandleTable::resolve(h));
            if (c == nullptr || c->started_) continue;
            if (!c->object().active_in_hierarchy()) {
                waiting.push_back(h);
                continue;
            }
            c->started_ = true;
            guard(*c, "start", [&] { c->start(); });
        }
        const bool woke_more = !pending_starts_.empty();
        pending_starts_.insert(pending_starts_.end(), waiting.begin(), waiting.end());
        if (!woke_more) break;
    }
}

void Engine::run_updates()
{
    // Walk a copy: an update may add components (they wait for the next frame) or destroy
    // them (their memory stays until the end of the frame, and destroyed ones are skipped).
    update_walk_.assign(components_.begin(), components_.end());
    for (Component* c : update_walk_) {
        if (!c->wants_update_ || !c->started_ || !c->active()) continue;
        guard(*c, "update", [&] { c->update(); });
    }
}

}  // namespace wh
