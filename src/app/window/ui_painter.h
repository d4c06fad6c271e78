#pragma once
// Draws the game's UI from its layout (ui_draw_order, UiRect on the 1920 × 1080 canvas scaled
// to the window) into an ImGui draw list, and answers what the pointer is over.
//
// Images draw as blocks of their colour; a picture the desktop port does not ship draws as a
// tile of its own colour with a simple emblem or its name, so every picture reads differently.
// The frame pictures ("panel", "button", "bar", "bar_track", "text_field") are plain rounded
// shapes. Fill draws left to right. Texts are centred in their rectangle, wrapped and, when a
// text is too long for its box, made smaller until it fits, so nothing spills out of its panel.
// Buttons light up under the pointer, sink while pressed and grey out when not interactable.
//
// What the pointer is over: the topmost element under it that has an image or a button, as a
// touch lands on the topmost graphic. A button can only be clicked when that element is the
// button itself, active and interactable; a panel in front of it takes the touch.

#include <string>

#include <glm/vec2.hpp>

struct ImDrawList;
struct ImFont;

namespace wh {

class Button;
class Engine;
class TextBase;
class UiRect;

namespace window {

struct PointerState {
    glm::vec2 position{-1.0f};
    bool held = false;
    const Button* pressed = nullptr;  // the button the pointer went down on, while held
};

struct UiHit {
    UiRect* element = nullptr;  // the topmost image or button under the point
    Button* button = nullptr;   // that element's button when it can be clicked
};

class UiPainter {
public:
    explicit UiPainter(ImFont* font) : font_(font) {}

    void draw(const Engine& engine, ImDrawList& list, const glm::vec2& window, const PointerState& pointer,
              const TextBase* focused_field) const;
    UiHit hit(const Engine& engine, const glm::vec2& point, const glm::vec2& window) const;

    // The text field under a click: a text drawn on a "text_field" picture (the profile's name).
    static TextBase* field_of(UiRect& element);

    // A picture name as a player reads it on a placeholder tile: "avatar_male_0" → "avatar male 0".
    static std::string readable(const std::string& picture);

    // Draws `text` centred in the box, wrapped and shrunk to fit, `size` pixels high at most.
    void centred_text(ImDrawList& list, const glm::vec2& min, const glm::vec2& max, const std::string& text,
                      float size, unsigned colour) const;

private:
    ImFont* font_;
};

}  // namespace window
}  // namespace wh
