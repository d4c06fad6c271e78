// The showroom truck as the main menu's scene shows it: beside the menu's buttons at every window
// shape, and through the garage camera from each of its viewpoints, at every pitch its drag
// allows and all the way round, and behind the mode and level selection that keep it on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/play_driver.h"
#include "garage/camera_garage_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "shell/mainmenu.h"
#include "support/camera_view.h"
#include "support/inspected.h"

namespace wh {
namespace {

using testing::ScreenBox;

class Showroom : public ::testing::Test {
protected:
    Showroom()
    {
        driver.launch("MainMenu");
        driver.frames(1);
        menu = engine.find_component<MAINMENU>();
        truck = engine.find_object("Showroom truck")->get<Visual>();
        trailer = engine.find_object("Showroom trailer")->get<Visual>();
    }

    double read(const std::string& path) { return testing::inspected_number(driver, path); }

    // The rig's box on the screen, and how much of the view's height its visible part takes.
    static ScreenBox seen(const Camera& camera, float aspect, const std::vector<const Visual*>& parts)
    {
        ScreenBox all;
        for (const Visual* part : parts) {
            const ScreenBox one = testing::project(camera, aspect, testing::world_box(*part));
            all.min = glm::min(all.min, one.min);
            all.max = glm::max(all.max, one.max);
            all.in_front = all.in_front && one.in_front;
        }
        return all;
    }
    static float visible_height(const ScreenBox& box)
    {
        return std::max(0.0f, std::min(box.max.y, 1.0f) - std::max(box.min.y, 0.0f)) *
               (box.max.x > 0.0f && box.min.x < 1.0f ? 1.0f : 0.0f);
    }

    // The garage camera is the view shown, it stands clear of the rig and above the floor, and
    // the rig fills a good part of the view, the truck itself in it, at every window shape.
    void expect_shows_the_truck(const CameraGarageController& garage)
    {
        const Camera* camera = engine.current_camera();
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(&camera->object(), &garage.object());
        const glm::vec3 eye = camera->object().position();
        EXPECT_GE(eye.y, 0.5f) << "above the floor";
        for (const Visual* part : {truck, trailer})
            EXPECT_GE(testing::clearance(*part, eye), 2.0f) << "clear of the " << part->object().name();
        for (const auto& [shape, aspect] : testing::aspects) {
            EXPECT_GE(visible_height(seen(*camera, aspect, {truck, trailer})), 0.15f) << "the rig, at " << shape;
            EXPECT_GE(visible_height(seen(*camera, aspect, {truck})), 0.1f) << "the truck, at " << shape;
        }
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    MAINMENU* menu = nullptr;
    const Visual* truck = nullptr;
    const Visual* trailer = nullptr;
};

TEST_F(Showroom, TheMenuShowsTheTruckBesideItsButtonsAtEveryWindowShape)
{
    const Camera* camera = engine.current_camera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(&camera->object(), &menu->CUTSCENE.get());
    for (const glm::vec2 window : {glm::vec2(1024, 768), glm::vec2(1280, 720), glm::vec2(2560, 1080)}) {
        SCOPED_TRACE(std::to_string(int(window.x)) + " x " + std::to_string(int(window.y)));
        FrameView view;
        view.set_window(window);
        view.build(engine);
        const ScreenBox box = testing::project(*camera, window.x / window.y, testing::world_box(*truck));
        EXPECT_TRUE(box.inside()) << "(" << box.min.x << ", " << box.min.y << ") to (" << box.max.x << ", "
                                  << box.max.y << ")";
        EXPECT_GE(box.height(), 0.15f) << "the truck's share of the view's height";
        const glm::vec2 canvas = view.canvas();
        const ScreenRect on_canvas{box.min * canvas, box.max * canvas};
        int buttons = 0;
        for (const FrameElement& e : view.elements()) {
            if (e.button == nullptr && !e.has_image) continue;
            if (e.button != nullptr) ++buttons;
            EXPECT_FALSE(e.rect.overlaps(on_canvas)) << e.object->name() << " covers the truck";
        }
        EXPECT_GE(buttons, 9) << "play, the advert, settings, quit and the five links";
    }
}

TEST_F(Showroom, TheGarageCameraShowsTheTruckFromEveryViewpointAtEveryPitchAllTheWayRound)
{
    ASSERT_TRUE(driver.click("PLAY"));
    driver.frames(1);
    CameraGarageController& garage = *engine.find_component<CameraGarageController>();
    // A finger on the screen turns the orbit to the yaw and pitch wanted, in one frame.
    auto orbit_to = [&](double yaw, double pitch) {
        engine.touch().press();
        engine.touch().move(static_cast<float>((yaw - read("CameraGarageController.x")) / (garage.xSpeed * 0.02)),
                            static_cast<float>(-(pitch - read("CameraGarageController.y")) / (garage.ySpeed * 0.02)));
        driver.frames(1);
        engine.touch().release();
        driver.run(1.0);  // the orbit's easing settles
    };
    for (int viewpoint = 0; viewpoint < 3; ++viewpoint) {
        if (viewpoint > 0) {
            // The glide keeps clear of the rig all the way.
            ASSERT_TRUE(driver.click("MoveToNextPosition"));
            float nearest = 1e9f;
            ASSERT_TRUE(driver.run_until(
                [&] {
                    for (const Visual* part : {truck, trailer})
                        nearest = std::min(nearest, testing::clearance(*part, garage.object().position()));
                    return !garage.isMoving;
                },
                1.0));
            EXPECT_GE(nearest, 2.0f) << "gliding to viewpoint " << viewpoint;
        }
        ASSERT_EQ(garage.currentIndex, viewpoint);
        for (int step = 0; step <= 6; ++step)
            for (double yaw = 0.0; yaw < 360.0; yaw += 15.0) {
                const double pitch = garage.yMinLimit + (garage.yMaxLimit - garage.yMinLimit) * step / 6.0;
                SCOPED_TRACE("viewpoint " + std::to_string(viewpoint) + ", yaw " + std::to_string(int(yaw)) +
                             ", pitch " + std::to_string(int(pitch)));
                orbit_to(yaw, pitch);
                expect_shows_the_truck(garage);
                if (HasFailure()) return;
            }
    }
    // The mode and the level selection keep the garage camera on, circling as it was.
    ASSERT_TRUE(driver.click("next"));
    driver.run(1.0);
    expect_shows_the_truck(garage);
    ASSERT_TRUE(driver.click("carrier"));
    driver.run(1.0);
    expect_shows_the_truck(garage);
}

}  // namespace
}  // namespace wh
