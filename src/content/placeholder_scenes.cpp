#include "content/placeholder_scenes.h"

#include "ads/call_ads.h"
#include "content/scene_kit.h"

namespace wh::content {

void build_placeholder_scene(Engine& engine)
{
    object(engine, "CallAds").add<CallAds>();
    loader(engine);
}

}  // namespace wh::content
