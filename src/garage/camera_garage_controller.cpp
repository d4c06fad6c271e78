#include "garage/camera_garage_controller.h"

#include <algorithm>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"
#include "platform/rigid_body.h"
#include "platform/scene_object.h"

namespace wh {

namespace {

// The orbit's steps are per frame, not per second: the idle spin (0.05 degrees a frame at the
// default speed) is faster at higher frame rates, as it has always been.
constexpr float drag_step = 0.02f;
constexpr float idle_share = 0.01f;

// From `from` towards `to` by `t`, the shorter way round, renormalised. q and -q are the same
// rotation; mixed straight, two such nearly opposite quaternions would pass through zero.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t)
{
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

// Clears `isMoving` however a glide's routine ends: at its last step, or stopped with the camera
// object before it got there — otherwise the move buttons would refuse for good.
class GlideEnd {
public:
    explicit GlideEnd(CameraGarageController& camera) : camera_(camera) {}
    GlideEnd(const GlideEnd&) = delete;
    GlideEnd& operator=(const GlideEnd&) = delete;
    ~GlideEnd()
    {
        if (CameraGarageController* camera = camera_.get_if()) camera->isMoving = false;
    }

private:
    Ref<CameraGarageController> camera_;  // the routine may outlive it at engine shutdown
};

}  // namespace

// ---- Start and every frame ----------------------------------------------------------------------

void CameraGarageController::start()
{
    if (cameraPositions.size() == 0) {
        engine().log().error("No camera positions assigned to CameraGarageController!");
        return;
    }
    // The orbit starts from the scene's own view: a camera pitched up reads near 360 here, which
    // the first clamp turns into the highest pitch.
    const glm::vec3 angles = euler_degrees(object().rotation());
    x = angles.y;
    y = angles.x;
    cam = object().get<Camera>();
    if (auto* body = object().get<RigidBody>()) body->freeze_rotation = true;
    engine().set_game_speed(1.0f);
    const SceneObject& viewpoint = cameraPositions[currentIndex];
    object().set_position(viewpoint.position());
    object().set_rotation(viewpoint.rotation());
}

void CameraGarageController::update()
{
    // A finger that goes down or up this frame decides this frame's branch at once.
    const TouchInput& touch = engine().touch();
    bool dragging = isDrag;
    if (touch.pointer_down(0)) {
        isDrag = true;
        dragging = true;
    } else if (touch.pointer_up(0)) {
        isDrag = false;
        dragging = false;
    }
    if (dragging) {
        x += touch.axis("Mouse X") * xSpeed * drag_step;
        y -= touch.axis("Mouse Y") * ySpeed * drag_step;
    } else {
        x += xSpeed * idle_share * drag_step;
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);

    // With no viewpoints at all the start-up has said so, once; there is nothing to circle, and
    // the camera keeps its pose rather than repeat the complaint every frame.
    if (cameraPositions.size() == 0 && cartargets.get_if(currentIndex) == nullptr) return;
    const SceneObject& target = cartargets[currentIndex];

    // Pitch, then yaw, no roll: a positive pitch lifts the camera and tilts it down at the target.
    const glm::quat goal = from_euler_degrees({y, x, 0.0f});
    const glm::vec3 goal_position = target.position() + goal * glm::vec3(0.0f, 0.0f, -distance);
    const float f = std::clamp(lerpSpeed * engine().frame_time(), 0.0f, 1.0f);
    object().set_rotation(nlerp(object().rotation(), goal, f));
    const glm::vec3 here = object().position();
    object().set_position(here + (goal_position - here) * f);
}

float CameraGarageController::ClampAngle(float angle, float min, float max)
{
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

// ---- Pointer events and targets -----------------------------------------------------------------

void CameraGarageController::OnPointerDrag(const PointerEvent& /*eventData*/) { isDrag = true; }

void CameraGarageController::OnEndDrag(const PointerEvent& /*eventData*/) { isDrag = false; }

void CameraGarageController::SetCurrentTarget(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < cartargets.size()) currentTargetIndex = index;
}

// ---- Viewpoints ---------------------------------------------------------------------------------

void CameraGarageController::MoveToNextPosition()
{
    if (isMoving) return;
    glide_to(static_cast<long long>(currentIndex) + 1);
}

void CameraGarageController::MoveToPreviousPosition()
{
    if (isMoving) return;
    glide_to(static_cast<long long>(currentIndex) + static_cast<long long>(cameraPositions.size()) - 1);
}

void CameraGarageController::glide_to(long long index)
{
    const auto n = static_cast<long long>(cameraPositions.size());
    if (n == 0) return;
    start_routine(MoveCameraSmooth(&cameraPositions[index % n]));
}

Routine CameraGarageController::MoveCameraSmooth(Ref<SceneObject> targetPosition)
{
    targetPosition.bind_name(component_name, "targetPosition");
    const GlideEnd end(*this);
    isMoving = true;
    float elapsed = 0.0f;
    const glm::vec3 start_position = object().position();
    const glm::quat start_rotation = object().rotation();
    while (elapsed < transitionDuration) {
        elapsed += engine().frame_time();
        const float t = std::clamp(elapsed / transitionDuration, 0.0f, 1.0f);
        const SceneObject& target = *targetPosition;
        object().set_position(start_position + (target.position() - start_position) * t);
        object().set_rotation(nlerp(start_rotation, target.rotation(), t));
        co_await next_frame();
    }
    object().set_position(targetPosition->position());
    object().set_rotation(targetPosition->rotation());
    currentIndex = -1;
    for (std::size_t i = 0; i < cameraPositions.size(); ++i)
        if (cameraPositions.get_if(static_cast<long long>(i)) == targetPosition.get_if()) {
            currentIndex = static_cast<int>(i);
            break;
        }
    isMoving = false;
}

void CameraGarageController::gameplayy() { engine().load_scene("GamePlay"); }

}  // namespace wh
