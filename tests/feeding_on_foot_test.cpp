// The feeding levels played on foot (0, 2 and 4) as a player plays them, through the runner with
// collisions on: `walk` to the truck (level 0) and to each piece of food in turn, `drive` to the
// animals, a pause and a resume on foot, on to the level-complete panel. The script for a level is
// written from where its walker steps out: a first run plays the opening and reads the walker and
// the food; the walks to the food follow from that, as a player would aim them.
//
// While the script plays, every frame is watched as a player sees it: whoever is on foot is in
// the current view, whole, and no box of the truck or trailer stands between the view and them;
// while the loading or pause panel is up they do not move; the walking controls show only on
// foot, and give way to the driving controls once a resume brings those back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/play_driver.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "content/scene_kit.h"
#include "feeding/aniamlfood.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "platform/visual.h"
#include "platform/walker.h"

namespace wh {
namespace {

constexpr double frame_seconds = 1.0 / 60;

struct OnFootLevel {
    int level;
    const char* food;  // the pieces' names: FOOD 0, FOOD 1, ...
    int pieces;
};
void PrintTo(const OnFootLevel& l, std::ostream* os) { *os << "level " << l.level; }

const OnFootLevel on_foot_levels[] = {{0, "Grass", 4}, {2, "Cow grass", 6}, {4, "Mixed feed", 4}};

std::string seconds_of(long frames)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(frames) * frame_seconds);
    return text;
}

// A pause on foot: the loading panel, then the pause panel, the walker held throughout however
// the keys are held, then the resume, which brings the driving controls back as it always does.
std::string pause_and_resume()
{
    return "click pause\n"
           "expect ANIAMLFOOD.dummyloading.active == true\n"
           "walk 1 0.5 1\n"
           "run-until ANIAMLFOOD.panels[1].active == true within 6\n"
           "walk 1 0 0.5\n"
           "click RESUME\n"
           "expect ANIAMLFOOD.panels[1].active == false\n"
           "expect ANIAMLFOOD.CANVAS.active == true\n";
}

// Feeding level k from its skipped introduction to its walker out on the field.
std::string opening(int k)
{
    const std::string c = "ANIAMLFOOD.";
    std::string s = "pref CurrentLevelGameplay1 " + std::to_string(k) +
                    "\npref UnlockLevelGamePLay1 4\nrun 1\nclick skip\nrun-until " + c + "instruction[" +
                    std::to_string(k) + "].active == true within 3\nclick ok\n";
    if (k == 0) {
        // The farmer walks to the truck, paused on the way.
        s += "click \"@Start driving\"\nwalk 1 0 1\n" + pause_and_resume() + "walk 1 0 4\n" +
             "run-until " + c + "ENGINEBUTTON.active == true within 1\n";
    }
    // Levels 0 and 2 drive to the animals; level 4's instruction sends the farmer out at once.
    s += "click ENGINE\n";
    if (k != 4) s += "drive 1 0 12\n";
    s += "run-until " + c + "thirdperson[1].active == true within 1\nrun 0.5\n";
    return s;
}

// The walks from the walker's pose to each piece in turn, the nearest next, each a turn on the
// spot towards it and a walk onto it, in whole frames as the runner plays them.
std::string walks_to(glm::vec3 at, float yaw, std::vector<glm::vec3> pieces, const Walker& w)
{
    const float turn_per_frame = w.turn_rate * static_cast<float>(frame_seconds);
    const float step_per_frame = w.speed * static_cast<float>(frame_seconds);
    std::string s;
    bool paused = false;
    while (!pieces.empty()) {
        auto nearest = std::min_element(pieces.begin(), pieces.end(), [&](const glm::vec3& a, const glm::vec3& b) {
            return glm::distance(a, at) < glm::distance(b, at);
        });
        const glm::vec3 to = *nearest - at;
        pieces.erase(nearest);
        float turn = std::atan2(to.x, to.z) - yaw;
        turn = std::remainder(turn, 2.0f * 3.14159265f);
        const long turning = std::lround(std::abs(turn) / turn_per_frame);
        if (turning > 0) {
            s += std::string("walk 0 ") + (turn > 0 ? "1 " : "-1 ") + seconds_of(turning) + "\n";
            yaw += (turn > 0 ? 1.0f : -1.0f) * static_cast<float>(turning) * turn_per_frame;
        }
        const long walking = std::lround(glm::length(glm::vec2(to.x, to.z)) / step_per_frame);
        s += "walk 1 0 " + seconds_of(walking) + "\n";
        at += glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * (static_cast<float>(walking) * step_per_frame);
        if (!paused) {
            s += pause_and_resume();
            paused = true;
        }
    }
    return s;
}

// The level's end once the last piece is in: the feeding's cutscene, then the level-complete panel.
std::string finish()
{
    return "run-until ANIAMLFOOD.finishcutscene[0].active == true within 0.5\n"
           "run-until ANIAMLFOOD.panels[0].active == true within 16\n"
           "expect ANIAMLFOOD.thirdperson[1].active == false\n";
}

// What a host does with a run: plays each frame (watching it with `frame`) and lands each tap.
int play(ScenarioRun& run, const std::function<void()>& frame = {})
{
    for (;;) {
        const ScenarioRun::Need need = run.next();
        if (const auto* done = std::get_if<ScenarioRun::Done>(&need)) return done->status;
        if (const auto* tap = std::get_if<ScenarioRun::Tap>(&need)) {
            tap->button->click();
            run.landed({});
            continue;
        }
        run.driver().frames(1);
        if (frame) frame();
    }
}

RunnerOptions in_the_feeding_scene(std::FILE* out)
{
    RunnerOptions options;
    options.scene = "AnimalFood";
    options.out = out;
    return options;
}

// ---- What the player sees ----------------------------------------------------------------------

// A part's box as drawn: unit corners to the world.
glm::mat4 part_box(const SceneObject& o, const VisualPart& part)
{
    glm::vec3 size = part.size;
    if (part.shape == VisualShape::plane) size.y = 1.0f;
    return glm::scale(glm::translate(glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation()),
                                     part.offset),
                      size);
}

// Whether the segment from a to b passes through the part's box.
bool crosses(const glm::mat4& box, const glm::vec3& a, const glm::vec3& b)
{
    const glm::mat4 inverse = glm::inverse(box);
    const glm::vec3 p = glm::vec3(inverse * glm::vec4(a, 1.0f));
    const glm::vec3 d = glm::vec3(inverse * glm::vec4(b, 1.0f)) - p;
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-9f) {
            if (std::abs(p[axis]) > 0.5f) return false;
            continue;
        }
        float t0 = (-0.5f - p[axis]) / d[axis], t1 = (0.5f - p[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// Every corner of every part of `o`'s visual, in the world.
std::vector<glm::vec3> corners_of(const SceneObject& o)
{
    std::vector<glm::vec3> corners;
    for (const VisualPart& part : o.get<Visual>()->parts) {
        const glm::mat4 box = part_box(o, part);
        for (int i = 0; i < 8; ++i)
            corners.push_back(glm::vec3(box * glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f,
                                                        i & 4 ? 0.5f : -0.5f, 1.0f)));
    }
    return corners;
}

// Whether `point` shows inside the camera's picture at `aspect` (width / height).
bool in_view(const Camera& camera, float aspect, const glm::vec3& point)
{
    const SceneObject& eye = camera.object();
    const glm::vec3 local = glm::inverse(eye.rotation()) * (point - eye.position());
    if (local.z <= camera.near_clip || local.z >= camera.far_clip) return false;
    const float tan_half = std::tan(glm::radians(camera.field_of_view) * 0.5f);
    return std::abs(local.x) <= local.z * tan_half * aspect && std::abs(local.y) <= local.z * tan_half;
}

class FeedingOnFootTest : public ::testing::TestWithParam<OnFootLevel> {};

TEST_P(FeedingOnFootTest, ThePlayerWalksItToItsEndInViewThroughAPauseAndAResume)
{
    const OnFootLevel& l = GetParam();
    const std::string opened = opening(l.level);

    // The opening alone, to see where the walker steps out and where the food lies.
    std::FILE* quiet = std::fopen("/dev/null", "w");
    ASSERT_NE(quiet, nullptr);
    std::string walks;
    {
        // The run reads its script and options as it goes.
        const scenario::Script parsed = scenario::parse(opened, "opening.scn");
        const RunnerOptions options = in_the_feeding_scene(quiet);
        ScenarioRun first(parsed, options);
        ASSERT_EQ(play(first), 0) << opened;
        Engine& engine = first.driver().engine();
        const Walker* w = engine.find_component<Walker>();
        ASSERT_NE(w, nullptr) << "no one out on foot";
        std::vector<glm::vec3> pieces;
        for (int i = 0; i < l.pieces; ++i) {
            const SceneObject* piece = engine.find_object(std::string(l.food) + " " + std::to_string(i));
            ASSERT_NE(piece, nullptr);
            pieces.push_back(piece->position());
        }
        const glm::vec3 ahead = w->object().rotation() * glm::vec3(0, 0, 1);
        walks = walks_to(w->object().position(), std::atan2(ahead.x, ahead.z), pieces, *w);
    }
    const std::string script = opened + walks + finish();

    char* printed = nullptr;
    std::size_t printed_size = 0;
    std::FILE* out = open_memstream(&printed, &printed_size);
    ASSERT_NE(out, nullptr);
    const scenario::Script parsed = scenario::parse(script, "on_foot.scn");
    const RunnerOptions options = in_the_feeding_scene(out);
    ScenarioRun run(parsed, options);
    Engine& engine = run.driver().engine();
    int seen = 0, held = 0, shown = 0, given_way = 0, stray = 0;
    glm::vec3 pose_before{0.0f};
    glm::quat turn_before{1.0f, 0.0f, 0.0f, 0.0f};
    bool was_held = false;
    const int status = play(run, [&] {
        const ANIAMLFOOD* food = engine.find_component<ANIAMLFOOD>();
        const Walker* w = engine.find_component<Walker>();
        if (food == nullptr) return;
        const bool paused = food->dummyloading->active_self() || food->panels[1].active_self();
        const SceneObject* controls = engine.find_object("Walking controls");
        ASSERT_NE(controls, nullptr);
        // The walking controls: on foot only, and not over the driving controls or a panel
        // (a frame late at most: they follow the level in their own update).
        const bool should_show = w != nullptr && !food->CANVAS->active_self() && !paused;
        stray = controls->active_in_hierarchy() == should_show ? 0 : stray + 1;
        EXPECT_LT(stray, 2) << "the walking controls " << (should_show ? "missing" : "shown") << " at frame "
                            << engine.frame_count();
        if (controls->active_in_hierarchy()) ++shown;
        if (w != nullptr && food->CANVAS->active_self()) ++given_way;
        if (w == nullptr) {
            was_held = false;
            return;
        }

        // Held still under the panels.
        const SceneObject& me = w->object();
        if (was_held && paused) {
            ++held;
            EXPECT_EQ(me.position(), pose_before) << "walked while paused, frame " << engine.frame_count();
            EXPECT_EQ(me.rotation(), turn_before) << "turned while paused, frame " << engine.frame_count();
        }
        was_held = paused;
        pose_before = me.position();
        turn_before = me.rotation();

        // In view and in sight, unless a cutscene plays over the walk.
        const Camera* camera = engine.current_camera();
        ASSERT_NE(camera, nullptr);
        if (camera->depth >= content::view_depth::cutscene) return;
        ++seen;
        ASSERT_EQ(camera->object().parent(), &me) << "not the walker's own view, frame " << engine.frame_count();
        const std::vector<glm::vec3> corners = corners_of(me);
        glm::vec3 lo = corners.front(), hi = corners.front();
        for (const glm::vec3& p : corners) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            for (float aspect : {16.0f / 9.0f, 4.0f / 3.0f})
                ASSERT_TRUE(in_view(*camera, aspect, p)) << "cut off at " << aspect << ", frame " << engine.frame_count();
        }
        const glm::vec3 centre = (lo + hi) * 0.5f;
        for (const SceneObject* o : {&food->PLAYER.get(), &food->TRAILER.get()})
            for (const VisualPart& part : o->get<Visual>()->parts)
                ASSERT_FALSE(crosses(part_box(*o, part), camera->object().position(), centre))
                    << o->name() << " hides the walker, frame " << engine.frame_count();
    });
    std::fclose(quiet);
    std::fclose(out);
    const std::string lines(printed, printed_size);
    std::free(printed);
    EXPECT_EQ(status, 0) << lines << "\n--- the script:\n" << script;
    const ANIAMLFOOD* food = engine.find_component<ANIAMLFOOD>();
    ASSERT_NE(food, nullptr);
    EXPECT_TRUE(food->panels[0].active_self()) << "the level did not finish";
    EXPECT_GT(seen, 600) << "watched too little of the walk";
    EXPECT_GT(held, 300) << "the pause held too briefly";
    EXPECT_GT(shown, 60);
    EXPECT_GT(given_way, 60) << "no walk after the resume";
}

INSTANTIATE_TEST_SUITE_P(OnFootLevels, FeedingOnFootTest, ::testing::ValuesIn(on_foot_levels));

}  // namespace
}  // namespace wh
