#include "app/window/world_renderer.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/visual.h"

namespace wh::window {

namespace {

constexpr float sky[3] = {0.55f, 0.74f, 0.92f};
constexpr float screen_backdrop[3] = {0.07f, 0.11f, 0.16f};
constexpr float open_ground[4] = {0.30f, 0.48f, 0.24f, 1.0f};
// Haze starts this far into the view distance and hides everything at the far clip.
constexpr float haze_from = 0.55f;

const char* vertex_source = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform mat3 u_normal;
out vec3 v_normal;
out vec3 v_world;
void main() {
    v_world = (u_model * vec4(a_position, 1.0)).xyz;
    v_normal = u_normal * a_normal;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

const char* fragment_source = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec3 v_world;
uniform vec4 u_colour;
uniform vec3 u_eye;
uniform vec3 u_sky;
uniform vec2 u_fog;
uniform vec3 u_light;
out vec4 out_colour;
void main() {
    vec3 n = normalize(v_normal);
    float sun = max(dot(n, u_light), 0.0);
    float sky_light = 0.5 + 0.5 * n.y;
    vec3 lit = u_colour.rgb * (0.32 + 0.2 * sky_light + 0.62 * sun);
    float haze = clamp((length(v_world - u_eye) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    out_colour = vec4(mix(lit, u_sky, haze), u_colour.a);
}
)";

unsigned compile(unsigned kind, const char* source)
{
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "wildhaul: a shader did not compile: %s\n", log);
    }
    return shader;
}

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Unit shapes centred on the origin: a box of 1 × 1 × 1, a sphere and an upright cylinder 1
// across and 1 high, a plane of 1 × 1 facing +Y. A part's size scales them.
void box_mesh(std::vector<Vertex>& v, std::vector<unsigned short>& i)
{
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        const glm::vec3 a = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 b = glm::cross(n, a);
        const auto base = static_cast<unsigned short>(v.size());
        for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            v.push_back({0.5f * (n + a * corner.x + b * corner.y), n});
        for (unsigned short k : {0, 1, 2, 0, 2, 3}) i.push_back(static_cast<unsigned short>(base + k));
    }
}

void sphere_mesh(std::vector<Vertex>& v, std::vector<unsigned short>& i)
{
    constexpr int rings = 12, segments = 18;
    for (int r = 0; r <= rings; ++r) {
        const float phi = 3.14159265f * static_cast<float>(r) / rings;
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * 3.14159265f * static_cast<float>(s) / segments;
            const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            v.push_back({0.5f * n, n});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<unsigned short>(r * (segments + 1) + s);
            const auto b = static_cast<unsigned short>(a + segments + 1);
            for (unsigned short k : {a, b, static_cast<unsigned short>(a + 1), static_cast<unsigned short>(a + 1), b,
                                     static_cast<unsigned short>(b + 1)})
                i.push_back(k);
        }
}

void cylinder_mesh(std::vector<Vertex>& v, std::vector<unsigned short>& i)
{
    constexpr int segments = 20;
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * 3.14159265f * static_cast<float>(s) / segments;
        const glm::vec3 n{std::cos(theta), 0.0f, std::sin(theta)};
        v.push_back({0.5f * n + glm::vec3(0, -0.5f, 0), n});
        v.push_back({0.5f * n + glm::vec3(0, 0.5f, 0), n});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<unsigned short>(2 * s);
        for (int k : {0, 1, 2, 2, 1, 3}) i.push_back(static_cast<unsigned short>(a + k));
    }
    for (const float y : {-0.5f, 0.5f}) {
        const auto centre = static_cast<unsigned short>(v.size());
        v.push_back({{0, y, 0}, {0, y * 2, 0}});
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * 3.14159265f * static_cast<float>(s) / segments;
            v.push_back({{0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, {0, y * 2, 0}});
        }
        for (int s = 0; s < segments; ++s)
            for (int k : {0, s + 1, s + 2}) i.push_back(static_cast<unsigned short>(centre + (k == 0 ? 0 : k)));
    }
}

void plane_mesh(std::vector<Vertex>& v, std::vector<unsigned short>& i)
{
    for (const glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)})
        v.push_back({{c.x, 0.0f, c.y}, {0, 1, 0}});
    for (unsigned short k : {0, 1, 2, 0, 2, 3}) i.push_back(k);
}

// A main texture stands for a picture the desktop port does not ship: it shows as a tint of
// its own, so a skin the shop swaps in is plain to see. The first skin leaves the colours be.
glm::vec3 texture_tint(const std::string& name)
{
    if (name.empty() || name.ends_with("_0")) return glm::vec3(1.0f);
    static constexpr glm::vec3 tints[] = {{1.0f, 0.55f, 0.45f}, {0.5f, 0.7f, 1.0f},  {0.6f, 1.0f, 0.55f},
                                          {1.0f, 0.9f, 0.4f},   {0.85f, 0.6f, 1.0f}, {0.5f, 1.0f, 0.95f}};
    std::size_t hash = 0;
    for (const char c : name) hash = hash * 31 + static_cast<unsigned char>(c);
    if (!name.empty() && name.back() >= '1' && name.back() <= '9') hash = static_cast<std::size_t>(name.back() - '1');
    return tints[hash % std::size(tints)];
}

}  // namespace

WorldRenderer::WorldRenderer()
{
    program_ = glCreateProgram();
    const unsigned vs = compile(GL_VERTEX_SHADER, vertex_source);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, fragment_source);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    u_mvp_ = glGetUniformLocation(program_, "u_mvp");
    u_model_ = glGetUniformLocation(program_, "u_model");
    u_normal_ = glGetUniformLocation(program_, "u_normal");
    u_colour_ = glGetUniformLocation(program_, "u_colour");
    u_eye_ = glGetUniformLocation(program_, "u_eye");
    u_sky_ = glGetUniformLocation(program_, "u_sky");
    u_fog_ = glGetUniformLocation(program_, "u_fog");
    u_light_ = glGetUniformLocation(program_, "u_light");
    build_meshes();
}

WorldRenderer::~WorldRenderer()
{
    for (Mesh* m : {&box_, &sphere_, &cylinder_, &plane_}) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
    }
    glDeleteProgram(program_);
}

void WorldRenderer::build_meshes()
{
    auto upload = [](Mesh& mesh, void (*make)(std::vector<Vertex>&, std::vector<unsigned short>&)) {
        std::vector<Vertex> v;
        std::vector<unsigned short> i;
        make(v, i);
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(unsigned short)), i.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glBindVertexArray(0);
        mesh.indices = static_cast<int>(i.size());
    };
    upload(box_, box_mesh);
    upload(sphere_, sphere_mesh);
    upload(cylinder_, cylinder_mesh);
    upload(plane_, plane_mesh);
}

void WorldRenderer::draw_mesh(const Mesh& mesh, const glm::mat4& model, const float colour[4])
{
    const glm::mat4 mvp = view_projection_ * model;
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix4fv(u_mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix4fv(u_model_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(u_normal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(u_colour_, 1, colour);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indices, GL_UNSIGNED_SHORT, nullptr);
    ++parts_drawn_;
}

void WorldRenderer::draw(const Engine& engine, int width, int height)
{
    parts_drawn_ = 0;
    glViewport(0, 0, width, height);
    const Camera* camera = engine.current_camera();
    const float* clear = camera != nullptr ? sky : screen_backdrop;
    glClearColor(clear[0], clear[1], clear[2], 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera == nullptr || width <= 0 || height <= 0) return;

    // The game's frames are left-handed (+X right, +Y up, +Z ahead), and so is this view.
    const SceneObject& eye_object = camera->object();
    const glm::vec3 eye = eye_object.position();
    const glm::quat turn = eye_object.rotation();
    const glm::vec3 ahead = turn * glm::vec3(0, 0, 1);
    const glm::vec3 up = turn * glm::vec3(0, 1, 0);
    const float far_clip = std::max(camera->far_clip, camera->near_clip + 1.0f);
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(camera->field_of_view), static_cast<float>(width) / static_cast<float>(height),
                              std::max(camera->near_clip, 0.05f), far_clip);
    view_projection_ = projection * glm::lookAtLH(eye, eye + ahead, up);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform3fv(u_eye_, 1, glm::value_ptr(eye));
    glUniform3fv(u_sky_, 1, sky);
    glUniform2f(u_fog_, far_clip * haze_from, far_clip);
    const glm::vec3 light = glm::normalize(glm::vec3(0.35f, 0.85f, 0.25f));
    glUniform3fv(u_light_, 1, glm::value_ptr(light));

    // Open country under everything, out to the view distance, a little below the scenes' own
    // ground so that theirs shows.
    const glm::mat4 ground = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(eye.x, -0.05f, eye.z)),
                                        glm::vec3(far_clip * 2.2f, 1.0f, far_clip * 2.2f));
    draw_mesh(plane_, ground, open_ground);

    struct Translucent {
        const Mesh* mesh;
        glm::mat4 model;
        float colour[4];
    };
    std::vector<Translucent> translucent;
    for (Component* component : engine.components()) {
        const auto* visual = dynamic_cast<const Visual*>(component);
        if (visual == nullptr || !visual->active() || visual->parts.empty()) continue;
        const SceneObject& o = visual->object();
        const glm::mat4 pose = glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
        glm::vec4 tint(1.0f);
        if (visual->material) {
            const glm::vec3 t = texture_tint(visual->material->main_texture);
            tint = glm::vec4(visual->material->colour.r * t.r, visual->material->colour.g * t.g,
                             visual->material->colour.b * t.b, visual->material->colour.a);
        }
        for (const VisualPart& part : visual->parts) {
            const Mesh* mesh = &box_;
            glm::vec3 size = part.size;
            switch (part.shape) {
            case VisualShape::box: mesh = &box_; break;
            case VisualShape::sphere: mesh = &sphere_; break;
            case VisualShape::cylinder: mesh = &cylinder_; break;
            case VisualShape::plane:
                mesh = &plane_;
                size.y = 1.0f;
                break;
            }
            const glm::mat4 model = glm::scale(glm::translate(pose, part.offset), size);
            const float colour[4] = {part.colour.r * tint.r, part.colour.g * tint.g, part.colour.b * tint.b,
                                     part.colour.a * tint.a};
            if (colour[3] < 0.999f) {
                translucent.push_back({mesh, model, {colour[0], colour[1], colour[2], colour[3]}});
                continue;
            }
            draw_mesh(*mesh, model, colour);
        }
    }
    // Dust, smoke and glass over what stands behind them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Translucent& t : translucent) draw_mesh(*t.mesh, t.model, t.colour);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace wh::window
