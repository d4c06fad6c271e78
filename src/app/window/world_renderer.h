#pragma once
// Draws the 3D world of the scene model through the current camera (Engine::current_camera):
// every active visual, lit by one sun, over a sky and an open ground, with haze that thickens
// towards the camera's far clip distance so that how far a device draws is plain to see.
// Needs a current OpenGL ES 3.0 context for its whole life.

#include <glm/mat4x4.hpp>

namespace wh {

class Engine;
class Camera;

namespace window {

class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Clears the frame (the sky, or the backdrop of a screen of UI alone) and draws the world
    // as the current camera sees it, in a viewport of `width` × `height` pixels.
    void draw(const Engine& engine, int width, int height);
    // Visual parts drawn in the last frame.
    int parts_drawn() const { return parts_drawn_; }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indices = 0;
    };
    void build_meshes();
    void draw_mesh(const Mesh& mesh, const glm::mat4& model, const float colour[4]);

    unsigned program_ = 0;
    int u_mvp_ = -1, u_model_ = -1, u_normal_ = -1, u_colour_ = -1, u_eye_ = -1, u_sky_ = -1, u_fog_ = -1,
        u_light_ = -1;
    Mesh box_, sphere_, cylinder_, plane_;
    glm::mat4 view_projection_{1.0f};
    int parts_drawn_ = 0;
};

}  // namespace window
}  // namespace wh
