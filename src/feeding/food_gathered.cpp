/*
 * Polls the level's collector every frame and formats its count; a level without one hides the
 * panel and leaves the old text.
 */
#include "feeding/food_gathered.h"

#include <algorithm>
#include <array>

#include "feeding/aniamlfood.h"
#include "feeding/multi_trigger_swap.h"
#include "platform/scene_object.h"
#include "platform/ui_text.h"

namespace wh {

std::string FoodGathered::gathered(const MultiTriggerSwap& c)
{
    const std::array<const std::string*, 3> tags{&c.targetTag, &c.targetTag1, &c.targetTag2};
    // The last tag goes untested, so three blank tags still give a valid index, 2.
    std::size_t listened = 0;
    while (listened + 1 < tags.size() && tags[listened]->empty()) ++listened;
    const int needed = MultiTriggerSwap::thresholds[listened];
    // With a threshold of 4, a count of 5 becomes 4 and -1 becomes 0.
    const int n = std::clamp(c.currentIndex, 0, needed);
    return std::to_string(n) + " / " + std::to_string(needed);
}

void FoodGathered::update()
{
    const MultiTriggerSwap* collector = collectors.get_if(food->levelindex);
    const bool out = collector != nullptr && collector->active();
    if (out) count->show(gathered(*collector));
    panel->set_active(out);
}

}  // namespace wh
