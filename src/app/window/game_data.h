#pragma once
// Where the game's data is: found from where the running program is, never from the working
// folder or the PATH, so an installed copy and the build tree both find their own. Installed,
// the programs are in PREFIX/bin and the data in PREFIX/share/wildhaul; the build tree stages
// the same folder in the build folder, beside the programs (BUILD/share/wildhaul).

#include <filesystem>

namespace wh::window {

// The data folder for the program at `program`: PROGRAM_DIR/../share/wildhaul, else
// PROGRAM_DIR/share/wildhaul, the first that is a folder; empty when neither is.
std::filesystem::path game_data_folder(const std::filesystem::path& program);

// The running program's own file (its real path, symbolic links resolved); empty when the
// system does not say.
std::filesystem::path running_program();

}  // namespace wh::window
