#pragma once
// A scene object: name, tag, active flag, place in the hierarchy, world pose and components.
// Markers are plain scene objects. Engine's header gives the lifecycle.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace wh {

class Engine;

class SceneObject {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    Engine& engine() const { return engine_; }
    Handle handle() const { return handle_; }

    // The object's own flag, and whether it and every ancestor are on.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool on);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Moves the object under `parent` (nullptr: a root), keeping its local pose. An object
    // cannot go under itself or under one of its descendants: that logs an error line naming
    // both and changes nothing.
    void set_parent(SceneObject* parent);
    SceneObject& root();

    // World pose. It is cached: setting a pose or a parent marks the object and everything under
    // it stale, and a read recomputes only the stale part of the chain above it, so a world pose
    // read again while nothing above it moved costs nothing.
    glm::vec3 position() const;
    glm::quat rotation() const;
    void set_position(const glm::vec3& world);
    void set_rotation(const glm::quat& world);
    // Pose relative to the parent.
    const glm::vec3& local_position() const { return local_position_; }
    const glm::quat& local_rotation() const { return local_rotation_; }
    void set_local_position(const glm::vec3& p)
    {
        local_position_ = p;
        moved();
    }
    void set_local_rotation(const glm::quat& r)
    {
        local_rotation_ = r;
        moved();
    }

    template <class T, class... Args>
    T& add(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        attach(std::move(owned));
        return component;
    }
    // The first component of type T on this object, or nullptr.
    template <class T>
    T* get() const
    {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Destroys the object and its children now: they stop running, their routines end and every
    // reference to them reads as missing. The memory goes at the end of the frame.
    void destroy();
    bool destroyed() const { return destroyed_; }

    // The object's root survives scene loads, with everything under it.
    void keep_across_loads();
    bool kept_across_loads() const { return kept_; }

private:
    friend class Engine;
    friend class Physics;

    void attach(std::unique_ptr<Component> component);
    void refresh_hierarchy(bool parent_active);
    // The world pose no longer holds here nor anywhere below.
    void moved();
    // Brings the cached world pose up to date.
    void refresh_world() const;

    Engine& engine_;
    std::uint64_t serial_;  // build order
    std::string name_;
    std::string tag_ = "Untagged";
    Handle handle_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // The cached world pose. Invariant: everything under a stale object is stale too, so marking
    // stops at the first object already stale and a clean object's ancestors are all clean.
    mutable glm::vec3 world_position_{0.0f};
    mutable glm::quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool world_stale_ = true;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t colliders_ = 0;  // how many of them are colliders: physics hears of their moves
};

// Euler angles in degrees, applied about Z, then X, then Y (roll, pitch, yaw), and back.
// `euler_degrees` answers each angle in [0, 360).
glm::quat from_euler_degrees(const glm::vec3& degrees);
glm::vec3 euler_degrees(const glm::quat& rotation);

}  // namespace wh
