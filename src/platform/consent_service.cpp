/*
 * Turns each consent request into a closure that holds the owner's handle and the chosen answer,
 * and queues it under the current time and frame. deliver() later runs the due closures, which
 * pass their results to the owner through deliver_to. The clock must be set before a frame's
 * requests are made, or they carry an old stamp.
 */
#include "platform/consent_service.h"

#include <utility>

#include "platform/engine.h"

namespace wh {

namespace {
constexpr std::string_view update_failed = "Consent info update failed.";
constexpr std::string_view form_failed = "Consent form failed.";
constexpr ConsentAnswer answers[] = {ConsentAnswer::none, ConsentAnswer::form, ConsentAnswer::error,
                                     ConsentAnswer::form_error};
}  // namespace

std::string_view to_string(ConsentAnswer answer)
{
    switch (answer) {
    case ConsentAnswer::none: return "none";
    case ConsentAnswer::form: return "form";
    case ConsentAnswer::error: return "error";
    case ConsentAnswer::form_error: return "form-error";
    }
    return "none";
}

std::optional<ConsentAnswer> consent_answer_from_string(std::string_view text)
{
    for (ConsentAnswer answer : answers)
        if (to_string(answer) == text) return answer;
    return std::nullopt;
}

void ConsentService::set_clock(double real_now, std::uint64_t frame)
{
    now_ = real_now;
    frame_ = frame;
}

void ConsentService::deliver(double real_now, std::uint64_t frame)
{
    set_clock(real_now, frame);
    pending_.run_due(real_now, frame, [](std::function<void()>& run) { run(); });
}

void ConsentService::queue(std::function<void()> run) { pending_.push(now_, frame_, std::move(run)); }

void ConsentService::update(Component& owner, ConsentRequest request, Done on_done)
{
    last_under_age_ = request.under_age;
    std::optional<std::string> error;
    if (answer_ == ConsentAnswer::error) error = std::string(update_failed);
    // Captures the handle, not the component, which may be destroyed before the answer is due.
    queue([owner = owner.handle(), on_done = std::move(on_done), error = std::move(error)] {
        if (on_done) deliver_to(owner, "consent update answer", [&] { on_done(error); });
    });
}

void ConsentService::load_and_show_form_if_required(Component& owner, Done on_done)
{
    // Copied now, so a later set_answer() cannot change a request already queued.
    const ConsentAnswer answer = answer_;
    queue([this, owner = owner.handle(), answer, on_done = std::move(on_done)] {
        std::optional<std::string> error;
        // Set outside the on_done test, so the form counts as shown even without a handler or a
        // live owner.
        if (answer == ConsentAnswer::form) form_shown_ = true;
        if (answer == ConsentAnswer::form_error) error = std::string(form_failed);
        if (on_done) deliver_to(owner, "consent form answer", [&] { on_done(error); });
    });
}

}  // namespace wh
