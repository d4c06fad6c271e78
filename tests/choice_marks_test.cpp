// The player's choices as the frame view shows them: exactly one avatar and one flag marked, the
// ones the profile card shows; the control scheme the vehicles drive with marked, and a choice
// they do not take leaving the mark where it was; the skin worn marked in the garage while
// another is only previewed, with the skin on show pointed at and the skins not bought locked.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "core/store_keys.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "platform/vehicle_controller.h"

namespace wh {
namespace {

class ChoiceMarks : public ::testing::Test {
public:
    ~ChoiceMarks() override { VehicleController::set_control_scheme(0); }

    void launch(const char* scene)
    {
        driver.launch(scene);
        driver.frames(1);
    }
    void tap(std::string_view handler, std::optional<int> argument = std::nullopt)
    {
        ASSERT_TRUE(driver.click(handler, argument)) << handler;
        driver.frames(1);  // the marks follow at the next frame
    }
    // The shown elements, by object name, that are marked as chosen.
    std::vector<std::string> marked()
    {
        view.build(driver.engine());
        std::vector<std::string> out;
        for (const FrameElement& e : view.elements())
            if (e.selected) out.push_back(e.object->name());
        return out;
    }
    bool shown(const std::string& name)
    {
        view.build(driver.engine());
        for (const FrameElement& e : view.elements())
            if (e.object->name() == name) return true;
        return false;
    }

    PlayDriver driver;
    FrameView view;
};

using Names = std::vector<std::string>;

TEST_F(ChoiceMarks, TheAvatarAndTheFlagPickedAreMarked)
{
    launch("profile");
    EXPECT_EQ(marked(), Names{"Avatar 0"});  // a fresh install shows the first
    tap("ProfilePicChange", 2);
    EXPECT_EQ(marked(), Names{"Avatar 2"});
    tap("MALEPANEL");
    EXPECT_EQ(marked(), Names{});  // the women's group shows none of the men
    tap("ProfilePicChange", 6);
    EXPECT_EQ(marked(), Names{"Avatar 6"});
    tap("profilepic");
    EXPECT_EQ(marked(), Names{"Flag 0"});
    tap("FLAG");
    tap("profilepic");
    tap("flagPicChange", 5);  // moves on to the final panel
    EXPECT_EQ(driver.engine().prefs().get_int(keys::flagpic), 5);

    // The next launch shows the stored choices marked.
    launch("profile");
    tap("MALEPANEL");
    EXPECT_EQ(marked(), Names{"Avatar 6"});
    tap("profilepic");
    EXPECT_EQ(marked(), Names{"Flag 5"});
}

TEST_F(ChoiceMarks, TheControlsTheVehiclesDriveWithAreMarked)
{
    launch("MainMenu");
    tap("Seeting");
    EXPECT_EQ(marked(), Names{"Controls 0"});
    tap("ChangeControl", 2);
    EXPECT_EQ(marked(), Names{"Controls 2"});
    // Tilt and the joystick are stored, but the vehicles keep the wheel: so does the mark.
    tap("ChangeControl", 1);
    EXPECT_EQ(marked(), Names{"Controls 2"});
    tap("ChangeControl", 3);
    EXPECT_EQ(marked(), Names{"Controls 2"});
    tap("ChangeControl", 0);
    EXPECT_EQ(marked(), Names{"Controls 0"});
}

TEST_F(ChoiceMarks, TheSkinWornIsMarkedWhileAnotherIsPreviewed)
{
    driver.engine().prefs().set_int(keys::money, 1000);
    launch("MainMenu");
    tap("PLAY");
    EXPECT_EQ(marked(), Names{"Skin sample 0"});
    EXPECT_TRUE(shown("Skin sample 0 on show"));
    EXPECT_FALSE(shown("Skin sample 0 lock"));
    EXPECT_TRUE(shown("Skin sample 1 lock"));

    tap("NextTexture");
    tap("PurchaseTexture");  // 500 of the 1500 coins
    EXPECT_EQ(marked(), Names{"Skin sample 1"});
    EXPECT_FALSE(shown("Skin sample 1 lock"));

    tap("NextTexture");  // skin 2, not bought: a preview
    EXPECT_EQ(marked(), Names{"Skin sample 1"});
    EXPECT_TRUE(shown("Skin sample 2 on show"));
    EXPECT_FALSE(shown("Skin sample 1 on show"));
    EXPECT_TRUE(shown("Skin sample 2 lock"));
}

}  // namespace
}  // namespace wh
