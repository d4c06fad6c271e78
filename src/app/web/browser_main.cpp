// The wildhaul page: the window front end in a browser tab, drawn with WebGL 2. The browser's
// frame callback is the host of the window's loop (window_loop.h): one pass per display frame,
// the browser doing the waiting. Everything runs on the page's one thread.
//
// What the page (web/page/) and this host share:
//   - the data folder is /wildhaul on IndexedDB (IDBFS), loaded before main runs; a frame that
//     wrote to the store ends by asking the page to sync it (web/page/page.js);
//   - the page takes the data folder's Web Lock before main runs, and DataFolderLock reads
//     whether it got it: a second tab of the game shows the game's own refusal;
//   - outside links open in a new tab; when the game quits, the page shows that it has ended;
//   - for its testers, the page reads the game's state through the game's own inspector and
//     frame view (wh_web_read, wh_web_ui), never through what the page drew.

#include <SDL.h>
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/play_driver.h"
#include "app/window/gl_window.h"
#include "app/window/presenter.h"
#include "app/window/scripted_tap.h"
#include "app/window/sdl_library.h"
#include "app/window/ui_context.h"
#include "app/window/window_app.h"
#include "app/window/window_error.h"
#include "app/window/window_loop.h"
#include "platform/data_folder_lock.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "platform/inspector.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using namespace wh;
using namespace wh::window;

constexpr const char* data_folder = "/wildhaul";

EM_JS(int, page_width, (), { return window.innerWidth; });
EM_JS(int, page_height, (), { return window.innerHeight; });
EM_JS(void, open_in_new_tab, (const char* address), { Module.whOpenLink(UTF8ToString(address)); });
EM_JS(void, game_ended, (int status), { Module.whGameEnded(status); });
EM_JS(void, frame_ended, (int frames, double ms), { Module.whFrameEnded(frames, ms); });
EM_JS(void, game_refused, (const char* message), { Module.whGameRefused(UTF8ToString(message)); });

// What the tab's game is made of. On the heap: the frame callback runs long after main returned.
struct Game {
    SdlLibrary sdl;
    GlWindow window{page_width(), page_height()};
    UiContext ui{window};
    WindowOptions options;
    std::optional<Presenter> presenter;
    std::optional<PlayDriver> driver;
    std::optional<WindowLoop> loop;
    long passes = 0;
};

Game* game = nullptr;

void start(Game& g)
{
    g.options.data_dir = data_folder;
    g.presenter.emplace(g.window, g.ui, g.options.screenshots, g.options.frame_shown);
    try {
        g.driver.emplace(g.options.data_dir);
    } catch (const DataFolderInUse& refused) {
        game_refused(refused.what());
        g.loop.emplace(g.window, g.ui, *g.presenter, g.options,
                       WindowNotice{"Wildhaul is already running", refused.what(),
                                    "Close this tab and go on in the other one.", 0.0, 0.0});
        return;
    }
    Engine& engine = g.driver->engine();
    engine.services().set_link_opener([&engine](const std::string& address) {
        engine.log().info("open link: " + address);
        open_in_new_tab(address.c_str());
    });
    // The player closes adverts: none closes by itself.
    engine.ad_network().set_auto_close(false);
    g.loop.emplace(g.window, g.ui, *g.presenter, g.options, *g.driver, nullptr);
}

void frame()
{
    const double began = emscripten_get_now();
    if (game->loop->pass()) {
        ++game->passes;
        // How long the pass took on the page's thread: what a frame of the game costs here.
        frame_ended(static_cast<int>(game->passes), emscripten_get_now() - began);
        return;
    }
    const int status = game->loop->status();
    emscripten_cancel_main_loop();
    // The store closes here, and the page syncs what it wrote last before it shows the end.
    delete game;
    game = nullptr;
    game_ended(status);
}

std::string json_text(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

}  // namespace

// web/sdl_helpers.js: brings in what SDL's audio needs from emscripten's library.
extern "C" void wh_include_sdl_helpers();

// For the page's testers: a value as the scenario language reads it ("scene", "pref.KEY", or an
// inspector path such as "Loading.loadingText.text"), or "error: why".
extern "C" EMSCRIPTEN_KEEPALIVE const char* wh_web_read(const char* path)
{
    static std::string out;
    if (game == nullptr || !game->driver) return out = "error: no game", out.c_str();
    Engine& engine = game->driver->engine();
    const std::string_view expr = path;
    if (expr == "scene") return out = engine.scene_name(), out.c_str();
    if (expr.starts_with("pref.")) {
        const PrefValue stored = engine.prefs().get(expr.substr(5));
        if (const auto* i = std::get_if<std::int32_t>(&stored)) return out = std::to_string(*i), out.c_str();
        if (const auto* s = std::get_if<std::string>(&stored)) return out = *s, out.c_str();
        return out = "absent", out.c_str();
    }
    const auto value = game->driver->inspector().resolve(expr);
    if (const auto* why = std::get_if<std::string>(&value)) return out = "error: " + *why, out.c_str();
    return out = std::get<InspectValue>(value).to_string(), out.c_str();
}

// For the page's testers: the UI as the frame view lays it out in the page, in CSS pixels — every
// button, text field and driving control with its object's name, its label, whether it is
// interactable, where a finger's tap on it lands ({x, y}, or {why} it cannot now), the handler of its first
// binding and its argument, every binding as [handler, argument], and its place: {"scene":…,"elements":[…], "advert":…, "close":{x, y}}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wh_web_ui()
{
    static std::string out;
    static FrameView view;
    if (game == nullptr || !game->driver) return out = "{\"scene\":null,\"elements\":[]}", out.c_str();
    const glm::vec2 window = game->window.size();
    view.set_window(window);
    view.build(game->driver->engine());
    const bool covered = game->presenter->overlay().covering(game->driver->engine());
    out = "{\"scene\":" + json_text(game->driver->engine().scene_name()) + ",\"elements\":[";
    bool first = true;
    for (const FrameElement& e : view.elements()) {
        if (e.button == nullptr && e.control == DrivingControl::none && e.field == nullptr) continue;
        const ScreenRect r = FrameView::to_window(e.rect, window);
        std::string handler;
        std::string argument = "null";
        // Where a finger's tap lands on the button, as the window aims a script's: nowhere while
        // something is drawn over it (a notice, a panel) or an advert covers the screen.
        std::string tap = "null";
        if (e.button != nullptr) {
            const TapPoint aim = aim_tap(view, covered, *e.button, window);
            tap = aim.at ? "{\"x\":" + number(aim.at->x) + ",\"y\":" + number(aim.at->y) + "}"
                         : "{\"why\":" + json_text(aim.why) + "}";
        }
        std::string binds;
        if (e.button != nullptr)
            for (const auto& b : e.button->bindings)
                binds += std::string(binds.empty() ? "" : ",") + "[" + json_text(b.handler) + "," +
                         (b.argument ? std::to_string(*b.argument) : "null") + "]";
        if (e.button != nullptr && !e.button->bindings.empty()) {
            handler = e.button->bindings.front().handler;
            if (e.button->bindings.front().argument) argument = std::to_string(*e.button->bindings.front().argument);
        }
        out += std::string(first ? "" : ",") + "{\"object\":" + json_text(e.object ? e.object->name() : "") +
               ",\"label\":" + json_text(e.label) + ",\"handler\":" + json_text(handler) + ",\"argument\":" + argument + ",\"binds\":[" + binds + "]" +
               ",\"button\":" + (e.button != nullptr ? "true" : "false") +
               ",\"interactable\":" + (e.interactable ? "true" : "false") + ",\"tap\":" + tap +
               ",\"field\":" + (e.field != nullptr ? "true" : "false") +
               ",\"control\":" + json_text(enum_names(e.control)[static_cast<std::size_t>(e.control)]) +
               ",\"x\":" + number(r.min.x) + ",\"y\":" + number(r.min.y) + ",\"w\":" + number(r.max.x - r.min.x) +
               ",\"h\":" + number(r.max.y - r.min.y) + "}";
        first = false;
    }
    // The full-screen advert on screen, and the middle of its close button as the overlay places it.
    const AdOnScreen advert = view.advert().on_screen;
    out += "],\"advert\":" + std::string(advert == AdOnScreen::none ? "false" : "true");
    glm::vec2 sum{0.0f};
    int hits = 0;
    for (float y = 0.0f; y < window.y; y += 4.0f)
        for (float x = 0.0f; x < window.x; x += 4.0f)
            if (game->presenter->overlay().on_close({x, y}, window)) {
                sum += glm::vec2{x, y};
                ++hits;
            }
    if (advert != AdOnScreen::none && hits > 0)
        out += ",\"close\":{\"x\":" + number(sum.x / static_cast<float>(hits)) + ",\"y\":" + number(sum.y / static_cast<float>(hits)) + "}";
    out += "}";
    return out.c_str();
}

// For the page's testers: where a point `offset` metres from the object at inspector path `path`,
// in the object's own frame (x right, y up, z ahead), stands on the page (CSS pixels), seen by the
// current camera: {"x":…,"y":…,"depth":…} (depth in metres along the view), or {} when there is
// no camera or no such object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wh_web_project(const char* path, float right, float up, float ahead)
{
    static std::string out;
    static FrameView view;
    out = "{}";
    if (game == nullptr || !game->driver) return out.c_str();
    const glm::vec2 window = game->window.size();
    view.set_window(window);
    view.build(game->driver->engine());
    const auto value = game->driver->inspector().resolve(path);
    const auto* found = std::get_if<InspectValue>(&value);
    if (view.camera() == nullptr || found == nullptr || found->object == nullptr) return out.c_str();
    const FrameCamera& camera = *view.camera();
    const SceneObject& object = *found->object;
    const glm::vec3 world = object.position() + object.rotation() * glm::vec3{right, up, ahead};
    // The camera looks along its +Z, +X right and +Y up (as the world renderer draws); the page's
    // y grows downwards.
    const glm::vec3 seen = glm::inverse(camera.rotation) * (world - camera.position);
    const float focal = (window.y / 2.0f) / std::tan(glm::radians(camera.field_of_view) / 2.0f);
    out = "{\"x\":" + number(window.x / 2.0f + focal * seen.x / seen.z) + ",\"y\":" +
          number(window.y / 2.0f - focal * seen.y / seen.z) + ",\"depth\":" + number(seen.z) + "}";
    return out.c_str();
}

int main()
{
    wh_include_sdl_helpers();
    try {
        game = new Game;
        start(*game);
    } catch (const WindowError& failed) {
        std::fprintf(stderr, "wildhaul: %s\n", failed.what());
        delete game;
        game = nullptr;
        game_ended(2);
        return 2;
    }
    // 0: at the display's own rate, from the browser's frame callback.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
