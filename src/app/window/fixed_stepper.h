#pragma once
// Real time to the game's fixed steps: as many steps of 1/60 s as the time since the last pass
// calls for, the remainder carried to the next pass, at most max_steps a pass. Past that the
// time owed is dropped, not made up: after a stall (a debugger, a slow disk, a laptop waking)
// the game slows for a moment rather than leaping ahead. Time is passed in, in seconds of any
// steady clock, so tests run it on a clock of their own.

namespace wh::window {

class FixedStepper {
public:
    static constexpr double step_seconds = 1.0 / 60.0;
    static constexpr int max_steps = 4;

    explicit FixedStepper(double now) : last_(now) {}

    // The steps due at `now`.
    int steps_due(double now);
    // Seconds from `now` until the next step is due (0 when one is due already).
    double seconds_to_next(double now) const;

private:
    double last_;
    double owed_ = 0.0;
};

}  // namespace wh::window
