// The garage camera on the main menu's garage: the orbit under a finger and on its own, the
// glides between viewpoints, and a bare camera for the start-up's own cases.

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "app/play_driver.h"
#include "garage/camera_garage_controller.h"
#include "platform/engine.h"
#include "platform/rigid_body.h"
#include "support/inspected.h"

namespace wh {
namespace {

constexpr const char* no_viewpoints = "No camera positions assigned to CameraGarageController!";

// A number the inspector reads, private fields included.
double read(PlayDriver& driver, const std::string& path) { return testing::inspected_number(driver, path); }

// The menu with the garage open and its camera started.
class GarageCamera : public ::testing::Test {
protected:
    explicit GarageCamera(int fps = PlayDriver::default_fps) : driver({}, fps)
    {
        driver.launch("MainMenu");
        driver.frames(1);
        EXPECT_TRUE(driver.click("PLAY"));
        driver.frames(1);
        camera = engine.find_component<CameraGarageController>();
    }

    double yaw() { return read(driver, "CameraGarageController.x"); }
    double pitch() { return read(driver, "CameraGarageController.y"); }
    // One frame with the finger as given.
    void frame(bool press, float dx, float dy, bool release = false)
    {
        if (press) engine.touch().press();
        engine.touch().move(dx, dy);
        if (release) engine.touch().release();
        driver.frames(1);
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    CameraGarageController* camera = nullptr;
};

// ---- The orbit ----------------------------------------------------------------------------------

TEST_F(GarageCamera, ADragTurnsWithTheFingerAndThePitchStopsAtItsLimits)
{
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(pitch(), 15.0, 1e-3) << "viewpoint 0's pitch";
    struct Step {
        float dx, dy;
        double yaw_change;  // degrees
        double pitch;       // after the step
    };
    const Step steps[] = {
        {2.0f, 0.0f, 10.0, 15.0},     // "Mouse X" × 250 × 0.02
        {0.0f, 5.0f, 0.0, 3.0},       // a positive "Mouse Y" lowers the pitch: × 120 × 0.02
        {0.0f, -5.0f, 0.0, 15.0},     // a negative one raises it
        {0.0f, 100.0f, 0.0, camera->yMinLimit},   // no lower than the lowest pitch the scene sets
        {0.0f, 1.0f, 0.0, camera->yMinLimit},
        {0.0f, -100.0f, 0.0, camera->yMaxLimit},  // no higher than the highest
        {-1.0f, -1.0f, -5.0, camera->yMaxLimit},
    };
    frame(true, 0.0f, 0.0f);  // the finger goes down
    for (const Step& s : steps) {
        SCOPED_TRACE("drag " + std::to_string(s.dx) + ", " + std::to_string(s.dy));
        const double before = yaw();
        frame(false, s.dx, s.dy);
        EXPECT_NEAR(yaw() - before, s.yaw_change, 1e-3);
        EXPECT_NEAR(pitch(), s.pitch, 1e-3);
    }
}

TEST_F(GarageCamera, ReleasingSpinsAtOnceAndTouchingAgainDragsAtOnce)
{
    struct Step {
        const char* what;
        bool press, release;
        double yaw_change;  // with the finger moving 1 along "Mouse X" in the frame
    };
    const Step steps[] = {
        {"finger down", true, false, 5.0},
        {"held", false, false, 5.0},
        {"finger up: the idle spin in the same frame", false, true, 0.05},
        {"nobody touching", false, false, 0.05},
        {"down again: the drag in the same frame", true, false, 5.0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const double before = yaw();
        frame(s.press, 1.0f, 0.0f, s.release);
        EXPECT_NEAR(yaw() - before, s.yaw_change, 1e-3);
    }
}

// The idle spin is a step per frame: the same second turns the camera further at a higher
// frame rate.
class GarageCameraAtFrameRate : public GarageCamera, public ::testing::WithParamInterface<int> {
protected:
    GarageCameraAtFrameRate() : GarageCamera(GetParam()) {}
};

TEST_P(GarageCameraAtFrameRate, SpinsOnItsOwnByFiveHundredthsOfADegreeEachFrame)
{
    const double before = yaw();
    const double before_pitch = pitch();
    const long frames = driver.run(1.0);
    EXPECT_EQ(frames, GetParam());
    EXPECT_NEAR(yaw() - before, 0.05 * GetParam(), 5e-3);
    EXPECT_NEAR(pitch(), before_pitch, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, GarageCameraAtFrameRate, ::testing::Values(30, 60, 120));

TEST_F(GarageCamera, CirclesTheViewpointsTargetAtItsDistanceLookingAtIt)
{
    driver.run(2.0);  // the orbit's easing has long settled
    const glm::vec3 target = camera->cartargets[0].position();
    const glm::vec3 eye = camera->object().position();
    EXPECT_NEAR(glm::length(eye - target), camera->distance, 0.05f);
    const glm::vec3 ahead = camera->object().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_GT(glm::dot(ahead, glm::normalize(target - eye)), 0.999f);
    EXPECT_GT(eye.y, target.y) << "a positive pitch looks down from above";
}

// ---- Viewpoints ---------------------------------------------------------------------------------

TEST_F(GarageCamera, TheViewpointButtonsWrapAroundBothWays)
{
    struct Case {
        const char* handler;
        int from, to;
    };
    const Case cases[] = {
        {"MoveToNextPosition", 0, 1},     {"MoveToNextPosition", 1, 2},     {"MoveToNextPosition", 2, 0},
        {"MoveToPreviousPosition", 0, 2}, {"MoveToPreviousPosition", 2, 1}, {"MoveToPreviousPosition", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " from " + std::to_string(c.from));
        ASSERT_EQ(camera->currentIndex, c.from);
        ASSERT_TRUE(driver.click(c.handler));
        EXPECT_TRUE(camera->isMoving);
        ASSERT_TRUE(driver.run_until([&] { return !camera->isMoving; }, 0.6));
        EXPECT_EQ(camera->currentIndex, c.to);
        // The glide ends on the viewpoint itself, after that frame's orbit.
        const SceneObject& viewpoint = camera->cameraPositions[c.to];
        EXPECT_LT(glm::length(camera->object().position() - viewpoint.position()), 1e-3f);
    }
}

TEST_F(GarageCamera, AGlideShowsItsOwnPoseAndRefusesAnotherPressUntilItEnds)
{
    const glm::vec3 from = camera->object().position();
    const glm::vec3 to = camera->cameraPositions[1].position();
    ASSERT_TRUE(driver.click("MoveToNextPosition"));
    for (int frame = 0; frame < 10; ++frame) {
        driver.frames(1);
        // The orbit runs too, but the glide's step comes after it: the camera stays on the
        // straight way between the two viewpoints.
        const glm::vec3 at = camera->object().position();
        const glm::vec3 way = glm::normalize(to - from);
        const glm::vec3 off = (at - from) - way * glm::dot(at - from, way);
        EXPECT_LT(glm::length(off), 1e-3f) << "frame " << frame;
        ASSERT_TRUE(driver.click("MoveToNextPosition"));  // refused while gliding
        ASSERT_TRUE(driver.click("MoveToPreviousPosition"));
    }
    ASSERT_TRUE(driver.run_until([&] { return !camera->isMoving; }, 0.5));
    EXPECT_EQ(camera->currentIndex, 1) << "one glide, to the next viewpoint";
}

// Leaving the garage within the glide switches the camera off and stops the glide's routine
// before its last step: the viewpoint buttons must still work on coming back.
TEST_F(GarageCamera, AGlideCutShortByLeavingTheGarageLeavesTheButtonsWorking)
{
    ASSERT_TRUE(driver.click("MoveToNextPosition"));
    driver.run(0.2);
    ASSERT_TRUE(driver.click("garageback"));
    EXPECT_FALSE(camera->isMoving);
    EXPECT_EQ(camera->currentIndex, 0) << "it never got to viewpoint 1";
    driver.run(1.0);
    ASSERT_TRUE(driver.click("PLAY"));
    driver.frames(1);
    ASSERT_TRUE(driver.click("MoveToNextPosition"));
    EXPECT_TRUE(camera->isMoving);
    ASSERT_TRUE(driver.run_until([&] { return !camera->isMoving; }, 0.6));
    EXPECT_EQ(camera->currentIndex, 1);
}

TEST_F(GarageCamera, SetCurrentTargetKeepsOnlyTheNumberOfATarget)
{
    struct Case {
        int index;
        int kept;
    };
    const Case cases[] = {{2, 2}, {-1, 2}, {3, 2}, {0, 0}, {1, 1}, {1 << 30, 1}};
    for (const Case& c : cases) {
        camera->SetCurrentTarget(c.index);
        EXPECT_EQ(camera->currentTargetIndex, c.kept) << c.index;
    }
    EXPECT_EQ(camera->currentIndex, 0) << "the orbit keeps to the viewpoint's own target";
}

TEST_F(GarageCamera, GameplayyNamesNoSceneOfTheBuild)
{
    camera->gameplayy();
    driver.frames(1);
    EXPECT_EQ(engine.scene_name(), "MainMenu");
    EXPECT_EQ(engine.log().count("scene \"GamePlay\" is not in the build"), 1u);
}

// ---- Start-up, on a camera of its own -------------------------------------------------------------

class BareGarageCamera : public ::testing::Test {
protected:
    // A camera at `pose` (Euler degrees: pitch, yaw, roll) with `viewpoints` viewpoints and as many
    // targets, launched.
    void launch(const glm::vec3& pose, int viewpoints, bool body = false)
    {
        engine.scenes().add("bare garage", [=, this](Engine& e) {
            SceneObject& o = e.create_object("camera");
            o.add<Camera>();
            if (body) o.add<RigidBody>();
            CameraGarageController& c = o.add<CameraGarageController>();
            o.set_position(start_position);
            o.set_rotation(from_euler_degrees(pose));
            for (int i = 0; i < viewpoints; ++i) {
                SceneObject& at = e.create_object("viewpoint " + std::to_string(i));
                at.set_position(glm::vec3(5.0f * static_cast<float>(i + 1), 2.0f, -10.0f));
                SceneObject& target = e.create_object("target " + std::to_string(i));
                target.set_position(glm::vec3(5.0f * static_cast<float>(i + 1), 1.0f, 0.0f));
                c.cameraPositions.push_back(&at);
                c.cartargets.push_back(&target);
            }
        });
        engine.set_game_speed(3.0f);
        driver.launch("bare garage");
        camera = engine.find_component<CameraGarageController>();
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    const glm::vec3 start_position{1.0f, 2.0f, 3.0f};
    CameraGarageController* camera = nullptr;
};

TEST_F(BareGarageCamera, WithoutViewpointsItSaysSoOnceAndKeepsItsPose)
{
    launch({10.0f, 20.0f, 0.0f}, 0);
    camera->MoveToNextPosition();
    camera->MoveToPreviousPosition();
    driver.run(1.0);
    EXPECT_EQ(engine.log().count(no_viewpoints), 1u);
    EXPECT_EQ(engine.log().error_count(), 1u);
    EXPECT_EQ(camera->object().position(), start_position);
    EXPECT_FALSE(camera->isMoving);
    EXPECT_EQ(engine.game_speed(), 3.0f) << "the start-up ended at the error";
    EXPECT_NEAR(read(driver, "CameraGarageController.y"), 0.0, 1e-6) << "the pitch stays as it was";
}

TEST_F(BareGarageCamera, StartsFromTheScenesViewAtItsFirstViewpoint)
{
    // Yawed -30 and pitched 10 up: read in [0, 360), that is a yaw of 330 and a pitch of 350,
    // which the first clamp turns into the highest pitch.
    launch({-10.0f, -30.0f, 0.0f}, 2, true);
    EXPECT_NEAR(read(driver, "CameraGarageController.x"), 330.0, 1e-3);
    EXPECT_NEAR(read(driver, "CameraGarageController.y"), 350.0, 1e-3);
    EXPECT_EQ(engine.game_speed(), 1.0f);
    EXPECT_TRUE(camera->object().get<RigidBody>()->freeze_rotation);
    EXPECT_EQ(camera->object().position(), camera->cameraPositions[0].position());
    EXPECT_EQ(read(driver, "CameraGarageController.cam.far"), 1000.0) << "its own camera";
    driver.frames(1);
    EXPECT_NEAR(read(driver, "CameraGarageController.y"), 80.0, 1e-6);
    EXPECT_EQ(engine.log().error_count(), 0u);
}

}  // namespace
}  // namespace wh
