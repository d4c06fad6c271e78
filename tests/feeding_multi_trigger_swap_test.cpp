// The food collector (MultiTriggerSwap) on a volume of our own in the real feeding scene, level 0,
// whose controller's end of the feeding shows by its finishing cutscene switching on.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "core/store_keys.h"
#include "feeding/aniamlfood.h"
#include "feeding/multi_trigger_swap.h"
#include "platform/collider.h"
#include "platform/engine.h"

namespace wh {
namespace {

class MultiTriggerSwapTest : public ::testing::Test {
protected:
    MultiTriggerSwapTest()
    {
        engine.prefs().set_int(keys::CurrentLevelGameplay1, 0);
        driver.launch("AnimalFood");
        driver.frames(1);
        food = engine.find_component<ANIAMLFOOD>();
    }

    // A collector far from the level, each list holding `length` objects of its own, all off.
    MultiTriggerSwap& collector(std::size_t length = 6)
    {
        SceneObject& o = engine.create_object("test collector " + std::to_string(collectors_));
        o.set_position({-5000.0f, 0.0f, 100.0f * static_cast<float>(collectors_++)});
        Collider& volume = o.add<Collider>();
        volume.size = {2, 2, 2};
        volume.trigger = true;
        MultiTriggerSwap& swap = o.add<MultiTriggerSwap>();
        swap.anim = food;
        for (RefList<SceneObject>* list :
             {&swap.playerObjectsToEnable, &swap.playerObjectsToEnable1, &swap.playerObjectsToEnable2})
            for (std::size_t i = 0; i < length; ++i) list->push_back(&engine.create_object("shown", &o));
        for (SceneObject* child : o.children()) child->set_active(false);
        return swap;
    }
    // A piece tagged `tag` that enters `swap`'s volume; the contact is heard at the next physics
    // step, which two frames always hold.
    SceneObject& enter(MultiTriggerSwap& swap, const std::string& tag)
    {
        SceneObject& piece = engine.create_object("piece " + tag);
        piece.set_tag(tag);
        piece.add<Collider>().size = {0.5f, 0.5f, 0.5f};
        engine.physics().place_inside(piece, require(swap.object().get<Collider>(), "the collector's volume"));
        driver.frames(2);
        return piece;
    }
    // Whether the end of the feeding has started since the last look.
    bool feeding_ended()
    {
        SceneObject& cutscene = food->finishcutscene[0];
        const bool on = cutscene.active_self();
        cutscene.set_active(false);
        return on;
    }
    static std::vector<int> shown(const RefList<SceneObject>& list)
    {
        std::vector<int> on;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (SceneObject* o = list.get_if(static_cast<long long>(i)); o != nullptr && o->active_self())
                on.push_back(static_cast<int>(i));
        return on;
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    ANIAMLFOOD* food = nullptr;
    int collectors_ = 0;
};

// One index for the three lists: two grass then two mixed feed show entries 0 and 1 of the grass
// list and 2 and 3 of the mixed feed's, and the fourth piece reaches the threshold.
TEST_F(MultiTriggerSwapTest, PiecesOfDifferentTagsAdvanceTheOneSharedIndex)
{
    MultiTriggerSwap& swap = collector();
    const char* order[] = {"grass", "grass", "mixfood", "mixfood"};
    for (int i = 0; i < 4; ++i) {
        SceneObject& piece = enter(swap, order[i]);
        EXPECT_FALSE(piece.active_self()) << "piece " << i << " is taken";
        EXPECT_EQ(feeding_ended(), i == 3) << "after piece " << i;
    }
    EXPECT_EQ(swap.currentIndex, 4);
    EXPECT_EQ(shown(swap.playerObjectsToEnable), (std::vector<int>{0, 1}));
    EXPECT_EQ(shown(swap.playerObjectsToEnable1), std::vector<int>{});
    EXPECT_EQ(shown(swap.playerObjectsToEnable2), (std::vector<int>{2, 3}));
}

TEST_F(MultiTriggerSwapTest, EachTagHasItsThreshold)
{
    for (const auto& [tag, threshold] : {std::pair{"grass", 4}, std::pair{"cowgrass", 6}, std::pair{"mixfood", 4}}) {
        SCOPED_TRACE(tag);
        MultiTriggerSwap& swap = collector();
        for (int i = 1; i < threshold; ++i) enter(swap, tag);
        EXPECT_FALSE(feeding_ended());
        enter(swap, tag);
        EXPECT_TRUE(feeding_ended());
    }
}

// Past the threshold every piece that still shows an entry starts the end of the feeding again;
// once the list is used up a piece is only taken.
TEST_F(MultiTriggerSwapTest, EveryShowingPiecePastTheThresholdStartsTheEndAgain)
{
    MultiTriggerSwap& swap = collector(6);
    for (int i = 0; i < 4; ++i) enter(swap, "grass");
    EXPECT_TRUE(feeding_ended());
    enter(swap, "grass");
    EXPECT_TRUE(feeding_ended());
    enter(swap, "grass");
    EXPECT_TRUE(feeding_ended());
    SceneObject& spare = enter(swap, "grass");
    EXPECT_FALSE(spare.active_self());
    EXPECT_FALSE(feeding_ended());
    EXPECT_EQ(swap.currentIndex, 6);
}

// An absent entry stops the piece there: it is taken, and the index stays for the next piece.
TEST_F(MultiTriggerSwapTest, AnAbsentEntryTakesThePieceWithoutAdvancing)
{
    MultiTriggerSwap& swap = collector(3);
    swap.playerObjectsToEnable.set(1, nullptr);
    enter(swap, "grass");
    ASSERT_EQ(swap.currentIndex, 1);
    SceneObject& second = enter(swap, "grass");
    SceneObject& third = enter(swap, "grass");
    EXPECT_FALSE(second.active_self());
    EXPECT_FALSE(third.active_self());
    EXPECT_EQ(swap.currentIndex, 1);
    EXPECT_EQ(shown(swap.playerObjectsToEnable), std::vector<int>{0});
}

// Tags compare exactly: one differing only in capitals, or any other, leaves the piece where it is.
TEST_F(MultiTriggerSwapTest, OnlyAnExactTagIsCollected)
{
    MultiTriggerSwap& swap = collector();
    for (const char* tag : {"Grass", "GRASS", "CowGrass", "MixFood", "grass ", "collector", "Player"}) {
        SCOPED_TRACE(tag);
        SceneObject& piece = enter(swap, tag);
        EXPECT_TRUE(piece.active_self());
        EXPECT_EQ(swap.currentIndex, 0);
    }
}

// The first tag that matches picks the list and its threshold, and no other is tried.
TEST_F(MultiTriggerSwapTest, TheFirstMatchingTagDecides)
{
    MultiTriggerSwap& swap = collector();
    swap.targetTag1 = "grass";  // shadowed by targetTag: the cow grass list and its 6 are never used
    for (int i = 0; i < 4; ++i) enter(swap, "grass");
    EXPECT_TRUE(feeding_ended());
    EXPECT_EQ(shown(swap.playerObjectsToEnable), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(shown(swap.playerObjectsToEnable1), std::vector<int>{});
}

}  // namespace
}  // namespace wh
