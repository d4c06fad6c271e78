#pragma once
// Draws the 3D world of the frame view through its camera: every visible part, lit by one sun,
// over a sky and an open ground, with haze that thickens towards the camera's far clip distance
// so that how far a device draws is plain to see. Parts that share a shape are drawn together,
// one instanced draw call for each shape's opaque parts; translucent parts go last, farthest
// first, over what stands behind them. A surface's pattern is drawn in its part's own metres.
//
// Needs a current OpenGL ES 3.0 context for its whole life. A shader that does not compile or
// link is a ShaderError naming the stage and carrying the driver's log: the window cannot draw
// without it.

#include <stdexcept>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

namespace wh {

class FrameView;

namespace window {

class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ShaderSources {
    const char* vertex;
    const char* fragment;
};

class WorldRenderer {
public:
    // The built-in shaders.
    WorldRenderer();
    // Other shaders with the same inputs (tests give broken ones).
    explicit WorldRenderer(const ShaderSources& sources);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Clears the frame (the sky, or the backdrop of a screen of UI alone) and draws the world
    // as the view's camera sees it, in a viewport of `width` × `height` pixels.
    void draw(const FrameView& view, int width, int height);
    // Draw calls and parts of the last frame, the open ground included.
    int draw_calls() const { return draw_calls_; }
    int parts_drawn() const { return parts_drawn_; }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indices = 0;
    };
    struct Instance {
        float model[16];
        float colour[4];
        float pattern[4];  // x: the pattern's number
    };
    void build_meshes();
    void draw_run(const Mesh& mesh, std::size_t first, std::size_t count);

    unsigned program_ = 0;
    int u_view_projection_ = -1, u_eye_ = -1, u_sky_ = -1, u_fog_ = -1, u_light_ = -1;
    Mesh box_, sphere_, cylinder_, plane_;
    unsigned instances_vbo_ = 0;
    std::vector<Instance> instances_;  // kept from frame to frame
    int draw_calls_ = 0;
    int parts_drawn_ = 0;
};

}  // namespace window
}  // namespace wh
