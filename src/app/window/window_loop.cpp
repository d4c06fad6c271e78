#include "app/window/window_loop.h"

#include <SDL.h>

#include <utility>

#include "app/play_driver.h"
#include "app/scenario_runner.h"
#include "app/window/gl_window.h"
#include "app/window/quit_signals.h"
#include "app/window/scripted_tap.h"
#include "app/window/session_recorder.h"
#include "app/window/ui_context.h"
#include "app/window/window_app.h"
#include "platform/engine.h"

namespace wh::window {

WindowLoop::WindowLoop(GlWindow& window, UiContext& ui, Presenter& presenter, const WindowOptions& options,
                       PlayDriver* driver, SessionRecorder* recorder)
    : window_(window),
      ui_(ui),
      presenter_(presenter),
      options_(options),
      stepper_(0.0),
      driver_(driver),
      recorder_(recorder),
      clock_start_(SDL_GetPerformanceCounter())
{
    if (driver_ != nullptr)
        applier_.emplace(*driver_, view_, [this] { refresh_view(); }, presenter_.overlay(), presenter_.debug(), audio_,
                         recorder_);
    // SDL starts with the system's text input on; it is on only while a field takes the keys.
    SDL_StopTextInput();
}

WindowLoop::WindowLoop(GlWindow& window, UiContext& ui, Presenter& presenter, const WindowOptions& options,
                       PlayDriver& driver, SessionRecorder* recorder)
    : WindowLoop(window, ui, presenter, options, &driver, recorder)
{
    // A player gets the display's pace where it gives one; the loop's own wait paces the rest.
    window_.set_vsync(true);
    driver.launch(options.scene);
    play_frame();  // something to draw, and a launched game for the first click
    // The launch took its time: the steps count from here.
    stepper_ = FixedStepper(seconds());
}

WindowLoop::WindowLoop(GlWindow& window, UiContext& ui, Presenter& presenter, const WindowOptions& options,
                       ScenarioRun& run, SessionRecorder* recorder)
    : WindowLoop(window, ui, presenter, options, &run.driver(), recorder)
{
    run_ = &run;
    // A script plays as fast as it draws.
    window_.set_vsync(false);
}

WindowLoop::WindowLoop(GlWindow& window, UiContext& ui, Presenter& presenter, const WindowOptions& options,
                       WindowNotice notice)
    : WindowLoop(window, ui, presenter, options, nullptr, nullptr)
{
    notice_ = std::move(notice);
    window_.set_vsync(options.script == nullptr);
}

WindowLoop::~WindowLoop() = default;

double WindowLoop::seconds() const
{
    return static_cast<double>(SDL_GetPerformanceCounter() - clock_start_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool WindowLoop::pass()
{
    if (ended_) return false;
    const double now = seconds();
    const PlayerInput input = poll();
    if (driver_ == nullptr)
        notice_pass(input);
    else if (run_ != nullptr)
        script_pass(input);
    else
        player_pass(input, now);
    return !ended_;
}

double WindowLoop::wait_seconds() const
{
    if (ended_ || run_ != nullptr) return 0.0;
    if (driver_ == nullptr) return options_.script != nullptr ? 0.0 : FixedStepper::step_seconds;
    return stepper_.seconds_to_next(seconds());
}

int WindowLoop::status() const { return std::max(status_, presenter_.report_shots()); }

PlayerInput WindowLoop::poll()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ui_.process(event);
        gamepads_.add(event);
        mapper_.add(event, presenter_.debug().shown() && ui_.wants_mouse());
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            window_.note_place();
    }
    // A hang-up or SIGQUIT ends the window as closing it does.
    if (quit_signalled()) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        mapper_.add(quit, false);
    }
    return mapper_.take(SDL_GetKeyboardState(nullptr));
}

void WindowLoop::player_pass(const PlayerInput& input, double now)
{
    for (const PlayerInput::Event& event : input.events)
        if (const auto* key = std::get_if<PlayerInput::KeyPress>(&event); key && key->key == PlayerInput::Key::full_screen)
            window_.toggle_full_screen();
    const glm::vec2 window = window_.size();
    applier_->apply(input, window);
    sync_text_input();
    // A tap or a key may have changed what shows, with no step to follow in this pass.
    if (!input.events.empty()) refresh_view();
    const int steps = stepper_.steps_due(now);
    int played = 0;
    for (; played < steps && !driver_->quit(); ++played) {
        const double start = seconds();
        applier_->before_step(input.held, window, input.pad);
        play_frame();
        applier_->after_step();
        presenter_.times().step_ms = (seconds() - start) * 1000.0;
    }
    present(input, played > 0);
    if (input.quit || driver_->quit()) ended_ = true;
}

void WindowLoop::script_pass(const PlayerInput& input)
{
    // The script has the game: the player's pointer and keys play no part in it, but closing
    // the window quits the game, and F1 shows the debug panel.
    if (input.quit) driver_->engine().services().quit();
    for (const PlayerInput::Event& event : input.events)
        if (const auto* key = std::get_if<PlayerInput::KeyPress>(&event); key && key->key == PlayerInput::Key::debug_panel)
            presenter_.debug().toggle();
    ScenarioRun::Need need = run_->next();
    while (const auto* tap = std::get_if<ScenarioRun::Tap>(&need)) {
        run_->landed(scripted_tap(*tap->button));
        need = run_->next();
    }
    if (const auto* done = std::get_if<ScenarioRun::Done>(&need)) {
        status_ = done->status;
        ended_ = true;
        return;
    }
    play_frame();
    present(input, true);
}

void WindowLoop::notice_pass(const PlayerInput& input)
{
    const double clock = notice_.clock + notice_shown_for_;
    if (window_.shown() && (!drawn_ || input.redraw || presenter_.shot_due(clock))) {
        presenter_.draw_notice(notice_.title, notice_.message, notice_.footer, clock);
        drawn_ = true;
    }
    notice_shown_for_ += FixedStepper::step_seconds;
    bool ends = input.quit;
    if (notice_.seconds <= 0.0) {
        // Until closed; a script has nothing to play: shown once, or until every screenshot
        // asked for is taken of it.
        const bool shots_done = presenter_.shots_asked() && presenter_.all_shots_taken();
        ends |= shots_done || (options_.script != nullptr && !presenter_.shots_asked());
    } else {
        // A few seconds, or until a key or a tap; a script's, once.
        ends |= options_.script != nullptr || notice_shown_for_ >= notice_.seconds;
        for (const PlayerInput::Event& event : input.events)
            ends |= std::holds_alternative<PlayerInput::KeyPress>(event) ||
                    std::holds_alternative<PlayerInput::PointerUp>(event);
    }
    if (ends) {
        status_ = 2;
        ended_ = true;
    }
}

// One frame of the game, and what it left for the window to show and sound.
void WindowLoop::play_frame()
{
    if (recorder_ != nullptr) recorder_->before_frame();
    driver_->frames(1);
    presenter_.overlay().update(driver_->engine());
    refresh_view();
}

std::string WindowLoop::scripted_tap(Button& button)
{
    // The commands since the last frame may have changed what is on screen.
    refresh_view();
    const TapPoint aim =
        aim_tap(view_, presenter_.overlay().covering(driver_->engine()), button, window_.size());
    if (!aim.at) return aim.why;
    scripted_pointer_ = aim.at;
    applier_->tap(button);
    return {};
}

// The model may have changed: the view reads it again (its revision moves if what it shows did),
// and what it started sounds.
void WindowLoop::refresh_view()
{
    view_.set_window(window_.size());
    view_.build(driver_->engine());
    audio_.update(view_);
}

// What the pointer is over and holds, and the field typed into, marked on the view.
void WindowLoop::point_view()
{
    const PointerState pointer = applier_->pointer();
    const glm::vec2 at = scripted_pointer_.value_or(pointer.position);
    const bool covered = view_.advert().on_screen != AdOnScreen::none;
    const FrameHit hit = at.x >= 0.0f && !covered ? view_.hit(FrameView::to_canvas(at, window_.size())) : FrameHit{};
    view_.set_pointer(hit.button, pointer.held ? pointer.pressed : nullptr);
    view_.set_focus(applier_->focused());
    view_.set_highlight(applier_->highlighted());
}

void WindowLoop::present(const PlayerInput& input, bool stepped)
{
    if (!window_.shown()) return;
    if (input.redraw) refresh_view();  // the window's shape may have changed
    point_view();
    const Engine& engine = driver_->engine();
    const double clock = engine.real_time();
    const glm::vec2 pointer = scripted_pointer_.value_or(applier_->pointer().position);
    const AdvertOverlay& overlay = presenter_.overlay();
    const bool on_close = view_.advert().on_screen != AdOnScreen::none && overlay.on_close(pointer, window_.size());
    // The debug panel is ImGui's own, with the frame times and the log: while it is up it is
    // drawn whenever something happened.
    const bool panel = presenter_.debug().shown();
    const bool changed = view_.revision() != drawn_revision_ || on_close != drawn_on_close_ || panel != drawn_panel_ ||
                         (panel && (stepped || !input.events.empty()));
    if (drawn_ && !changed && !input.redraw && !presenter_.shot_due(clock)) return;
    const double now = seconds();
    if (drawn_) presenter_.times().frame_ms = (now - drawn_at_) * 1000.0;
    drawn_ = true;
    drawn_at_ = now;
    drawn_revision_ = view_.revision();
    drawn_on_close_ = on_close;
    drawn_panel_ = panel;
    presenter_.draw(view_, *driver_, pointer, scripted_pointer_.has_value(), clock);
}

void WindowLoop::sync_text_input()
{
    if (applier_->typing() == text_input_) return;
    text_input_ = applier_->typing();
    if (text_input_)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace wh::window
