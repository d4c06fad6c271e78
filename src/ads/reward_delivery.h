#pragma once
// The advertising manager's reward delivery, and what it reaches above the advertising layer.
//
// Codes 0 to 14 fast-forward a level's opening in one of the two modes, whose controllers live
// in folders above this one. So the delivery names only what it needs — one entry per mode,
// taking the level the code stands for — and the game fills the entries in at start-up (the
// content layer wires them to the controllers' shared instances). An entry left empty grants
// nothing, as does a mode whose scene is not loaded.

#include <cstdint>

namespace wh {

class PreferenceStore;

struct RewardTargets {
    // Fast-forwards the opening of transport level `level` when the loaded scene's transport
    // controller is playing that level; otherwise nothing.
    void (*transport_level)(int level) = nullptr;
    // The same for a feeding level.
    void (*feeding_level)(int level) = nullptr;
};

// The program's one table. Wiring, not game state: a fresh engine leaves it as it is.
RewardTargets& reward_targets();

// Grants what `code` selects, testing the codes in order (0–9, 10–14, 15); at most one matches.
// Code 15 adds its coins to the stored balance without a flush.
void deliver_reward(int code, PreferenceStore& prefs);

}  // namespace wh
