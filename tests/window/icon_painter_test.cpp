// The icon painter's drawings, read off the draw list it fills (no display needed): every icon
// draws more than its tile; people differ from one another in shape, not only in colour, the
// women from the men above all; flags, pedals and level tiles differ the same way; the two
// steering arrows are one drawing mirrored, in one colour; the wheel turns and the knob moves.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/window/icon_painter.h"
#include "platform/roles.h"

namespace wh::window {
namespace {

// One drawing: its points, relative to the box, and its colours.
struct Drawing {
    std::vector<ImVec2> points;
    std::set<ImU32> colours;

    // The same shape, whatever the colours.
    bool same_shape(const Drawing& other, float slack = 0.5f) const
    {
        if (points.size() != other.points.size()) return false;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (std::abs(points[i].x - other.points[i].x) > slack || std::abs(points[i].y - other.points[i].y) > slack)
                return false;
        return true;
    }
};

class Icons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // a test leaves no layout file behind
        io.DisplaySize = ImVec2(box, box);
        io.DeltaTime = 1.0f / 60.0f;
        io.Fonts->Build();
        ImGui::NewFrame();
    }
    void TearDown() override
    {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }

    Drawing draw(Icon icon, std::uint8_t variant = 0, IconStyle style = {})
    {
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        const IconPainter painter(ImGui::GetFont());
        painter.paint(list, icon, variant, {0.0f, 0.0f}, {box, box}, {1.0f, 1.0f, 1.0f, 1.0f}, style);
        Drawing d;
        for (const ImDrawVert& v : list.VtxBuffer) {
            d.points.push_back(v.pos);
            d.colours.insert(v.col);
        }
        return d;
    }

    static constexpr float box = 200.0f;
};

TEST_F(Icons, EveryIconDrawsMoreThanItsTile)
{
    const std::size_t tile = draw(Icon::none).points.size();
    for (std::size_t i = 1; i < enum_names(Icon{}).size(); ++i) {
        const auto icon = static_cast<Icon>(i);
        EXPECT_GT(draw(icon).points.size(), tile + 8) << enum_names(icon)[i] << " has no drawing";
    }
}

TEST_F(Icons, PicturesOfOneKindDifferInShape)
{
    auto all_differ = [this](Icon icon, int variants) {
        for (int a = 0; a < variants; ++a)
            for (int b = a + 1; b < variants; ++b)
                EXPECT_FALSE(draw(icon, static_cast<std::uint8_t>(a)).same_shape(draw(icon, static_cast<std::uint8_t>(b))))
                    << enum_names(icon)[static_cast<int>(icon)] << " " << a << " and " << b;
    };
    all_differ(Icon::avatar, 8);  // the women (4-7) are no recoloured men (0-3)
    // Flags of one design may share a shape: their colours tell them apart.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b) {
            const Drawing fa = draw(Icon::flag, static_cast<std::uint8_t>(a));
            const Drawing fb = draw(Icon::flag, static_cast<std::uint8_t>(b));
            EXPECT_TRUE(!fa.same_shape(fb) || fa.colours != fb.colours) << "flags " << a << " and " << b;
        }
    EXPECT_FALSE(draw(Icon::accelerator).same_shape(draw(Icon::brake)));
    EXPECT_NE(draw(Icon::accelerator).colours, draw(Icon::brake).colours);
    EXPECT_FALSE(draw(Icon::transport_level).same_shape(draw(Icon::feeding_level)));
    EXPECT_FALSE(draw(Icon::transport_level).same_shape(draw(Icon::level_locked)));
    EXPECT_FALSE(draw(Icon::sound_on).same_shape(draw(Icon::sound_off)));
}

TEST_F(Icons, TheSteeringArrowsAreOneDrawingMirroredInOneColour)
{
    const Drawing left = draw(Icon::steer_left);
    const Drawing right = draw(Icon::steer_right);
    EXPECT_EQ(left.colours, right.colours);
    std::multiset<std::pair<int, int>> mirrored, seen;
    for (const ImVec2& p : left.points) mirrored.insert({static_cast<int>(std::lround(box - p.x)), static_cast<int>(std::lround(p.y))});
    for (const ImVec2& p : right.points) seen.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
    EXPECT_EQ(mirrored.size(), seen.size());
    std::size_t shared = 0;
    for (const auto& p : seen) shared += mirrored.count(p) > 0;
    EXPECT_GT(shared, seen.size() * 9 / 10);
}

TEST_F(Icons, TheWheelTurnsAndTheKnobMoves)
{
    IconStyle turned;
    turned.turn = 1.0f;
    EXPECT_FALSE(draw(Icon::steering_wheel).same_shape(draw(Icon::steering_wheel, 0, turned)));
    IconStyle pushed;
    pushed.knob = {0.5f, -1.0f};
    EXPECT_FALSE(draw(Icon::joystick).same_shape(draw(Icon::joystick, 0, pushed)));
    // Nothing else turns.
    EXPECT_TRUE(draw(Icon::coin).same_shape(draw(Icon::coin, 0, turned)));
}

}  // namespace
}  // namespace wh::window
