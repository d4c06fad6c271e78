#pragma once
// The game's artwork: every picture and texture it names, each written once here with the look
// a front end draws it by (Engine::looks). Scenes and the game's components hold the names; the
// window only ever sees the looks.
//
// Sections: pictures · textures · the looks.

#include <string>

#include "platform/looks.h"

namespace wh::content {

// ---- Pictures -----------------------------------------------------------------------------------

struct Picture {
    const char* name;
    PictureLook look;
};

namespace pictures {
// Frames and bars.
inline constexpr Picture panel{"panel", {ImageRole::frame}};
inline constexpr Picture button{"button", {ImageRole::frame}};
inline constexpr Picture bar{"bar", {ImageRole::fill_bar}};
inline constexpr Picture bar_track{"bar_track", {ImageRole::frame}};
inline constexpr Picture text_field{"text_field", {ImageRole::text_field}};
// The on-screen driving controls.
inline constexpr Picture arrow_left{"arrow_left", {ImageRole::picture, Icon::steer_left, DrivingControl::steer_left}};
inline constexpr Picture arrow_right{"arrow_right",
                                     {ImageRole::picture, Icon::steer_right, DrivingControl::steer_right}};
inline constexpr Picture pedal_accelerate{"pedal_accelerate",
                                          {ImageRole::picture, Icon::accelerator, DrivingControl::accelerator}};
inline constexpr Picture pedal_brake{"pedal_brake", {ImageRole::picture, Icon::brake, DrivingControl::brake}};
inline constexpr Picture steering_wheel{"steering_wheel",
                                        {ImageRole::picture, Icon::steering_wheel, DrivingControl::wheel}};
inline constexpr Picture joystick{"joystick", {ImageRole::picture, Icon::joystick, DrivingControl::joystick}};
// On foot: the stick that walks the walker.
inline constexpr Picture walking_stick{"walking_stick",
                                       {ImageRole::picture, Icon::joystick, DrivingControl::walking_stick}};
// The menus.
inline constexpr Picture coin{"coin", {ImageRole::picture, Icon::coin}};
inline constexpr Picture lock{"lock", {ImageRole::picture, Icon::lock}};
inline constexpr Picture sound_on{"sound_on", {ImageRole::picture, Icon::sound_on}};
inline constexpr Picture sound_off{"sound_off", {ImageRole::picture, Icon::sound_off}};
inline constexpr Picture level_locked{"level_locked", {ImageRole::picture, Icon::level_locked}};
inline constexpr Picture level_open{"level_open", {ImageRole::picture, Icon::level_open}};
// The settings' choices of controls, numbered as the vehicle package numbers its schemes.
inline constexpr Picture controls_buttons{"controls_buttons", {ImageRole::picture, Icon::control_buttons}};
inline constexpr Picture controls_tilt{"controls_tilt", {ImageRole::picture, Icon::control_tilt}};
inline constexpr Picture controls_wheel{"controls_wheel", {ImageRole::picture, Icon::steering_wheel}};
inline constexpr Picture controls_joystick{"controls_joystick", {ImageRole::picture, Icon::joystick}};
}  // namespace pictures

// The profile's avatars: 0-3 male, 4-7 female, each a face of its own.
inline constexpr int avatar_count = 8;
inline constexpr int avatars_per_group = 4;
std::string avatar_picture(int i);
// The profile's flags, each with the name shown under it.
inline constexpr int flag_count = 8;
std::string flag_picture(int k);
const char* flag_name(int k);
// The picture of open level k on the level selection, one set per mode.
inline constexpr int transport_level_count = 10;
inline constexpr int feeding_level_count = 5;
std::string transport_level_picture(int k);
std::string feeding_level_picture(int k);

// ---- Textures -----------------------------------------------------------------------------------

// The truck's skins, in shop order: the first is the truck's own paint.
inline constexpr int truck_skin_count = 6;
std::string truck_skin(int k);
// Skin k's sample in the garage: a truck in its paint, the image's colour (skin_paint).
std::string skin_sample_picture(int k);
Colour skin_paint(int k);

// ---- The looks ----------------------------------------------------------------------------------

// Gives every picture and texture above its look.
void add_looks(Looks& looks);

}  // namespace wh::content
