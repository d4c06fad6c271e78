#include "level/coin_count.h"

#include <string>

#include "core/store_keys.h"
#include "platform/engine.h"
#include "platform/ui_text.h"

namespace wh {

void CoinCount::update()
{
    std::string now = std::to_string(engine().prefs().get_int(keys::money));
    TextBase& shown = *count;
    if (shown.text != now) shown.text = std::move(now);
}

}  // namespace wh
