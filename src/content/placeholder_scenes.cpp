/*
 * Puts a single line of text over the backdrop and adds CallAds and a loader; it places no button
 * of its own here.
 */
#include "content/placeholder_scenes.h"

#include "ads/call_ads.h"
#include "content/scene_kit.h"

namespace wh::content {

void build_placeholder_scene(Engine& engine)
{
    using namespace ui_style;
    object(engine, "CallAds").add<CallAds>();
    SceneObject& ui = screen(engine, "UI", nullptr, true, ui_style::backdrop);
    text(engine, "Coming soon", &ui, {centre, {1400.0f, 160.0f}}, "Animal feeding is on its way", heading);
    loader(engine);
}

}  // namespace wh::content
