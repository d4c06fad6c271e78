#pragma once
// An RGBA colour, each channel 0..1; alpha 1 is opaque.

#include <cstdint>

namespace wh {

struct Colour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    // From 0xRRGGBB, the way colours are written down in a palette.
    static constexpr Colour hex(std::uint32_t rgb, float alpha = 1.0f)
    {
        return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
                static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
    }

    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

}  // namespace wh
