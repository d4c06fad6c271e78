#include "platform/third_person_camera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"

namespace wh {

namespace {
constexpr float pi = 3.14159265f;
constexpr float radians_per_degree = pi / 180.0f;
constexpr float pitch_step = 5.0f;  // degrees between the heights it tries

// `a` - `b` as the shorter way round, in -pi..pi.
float turn_between(float a, float b)
{
    float d = std::fmod(a - b + pi, 2.0f * pi);
    if (d < 0.0f) d += 2.0f * pi;
    return d - pi;
}
}  // namespace

glm::vec3 ThirdPersonCamera::eye_at(const glm::vec3& aim, float yaw, float pitch_degrees, float length)
{
    const float p = pitch_degrees * radians_per_degree;
    // Back along the heading (+Z turned by the yaw, which swings +Z towards +X), and up.
    const glm::vec3 back{-std::sin(yaw) * std::cos(p), std::sin(p), -std::cos(yaw) * std::cos(p)};
    return aim + back * length;
}

bool ThirdPersonCamera::clear(const glm::vec3& aim, float yaw, float pitch_degrees) const
{
    return engine().physics().first_solid(&*target, aim, eye_at(aim, yaw, pitch_degrees, distance), clearance) >= 1.0f;
}

void ThirdPersonCamera::update()
{
    const SceneObject& followed = *target;
    const glm::vec3 aim = followed.position() + glm::vec3(0.0f, aim_height, 0.0f);
    const glm::vec3 ahead = followed.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float heading =
        std::abs(ahead.x) + std::abs(ahead.z) > 1e-6f ? std::atan2(ahead.x, ahead.z) : yaw_;
    const float dt = engine().frame_time();
    const float ease = 1.0f - std::exp(-turn_rate * dt);
    // Shown again after a gap, or for the first time: straight behind, at its best height.
    const bool afresh = !placed_ || engine().frame_count() != last_frame_ + 1;
    placed_ = true;
    last_frame_ = engine().frame_count();
    if (afresh) {
        yaw_ = heading;
        pitch_now_ = pitch;
    } else {
        yaw_ += turn_between(heading, yaw_) * ease;
    }

    // The lowest clear height from its best one up.
    float lowest_clear = -1.0f;
    for (float p = pitch; p <= highest_pitch + 1e-3f; p += pitch_step)
        if (clear(aim, yaw_, p)) {
            lowest_clear = p;
            break;
        }
    float length = distance;
    if (lowest_clear < 0.0f) {
        // Boxed in: from high above, as close as it takes.
        pitch_now_ = highest_pitch;
        const glm::vec3 far = eye_at(aim, yaw_, pitch_now_, distance);
        const float t = engine().physics().first_solid(&followed, aim, far, clearance);
        length = std::max(closest, distance * t);
    } else if (afresh || pitch_now_ <= lowest_clear) {
        pitch_now_ = lowest_clear;  // rises at once
    } else {
        const float settling = pitch_now_ - (pitch_now_ - lowest_clear) * ease;
        pitch_now_ = clear(aim, yaw_, settling) ? settling : lowest_clear;
    }

    const glm::vec3 eye = eye_at(aim, yaw_, pitch_now_, length);
    object().set_position(eye);
    const glm::vec3 look = aim - eye;
    if (glm::dot(look, look) < 1e-8f) return;
    const glm::vec3 forward = glm::normalize(look);
    const glm::vec3 up =
        std::abs(forward.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // The game looks along +Z, so the left-handed look-at.
    object().set_rotation(glm::quatLookAtLH(forward, up));
}

}  // namespace wh
