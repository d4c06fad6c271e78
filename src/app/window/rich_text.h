#pragma once
// The size mark-up of a rich text, as the window draws it: "<size=100>30%</size>" makes "30%"
// 100 canvas pixels high; "<size=150%>" is relative to the size around it. Sizes nest; a
// closing tag goes back to the size before. Any other tag, and a tag that does not parse, is
// drawn as the text it is, so a player never loses words to a typo in the mark-up.

#include <string>
#include <string_view>
#include <vector>

namespace wh::window {

struct TextRun {
    std::string text;
    float size = 0.0f;  // canvas pixels

    bool operator==(const TextRun&) const = default;
};

// The runs of `marked_up`, in order, each at its size; `base_size` outside any tag. Runs of
// the same size are merged; empty runs are dropped.
std::vector<TextRun> parse_rich_text(std::string_view marked_up, float base_size);

}  // namespace wh::window
