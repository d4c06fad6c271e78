/*
 * Starts Dear ImGui on the window's GL context and brackets each frame drawn with it: begin_frame,
 * the drawing, then end_frame. Setup goes from context and fonts to the SDL backend and then the
 * GL one, and shut_down takes them down in reverse, using the two flags to skip a backend that
 * never started.
 */
#include "app/window/ui_context.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <filesystem>

#include "app/window/window_error.h"

namespace wh::window {

namespace {

constexpr const char* ui_font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Glyphs are rasterised this large once and drawn smaller; the biggest title is 180 canvas px.
constexpr float ui_font_pixels = 96.0f;

}  // namespace

UiContext::UiContext(GlWindow& window)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.Fonts->AddFontDefault();  // the debug panel's
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    if (std::filesystem::exists(ui_font_file))
        ui_font_ = io.Fonts->AddFontFromFileTTF(ui_font_file, ui_font_pixels, &config, io.Fonts->GetGlyphRangesDefault());
    // The default font was added first, so entry 0 exists.
    if (ui_font_ == nullptr) ui_font_ = io.Fonts->Fonts[0];  // no DejaVu: the built-in font, scaled
    sdl_backend_ = ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.context());
    gl_backend_ = sdl_backend_ && ImGui_ImplOpenGL3_Init("#version 300 es");
    if (!gl_backend_) {
        // A constructor that throws gets no destructor call, so what has started is taken down
        // here.
        shut_down();
        throw WindowError("the UI cannot draw on this OpenGL ES context; try --headless");
    }
}

UiContext::~UiContext() { shut_down(); }

void UiContext::shut_down()
{
    if (gl_backend_) ImGui_ImplOpenGL3_Shutdown();
    if (sdl_backend_) ImGui_ImplSDL2_Shutdown();
    gl_backend_ = sdl_backend_ = false;
    if (ImGui::GetCurrentContext() != nullptr) ImGui::DestroyContext();
}

void UiContext::process(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

bool UiContext::wants_mouse() const { return ImGui::GetIO().WantCaptureMouse; }

void UiContext::begin_frame(const std::optional<glm::vec2>& pointer)
{
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Placed after the backend has polled the real mouse and before NewFrame reads the position;
    // earlier, the poll could overwrite it. The button is released so that a real press does not
    // act at the script's point.
    if (pointer) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(pointer->x, pointer->y);
        io.MouseDown[0] = false;
    }
    ImGui::NewFrame();
}

void UiContext::end_frame()
{
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace wh::window
