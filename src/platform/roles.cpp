/*
 * Gives each role enum its text names through one overload per enum; the argument only selects the
 * overload and its value is ignored. A name's position is its enumerator's number, so a table must
 * keep the order and length of the enum in the header, or later names shift.
 */
#include "platform/roles.h"

namespace wh {

std::span<const char* const> enum_names(ImageRole)
{
    // Static storage keeps the array alive after the return, since the span only points at it.
    static constexpr const char* names[] = {"block", "frame", "fill_bar", "text_field", "picture"};
    return names;
}

std::span<const char* const> enum_names(Icon)
{
    static constexpr const char* names[] = {"none",     "lock",           "sound_on", "sound_off",  "accelerator",
                                            "brake",    "steer_left",     "steer_right", "steering_wheel",
                                            "joystick", "avatar",         "flag",     "level_open", "level_locked",
                                            "transport_level", "feeding_level", "coin",
                                            "truck_skin", "control_buttons", "control_tilt"};
    return names;
}

std::span<const char* const> enum_names(DrivingControl)
{
    // Positions count within this enum alone: "steer_left" is 1 here but 6 among the icons.
    static constexpr const char* names[] = {"none", "steer_left", "steer_right", "accelerator", "brake", "wheel",
                                            "joystick", "walking_stick"};
    return names;
}

std::span<const char* const> enum_names(SurfacePattern)
{
    static constexpr const char* names[] = {"plain", "stripes", "checks"};
    return names;
}

std::span<const char* const> enum_names(SoundKind)
{
    static constexpr const char* names[] = {"effect", "music", "ambience"};
    return names;
}

std::span<const char* const> enum_names(SoundEffect)
{
    static constexpr const char* names[] = {"chime", "coin"};
    return names;
}

}  // namespace wh
