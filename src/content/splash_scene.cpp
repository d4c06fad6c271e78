#include "content/splash_scene.h"

#include "ads/admob_ad_manager.h"

#include "content/scene_kit.h"
#include "platform/ui_text.h"
#include "shell/splash.h"

namespace wh::content {

void build_splash_scene(Engine& engine)
{
    // The advertising manager lives here and stays for the whole run.
    object(engine, "Advertising").add<AdmobAdManager>();
    SceneObject& screen = object(engine, "Splash screen");
    object(engine, "Title", &screen).add<Text>().text = "Wildhaul";
    Loading& loading = loader(engine);
    object(engine, "SPLASH").add<SPLASH>().LL = &loading;
}

}  // namespace wh::content
