#pragma once
// Text made safe for one line of output, the way the scenario language writes it back: every
// control character and every byte outside valid UTF-8 escaped (`\n`, `\t`, `\0`, else `\xNN`),
// so that a stored name holding a line break can never forge a line of its own, and whatever is
// printed pastes back into a script as the same text.
//
// Header-only and standard library only: the scenario parser, which builds alone for its fuzz
// target, and the inspector share it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wh::text {

inline constexpr char hex_digits[] = "0123456789abcdef";

// The length of the UTF-8 character at `at`, or 0 when the bytes there are not one: no
// overlongs, no surrogates, nothing past U+10FFFF, nothing cut short.
inline std::size_t utf8_length(std::string_view s, std::size_t at)
{
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < 0x80) return 1;
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (at + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[at + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Whether the character at `at` (of `len` bytes) can break or rewrite a line of output: the C0
// and C1 controls, DEL, and the line and paragraph separators some readers split lines at.
inline bool is_control(std::string_view s, std::size_t at, std::size_t len)
{
    const auto c = static_cast<unsigned char>(s[at]);
    if (len == 1) return c < 0x20 || c == 0x7F;
    const auto c1 = static_cast<unsigned char>(s[at + 1]);
    if (len == 2) return c == 0xC2 && c1 < 0xA0;  // U+0080..U+009F
    return len == 3 && c == 0xE2 && c1 == 0x80 &&
           (static_cast<unsigned char>(s[at + 2]) == 0xA8 || static_cast<unsigned char>(s[at + 2]) == 0xA9);
}

inline void append_hex_escape(std::string& out, unsigned char c)
{
    out += "\\x";
    out += hex_digits[c >> 4];
    out += hex_digits[c & 0xF];
}

// Appends `text` escaped; with `quotes`, `"` and `\` are escaped as well (inside a quoted word).
inline void append_escaped(std::string& out, std::string_view text, bool quotes)
{
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t len = utf8_length(text, i);
        if (len == 0) {
            append_hex_escape(out, static_cast<unsigned char>(c));
            ++i;
            continue;
        }
        if (is_control(text, i, len)) {
            if (c == '\n')
                out += "\\n";
            else if (c == '\t')
                out += "\\t";
            else if (c == '\0')
                out += "\\0";
            else
                for (std::size_t k = 0; k < len; ++k) append_hex_escape(out, static_cast<unsigned char>(text[i + k]));
        } else {
            if (quotes && (c == '"' || c == '\\')) out += '\\';
            out.append(text, i, len);
        }
        i += len;
    }
}

// `"…"` with everything above escaped: how a text value is written in a script.
inline std::string quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    append_escaped(out, text, true);
    out += '"';
    return out;
}

// The text with its control characters escaped and its quotes left alone: a log line.
inline std::string escape_controls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text, false);
    return out;
}

}  // namespace wh::text
