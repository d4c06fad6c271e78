#pragma once
// Timed routines: C++20 coroutines that the frame loop resumes.
//
//     wh::Routine GAMEPLAY::DELAYTIMELINE()
//     {
//         cam->set_active(false);
//         co_await wh::wait_seconds(16.17f);   // game time: stretches with the game speed
//         cam->set_active(true);
//     }
//     start_routine(DELAYTIMELINE());           // on this component, or on another one
//
// A Routine is lazy and move-only: building it runs nothing. Component::start_routine hands it
// to the engine, which runs its first step at once, up to its first wait, and resumes it only in
// the routine phase of a later frame (Engine's header gives the frame order). The routine belongs
// to the component that started it and stops for good, its frame destroyed, when that
// component's object is deactivated or destroyed; it also stops when the component that built
// it (a member coroutine's object) is destroyed, since its body reaches that component's fields.
//
// Exceptions: a ContentError thrown by a step is logged and ends the routine; any other
// exception leaves the frame loop, as it would from any other game code.

#include "platform/std_compat.h"
#include <cstddef>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/handle.h"
#include "platform/routine_frames.h"

namespace wh {

enum class WaitKind : unsigned char { game, real };

struct WaitRequest {
    WaitKind kind = WaitKind::game;
    double seconds = 0;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        promise_type() = default;
        // A member coroutine of a component records that component as its builder.
        template <class Self, class... Args>
            requires requires { typename std::remove_cvref_t<Self>::wh_component_tag; }
        explicit promise_type(Self& self, Args&... /*args*/) : builder(self.handle())
        {
        }

        static void* operator new(std::size_t size) { return RoutineFrames::take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::give(frame, size); }

        Routine get_return_object() { return Routine(Handle_t::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitRequest wait;
        std::exception_ptr error;
        Handle builder;
    };
    using Handle_t = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            reset();
            coroutine_ = std::exchange(other.coroutine_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Gives up the coroutine frame; the caller owns it from then on.
    Handle_t release() { return std::exchange(coroutine_, {}); }
    bool valid() const { return static_cast<bool>(coroutine_); }

private:
    explicit Routine(Handle_t coroutine) : coroutine_(coroutine) {}
    void reset()
    {
        if (coroutine_) coroutine_.destroy();
        coroutine_ = {};
    }

    Handle_t coroutine_;
};

// What a routine awaits; the scheduler reads the request once the step has suspended.
struct WaitAwaiter {
    WaitRequest request;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle_t routine) const noexcept { routine.promise().wait = request; }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time; 0 goes on at a later frame. At game speed 0 it never ends.
inline WaitAwaiter wait_seconds(double seconds) { return {{WaitKind::game, seconds}}; }
// Waits `seconds` of real time, whatever the game speed.
inline WaitAwaiter wait_realtime(double seconds) { return {{WaitKind::real, seconds}}; }
// Goes on at the next frame, whatever the game speed.
inline WaitAwaiter next_frame() { return {{WaitKind::real, 0}}; }

}  // namespace wh
