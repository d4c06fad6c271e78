/*
 * Reads the framebuffer's pixels, turns the rows over, encodes them as PNG in memory and hands the
 * bytes to ReplacedFile. Each stage that can fail returns its reason as text.
 */
#include "app/window/screenshot.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/window/replaced_file.h"

namespace wh::window {

std::string write_screenshot(const std::filesystem::path& file, int width, int height)
{
    if (width <= 0 || height <= 0) return "the window has no size";
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    // Rows must lie back to back, since the copying below finds each one by its multiple of the
    // row length.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> flipped(pixels.size());
    // With a height of 3, output row 0 comes from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    // Opaque, whatever alpha the buffer kept.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!file.parent_path().empty()) {
        // A folder that could not be made is not reported here: open() then fails and gives the
        // reason.
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    // Encoded in memory, then written whole: the encoder's own file writing would take a
    // full disk's short write for success and leave a truncated picture.
    std::string png;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // The encoder returns 0 on failure; it passes its output to append, possibly in several
    // pieces.
    if (stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), static_cast<int>(row)) == 0)
        return "cannot encode the picture for " + file.string();
    ReplacedFile out(file);
    std::string why = out.open();
    if (why.empty()) why = out.commit(png);
    if (!why.empty()) return "cannot write " + file.string() + " (" + why + ")";
    return {};
}

}  // namespace wh::window
