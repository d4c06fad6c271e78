#include "level/coin_count.h"

#include <string>

#include "core/store_keys.h"
#include "platform/engine.h"
#include "platform/ui_text.h"

namespace wh {

void CoinCount::update()
{
    if (!looked_) {
        looked_ = true;
        for (SceneObject* o : engine().objects())
            if (o->tag() == coin_tag && o->active_in_hierarchy()) coins_.emplace_back(o);
    }
    std::string now;
    if (coins_.empty()) {
        now = std::to_string(engine().prefs().get_int(keys::money));
    } else {
        std::size_t taken = 0;
        for (const Ref<SceneObject>& coin : coins_) {
            const SceneObject* o = coin.get_if();
            if (o == nullptr || !o->active_in_hierarchy()) ++taken;
        }
        now = std::to_string(taken) + " / " + std::to_string(coins_.size());
    }
    count->show(now);
}

}  // namespace wh
