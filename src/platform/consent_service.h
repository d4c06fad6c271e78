#pragma once
// The simulated consent service: asks whether the player must answer a consent form before
// adverts are requested, and shows the form when one is required. Tests and scenarios choose its
// answer; the game's start-up code uses update() and then load_and_show_form_if_required().
//
// Time: as the ad network. The engine owns one service, calls set_clock(real_now, frame) at the
// start of every frame, before any game code, and deliver(real_now, frame) once per frame on the
// game thread (it sets the clock too). An answer is due at once but never arrives in the frame
// that asked: each comes from the first deliver of a later frame, in request order.
//
// Owners: as the ad network's. Each request names the component it is for; its answer runs for
// that component through its engine's guard, and is dropped once the component is destroyed.
//
// Answers (read when the request is made)
//   none        update ok; form step ok, no form shown
//   form        update ok; form step shows the form, ok
//   error       update fails with "Consent info update failed."; form step ok, no form shown
//   form-error  update ok; form step fails with "Consent form failed."

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/timer_queue.h"

namespace wh {

class Component;

enum class ConsentAnswer { none, form, error, form_error };
std::string_view to_string(ConsentAnswer answer);  // "none", "form", "error", "form-error"
std::optional<ConsentAnswer> consent_answer_from_string(std::string_view text);

struct ConsentRequest {
    bool under_age = false;
};

class ConsentService {
public:
    // nullopt: done; otherwise the error's text.
    using Done = std::function<void(std::optional<std::string> error)>;

    // ---- Engine ---------------------------------------------------------------------------
    void set_clock(double real_now, std::uint64_t frame);
    void deliver(double real_now, std::uint64_t frame);

    // ---- Knob (tests, the runner) ---------------------------------------------------------
    void set_answer(ConsentAnswer answer) { answer_ = answer; }
    ConsentAnswer answer() const { return answer_; }

    // ---- SDK surface (the game) -----------------------------------------------------------
    void update(Component& owner, ConsentRequest request, Done on_done);
    void load_and_show_form_if_required(Component& owner, Done on_done);

    // ---- Readings (tests) -----------------------------------------------------------------
    // Whether a form has been shown to the player (set when that answer is delivered).
    bool form_shown() const { return form_shown_; }
    // The under-age flag of the latest update request; nullopt before any.
    std::optional<bool> last_under_age() const { return last_under_age_; }

private:
    void queue(std::function<void()> run);

    ConsentAnswer answer_ = ConsentAnswer::none;
    double now_ = 0.0;
    std::uint64_t frame_ = 0;
    TimerQueue<std::function<void()>> pending_;
    bool form_shown_ = false;
    std::optional<bool> last_under_age_;
};

}  // namespace wh
