#include "app/window/window_app.h"

#include <SDL.h>
#include <GLES3/gl3.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/play_driver.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "app/window/advert_overlay.h"
#include "app/window/debug_panel.h"
#include "app/window/driving_input.h"
#include "app/window/screenshot.h"
#include "app/window/session_recorder.h"
#include "app/window/tone_audio.h"
#include "app/window/ui_painter.h"
#include "app/window/world_renderer.h"
#include "platform/data_folder_lock.h"
#include "platform/desktop_opener.h"
#include "platform/frame_view.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"

namespace wh::window {

namespace {

constexpr const char* ui_font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Glyphs are rasterised this large once and drawn smaller; the biggest title is 180 canvas px.
constexpr float ui_font_pixels = 96.0f;
// A finger's drag, in the touch axes' units per canvas pixel moved.
constexpr float drag_axis_per_canvas_pixel = 0.1f;
constexpr double step_seconds = 1.0 / PlayDriver::default_fps;

double seconds_since(std::uint64_t start)
{
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

class WindowApp {
public:
    explicit WindowApp(const WindowOptions& options) : options_(options)
    {
        for (const ScreenshotRequest& r : options.screenshots) shots_.push_back({r, false});
    }
    ~WindowApp() { close(); }

    int run()
    {
        if (!open()) return 2;
        int status = options_.script != nullptr ? play_script() : play();
        for (const Shot& shot : shots_) {
            if (shot.taken) continue;
            std::fprintf(stderr, "wildhaul: no screenshot at %g s: the game ended before\n", shot.request.seconds);
            status = std::max(status, 1);
        }
        if (screenshot_failed_) status = std::max(status, 1);
        return status;
    }

private:
    struct Shot {
        ScreenshotRequest request;
        bool taken = false;
    };

    // ---- The window -----------------------------------------------------------------------
    bool open()
    {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "wildhaul: cannot open a window (%s); try --headless\n", SDL_GetError());
            return false;
        }
        sdl_up_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("Wildhaul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                   options_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            std::fprintf(stderr, "wildhaul: cannot open a window (%s); try --headless\n", SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            std::fprintf(stderr, "wildhaul: no OpenGL ES 3.0 context (%s); try --headless\n", SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // A script plays as fast as it draws; a player gets the display's pace.
        SDL_GL_SetSwapInterval(options_.script != nullptr ? 0 : 1);

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        imgui_up_ = true;
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.Fonts->AddFontDefault();  // the debug panel's
        ImFontConfig config;
        config.OversampleH = 1;
        config.OversampleV = 1;
        ImFont* ui_font = nullptr;
        if (std::filesystem::exists(ui_font_file))
            ui_font = io.Fonts->AddFontFromFileTTF(ui_font_file, ui_font_pixels, &config,
                                                   io.Fonts->GetGlyphRangesDefault());
        if (ui_font == nullptr) ui_font = io.Fonts->Fonts[0];  // no DejaVu: the built-in font, scaled
        ImGui_ImplSDL2_InitForOpenGL(window_, context_);
        ImGui_ImplOpenGL3_Init("#version 300 es");
        backends_up_ = true;

        try {
            world_ = std::make_unique<WorldRenderer>();
        } catch (const ShaderError& error) {
            std::fprintf(stderr, "wildhaul: cannot draw the world: %s\n", error.what());
            return false;
        }
        painter_ = std::make_unique<UiPainter>(ui_font);
        overlay_ = std::make_unique<AdvertOverlay>(*painter_);
        audio_ = std::make_unique<ToneAudio>();
        return true;
    }

    void close()
    {
        audio_.reset();
        overlay_.reset();
        painter_.reset();
        world_.reset();
        if (backends_up_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
        }
        if (imgui_up_) ImGui::DestroyContext();
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (sdl_up_) SDL_Quit();
        backends_up_ = imgui_up_ = sdl_up_ = false;
        context_ = nullptr;
        window_ = nullptr;
    }

    glm::vec2 window_size() const
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    // ---- Drawing --------------------------------------------------------------------------
    // Draws one displayed frame: the world, the UI, the adverts, the debug panel; takes the
    // screenshots that are due (before the swap), then shows it.
    void present(double clock_seconds)
    {
        const std::uint64_t start = SDL_GetPerformanceCounter();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        if (scripted_pointer_) {
            // The backend polls the real pointer; a script's tap is where the script put it.
            io.MousePos = ImVec2(scripted_pointer_->x, scripted_pointer_->y);
            io.MouseDown[0] = false;
        }
        ImGui::NewFrame();
        int fb_w = 0, fb_h = 0;
        SDL_GL_GetDrawableSize(window_, &fb_w, &fb_h);
        const glm::vec2 window = window_size();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        if (driver_ != nullptr) {
            Engine& engine = driver_->engine();
            const glm::vec2 pointer = scripted_pointer_ ? *scripted_pointer_ : pointer_;
            const FrameHit under = pointer.x >= 0.0f ? view_.hit(FrameView::to_canvas(pointer, window)) : FrameHit{};
            view_.set_pointer(under.button, pointer_held_ ? pressed_.get_if() : nullptr);
            view_.set_focus(focused_.get_if());
            world_->draw(view_, fb_w, fb_h);
            times_.draw_calls = world_->draw_calls();
            painter_->draw(view_, list, window);
            overlay_->draw(view_, list, window, pointer);
            debug_.build(engine, driver_->inspector(), times_);
        } else {
            glViewport(0, 0, fb_w, fb_h);
            glClearColor(0.07f, 0.11f, 0.16f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            draw_refusal(list, window);
        }
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        for (Shot& shot : shots_) {
            if (shot.taken || clock_seconds + 1e-9 < shot.request.seconds) continue;
            shot.taken = true;
            if (const std::string why = write_screenshot(shot.request.file, fb_w, fb_h); !why.empty()) {
                std::fprintf(stderr, "wildhaul: screenshot: %s\n", why.c_str());
                screenshot_failed_ = true;
            }
        }
        times_.draw_ms = seconds_since(start) * 1000.0;
        SDL_GL_SwapWindow(window_);
        if (options_.frame_shown) options_.frame_shown();
    }

    void draw_refusal(ImDrawList& list, const glm::vec2& window)
    {
        const float s = UiRect::scale(window);
        const glm::vec2 c = window * 0.5f;
        const glm::vec2 half{760.0f * s, 300.0f * s};
        list.AddRectFilled(ImVec2(c.x - half.x, c.y - half.y), ImVec2(c.x + half.x, c.y + half.y),
                           IM_COL32(18, 38, 63, 245), 24.0f * s);
        painter_->centred_text(list, c - half + glm::vec2(40.0f * s), glm::vec2(c.x + half.x - 40.0f * s, c.y - 120.0f * s),
                               "Wildhaul is already running", 80.0f * s, IM_COL32(255, 255, 255, 255));
        painter_->centred_text(list, glm::vec2(c.x - half.x + 50.0f * s, c.y - 100.0f * s),
                               glm::vec2(c.x + half.x - 50.0f * s, c.y + 140.0f * s), refusal_, 40.0f * s,
                               IM_COL32(255, 236, 180, 255));
        painter_->centred_text(list, glm::vec2(c.x - half.x, c.y + 170.0f * s), c + half - glm::vec2(0.0f, 30.0f * s),
                               "Close this window and go on in the other one.", 40.0f * s,
                               IM_COL32(200, 215, 230, 255));
    }

    // Shows the message of a second game on the folder until the player closes the window (or
    // its last screenshot is taken, under a script).
    int show_refusal(const DataFolderInUse& refused)
    {
        refusal_ = refused.what();
        std::fprintf(stderr, "%s\n", refusal_.c_str());
        driver_ = nullptr;
        double clock = 0.0;
        while (true) {
            SDL_Event event;
            bool closed = false;
            while (SDL_PollEvent(&event)) {
                ImGui_ImplSDL2_ProcessEvent(&event);
                if (event.type == SDL_QUIT) closed = true;
            }
            present(clock);
            clock += step_seconds;
            if (closed) break;
            const bool shots_done = std::all_of(shots_.begin(), shots_.end(), [](const Shot& s) { return s.taken; });
            if (!shots_.empty() && shots_done) break;
            if (options_.script != nullptr && shots_.empty()) break;
            SDL_Delay(options_.script != nullptr ? 0 : 16);
        }
        return 2;
    }

    // ---- Between frames -------------------------------------------------------------------
    // Once per frame played: what the frame left for the window to show and sound.
    void frame_played()
    {
        overlay_->update(driver_->engine());
        refresh_view();
    }

    // The frame view of the model as it stands: after every frame, and after every tap, whose
    // bindings change what the next touch lands on. It sounds what was started meanwhile.
    void refresh_view()
    {
        view_.set_window(window_size());
        view_.build(driver_->engine());
        audio_->update(view_);
    }

    // A tap on `button` by the player or the script: recorded before it lands, since its
    // bindings may switch it away.
    void tap(Button& button)
    {
        if (recorder_) recorder_->clicked(button);
        audio_->tick(view_);
        button.click();
        refresh_view();
    }

    void start_recording()
    {
        if (options_.record.empty()) return;
        recorder_ = std::make_unique<SessionRecorder>(*driver_);
        driver_->set_launch_observer([this] { recorder_->begin(); });
    }

    void save_recording()
    {
        if (!recorder_) return;
        std::string why;
        if (!recorder_->write(options_.record, why)) std::fprintf(stderr, "wildhaul: record: %s\n", why.c_str());
    }

    // ---- A script drives the window -------------------------------------------------------
    int play_script()
    {
        RunnerOptions runner;
        runner.data_dir = options_.data_dir;
        runner.scene = options_.scene;
        runner.attach = [this](PlayDriver& driver) {
            driver_ = &driver;
            start_recording();
            driver.set_frame_observers([this] { if (recorder_) recorder_->before_frame(); },
                                       [this] {
                                           frame_played();
                                           pump_scripted_events();
                                           present(driver_->engine().real_time());
                                       });
        };
        runner.tap = [this](Button& button) { return scripted_tap(button); };
        runner.played = [this](const scenario::Command& command) {
            if (recorder_) recorder_->played(command);
        };
        std::optional<DataFolderInUse> refused;
        runner.refused = [&refused](const DataFolderInUse& e) { refused.emplace(e); };
        runner.finished = [this] { save_recording(); };
        const int status = run_scenario(*options_.script, runner);
        driver_ = nullptr;
        if (refused) return show_refusal(*refused);
        return status;
    }

    // A script's click lands where a finger would: on the middle of the button, which must be
    // what is on top there.
    std::string scripted_tap(Button& button)
    {
        Engine& engine = driver_->engine();
        const glm::vec2 window = window_size();
        if (overlay_->covering(engine)) return "a full-screen advert covers " + button.object().name();
        const UiRect* rect = button.object().get<UiRect>();
        if (rect == nullptr) return "the button " + button.object().name() + " has no place on screen";
        const ScreenRect r = rect->in_window(window);
        const glm::vec2 at = r.centre();
        if (at.x < 0 || at.y < 0 || at.x >= window.x || at.y >= window.y)
            return "the button " + button.object().name() + " is off the screen";
        const FrameHit hit = view_.hit(FrameView::to_canvas(at, window));
        if (hit.button != &button) {
            const std::string other = hit.element != nullptr ? hit.element->object->name() : std::string("nothing");
            return "the button " + button.object().name() + " is covered by " + other + " where a finger taps it";
        }
        scripted_pointer_ = at;
        tap(button);
        return {};
    }

    void pump_scripted_events()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            if (event.type == SDL_QUIT) driver_->engine().services().quit();
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1) debug_.toggle();
        }
    }

    // ---- The player plays -----------------------------------------------------------------
    int play()
    {
        const std::filesystem::path folder = options_.data_dir.empty() ? default_data_folder() : options_.data_dir;
        std::unique_ptr<PlayDriver> driver;
        try {
            driver = std::make_unique<PlayDriver>(folder);
        } catch (const DataFolderInUse& refused) {
            return show_refusal(refused);
        }
        driver_ = driver.get();
        Engine& engine = driver->engine();
        engine.services().set_link_opener([&engine](const std::string& address) {
            engine.log().info("open link: " + address);
            open_with_desktop(address);
        });
        // The player closes adverts: none closes by itself.
        engine.ad_network().set_auto_close(false);
        start_recording();
        driver->set_frame_observers([this] { if (recorder_) recorder_->before_frame(); }, [this] { frame_played(); });
        driver->launch(options_.scene);
        driver->frames(1);  // something to draw, and a launched game for the first click

        std::uint64_t last = SDL_GetPerformanceCounter();
        double owed = 0.0;
        bool running = true;
        while (running && !driver->quit()) {
            running = handle_events();
            const std::uint64_t now = SDL_GetPerformanceCounter();
            times_.frame_ms = static_cast<double>(now - last) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
            owed += static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            int steps = static_cast<int>(owed / step_seconds);
            if (steps > max_steps_per_frame) {
                steps = max_steps_per_frame;
                owed = 0.0;  // a stall is not made up: the game slows rather than leaps
            } else {
                owed -= steps * step_seconds;
            }
            for (int i = 0; i < steps && !driver->quit(); ++i) step();
            present(engine.real_time());
        }
        save_recording();
        driver_ = nullptr;
        return 0;
    }

    // One fixed step of the game, with this moment's input.
    void step()
    {
        Engine& engine = driver_->engine();
        const std::uint64_t start = SDL_GetPerformanceCounter();
        TouchInput& touch = engine.touch();
        if (touch_press_pending_) {
            touch.press();
            touch_press_pending_ = false;
        } else if (touch_release_pending_) {
            touch.release();
            touch_release_pending_ = false;
        }
        if (touch.pointer_held(0) || touch.pointer_down(0)) {
            touch.move(drag_.x, drag_.y);
            drag_ = {};
        }
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        DriveKeys held;
        if (focused_.get_if() == nullptr) {
            held.ahead = keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W];
            held.back = keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S];
            held.left = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A];
            held.right = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D];
        }
        // While someone walks, the keys walk them and the truck stands.
        Walker* walker = engine.find_component<Walker>();
        if (walker != nullptr) {
            const DriveInput input = DrivingInput::combine(held, {});
            walker->throttle = input.throttle;
            walker->steering = input.steering;
        }
        if (VehicleController* truck = DrivingInput::truck(engine)) {
            const bool on_controls = pointer_held_ && pressed_.get_if() == nullptr && !overlay_->covering(engine);
            const DriveInput input = walker != nullptr ? DriveInput{} : DrivingInput::combine(
                held, DrivingInput::on_screen(view_, pointer_, on_controls, window_size()));
            truck->throttle = input.throttle;
            truck->steering = input.steering;
        }
        driver_->frames(1);
        // A rewarded advert watched to its end earns its reward.
        if (overlay_->take_reward_due(engine) && engine.ad_network().reward_current() && recorder_)
            recorder_->advert_rewarded();
        times_.step_ms = seconds_since(start) * 1000.0;
    }

    // The frame's events; false once the player closes the window.
    bool handle_events()
    {
        Engine& engine = driver_->engine();
        const glm::vec2 window = window_size();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            const bool panel_has_mouse = ImGui::GetIO().WantCaptureMouse && debug_.shown();
            switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: set_background(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: set_background(false); break;
                default: break;
                }
                break;
            case SDL_KEYDOWN: key_down(event.key.keysym.sym); break;
            case SDL_TEXTINPUT:
                if (TextBase* field = focused_.get_if()) {
                    field->text += event.text.text;
                    if (recorder_) recorder_->typed(field->object().name(), field->text);
                }
                break;
            case SDL_MOUSEMOTION:
                pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
                if (touch_held_) {
                    const float per_pixel = drag_axis_per_canvas_pixel / std::max(UiRect::scale(window), 0.01f);
                    drag_ += glm::vec2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)) * per_pixel;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT || panel_has_mouse) break;
                pointer_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
                pointer_held_ = true;
                pointer_down(engine, window);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                pointer_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
                pointer_held_ = false;
                pointer_up(engine, window);
                break;
            default: break;
            }
        }
        return true;
    }

    void pointer_down(Engine& engine, const glm::vec2& window)
    {
        if (overlay_->covering(engine)) {
            if (overlay_->on_close(pointer_, window) && engine.ad_network().close_current() && recorder_)
                recorder_->advert_closed();
            return;
        }
        const FrameHit hit = view_.hit(FrameView::to_canvas(pointer_, window));
        if (hit.button != nullptr) {
            pressed_ = hit.button;
            return;
        }
        TextBase* field = hit.element != nullptr ? hit.element->field : nullptr;
        focused_ = field;
        if (field != nullptr) {
            SDL_StartTextInput();
            return;
        }
        SDL_StopTextInput();
        // Anywhere else the finger is on the touch controls.
        touch_held_ = true;
        touch_press_pending_ = true;
        touch_release_pending_ = false;
        drag_ = {};
    }

    void pointer_up(Engine& engine, const glm::vec2& window)
    {
        if (touch_held_) {
            touch_held_ = false;
            touch_release_pending_ = true;
        }
        Button* pressed = pressed_.get_if();
        pressed_ = static_cast<Button*>(nullptr);
        if (pressed == nullptr || overlay_->covering(engine)) return;
        // A tap lands when the finger lifts on the button it went down on.
        if (view_.hit(FrameView::to_canvas(pointer_, window)).button == pressed) tap(*pressed);
    }

    void key_down(SDL_Keycode key)
    {
        Engine& engine = driver_->engine();
        if (key == SDLK_F1) {
            debug_.toggle();
            return;
        }
        if (TextBase* field = focused_.get_if()) {
            if (key == SDLK_BACKSPACE && !field->text.empty()) {
                // Back one whole UTF-8 character.
                std::size_t cut = field->text.size() - 1;
                while (cut > 0 && (static_cast<unsigned char>(field->text[cut]) & 0xC0) == 0x80) --cut;
                field->text.erase(cut);
                if (recorder_) recorder_->typed(field->object().name(), field->text);
            } else if (key == SDLK_RETURN || key == SDLK_ESCAPE) {
                focused_ = static_cast<TextBase*>(nullptr);
                SDL_StopTextInput();
            }
            return;
        }
        if (key == SDLK_ESCAPE && !overlay_->covering(engine)) {
            // The scene's back: pause or resume a level, close the panel that is open.
            if (Button* b = view_.back()) tap(*b);
        }
    }

    void set_background(bool paused)
    {
        if (paused == in_background_) return;
        in_background_ = paused;
        driver_->engine().notify_background(paused);
        if (recorder_) recorder_->background(paused);
    }

    const WindowOptions& options_;
    std::vector<Shot> shots_;
    bool screenshot_failed_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdl_up_ = false, imgui_up_ = false, backends_up_ = false;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<AdvertOverlay> overlay_;
    std::unique_ptr<ToneAudio> audio_;
    FrameView view_;
    DebugPanel debug_;
    FrameTimes times_;
    std::unique_ptr<SessionRecorder> recorder_;
    PlayDriver* driver_ = nullptr;
    std::string refusal_;

    glm::vec2 pointer_{-1.0f};
    std::optional<glm::vec2> scripted_pointer_;
    bool pointer_held_ = false;
    Ref<Button> pressed_;
    Ref<TextBase> focused_;
    bool touch_held_ = false;
    bool touch_press_pending_ = false;
    bool touch_release_pending_ = false;
    glm::vec2 drag_{0.0f};
    bool in_background_ = false;
};

}  // namespace

std::filesystem::path default_data_folder()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "wildhaul";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : "/tmp";
    }
    return std::filesystem::path(home) / ".local" / "share" / "wildhaul";
}

int run_window(const WindowOptions& options)
{
    WindowApp app(options);
    return app.run();
}

}  // namespace wh::window
