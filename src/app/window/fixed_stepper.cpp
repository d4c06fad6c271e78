#include "app/window/fixed_stepper.h"

#include <algorithm>

namespace wh::window {

namespace {

// A clock read a hair early still counts the step as due, so that a wait that ends right on a
// step's time does not come back to an empty pass and wait again.
constexpr double early = 1e-6;

}  // namespace

int FixedStepper::steps_due(double now)
{
    owed_ += std::max(0.0, now - last_);
    last_ = now;
    const int steps = static_cast<int>((owed_ + early) / step_seconds);
    if (steps > max_steps) {
        owed_ = 0.0;
        return max_steps;
    }
    owed_ = std::max(0.0, owed_ - steps * step_seconds);
    return steps;
}

double FixedStepper::seconds_to_next(double now) const
{
    return std::max(0.0, step_seconds - (owed_ + std::max(0.0, now - last_)) - early);
}

}  // namespace wh::window
