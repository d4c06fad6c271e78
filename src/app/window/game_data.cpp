/*
 * Locates the data folder relative to the program's path, trying beside the program's folder
 * before inside it; the error_code overloads turn file system errors into empty results.
 */
#include "app/window/game_data.h"

#include <system_error>

namespace wh::window {

std::filesystem::path game_data_folder(const std::filesystem::path& program)
{
    const std::filesystem::path folder = program.parent_path();
    // For /opt/bin/game this tries /opt/share/wildhaul, then /opt/bin/share/wildhaul.
    for (const std::filesystem::path& tried : {folder.parent_path() / "share" / "wildhaul", folder / "share" / "wildhaul"}) {
        std::error_code error;
        if (std::filesystem::is_directory(tried, error)) return tried.lexically_normal();
    }
    return {};
}

std::filesystem::path running_program()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

}  // namespace wh::window
