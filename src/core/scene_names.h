#pragma once
// The scene names of the build. They are exact and case-sensitive: "GamePlay", which the garage
// camera's button loads, is not "GAMEPLAY".

namespace wh::scenes {

inline constexpr const char* splash = "splash";          // the first scene
inline constexpr const char* profile = "profile";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* GAMEPLAY = "GAMEPLAY";      // animal transport
inline constexpr const char* AnimalFood = "AnimalFood";  // animal feeding

}  // namespace wh::scenes
