#pragma once
// The game's program-wide statics — shared instances, reward codes — in one explicit list. Every
// engine built for the game carries it (EngineConfig::reset_statics), so a fresh engine starts
// them fresh: a test or a scenario that starts over never sees the last run's.

namespace wh::content {

// Resets every game static; a new one joins the list here.
void reset_program_statics();

}  // namespace wh::content
