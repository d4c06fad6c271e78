// The world renderer's shaders on a real GL ES 3.0 context (Xvfb with Mesa's software renderer):
// the built-in ones compile and link; a shader that does not compile, or a pair that does not
// link, stops the renderer with an error that names the stage and carries the driver's reason,
// which the window prints before it exits non-zero.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/window/world_renderer.h"

namespace wh::window {
namespace {

class Shaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("shaders", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

constexpr const char* vertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
out vec3 v_world;
void main() { v_world = a_position; gl_Position = vec4(a_position, 1.0); }
)";
constexpr const char* fragment = R"(#version 300 es
precision highp float;
in vec3 v_world;
out vec4 out_colour;
void main() { out_colour = vec4(v_world, 1.0); }
)";

TEST_F(Shaders, TheBuiltInShadersCompileAndLink) { EXPECT_NO_THROW(WorldRenderer()); }

TEST_F(Shaders, AFailedCompileOrLinkIsAnErrorWithTheDriversReason)
{
    struct Case {
        const char* what;
        ShaderSources sources;
        const char* says;
    };
    const Case cases[] = {
        {"a vertex shader with a typo", {"#version 300 es\nvoid main() { gl_Position = vec4(1.0) }\n", fragment},
         "the world's vertex shader did not compile: "},
        {"a fragment shader using what is not there", {vertex, "#version 300 es\nprecision highp float;\nout vec4 c;\n"
                                                               "void main() { c = v_missing; }\n"},
         "the world's fragment shader did not compile: "},
        // Each compiles; the fragment reads a varying the vertex shader never writes.
        {"a pair that does not meet", {vertex, R"(#version 300 es
precision highp float;
in vec3 v_elsewhere;
out vec4 out_colour;
void main() { out_colour = vec4(v_elsewhere, 1.0); }
)"},
         "the world's shaders did not link: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            WorldRenderer renderer(c.sources);
            ADD_FAILURE() << "no error";
        } catch (const ShaderError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(c.says, 0), 0u) << message;
            EXPECT_GT(message.size(), std::string(c.says).size() + 3) << "the driver's reason is missing";
        }
    }
}

}  // namespace
}  // namespace wh::window
