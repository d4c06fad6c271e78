#include "platform/looks.h"

namespace wh {

PictureLook Looks::picture(std::string_view name) const
{
    if (name.empty()) return {ImageRole::block};
    auto at = pictures_.find(name);
    return at != pictures_.end() ? at->second : PictureLook{};
}

SurfaceLook Looks::texture(std::string_view name) const
{
    auto at = textures_.find(name);
    return at != textures_.end() ? at->second : SurfaceLook{};
}

}  // namespace wh
