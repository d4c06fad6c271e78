#pragma once
// The scenario runner's commands as coroutines that stop wherever they need their host: a
// command that advances time is written as a plain loop over its frames, and each frame it
// wants is a suspension that hands ScenarioRun::Frame to whoever resumes it.
//
//     RunnerSteps Runner::drag(...)
//     {
//         for (int i = 0; i < frames; ++i) {
//             touch.move(dx, dy);
//             co_await next_frame();      // the runner's awaiter: sets need() to Frame
//         }
//     }
//
// Like Routine, a RunnerSteps is lazy and move-only, and destroys its frame with itself. next()
// runs it to its next suspension; an exception thrown by the body comes out of next(), so a
// coroutine that resumes another (`while (inner.next()) co_yield inner.need();`) sees it where
// it resumed, as if it had made the call itself. Only what Routine uses is used here
// (suspend_always, coroutine_handle, a promise's yield and await), which the browser build's
// compiler offers as well.

#include "platform/std_compat.h"
#include <exception>
#include <utility>

#include "app/scenario_runner.h"

namespace wh {

class [[nodiscard]] RunnerSteps {
public:
    struct promise_type {
        RunnerSteps get_return_object() { return RunnerSteps(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        // Passes on what a coroutine it resumed needs.
        std::suspend_always yield_value(ScenarioRun::Need passed_on) noexcept
        {
            need = passed_on;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        ScenarioRun::Need need;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    // No steps: a command that was done at once.
    RunnerSteps() = default;
    RunnerSteps(RunnerSteps&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    RunnerSteps& operator=(RunnerSteps&& other) noexcept
    {
        if (this != &other) {
            reset();
            coroutine_ = std::exchange(other.coroutine_, {});
        }
        return *this;
    }
    RunnerSteps(const RunnerSteps&) = delete;
    RunnerSteps& operator=(const RunnerSteps&) = delete;
    ~RunnerSteps() { reset(); }

    // Runs to the next need: true and need() tells it; false once the body has ended.
    bool next()
    {
        if (!coroutine_ || coroutine_.done()) return false;
        coroutine_.resume();
        if (std::exception_ptr error = std::exchange(coroutine_.promise().error, nullptr))
            std::rethrow_exception(error);
        return !coroutine_.done();
    }
    const ScenarioRun::Need& need() const { return coroutine_.promise().need; }

private:
    explicit RunnerSteps(Handle coroutine) : coroutine_(coroutine) {}
    void reset()
    {
        if (coroutine_) coroutine_.destroy();
        coroutine_ = {};
    }

    Handle coroutine_;
};

}  // namespace wh
