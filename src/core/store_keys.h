#pragma once
// Every key the game keeps in the preference store, in one place. The spellings are the keys'
// own and must not be "fixed": "UnlockLevelGamePLay" has a capital L after the P, "Controll"
// ends in a double l. All are ints but "username".

#include <string>

namespace wh::keys {

inline constexpr const char* money = "money";                             // coin balance
inline constexpr const char* gamesound = "gamesound";                     // 0 sound on, 1 off
inline constexpr const char* Controll = "Controll";                       // last control scheme chosen
inline constexpr const char* CurrentLevelGameplay = "CurrentLevelGameplay";    // transport level to play
inline constexpr const char* UnlockLevelGamePLay = "UnlockLevelGamePLay";      // highest open transport level
inline constexpr const char* CurrentLevelGameplay1 = "CurrentLevelGameplay1";  // feeding level to play
inline constexpr const char* UnlockLevelGamePLay1 = "UnlockLevelGamePLay1";    // highest open feeding level
inline constexpr const char* profilepic = "profilepic";                   // chosen avatar
inline constexpr const char* flagpic = "flagpic";                         // chosen flag
inline constexpr const char* username = "username";                       // player name (string)

// One key per garage skin: "TextureUnlocked_0" for the first; 1 bought, 0 not.
inline std::string TextureUnlocked(int skin) { return "TextureUnlocked_" + std::to_string(skin); }

}  // namespace wh::keys
