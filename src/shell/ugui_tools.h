#pragma once
// A marker the UI's scenes hold: no fields, no behaviour.

#include "platform/component.h"

namespace wh {

class uGUITools : public Component {
    WH_COMPONENT(uGUITools)
};

}  // namespace wh
