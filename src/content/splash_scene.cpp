#include "content/splash_scene.h"

#include "ads/admob_ad_manager.h"
#include "content/scene_kit.h"
#include "shell/splash.h"

namespace wh::content {

void build_splash_scene(Engine& engine)
{
    using namespace ui_style;
    // The advertising manager lives here and stays for the whole run.
    object(engine, "Advertising").add<AdmobAdManager>();
    SceneObject& splash = screen(engine, "Splash screen", nullptr, true, Colour::hex(0x143D2B));
    text(engine, "Title", &splash, {centre, {1400.0f, 260.0f}, {0.0f, -60.0f}}, "Wildhaul", 180.0f);
    text(engine, "Tagline", &splash, {centre, {1200.0f, 90.0f}, {0.0f, 120.0f}}, "Animal transport and feeding", label);
    SPLASH& controller = object(engine, "SPLASH").add<SPLASH>();
    controller.LL = &loader(engine);
}

}  // namespace wh::content
