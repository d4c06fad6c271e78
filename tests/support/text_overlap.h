#pragma once
// What a player reads of one frame: where the words of every visible text and button label
// stand, and each pair drawn over each other with nothing opaque between them — two messages at
// once, neither readable. A text that an opaque element (a panel, a button, a field) drawn after
// it covers where the two meet is hidden, not overlapped.
//
// Where the words stand is estimated as the window draws them (centred in their box, wrapped and
// shrunk to fit, at about the bold UI font's widths), so two boxes that overlap while their words
// do not are no fault.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/frame_view.h"
#include "platform/scene_object.h"

namespace wh::testing {

struct ShownWords {
    std::string words;
    ScreenRect ink;     // on the canvas
    std::size_t order;  // the element's place in draw order
    const SceneObject* object;
};

// The text without a rich text's size marks.
inline std::string plain_words(const std::string& text)
{
    std::string out;
    bool in_mark = false;
    for (char c : text) {
        if (c == '<') in_mark = true;
        if (!in_mark) out += c;
        if (c == '>') in_mark = false;
    }
    return out;
}

// About how wide a line of `words` is at `size` canvas pixels in the bold UI font.
inline float words_width(const std::string& words, float size)
{
    float ems = 0.0f;
    for (unsigned char c : words) {
        if ((c & 0xC0) == 0x80) continue;  // the rest of a character
        ems += c == ' ' ? 0.35f : (c >= 'A' && c <= 'Z') ? 0.74f : (c >= '0' && c <= '9') ? 0.7f : 0.62f;
    }
    return ems * size;
}

// Where `words` stand in `box`: wrapped to its width and made smaller (to 45 % at most) until
// they fit, centred.
inline ScreenRect words_in(const ScreenRect& box, const std::string& words, float size)
{
    const glm::vec2 room = glm::max(box.size(), glm::vec2(1.0f));
    const float at_one = words_width(words, 1.0f);
    float s = size;
    auto lines_at = [&](float z) { return std::max(1.0f, std::ceil(at_one * z / room.x)); };
    while (s > size * 0.45f && lines_at(s) * s * 1.1f > room.y * 1.02f) s *= 0.92f;
    const float lines = lines_at(s);
    const glm::vec2 ink{std::min(room.x, at_one * s), std::min(room.y, lines * s * 1.1f)};
    const glm::vec2 centre = box.centre();
    return {centre - ink * 0.5f, centre + ink * 0.5f};
}

inline std::vector<ShownWords> shown_words(const FrameView& view)
{
    std::vector<ShownWords> out;
    const std::span<const FrameElement> all = view.elements();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const FrameElement& e = all[i];
        const glm::vec2 size = e.rect.size();
        if (size.x <= 0.5f || size.y <= 0.5f) continue;
        if (e.button != nullptr && !e.label.empty() && e.label_colour.a > 0.05f) {
            const ScreenRect box{e.rect.min + glm::vec2(14.0f, 8.0f), e.rect.max - glm::vec2(14.0f, 8.0f)};
            out.push_back({e.label, words_in(box, e.label, e.label_size), i, e.object});
        }
        if (e.text_style != TextStyle::none && e.text_colour.a > 0.05f) {
            const std::string words = plain_words(e.text);
            if (words.find_first_not_of(" ") == std::string::npos) continue;
            const ScreenRect box{e.rect.min + glm::vec2(6.0f, 0.0f), e.rect.max - glm::vec2(6.0f, 0.0f)};
            out.push_back({words, words_in(box, words, e.font_size), i, e.object});
        }
    }
    return out;
}

// An element that hides what was drawn before it where it stands: a plain or framed image, or
// a field, of an opaque colour. A picture is no cover: its drawing may leave its box open.
inline bool opaque(const FrameElement& e)
{
    return e.has_image && e.colour.a >= 0.95f && e.role != ImageRole::picture && e.role != ImageRole::fill_bar;
}

struct DrawnOver {
    ShownWords lower, upper;

    // Which two texts, whatever their words say at the moment.
    std::string which() const { return name(lower) + " under " + name(upper); }
    std::string describe() const
    {
        return "\"" + lower.words + "\" (" + name(lower) + ") under \"" + upper.words + "\" (" + name(upper) + ")";
    }
    static std::string name(const ShownWords& w) { return w.object != nullptr ? w.object->name() : std::string("?"); }
};

// Each pair of texts drawn over each other.
inline std::vector<DrawnOver> texts_drawn_over_each_other(const FrameView& view)
{
    constexpr float slack = 2.0f;  // canvas pixels two texts may touch by
    const std::vector<ShownWords> texts = shown_words(view);
    const std::span<const FrameElement> all = view.elements();
    std::vector<DrawnOver> out;
    for (std::size_t a = 0; a < texts.size(); ++a)
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            const ShownWords& lower = texts[a];
            const ShownWords& upper = texts[b];
            const ScreenRect meet{glm::max(lower.ink.min, upper.ink.min), glm::min(lower.ink.max, upper.ink.max)};
            if (meet.max.x - meet.min.x <= slack || meet.max.y - meet.min.y <= slack) continue;
            bool covered = false;
            for (std::size_t c = lower.order + 1; c <= upper.order && !covered; ++c)
                covered = opaque(all[c]) && all[c].rect.contains(meet, 0.5f);
            if (!covered) out.push_back({lower, upper});
        }
    return out;
}

}  // namespace wh::testing
