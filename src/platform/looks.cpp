/*
 * Finds the look stored for a name and returns a copy, or a default-constructed look when the name
 * is unknown.
 */
#include "platform/looks.h"

namespace wh {

PictureLook Looks::picture(std::string_view name) const
{
    // Answered before the lookup, so a look stored under the empty name is never returned from
    // here.
    if (name.empty()) return {ImageRole::block};
    auto at = pictures_.find(name);
    return at != pictures_.end() ? at->second : PictureLook{};
}

std::vector<std::string> Looks::picture_names() const
{
    std::vector<std::string> out;
    for (const auto& [name, look] : pictures_) out.push_back(name);
    return out;
}

std::vector<std::string> Looks::texture_names() const
{
    std::vector<std::string> out;
    for (const auto& [name, look] : textures_) out.push_back(name);
    return out;
}

SurfaceLook Looks::texture(std::string_view name) const
{
    auto at = textures_.find(name);
    return at != textures_.end() ? at->second : SurfaceLook{};
}

}  // namespace wh
