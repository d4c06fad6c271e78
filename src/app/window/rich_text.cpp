/*
 * Splits marked-up text into sized runs in one pass from left to right. A stack of sizes, with the
 * base size at its bottom, gives the size of each stretch between tags, and append() joins
 * neighbours of equal size.
 */
#include "app/window/rich_text.h"

#include "platform/std_compat.h"

namespace wh::window {

namespace {

// The size an opening tag's value asks for, or a negative number when it does not parse.
float tag_size(std::string_view value, float around)
{
    // With 40 around it, "150%" gives 60, while "150" gives 150. The limits apply to the number as
    // written, before the percentage.
    const bool relative = !value.empty() && value.back() == '%';
    if (relative) value.remove_suffix(1);
    float number = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || !(number > 0.0f) || number > 10000.0f)
        return -1.0f;
    return relative ? around * number / 100.0f : number;
}

void append(std::vector<TextRun>& runs, std::string_view text, float size)
{
    if (text.empty()) return;
    if (!runs.empty() && runs.back().size == size) {
        runs.back().text += text;
        return;
    }
    runs.push_back({std::string(text), size});
}

}  // namespace

std::vector<TextRun> parse_rich_text(std::string_view marked_up, float base_size)
{
    constexpr std::string_view open = "<size=";
    constexpr std::string_view close = "</size>";
    std::vector<TextRun> runs;
    std::vector<float> sizes{base_size};
    std::size_t i = 0;
    while (i < marked_up.size()) {
        const std::size_t tag = marked_up.find('<', i);
        if (tag == std::string_view::npos) {
            append(runs, marked_up.substr(i), sizes.back());
            break;
        }
        append(runs, marked_up.substr(i, tag - i), sizes.back());
        const std::string_view rest = marked_up.substr(tag);
        // A closing tag with nothing open falls through to plain text, so the base size is never
        // popped and sizes.back() stays valid.
        if (rest.starts_with(close) && sizes.size() > 1) {
            sizes.pop_back();
            i = tag + close.size();
            continue;
        }
        if (rest.starts_with(open)) {
            const std::size_t end = rest.find('>');
            const float size = end == std::string_view::npos
                                   ? -1.0f
                                   : tag_size(rest.substr(open.size(), end - open.size()), sizes.back());
            if (size > 0.0f) {
                sizes.push_back(size);
                i = tag + end + 1;
                continue;
            }
        }
        // Only the "<" is consumed, so a tag further on is still found: "a<b<size=20>c</size>"
        // gives "a<b" at the base size and "c" at 20.
        append(runs, "<", sizes.back());  // not mark-up: the text as written
        i = tag + 1;
    }
    return runs;
}

}  // namespace wh::window
