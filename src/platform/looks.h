#pragma once
// How each of the game's pictures and textures looks, by name (Engine::looks): the game names a
// picture for an image and a texture for a material, and gives each name once, here, a look a
// front end can draw without knowing the name — a role and an icon for a picture, a tint and a
// pattern for a texture. A name the game never gave a look draws as a plain tile of its colour
// (a picture) or untinted (a texture). Looks outlive scene loads, as the pictures would.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colour.h"
#include "platform/roles.h"

namespace wh {

struct PictureLook {
    ImageRole role = ImageRole::picture;
    Icon icon = Icon::none;
    DrivingControl control = DrivingControl::none;
    std::uint8_t variant = 0;  // tells pictures of one icon apart (avatars, flags, levels)

    friend bool operator==(const PictureLook&, const PictureLook&) = default;
};

struct SurfaceLook {
    Colour tint;  // multiplies the surface's own colour
    SurfacePattern pattern = SurfacePattern::plain;

    friend bool operator==(const SurfaceLook&, const SurfaceLook&) = default;
};

class Looks {
public:
    void set_picture(std::string name, const PictureLook& look) { pictures_[std::move(name)] = look; }
    void set_texture(std::string name, const SurfaceLook& look) { textures_[std::move(name)] = look; }
    bool has_picture(std::string_view name) const { return pictures_.find(name) != pictures_.end(); }
    bool has_texture(std::string_view name) const { return textures_.find(name) != textures_.end(); }
    bool empty() const { return pictures_.empty() && textures_.empty(); }
    // Every name given a look, in name order.
    std::vector<std::string> picture_names() const;
    std::vector<std::string> texture_names() const;

    // The empty name is no picture: a plain block.
    PictureLook picture(std::string_view name) const;
    // The empty name is no texture: untinted.
    SurfaceLook texture(std::string_view name) const;

private:
    std::map<std::string, PictureLook, std::less<>> pictures_;
    std::map<std::string, SurfaceLook, std::less<>> textures_;
};

}  // namespace wh
