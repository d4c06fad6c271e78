#include "platform/consent_service.h"

#include <utility>

namespace wh {

namespace {
constexpr double due_tolerance = 1e-7;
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
    // Answers queued by a handler below carry this frame and stop the walk.
    while (!pending_.empty() && pending_.front().frame < frame && pending_.front().due <= real_now + due_tolerance) {
        auto run = std::move(pending_.front().run);
        pending_.pop_front();
        run();
    }
}

void ConsentService::queue(std::function<void()> run) { pending_.push_back({now_, frame_, std::move(run)}); }

void ConsentService::update(ConsentRequest request, Done on_done)
{
    last_under_age_ = request.under_age;
    std::optional<std::string> error;
    if (answer_ == ConsentAnswer::error) error = std::string(update_failed);
    queue([on_done = std::move(on_done), error = std::move(error)] {
        if (on_done) on_done(error);
    });
}

void ConsentService::load_and_show_form_if_required(Done on_done)
{
    const ConsentAnswer answer = answer_;
    queue([this, answer, on_done = std::move(on_done)] {
        std::optional<std::string> error;
        if (answer == ConsentAnswer::form) form_shown_ = true;
        if (answer == ConsentAnswer::form_error) error = std::string(form_failed);
        if (on_done) on_done(error);
    });
}

}  // namespace wh
