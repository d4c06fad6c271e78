#pragma once
// The engine: the scene model, the frame loop, scenes, and the services the game reaches.
//
// Lifecycle of a component
//   1. wake   — the first time its object is active in the hierarchy. A loaded scene is built
//               whole first; then its active objects wake in build order (parents before
//               children, components in the order they were added). An object activated later
//               wakes at once, inside the call that activated it.
//   2. start  — once, before its first update. A loaded scene starts as soon as it has woken,
//               in wake order, so a scene is started by the time it stands loaded. A component
//               woken later starts in the start phase of the next frame (below); one whose
//               object is inactive then starts once it is active.
//   3. update — once per frame while its object is active in the hierarchy.
//   Deactivating an object stops, for good, the routines its components own; destroying it also
//   drops its delayed calls and makes every reference to it read as missing.
//
// One frame (Engine::frame)
//   1. Time: frame time = real time since the last frame, capped at 1/3 s, × game speed; the
//      game clock advances by the frame time and the real clock by the real time. Log lines
//      written from other threads join the log, then work posted from other threads
//      (post_to_game_thread) runs, in the order posted. The simulated outside world (ad
//      network, then consent service) delivers the answers and events that are due. Each of
//      these runs for the component that asked, through the guard, and is dropped once that
//      component is destroyed.
//   2. Physics steps at its fixed step of game time and reports trigger contacts (Physics's
//      header gives the step).
//   3. Start phase: components woken and not yet started start.
//   4. Per-frame updates, in build order. Only components on active objects are walked, and a
//      component without an update is walked once, then left out: the phase costs what updates.
//   5. Delayed calls that are due, in order of due time.
//   6. Routines whose wait has ended: game-time waits in order of due time, then real-time
//      and one-frame waits in order of due time.
//   7. Scene change: a pending direct load replaces the scene; otherwise an asynchronous load
//      whose activation is allowed and whose progress reached 0.9 does. Either way the old
//      scene's objects (all but those kept across loads) are destroyed with their components,
//      routines and delayed calls, and the new scene is built, woken and started.
//   8. Objects destroyed during the frame are freed; the touch input's edges and drag axes of
//      the frame are cleared.
//   A wait or delayed call asked for in one frame never ends in that same frame. Objects
//   destroyed, activated or loaded while a phase walks its list take effect as stated above;
//   no list is changed under a walk.
//
// Errors: game code that meets a missing reference throws ContentError; the engine catches it
// where it called the game (a hook, a button handler, a delayed call, one routine step, an
// answer of the outside world, posted work), logs an error line naming the component and
// field, and stops only that call.
//
// Program-wide statics (the vehicle control scheme, the game's shared instances and reward
// codes) reset when an engine is made and when it goes, through explicit lists: the platform's
// own in engine.cpp, the game's through EngineConfig::reset_statics. A fresh engine therefore
// starts them fresh, whatever a static-library link kept or dropped.
//
// The current camera (Engine::current_camera), the one view the player sees: of the cameras
// whose object is active in the hierarchy, the one with the highest depth; among equal depths,
// the one built last. Scenes switch views by switching their objects, and give a view shown
// over others a higher depth (a cutscene over the driving views, the driving views over a
// level's fallback view), so the answer holds whatever else happens to be on. No camera on:
// nullptr, a screen of UI only.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ad_network.h"
#include "platform/async_load.h"
#include "platform/component.h"
#include "platform/consent_service.h"
#include "platform/crash_reporter.h"
#include "platform/data_folder_lock.h"
#include "platform/delayed_calls.h"
#include "platform/log.h"
#include "platform/looks.h"
#include "platform/materials.h"
#include "platform/physics.h"
#include "platform/preference_store.h"
#include "platform/routine_scheduler.h"
#include "platform/scene_object.h"
#include "platform/scene_registry.h"
#include "platform/services.h"
#include "platform/touch_input.h"

namespace wh {

class Camera;

struct EngineConfig {
    // Where the preference store lives. One engine at a time holds a folder: the constructor
    // throws DataFolderInUse, before it has touched anything, when another holds it or its lock
    // cannot be taken.
    std::filesystem::path data_dir;
    // Resets the game's program-wide statics; the game passes its one list (content's
    // reset_program_statics). nullptr: the engine runs no game, only the platform's list.
    void (*reset_statics)() = nullptr;
};

class Engine {
public:
    explicit Engine(const EngineConfig& config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run (one per run), or nullptr. Static game instances find their
    // component through it.
    static Engine* current() { return current_; }

    // ---- Scenes ---------------------------------------------------------------------------
    SceneRegistry& scenes() { return scenes_; }
    // Builds, wakes and starts the first scene at once.
    void launch(std::string_view scene);
    // Replaces the scene at the end of this frame. An unknown name logs an error line and
    // changes nothing.
    void load_scene(std::string_view scene);
    // Begins an asynchronous load; nullptr (and an error line) for an unknown name.
    std::shared_ptr<AsyncLoad> load_scene_async(std::string_view scene);
    void release_unused_assets() { ++asset_releases_; }
    int asset_releases() const { return asset_releases_; }
    const std::string& scene_name() const { return scene_name_; }

    // ---- Objects --------------------------------------------------------------------------
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    // Every live object, in build order (objects kept across loads come first).
    std::vector<SceneObject*> objects() const;
    SceneObject* find_object(std::string_view name) const;
    // The first component of type T on an object active in the hierarchy, in build order.
    template <class T>
    T* find_component() const
    {
        for (Component* c : components_)
            if (!c->destroyed() && c->object().active_in_hierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // Every live component in build order (by object, then as added), active or not.
    const std::vector<Component*>& components() const { return components_; }
    // Tools (the runner, tests) see every change of an object's own active flag.
    using ActivationObserver = std::function<void(const SceneObject&, bool on)>;
    void observe_activation(ActivationObserver observer) { activation_observers_.push_back(std::move(observer)); }
    // The view the player sees, by the rule at the top of this header; nullptr when none is on.
    Camera* current_camera() const;
    // Moves each time the hierarchy changes shape: an object created or destroyed, a parent
    // changed, a component added (or destroyed with its object), a root kept across loads.
    // Switching objects on and off and moving them leave it alone. Tools that keep a walk of
    // the hierarchy (the inspector's scene order, the frame view) renew it when this has moved.
    // No two engines of a process share a value, so a tool kept across engines (a new one may
    // be built where the last one stood) never takes another engine's walk for its own.
    std::uint64_t hierarchy_generation() const { return hierarchy_generation_; }
    // The run's materials by name, shared by every scene (a skin changed in one shows in all).
    Materials& materials() { return materials_; }
    // How the game's pictures and textures look to a front end, by name.
    Looks& looks() { return looks_; }
    const Looks& looks() const { return looks_; }

    // ---- Frame loop -----------------------------------------------------------------------
    void frame(double real_seconds);
    // How many components the last update phase looked at: those on objects active in the
    // hierarchy that have a per-frame hook, or might (a component without one is looked at
    // once, the first time it could update, and then left out).
    std::size_t updates_walked() const { return walked_; }
    float game_speed() const { return game_speed_; }
    void set_game_speed(float speed) { game_speed_ = speed < 0 ? 0 : speed; }
    // Game seconds of the current frame.
    float frame_time() const { return frame_time_; }
    double game_time() const { return game_time_; }
    double real_time() const { return real_time_; }
    std::uint64_t frame_count() const { return frame_count_; }
    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

    // The application goes to (true) or returns from (false) the background: every running
    // component hears of it, in build order.
    void notify_background(bool paused);

    // ---- Services -------------------------------------------------------------------------
    Log& log() { return log_; }
    PreferenceStore& prefs() { return *prefs_; }
    Services& services() { return services_; }
    TouchInput& touch() { return touch_; }
    AdNetwork& ad_network() { return ad_network_; }
    ConsentService& consent() { return consent_; }
    CrashReporter& crash_reporter() { return crash_reporter_; }
    const std::filesystem::path& data_dir() const { return data_dir_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayed_calls() { return delayed_calls_; }
    Physics& physics() { return physics_; }

    // Runs game code for `component`; a ContentError is logged as "<what>; <Class>.<where>
    // stopped" and swallowed. Returns whether the code ran to its end.
    template <class F>
    bool guard(const Component& component, std::string_view where, F&& code)
    {
        try {
            code();
            return true;
        } catch (const ContentError& error) {
            report(error, component, where);
            return false;
        }
    }
    void report(const ContentError& error, const Component& component, std::string_view where);

    // Runs `code` on the game thread at the start of the next frame (step 1), for the component
    // behind `owner` (its handle, taken on the game thread) and through the guard; dropped when
    // that component is gone by then. Thread-safe: the one way work done on another thread
    // reaches the game.
    void post_to_game_thread(Handle owner, std::string what, std::function<void()> code);

private:
    friend class Component;
    friend class SceneObject;

    std::uint64_t next_object_serial() { return object_serial_++; }
    void hierarchy_reshaped() { ++hierarchy_generation_; }
    // Each engine counts from a range of its own (2^40 changes apart).
    static std::uint64_t first_hierarchy_generation();
    void register_component(Component& component);
    void activation_changed(SceneObject& object, bool was_active);
    void hierarchy_changed(SceneObject& object, bool was_active);
    // Copies the subtree under `object` onto the end of subtree_; returns where it starts.
    std::size_t push_subtree(SceneObject& object);
    void wake(Component& component);
    void mark_destroyed(SceneObject& object);
    void run_starts();
    void run_updates();
    void join_walk(Component& component);
    void leave_walk(Component& component);
    void drop_stale_updaters();
    void prepare_walk();
    void visit(Component& component);
    static bool built_before(const Component* a, const Component* b);
    void change_scene();
    void replace_scene(const std::string& scene);
    void free_destroyed();
    void run_posted();

    static Engine* current_;

    std::filesystem::path data_dir_;
    // First, so a second game on the folder stops before anything else is set up.
    DataFolderLock folder_lock_;
    Log log_;
    // Before the crash reporter, whose workers post here until it has joined them.
    struct Posted {
        Handle owner;
        std::string what;
        std::function<void()> code;
    };
    std::mutex posted_mutex_;
    std::vector<Posted> posted_;
    std::atomic<bool> any_posted_{false};  // a frame with nothing posted takes no lock
    void (*reset_statics_)() = nullptr;  // the game's list (EngineConfig::reset_statics)
    Services services_;
    TouchInput touch_;
    AdNetwork ad_network_;
    ConsentService consent_;
    CrashReporter crash_reporter_;
    std::unique_ptr<PreferenceStore> prefs_;
    SceneRegistry scenes_;
    RoutineScheduler routines_;
    DelayedCalls delayed_calls_;
    Physics physics_;
    Materials materials_;
    Looks looks_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    std::uint64_t component_serial_ = 0;

    // Components woken and not yet started, in wake order. The start phase looks at them only
    // when something woke or an object came on since it last looked.
    std::vector<Handle> pending_starts_;
    bool starts_to_check_ = false;

    // The update walk. `updaters_` holds, in build order, the components that may have a
    // per-frame hook on objects active in the hierarchy: a component joins when it is added to
    // an active object or its object comes on, and leaves when its object goes off or is
    // destroyed, or when its first update shows it has no hook. A leaving component's entry
    // stays (stale) until the next walk begins or the frame frees its memory; joiners wait in
    // `updaters_joining_` and are merged in at the next walk. So the walk costs the components
    // that update, not the scene. The walk itself never changes `updaters_`: one that joins
    // during it, ahead of the walk's place, also goes on `walk_extra_`, walked in order beside
    // it, so a walk visits what a walk over a copy of the whole list would have updated.
    std::vector<Component*> updaters_;
    std::vector<Component*> updaters_joining_;
    std::size_t stale_updaters_ = 0;
    std::vector<Component*> walk_extra_;
    std::size_t walk_extra_next_ = 0;
    bool walking_ = false;
    const Component* walk_at_ = nullptr;       // the component the walk is at; nullptr: none yet
    std::uint64_t walk_serial_limit_ = 0;      // components made from here on wait for the next walk
    std::size_t walked_ = 0;

    // The subtree walks of activation changes and destruction copy the subtree onto the end of
    // this list, kept between calls so that they allocate nothing; a hook inside one walk that
    // starts another nests it after the first one's part.
    std::vector<SceneObject*> subtree_;
    std::vector<std::weak_ptr<AsyncLoad>> async_loads_;
    std::vector<ActivationObserver> activation_observers_;
    std::string pending_scene_;
    std::string scene_name_;
    bool building_ = false;
    bool any_destroyed_ = false;
    int asset_releases_ = 0;
    std::uint64_t object_serial_ = 0;
    std::uint64_t hierarchy_generation_ = first_hierarchy_generation();

    float game_speed_ = 1.0f;
    float frame_time_ = 0.0f;
    double game_time_ = 0.0;
    double real_time_ = 0.0;
    std::uint64_t frame_count_ = 0;
    int target_frame_rate_ = -1;
};

// A component's shared instance: the cached one while it lives, else the first active component
// of its type in the loaded scenes (then cached), else nullptr. It never creates one.
template <class T>
T* shared_instance(Ref<T>& cache)
{
    if (!cache)
        if (Engine* engine = Engine::current()) cache = engine->find_component<T>();
    return cache.get_if();
}

// Runs an answer for the component that asked — an SDK's answer or event, posted work — through
// its engine's guard, or not at all when it is gone. Returns whether it ran to its end.
template <class F>
bool deliver_to(Handle owner, std::string_view where, F&& code)
{
    auto* component = static_cast<Component*>(HandleTable::resolve(owner));
    if (component == nullptr) return false;
    return component->engine().guard(*component, where, std::forward<F>(code));
}

}  // namespace wh
