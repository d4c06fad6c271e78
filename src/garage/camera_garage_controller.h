#pragma once
// The garage camera: shows the truck from a few fixed viewpoints and circles the viewpoint's own
// target there, following a finger dragged across the screen and spinning slowly on its own
// while nobody touches it. The move buttons glide to the next or the previous viewpoint.
//
// Each frame the orbit eases the camera towards its goal (yaw `x`, pitch `y`, `distance` behind
// the target); a glide runs as a routine, whose step comes after the orbit's in the frame, so
// during a glide the glide's pose is the one shown.
//
// A glide cut short — the player leaves the garage within `transitionDuration`, which switches
// the camera object off and so stops the routine — still ends: `isMoving` is cleared as the
// routine goes, so the move buttons work again when the player comes back. The camera stays
// where the glide left it, at the viewpoint it started from, and the orbit takes it on there.

#include <glm/vec2.hpp>

#include "platform/camera.h"
#include "platform/component.h"

namespace wh {

// A pointer event of the touch controls: where the finger is and how far it moved.
struct PointerEvent {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};
WH_RECORD(PointerEvent, position, delta)

class CameraGarageController : public Component {
    WH_COMPONENT(CameraGarageController)
public:
    RefList<SceneObject> cameraPositions;  // the viewpoints (markers)
    float transitionDuration = 1.0f;       // seconds a glide between viewpoints lasts
    int currentIndex = 0;                  // the viewpoint; it also picks the orbit's target
    bool isMoving = false;                 // a glide runs
    RefList<SceneObject> cartargets;       // one orbit target per viewpoint, in the same order
    float distance = 10.0f;                // orbit radius
    float lerpSpeed = 15.0f;               // how fast the orbit eases in, per second
    float xSpeed = 250.0f;                 // horizontal drag sensitivity; also sets the idle spin
    float ySpeed = 120.0f;                 // vertical drag sensitivity
    float yMinLimit = -20.0f;              // lowest pitch, degrees
    float yMaxLimit = 80.0f;               // highest pitch, degrees

private:
    bool isDrag = false;
    float x = 0.0f;  // orbit yaw, degrees
    float y = 0.0f;  // orbit pitch, degrees
    Ref<Camera> cam;
    PointerEvent mouseEvent;  // kept for the pointer events; nothing reads it

public:
    int currentTargetIndex = 0;  // SetCurrentTarget's choice; the orbit follows the viewpoint's own target

    // The scene's pointer-drag events, if it binds them; the per-frame pointer reading sets the
    // same flag on its own.
    void OnPointerDrag(const PointerEvent& eventData);
    void OnEndDrag(const PointerEvent& eventData);
    // Keeps `index` when it names one of `cartargets`; otherwise nothing.
    void SetCurrentTarget(int index);
    // Glide to the neighbouring viewpoint, wrapping at both ends; refused while a glide runs.
    void MoveToNextPosition();
    void MoveToPreviousPosition();
    // A direct load of "GamePlay". Scene names are exact, so this names no scene of the build
    // (the load logs an error line and changes nothing); no button is bound to it.
    void gameplayy();

    WH_FIELDS(cameraPositions, transitionDuration, currentIndex, isMoving, cartargets, distance, lerpSpeed, xSpeed,
              ySpeed, yMinLimit, yMaxLimit, isDrag, x, y, cam, mouseEvent, currentTargetIndex)
    WH_HANDLERS(MoveToNextPosition, MoveToPreviousPosition, SetCurrentTarget, gameplayy)

protected:
    void start() override;
    void update() override;

private:
    Routine MoveCameraSmooth(Ref<SceneObject> targetPosition);
    static float ClampAngle(float angle, float min, float max);
    // Starts the glide to viewpoint `index` mod the number of viewpoints.
    void glide_to(long long index);
};

}  // namespace wh
