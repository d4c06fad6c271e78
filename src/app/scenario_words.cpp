// The words of a scenario line and the numbers in them.
//
//   Lines and words   trim, check_bytes, split_words (quotes and escapes), shown
//   Texts             quote, escape_controls (shared with the inspector's printing)
//   Number shapes     decimal_shape, integer_shape, to_double, to_long, looks_numeric,
//                     index_number (the N of a path)
//   Number spellings  number_text, integer_text, op_text

#include "app/scenario_words.h"

#include <algorithm>
#include "platform/std_compat.h"
#include <cmath>
#include <system_error>

#include "platform/text_escape.h"

namespace wh::scenario {

using text::hex_digits;
using text::utf8_length;

// ---- Lines and words ----------------------------------------------------------------------

std::string_view trim(std::string_view s)
{
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Lines are valid UTF-8 by the time words are quoted, so the cut backs off to a character
// boundary.
std::string shown(std::string_view word)
{
    // The limit counts raw bytes of the word, before quoting, so the quoted result can be longer
    // once escapes are added.
    constexpr std::size_t limit = 40;
    if (word.size() <= limit) return quote(word);
    // Since the word has more than 40 bytes, word[cut] is in range: it is the first byte left out.
    // If a two-byte character fills bytes 39 and 40, byte 40 is a continuation byte, cut drops to
    // 39 and the whole character goes.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    // The dots stand outside the quotes, so they can't be taken for part of the word.
    return quote(word.substr(0, cut)) + "...";
}

std::string check_bytes(std::string_view line)
{
    if (line.size() > max_line_bytes) {
        return "line too long (" + std::to_string(line.size()) + " bytes, at most " +
               std::to_string(max_line_bytes) + ")";
    }
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        // A carriage return is refused here too, so the CR of a CRLF ending must be gone before
        // the line arrives.
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            return std::string("control character 0x") + hex_digits[c >> 4] + hex_digits[c & 0xF] + " in the line";
        }
        // Stepping by whole characters means the control test above looks at lead bytes only; a
        // length of 0 marks an invalid sequence, and stopping on it also keeps the loop from
        // standing still.
        const std::size_t len = utf8_length(line, i);
        if (len == 0) return "the line is not valid UTF-8";
        i += len;
    }
    return {};
}

namespace {

// Returns -1 for anything but a hex digit, which lets the caller test for a missing and a wrong
// digit alike.
int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Words are appended to what the vector already holds, and after an error those read before the
// bad one remain in it. An empty pair of quotes still yields a word, with empty text and quoted
// set.
std::string split_words(std::string_view line, std::vector<Word>& words)
{
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && is_blank(line[i])) ++i;
        if (i == n || line[i] == '#') return {};
        if (line[i] == '"') {
            Word word{{}, true};
            bool closed = false;
            for (++i; i < n;) {
                const char c = line[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last byte has nothing to escape; leaving with closed
                    // still false gives the unterminated quote error.
                    if (i + 1 == n) break;  // the quote never closes
                    const char e = line[i + 1];
                    if (e == '"' || e == '\\') word.text += e;
                    else if (e == 'n') word.text += '\n';
                    else if (e == 't') word.text += '\t';
                    else if (e == '0') word.text += '\0';
                    else if (e == 'x') {
                        // A digit past the end of the line counts as -1, so a cut-off escape is
                        // reported without reading beyond the line.
                        const int high = i + 2 < n ? hex_value(line[i + 2]) : -1;
                        const int low = i + 3 < n ? hex_value(line[i + 3]) : -1;
                        if (high < 0 || low < 0) {
                            // \x and what stands for its digits, short of the closing quote.
                            std::size_t end = i + 2;
                            // Moves by whole characters, so the message never splits one, even if
                            // that takes end past i + 4. For `"\x4"` it stops at the closing quote
                            // and shows `\x4`.
                            while (end < n && end < i + 4 && line[end] != '"')
                                end += std::max<std::size_t>(1, utf8_length(line, end));
                            return "bad escape \"" + std::string(line.substr(i, end - i)) +
                                   "\" in a quoted word (\\x takes two hex digits)";
                        }
                        // `\x41` gives 4 * 16 + 1 = 65, the letter A. Since each escape adds one
                        // raw byte, the word's text may be invalid UTF-8 although the line is
                        // valid.
                        word.text += static_cast<char>(high * 16 + low);
                        i += 4;
                        continue;
                    } else {
                        // The whole character after the backslash, so that the message stays UTF-8.
                        const std::size_t len = std::max<std::size_t>(1, utf8_length(line, i + 1));
                        return "bad escape \"" + std::string(line.substr(i, 1 + len)) +
                               "\" in a quoted word (only \\\", \\\\, \\n, \\t, \\0 and \\xNN)";
                    }
                    i += 2;
                    continue;
                }
                word.text += c;
                ++i;
            }
            if (!closed) return "unterminated quote";
            // Rejects `"a"b`, which would otherwise split into two words with no blank between
            // them.
            if (i < n && !is_blank(line[i])) return "a closing quote must be followed by a blank";
            words.push_back(std::move(word));
        } else {
            const std::size_t start = i;
            while (i < n && !is_blank(line[i])) {
                if (line[i] == '"') {
                    return "quote inside the word " + shown(line.substr(start, i + 1 - start)) +
                           " (quote the whole word)";
                }
                ++i;
            }
            words.push_back({std::string(line.substr(start, i - start)), false});
        }
    }
}

// ---- Texts --------------------------------------------------------------------------------

std::string quote(std::string_view text) { return text::quoted(text); }

std::string escape_controls(std::string_view text) { return text::escape_controls(text); }

// ---- Number shapes ------------------------------------------------------------------------

bool decimal_shape(std::string_view s)
{
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    bool digits = false, dot = false;
    for (const char c : s) {
        if (is_digit(c)) digits = true;
        else if (c == '.' && !dot) dot = true;
        else return false;
    }
    // At least one digit is required, on either side of the dot: `5.` and `.5` pass, while `-`,
    // `.` and an empty string fail.
    return digits;
}

bool integer_shape(std::string_view s)
{
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    if (s.empty()) return false;
    for (const char c : s)
        if (!is_digit(c)) return false;
    return true;
}

NumberResult to_double(std::string_view s, double& out)
{
    // The shape test comes first because from_chars would also take inf and nan; it also
    // guarantees that s is not empty when front() is read.
    if (!decimal_shape(s)) return NumberResult::malformed;
    // from_chars accepts a leading minus but no plus.
    if (s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) return NumberResult::out_of_range;
    if (ec != std::errc() || end != s.data() + s.size()) return NumberResult::malformed;
    return std::isfinite(out) ? NumberResult::ok : NumberResult::out_of_range;
}

// The range is that of long, whose width depends on the platform, so a caller that needs an int
// must check that range itself.
NumberResult to_long(std::string_view s, long& out)
{
    if (!integer_shape(s)) return NumberResult::malformed;
    if (s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc::result_out_of_range) return NumberResult::out_of_range;
    if (ec != std::errc() || end != s.data() + s.size()) return NumberResult::malformed;
    return NumberResult::ok;
}

// Judges only the start of the word, so `3x` counts as numeric and can be reported as a bad
// number. `-.5` loses its sign, then its dot, and the 5 decides; `-x` is text.
bool looks_numeric(std::string_view s)
{
    if (s.empty()) return false;
    if (is_digit(s[0])) return true;
    if (s[0] == '+' || s[0] == '-') s.remove_prefix(1);
    if (!s.empty() && s[0] == '.') s.remove_prefix(1);
    return !s.empty() && is_digit(s[0]);
}

std::optional<int> index_number(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    // This loop keeps out the minus sign that from_chars would accept. Leading zeros pass, so
    // `007` is 7.
    for (const char c : digits)
        if (!is_digit(c)) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits too large for an int, such as 2147483648, end here as nullopt.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// ---- Number spellings ---------------------------------------------------------------------

std::string number_text(double value)
{
    // Shortest fixed-point spelling that reads back as the same double (at most ~330 chars).
    std::array<char, 400> buf{};
    // to_chars writes no terminating NUL, so the string's length comes from end.
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf.data(), end);
}

std::string integer_text(long value) { return std::to_string(value); }

// Searches the table of operator spellings in reverse; an Op without a row there would be written
// as `==`.
std::string_view op_text(Op op)
{
    for (const auto& [text, o] : operators)
        if (o == op) return text;
    return "==";
}

}  // namespace wh::scenario
