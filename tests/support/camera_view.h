#pragma once
// What a camera shows of the world, worked out as the window draws it (a perspective of the
// camera's vertical field of view over the window's shape, looking along the object's +Z with +Y
// up): where a visual's box lands on the screen, and whether a line of sight runs through the
// parts of another visual. For tests that judge a view by what it frames.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/camera.h"
#include "platform/scene_object.h"
#include "platform/visual.h"

namespace wh::testing {

// The shapes of the windows a player plays in: 4:3, 16:9 and 21:9.
inline constexpr std::array<std::pair<const char*, float>, 3> aspects{{
    {"4:3", 1024.0f / 768.0f},
    {"16:9", 1280.0f / 720.0f},
    {"21:9", 2560.0f / 1080.0f},
}};

// A box in the world: the eight corners of a visual's own bounds, posed by its object.
struct WorldBox {
    std::array<glm::vec3, 8> corners{};

    glm::vec3 centre() const
    {
        glm::vec3 sum(0.0f);
        for (const glm::vec3& c : corners) sum += c;
        return sum / 8.0f;
    }
};

inline WorldBox world_box(const Visual& visual)
{
    const Visual::Bounds b = visual.local_bounds();
    const SceneObject& o = visual.object();
    WorldBox box;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
        box.corners[static_cast<std::size_t>(i)] = o.position() + o.rotation() * local;
    }
    return box;
}

// A box on the screen as fractions of the view, x right and y down from the top-left corner, of
// the corners in front of the camera, and whether all of them are.
struct ScreenBox {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    bool in_front = true;

    float height() const { return max.y - min.y; }
    // Whether it lies wholly within the view.
    bool inside() const { return in_front && min.x >= 0.0f && min.y >= 0.0f && max.x <= 1.0f && max.y <= 1.0f; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
};

inline glm::mat4 view_projection(const Camera& camera, float aspect)
{
    const SceneObject& o = camera.object();
    const glm::vec3 eye = o.position();
    const glm::vec3 ahead = o.rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 up = o.rotation() * glm::vec3(0, 1, 0);
    const float far_clip = std::max(camera.far_clip, camera.near_clip + 1.0f);
    return glm::perspectiveLH_NO(glm::radians(camera.field_of_view), aspect, std::max(camera.near_clip, 0.05f),
                                 far_clip) *
           glm::lookAtLH(eye, eye + ahead, up);
}

// Where a point lands (fractions, y down), and whether it is in front of the camera and nearer
// than its far clip; `at` is left as it was for a point behind the camera.
inline bool project(const glm::mat4& view_projection, const glm::vec3& point, glm::vec2& at)
{
    const glm::vec4 clip = view_projection * glm::vec4(point, 1.0f);
    if (clip.w <= 0.0f) return false;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    at = {(ndc.x + 1.0f) * 0.5f, (1.0f - ndc.y) * 0.5f};
    return ndc.z >= -1.0f && ndc.z <= 1.0f;
}

inline ScreenBox project(const Camera& camera, float aspect, const WorldBox& box)
{
    const glm::mat4 m = view_projection(camera, aspect);
    ScreenBox s;
    for (const glm::vec3& corner : box.corners) {
        glm::vec2 at{0.0f};
        if (!project(m, corner, at)) {
            s.in_front = false;
            continue;
        }
        s.min = glm::min(s.min, at);
        s.max = glm::max(s.max, at);
    }
    return s;
}

// Whether the segment from `a` to `b` passes through a box of `lo`..`hi` (the slab test).
inline bool segment_crosses_box(const glm::vec3& a, const glm::vec3& b, const glm::vec3& lo, const glm::vec3& hi)
{
    float enter = 0.0f, leave = 1.0f;
    const glm::vec3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-7f) {
            if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - a[axis]) / d[axis];
        float t1 = (hi[axis] - a[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// Whether the segment from `a` to `b` (world) runs through any part of `visual`, each part taken
// as its whole box (a sphere's or a cylinder's too: a line that grazes one counts as blocked).
inline bool line_crosses(const Visual& visual, const glm::vec3& a, const glm::vec3& b)
{
    const SceneObject& o = visual.object();
    const glm::quat to_local = glm::inverse(o.rotation());
    const glm::vec3 la = to_local * (a - o.position());
    const glm::vec3 lb = to_local * (b - o.position());
    for (const VisualPart& part : visual.parts) {
        const glm::vec3 half = part.size * 0.5f;
        if (segment_crosses_box(la, lb, part.offset - half, part.offset + half)) return true;
    }
    return false;
}

// How far `point` (world) lies outside the nearest part of `visual`, each part taken as its box:
// 0 inside one.
inline float clearance(const Visual& visual, const glm::vec3& point)
{
    const SceneObject& o = visual.object();
    const glm::vec3 p = glm::inverse(o.rotation()) * (point - o.position());
    float nearest = std::numeric_limits<float>::max();
    for (const VisualPart& part : visual.parts) {
        const glm::vec3 half = part.size * 0.5f;
        const glm::vec3 outside = glm::max(glm::abs(p - part.offset) - half, glm::vec3(0.0f));
        nearest = std::min(nearest, glm::length(outside));
    }
    return nearest;
}

}  // namespace wh::testing
