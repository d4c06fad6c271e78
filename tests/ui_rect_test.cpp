// UI layout: rectangles anchored on the 1920 × 1080 canvas, laid out for windows of any shape,
// and drawn in hierarchy order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui_rect.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

class UiRectTest : public ::testing::Test {
protected:
    UiRect& pinned(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset)
    {
        return engine.create_object(name, parent).add<UiRect>().pin(anchor, size, offset);
    }

    testing::TempDir dir;
    Engine engine{{dir.path()}};
};

void expect_rect(const ScreenRect& got, const ScreenRect& want)
{
    EXPECT_NEAR(got.min.x, want.min.x, 0.01f);
    EXPECT_NEAR(got.min.y, want.min.y, 0.01f);
    EXPECT_NEAR(got.max.x, want.max.x, 0.01f);
    EXPECT_NEAR(got.max.y, want.max.y, 0.01f);
}

// One layout seen in four windows: the reference itself, smaller at 16:9, 4:3 (the canvas grows
// taller) and 21:9 (it grows wider). The corner elements keep their margins scaled, the centred
// ones stay centred, and a child follows its panel.
TEST_F(UiRectTest, AnchoredRectanglesScaleToEveryWindow)
{
    UiRect& panel = pinned("panel", nullptr, {0.5f, 0.5f}, {1000, 600}, {0, 0});
    UiRect& corner = pinned("corner", nullptr, {1, 0}, {160, 140}, {-40, 40});
    UiRect& bottom_left = pinned("bottom left", nullptr, {0, 1}, {220, 220}, {40, -40});
    UiRect& child = pinned("child", &panel.object(), {0.5f, 0}, {400, 100}, {0, 20});
    // A plain grouping object between an element and its panel changes nothing.
    SceneObject& group = engine.create_object("group", &panel.object());
    UiRect& grouped = pinned("grouped", &group, {0.5f, 0}, {400, 100}, {0, 20});
    UiRect& stretched = engine.create_object("stretched").add<UiRect>().stretch(10, 20, 30, 40);

    struct Case {
        const char* window_name;
        glm::vec2 window;
        ScreenRect panel, corner, bottom_left, child, stretched;
    };
    const Case cases[] = {
        {"1920x1080", {1920, 1080},
         {{460, 240}, {1460, 840}}, {{1720, 40}, {1880, 180}}, {{40, 820}, {260, 1040}},
         {{760, 260}, {1160, 360}}, {{10, 20}, {1890, 1040}}},
        {"1280x720", {1280, 720},
         {{306.667f, 160}, {973.333f, 560}}, {{1146.667f, 26.667f}, {1253.333f, 120}},
         {{26.667f, 546.667f}, {173.333f, 693.333f}}, {{506.667f, 173.333f}, {773.333f, 240}},
         {{6.667f, 13.333f}, {1260, 693.333f}}},
        {"1024x768", {1024, 768},
         {{245.333f, 224}, {778.667f, 544}}, {{917.333f, 21.333f}, {1002.667f, 96}},
         {{21.333f, 629.333f}, {138.667f, 746.667f}}, {{405.333f, 234.667f}, {618.667f, 288}},
         {{5.333f, 10.667f}, {1008, 746.667f}}},
        {"2560x1080", {2560, 1080},
         {{780, 240}, {1780, 840}}, {{2360, 40}, {2520, 180}}, {{40, 820}, {260, 1040}},
         {{1080, 260}, {1480, 360}}, {{10, 20}, {2530, 1040}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window_name);
        expect_rect(panel.in_window(c.window), c.panel);
        expect_rect(corner.in_window(c.window), c.corner);
        expect_rect(bottom_left.in_window(c.window), c.bottom_left);
        expect_rect(child.in_window(c.window), c.child);
        expect_rect(grouped.in_window(c.window), c.child);
        expect_rect(stretched.in_window(c.window), c.stretched);
    }
    expect_rect(panel.on_canvas(), cases[0].panel);
}

TEST_F(UiRectTest, TheWholeReferenceCanvasFitsEveryWindow)
{
    UiRect& everything = engine.create_object("everything").add<UiRect>().stretch();
    for (const glm::vec2 window : {glm::vec2{1920, 1080}, glm::vec2{1024, 768}, glm::vec2{2560, 1080},
                                   glm::vec2{800, 1280}}) {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        const float s = UiRect::scale(window);
        EXPECT_LE(UiRect::reference.x * s, window.x + 0.01f);
        EXPECT_LE(UiRect::reference.y * s, window.y + 0.01f);
        // A full-canvas element covers the window whole.
        expect_rect(everything.in_window(window), {{0, 0}, window});
    }
}

TEST_F(UiRectTest, DrawOrderIsHierarchyOrderWithoutHiddenBranches)
{
    auto element = [this](const std::string& name, SceneObject* parent) -> SceneObject& {
        SceneObject& o = engine.create_object(name, parent);
        o.add<UiRect>().stretch();
        return o;
    };
    SceneObject& a = element("a", nullptr);
    element("a1", &a);
    element("a2", &a);
    SceneObject& hidden = element("hidden", nullptr);
    element("under hidden", &hidden);
    hidden.set_active(false);
    element("c", nullptr);
    element("a3, built last", &a);  // drawn with its parent, before c
    engine.create_object("plain", &a);  // no rectangle: not drawn

    std::vector<std::string> order;
    for (const UiRect* r : ui_draw_order(engine)) order.push_back(r->object().name());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "a2", "a3, built last", "c"}));
}

TEST_F(UiRectTest, WhatOutlivesItsSceneDrawsOverIt)
{
    // The advertising panels are built with the first scene and kept; every later scene's UI is
    // built after them, yet the panels must cover it.
    auto element = [this](const std::string& name) -> SceneObject& {
        SceneObject& o = engine.create_object(name);
        o.add<UiRect>().stretch();
        return o;
    };
    element("advert panels").keep_across_loads();
    element("menu");
    element("level UI");

    std::vector<std::string> order;
    for (const UiRect* r : ui_draw_order(engine)) order.push_back(r->object().name());
    EXPECT_EQ(order, (std::vector<std::string>{"menu", "level UI", "advert panels"}));
}

}  // namespace
}  // namespace wh
