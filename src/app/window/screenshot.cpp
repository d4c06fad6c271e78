#include "app/window/screenshot.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace wh::window {

std::string write_screenshot(const std::filesystem::path& file, int width, int height)
{
    if (width <= 0 || height <= 0) return "the window has no size";
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    // Opaque, whatever alpha the buffer kept.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!file.parent_path().empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    if (stbi_write_png(file.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) == 0)
        return "cannot write " + file.string();
    return {};
}

}  // namespace wh::window
