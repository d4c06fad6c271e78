#pragma once
// The player's coins on the driving controls: the balance ("money") on `count`, read from the
// store each frame, so a coin picked up on the road shows at once. It only reads the store.

#include "platform/component.h"
#include "platform/ref.h"

namespace wh {

class TextBase;

class CoinCount : public Component {
    WH_COMPONENT(CoinCount)
public:
    Ref<TextBase> count;

    WH_FIELDS(count)

protected:
    void start() override { update(); }
    void update() override;
};

}  // namespace wh
