#pragma once
// What a thing is to a front end, as the game says it: the roles that stand in for names where
// the game meets the player's screen and speakers. The game keeps its names (pictures, clips,
// textures) for itself and its scripts; it gives each one a role here (Looks for pictures and
// textures, fields on AudioSource and Button), and a front end draws and sounds the roles.

#include <span>

namespace wh {

// How a UI image is drawn.
enum class ImageRole : unsigned char {
    block,       // a plain block of its colour (no picture)
    frame,       // a panel's or a button's rounded frame, or a bar's track
    fill_bar,    // a bar that fills left to right with its fill amount
    text_field,  // the box a player types a text into
    picture,     // a picture: one of the icons below
};
std::span<const char* const> enum_names(ImageRole);

// Every picture the game shows, as one drawing each.
enum class Icon : unsigned char {
    none,          // a picture without a drawing: a plain tile of its colour (no scene shows one)
    lock,
    sound_on,
    sound_off,
    accelerator,
    brake,
    steer_left,
    steer_right,
    steering_wheel,
    joystick,
    avatar,        // a person; its variant tells one from another (0-3 men, 4-7 women)
    flag,          // a flag; its variant picks the design
    level_open,       // the mark on a level that is open
    level_locked,     // a level button not open yet
    transport_level,  // an open transport level's picture; its variant is the level
    feeding_level,    // an open feeding level's picture; its variant is the level
    coin,
    truck_skin,       // a truck in the image's colour; its variant is the paint's SurfacePattern
    control_buttons,  // the steering arrows and pedals, as a choice of controls
    control_tilt,     // a phone tilted to steer, as a choice of controls
};
std::span<const char* const> enum_names(Icon);

// Which on-screen driving control an image is: a finger held on it drives (the walking stick
// walks whoever is on foot). A finger that goes down on a stick holds it until it lifts.
enum class DrivingControl : unsigned char {
    none,
    steer_left,
    steer_right,
    accelerator,
    brake,
    wheel,
    joystick,
    walking_stick,
};
std::span<const char* const> enum_names(DrivingControl);

// How a surface is covered, on top of its colour.
enum class SurfacePattern : unsigned char { plain, stripes, checks };
std::span<const char* const> enum_names(SurfacePattern);

// What a sound is.
enum class SoundKind : unsigned char {
    effect,    // played once
    music,     // plays while its object is on
    ambience,  // a level's background loop while its object is on
};
std::span<const char* const> enum_names(SoundKind);

// Which effect a sound played once is.
enum class SoundEffect : unsigned char { chime, coin };
std::span<const char* const> enum_names(SoundEffect);

}  // namespace wh
