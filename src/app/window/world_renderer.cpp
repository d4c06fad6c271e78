/*
 * Draws the world with instancing: each part is a unit mesh that its own matrix scales, turns and
 * places. The constructor links the program and uploads the four meshes. Each draw() with a camera
 * then fills one instance buffer, the ground first, the view's opaque parts next and its
 * translucent ones last, and walks it in that same order through draw_run(), which draws one range
 * of it with one mesh. The attribute locations, the Instance struct and the pointers set in
 * draw_run() describe one layout and have to change together.
 */
#include "app/window/world_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/frame_view.h"

namespace wh::window {

namespace {

constexpr float sky[3] = {0.55f, 0.74f, 0.92f};
constexpr float screen_backdrop[3] = {0.07f, 0.11f, 0.16f};
constexpr float open_ground[4] = {0.30f, 0.48f, 0.24f, 1.0f};
// Haze starts this far into the view distance and hides everything at the far clip.
constexpr float haze_from = 0.55f;

// Attribute locations: the mesh's own, then each instance's model matrix (four columns), colour
// and pattern.
constexpr unsigned a_position = 0, a_normal = 1, a_model = 2, a_colour = 6, a_pattern = 7;

// For a part stretched to 2 along x, the first column has length 2; dividing by 2 × 2 leaves 1/2,
// the inverse scale a normal needs. The floor of 1e-12 avoids a division by zero for a part
// flattened to nothing. v_local is the position before the turn but after the scale, so a pattern
// keeps its size on a large part and turns with it.
const char* vertex_source = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 a_model;
layout(location = 6) in vec4 a_colour;
layout(location = 7) in vec4 a_pattern;
uniform mat4 u_view_projection;
out vec3 v_normal;
out vec3 v_world;
out vec3 v_local;
flat out vec4 v_colour;
flat out float v_pattern;
void main() {
    // A part's model is a turn and a scale, so the normals' inverse transpose scales each column
    // once more by the inverse square of its length.
    mat3 linear = mat3(a_model);
    vec3 size = vec3(length(linear[0]), length(linear[1]), length(linear[2]));
    v_normal = linear * (a_normal / max(size * size, vec3(1e-12)));
    vec4 world = a_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_local = a_position * size;
    v_colour = a_colour;
    v_pattern = a_pattern.x;
    gl_Position = u_view_projection * world;
}
)";

// The pattern arrives as a float, so it is told apart at halfway points: up to 0.5 plain, below
// 1.5 stripes, from there checks. A stripe at 0.5 m gives fract(0.625) and is dark, one at 0.1 m
// gives 0.125 and is light. GLSL's mod() stays positive for negative cells, so the checks
// alternate across the part's centre too. Haze alters the colour but leaves alpha alone.
const char* fragment_source = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec3 v_world;
in vec3 v_local;
flat in vec4 v_colour;
flat in float v_pattern;
uniform vec3 u_eye;
uniform vec3 u_sky;
uniform vec2 u_fog;
uniform vec3 u_light;
out vec4 out_colour;
void main() {
    vec3 n = normalize(v_normal);
    float sun = max(dot(n, u_light), 0.0);
    float sky_light = 0.5 + 0.5 * n.y;
    vec3 base = v_colour.rgb;
    // Stripes 0.4 m wide up the part, or checks of 0.7 m, in the part's own metres.
    if (v_pattern > 0.5) {
        float dark = v_pattern < 1.5 ? step(0.5, fract(v_local.y / 0.8))
                                     : mod(floor(v_local.x / 0.7) + floor(v_local.y / 0.7) + floor(v_local.z / 0.7), 2.0);
        base *= mix(1.0, 0.72, dark);
    }
    vec3 lit = base * (0.32 + 0.2 * sky_light + 0.62 * sun);
    float haze = clamp((length(v_world - u_eye) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    out_colour = vec4(mix(lit, u_sky, haze), v_colour.a);
}
)";

// The driver's log of a shader or a program.
std::string info_log(unsigned object, bool program)
{
    int length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing null in the length and gives 0 when there is no log; one zero byte
    // then stands for an empty log.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    // Cuts the buffer at its first null, so that the terminator does not end up inside the error
    // message.
    log.resize(std::strlen(log.c_str()));
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    return log.empty() ? "the driver gave no reason" : log;
}

unsigned compile(unsigned kind, const char* source)
{
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log belongs to the shader, so it is read before the shader is deleted.
        const std::string log = info_log(shader, false);
        glDeleteShader(shader);
        throw ShaderError(std::string("the world's ") + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          " shader did not compile: " + log);
    }
    return shader;
}

unsigned link(const ShaderSources& sources)
{
    const unsigned vs = compile(GL_VERTEX_SHADER, sources.vertex);
    unsigned fs = 0;
    // The vertex shader is a bare GL name with no owner, so a fragment shader that fails to
    // compile would leak it without this catch.
    try {
        fs = compile(GL_FRAGMENT_SHADER, sources.fragment);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached is only marked here; GL frees it together with the program, so
    // deleting the program later is enough on either path.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = info_log(program, true);
        glDeleteProgram(program);
        throw ShaderError("the world's shaders did not link: " + log);
    }
    return program;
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
        // Picks an axis lying in the face: X for the top and bottom, Y for the sides. For the +X
        // face a is Y and b is Z, so the corners are (0.5, ±0.5, ±0.5). Each face has four
        // vertices of its own, because a shared corner could hold only one normal and the edges
        // would look rounded.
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
        // The last column repeats the first at the seam, so a + 1 in the index loop needs no wrap.
        // That makes 13 rows of 19, or 247 vertices, well within 16-bit indices.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * 3.14159265f * static_cast<float>(s) / segments;
            const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            v.push_back({0.5f * n, n});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a is a vertex in row r and b the one in the same column of the next row: for r = 1
            // and s = 0 they are 19 and 38. At the poles one of the two triangles has no area and
            // draws nothing.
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
        // The side's vertices lie in pairs, bottom then top, so a and a + 1 are one edge and a + 2
        // and a + 3 the next.
        const auto a = static_cast<unsigned short>(2 * s);
        for (int k : {0, 1, 2, 2, 1, 3}) i.push_back(static_cast<unsigned short>(a + k));
    }
    // The caps repeat the rim with vertices of their own, since their normals point along Y and
    // the side's point outwards. y * 2 turns ±0.5 into a unit normal.
    for (const float y : {-0.5f, 0.5f}) {
        const auto centre = static_cast<unsigned short>(v.size());
        v.push_back({{0, y, 0}, {0, y * 2, 0}});
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * 3.14159265f * static_cast<float>(s) / segments;
            v.push_back({{0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, {0, y * 2, 0}});
        }
        // A fan about the centre vertex: the rim starts at centre + 1, and its repeated last point
        // closes the circle without a wrap.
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

}  // namespace

WorldRenderer::WorldRenderer() : WorldRenderer(ShaderSources{vertex_source, fragment_source}) {}

// link() comes before any other GL object is made: when it throws, the destructor does not run,
// and there is nothing else to release.
WorldRenderer::WorldRenderer(const ShaderSources& sources) : program_(link(sources))
{
    // A name the program does not use gives -1, which the glUniform calls ignore, so other shaders
    // may leave a uniform out.
    u_view_projection_ = glGetUniformLocation(program_, "u_view_projection");
    u_eye_ = glGetUniformLocation(program_, "u_eye");
    u_sky_ = glGetUniformLocation(program_, "u_sky");
    u_fog_ = glGetUniformLocation(program_, "u_fog");
    u_light_ = glGetUniformLocation(program_, "u_light");
    // Must exist before build_meshes(), which binds it while it sets up each vertex array.
    glGenBuffers(1, &instances_vbo_);
    build_meshes();
}

WorldRenderer::~WorldRenderer()
{
    for (Mesh* m : {&box_, &sphere_, &cylinder_, &plane_}) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
    }
    glDeleteBuffers(1, &instances_vbo_);
    glDeleteProgram(program_);
}

void WorldRenderer::build_meshes()
{
    auto upload = [this](Mesh& mesh, void (*make)(std::vector<Vertex>&, std::vector<unsigned short>&)) {
        std::vector<Vertex> v;
        std::vector<unsigned short> i;
        make(v, i);
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.ibo);
        // The index buffer's binding is stored in the bound vertex array, so draw_run() gets it
        // back by binding the array alone. The vertex buffer is remembered by the
        // glVertexAttribPointer calls below instead.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(unsigned short)), i.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(a_position);
        glVertexAttribPointer(a_position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(a_normal);
        glVertexAttribPointer(a_normal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        // The instance attributes advance once per part; draw_run points them at its parts.
        glBindBuffer(GL_ARRAY_BUFFER, instances_vbo_);
        for (unsigned a = a_model; a <= a_pattern; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        // Unbound so that a later index buffer binding, the next mesh's included, cannot change
        // this array.
        glBindVertexArray(0);
        mesh.indices = static_cast<int>(i.size());
    };
    upload(box_, box_mesh);
    upload(sphere_, sphere_mesh);
    upload(cylinder_, cylinder_mesh);
    upload(plane_, plane_mesh);
}

void WorldRenderer::draw_run(const Mesh& mesh, std::size_t first, std::size_t count)
{
    // A shape without parts costs no draw call and is not counted.
    if (count == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances_vbo_);
    // OpenGL ES 3.0 has no first-instance argument, so the attribute pointers are moved to the
    // run's first part instead. An Instance is 24 floats, 96 bytes: with first = 10 the matrix
    // starts at byte 960 and the colour at 1024.
    const auto at = [first](std::size_t offset) {
        return reinterpret_cast<const void*>(first * sizeof(Instance) + offset);
    };
    // A mat4 attribute takes four locations, one for each column of 16 bytes.
    for (unsigned column = 0; column < 4; ++column)
        glVertexAttribPointer(a_model + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              at(offsetof(Instance, model) + column * 4 * sizeof(float)));
    glVertexAttribPointer(a_colour, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, colour)));
    glVertexAttribPointer(a_pattern, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, pattern)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indices, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    ++draw_calls_;
    parts_drawn_ += static_cast<int>(count);
}

void WorldRenderer::draw(const FrameView& view, int width, int height)
{
    // Reset before the early return below, so that a frame with no camera reports 0 for both.
    draw_calls_ = 0;
    parts_drawn_ = 0;
    glViewport(0, 0, width, height);
    const FrameCamera* camera = view.camera();
    const float* clear = camera != nullptr ? sky : screen_backdrop;
    glClearColor(clear[0], clear[1], clear[2], 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The clear above has to happen even when there is no world to draw. A height of zero would
    // also divide by zero in the aspect ratio.
    if (camera == nullptr || width <= 0 || height <= 0) return;

    // The game's frames are left-handed (+X right, +Y up, +Z ahead), and so is this view.
    const glm::vec3 eye = camera->position;
    const glm::vec3 ahead = camera->rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = camera->rotation * glm::vec3(0, 1, 0);
    // Keeps at least 1 between the camera's near and far clips, as the projection divides by their
    // difference. The ground's reach and the haze follow from this same value.
    const float far_clip = std::max(camera->far_clip, camera->near_clip + 1.0f);
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(camera->field_of_view), static_cast<float>(width) / static_cast<float>(height),
                              std::max(camera->near_clip, 0.05f), far_clip);
    const glm::mat4 view_projection = projection * glm::lookAtLH(eye, eye + ahead, up);

    // Every instance of the frame in one buffer: the open country under everything, out to the
    // view distance and a little below the scenes' own ground so that theirs shows; the opaque
    // parts by shape; the translucent ones farthest first.
    instances_.clear();
    auto add = [this](const glm::mat4& model, const float colour[4], SurfacePattern pattern) {
        Instance& i = instances_.emplace_back();
        // glm stores a matrix column by column, which is the order draw_run() describes to GL.
        std::memcpy(i.model, glm::value_ptr(model), sizeof i.model);
        std::memcpy(i.colour, colour, sizeof i.colour);
        i.pattern[0] = static_cast<float>(pattern);
        i.pattern[1] = i.pattern[2] = i.pattern[3] = 0.0f;
    };
    // The ground follows the eye across X and Z but keeps its height. With far_clip at 1000 it is
    // 2200 across, so its nearest edge is 1100 away, beyond the clip and the full haze.
    add(glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(eye.x, -0.05f, eye.z)),
                   glm::vec3(far_clip * 2.2f, 1.0f, far_clip * 2.2f)),
        open_ground, SurfacePattern::plain);
    for (const std::span<const FramePart> parts : {view.opaque(), view.translucent()})
        for (const FramePart& p : parts) {
            const float colour[4] = {p.colour.r, p.colour.g, p.colour.b, p.colour.a};
            add(p.transform, colour, p.pattern);
        }
    glBindBuffer(GL_ARRAY_BUFFER, instances_vbo_);
    // New storage each frame lets the driver hand out fresh memory instead of waiting for draws
    // that still read the old. The ground is in the buffer even when the view has no parts, so it
    // is not empty.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The meshes do not share one winding: the box's triangles and the plane's turn opposite ways
    // about their normals, and so do the cylinder's two caps. Culling would drop visible faces.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(u_eye_, 1, glm::value_ptr(eye));
    glUniform3fv(u_sky_, 1, sky);
    // With far_clip at 1000 the haze starts at 550, is half at 775 and full at 1000.
    glUniform2f(u_fog_, far_clip * haze_from, far_clip);
    // Points from the ground towards the sun, and has unit length because the shader uses its dot
    // product as the brightness.
    const glm::vec3 light = glm::normalize(glm::vec3(0.35f, 0.85f, 0.25f));
    glUniform3fv(u_light_, 1, glm::value_ptr(light));

    // Indexed by the value of VisualShape, so the order here has to match the enum's.
    const Mesh* meshes[] = {&box_, &sphere_, &cylinder_, &plane_};
    auto mesh_of = [&meshes](VisualShape shape) { return meshes[static_cast<std::size_t>(shape)]; };
    draw_run(plane_, 0, 1);
    // Instance 0 is the ground, drawn above. The loop counts on view.opaque() holding its parts
    // grouped by shape in the order listed here; otherwise a run would be drawn with another
    // shape's mesh.
    std::size_t next = 1;
    for (const VisualShape shape : {VisualShape::box, VisualShape::sphere, VisualShape::cylinder, VisualShape::plane}) {
        const std::size_t count = view.opaque(shape).size();
        draw_run(*mesh_of(shape), next, count);
        next += count;
    }
    // Dust, smoke and glass over what stands behind them: each run of one shape in the far-to-near
    // order is one draw.
    const std::span<const FramePart> translucent = view.translucent();
    if (!translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent parts are still tested against the opaque depths but write none, so they do
        // not hide one another.
        glDepthMask(GL_FALSE);
        // next is now the first translucent instance. With 3 boxes and 2 spheres opaque it is 6;
        // translucent box, box, sphere, box then gives the runs 6 to 7, 8 and 9. The last box is
        // not joined to the first two, as that would break the far-to-near order.
        for (std::size_t i = 0; i < translucent.size();) {
            std::size_t j = i + 1;
            while (j < translucent.size() && translucent[j].shape == translucent[i].shape) ++j;
            draw_run(*mesh_of(translucent[i].shape), next + i, j - i);
            i = j;
        }
        // The depth mask governs glClear too: left off, the next frame would keep this one's
        // depths.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Leaves no vertex array or program bound and the depth test off, so that later drawing in the
    // same context does not inherit them.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace wh::window
