/*
 * Names the game's drawn pictures and truck skins, and ties each name to a description of how it
 * looks. The small name functions build a string from an index, and add_looks registers looks
 * under strings from those same functions, so a caller that asks by index gets the name that was
 * registered. Changing a name's form in its function therefore changes both sides at once, while a
 * string spelled out by hand elsewhere would no longer match.
 */
#include "content/artwork.h"

#include <array>
#include <cstdint>

namespace wh::content {

namespace {

// The count must match the list: a larger one leaves null pointers at the end, which add_looks
// would dereference.
constexpr std::array<const Picture*, 22> named{
    &pictures::panel,          &pictures::button,         &pictures::bar,           &pictures::bar_track,
    &pictures::text_field,     &pictures::arrow_left,     &pictures::arrow_right,   &pictures::pedal_accelerate,
    &pictures::pedal_brake,    &pictures::steering_wheel, &pictures::joystick,      &pictures::coin,
    &pictures::lock,           &pictures::sound_on,       &pictures::sound_off,     &pictures::level_locked,
    &pictures::level_open,     &pictures::controls_buttons, &pictures::controls_tilt, &pictures::controls_wheel,
    &pictures::controls_joystick, &pictures::walking_stick,
};

// In the order of the flags' designs (a flag's variant picks its design).
constexpr std::array<const char*, flag_count> flag_names{"Ireland", "Germany", "Switzerland", "Sweden",
                                                         "Japan",   "Poland",  "France",      "Ukraine"};

// Each skin is a paint of its own; the later, dearer ones add a pattern.
constexpr std::array<SurfaceLook, truck_skin_count> skin_looks{{
    {{1.0f, 1.0f, 1.0f, 1.0f}, SurfacePattern::plain},
    {{1.0f, 0.55f, 0.45f, 1.0f}, SurfacePattern::plain},
    {{0.5f, 0.7f, 1.0f, 1.0f}, SurfacePattern::plain},
    {{0.6f, 1.0f, 0.55f, 1.0f}, SurfacePattern::stripes},
    {{1.0f, 0.9f, 0.4f, 1.0f}, SurfacePattern::checks},
    {{0.85f, 0.6f, 1.0f, 1.0f}, SurfacePattern::stripes},
}};

// The index becomes the look's variant, held in eight bits, so 256 would come out as 0.
PictureLook numbered(Icon icon, int k) { return {ImageRole::picture, icon, DrivingControl::none, static_cast<std::uint8_t>(k)}; }

}  // namespace

std::string avatar_picture(int i)
{
    // The number runs on across both groups rather than starting again: with four to a group, 3
    // gives avatar_male_3 and 4 gives avatar_female_4.
    return (i < avatars_per_group ? "avatar_male_" : "avatar_female_") + std::to_string(i);
}
std::string flag_picture(int k) { return "flag_" + std::to_string(k); }
// An index past the end wraps round: with eight flags, 9 gives the name at 1, Germany.
// flag_picture doesn't wrap, so 9 there makes a name that add_looks never registers.
const char* flag_name(int k) { return flag_names[static_cast<std::size_t>(k) % flag_names.size()]; }
std::string transport_level_picture(int k) { return "transport_level_" + std::to_string(k); }
std::string feeding_level_picture(int k) { return "feeding_level_" + std::to_string(k); }
std::string truck_skin(int k) { return "truck_skin_" + std::to_string(k); }
std::string skin_sample_picture(int k) { return "skin_sample_" + std::to_string(k); }
Colour skin_paint(int k) { return skin_looks[static_cast<std::size_t>(k) % skin_looks.size()].tint; }

void add_looks(Looks& looks)
{
    for (const Picture* p : named) looks.set_picture(p->name, p->look);
    for (int i = 0; i < avatar_count; ++i) looks.set_picture(avatar_picture(i), numbered(Icon::avatar, i));
    for (int k = 0; k < flag_count; ++k) looks.set_picture(flag_picture(k), numbered(Icon::flag, k));
    for (int k = 0; k < transport_level_count; ++k)
        looks.set_picture(transport_level_picture(k), numbered(Icon::transport_level, k));
    for (int k = 0; k < feeding_level_count; ++k)
        looks.set_picture(feeding_level_picture(k), numbered(Icon::feeding_level, k));
    for (int k = 0; k < truck_skin_count; ++k) {
        const SurfaceLook& skin = skin_looks[static_cast<std::size_t>(k)];
        looks.set_texture(truck_skin(k), skin);
        // The variant here is the skin's pattern, not its index: skins 0, 1 and 2 are all plain
        // and get the same sample look. Their colours differ only in the tint, which skin_paint
        // returns.
        looks.set_picture(skin_sample_picture(k), numbered(Icon::truck_skin, static_cast<int>(skin.pattern)));
    }
}

}  // namespace wh::content
