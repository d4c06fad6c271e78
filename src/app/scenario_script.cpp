/*
 * Turns the text of a scenario script into typed commands, and writes a command back as text in
 * one settled spelling. The parser takes one line at a time: its bytes are checked, it is split
 * into words, and a parser object with a cursor over those words finds the command in a table and
 * reads the arguments that kind calls for. The same table gives the usage text for messages and
 * the keyword for writing back. Checks return an empty string for success and a message otherwise,
 * and the first message ends the whole parse with its file and line number. The checks for paths
 * and expressions also stand alone, outside the line parser.
 */
#include "app/scenario_script.h"

#include "platform/text_escape.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace wh::scenario {
namespace {

using Kind = Command::Kind;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into the caller's text, so it lives no longer than that text. A string of
// blanks alone comes back empty.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// A word as it goes into an error message: quoted, and cut short if long. Lines are valid
// UTF-8 by the time words are quoted, so the cut backs off to a character boundary.
std::string shown(std::string_view word)
{
    constexpr std::size_t limit = 40;
    if (word.size() <= limit) return quote(word);
    // Reading word[cut] is in range because the word is longer than the limit. With a two-byte
    // character at bytes 39 and 40, byte 40 is a continuation byte (10xxxxxx), so the cut moves to
    // 39 and the character is left out whole.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    return quote(word.substr(0, cut)) + "...";
}

using text::hex_digits;
using text::utf8_length;

// Empty when the line is acceptable; otherwise what is wrong with its bytes.
std::string check_bytes(std::string_view line)
{
    // The limit counts bytes, not characters. The newline and a final carriage return are not
    // included, since parse removes them before this check.
    if (line.size() > max_line_bytes) {
        return "line too long (" + std::to_string(line.size()) + " bytes, at most " +
               std::to_string(max_line_bytes) + ")";
    }
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        // The byte is unsigned here, so bytes from 0x80 up do not compare as negative and go on to
        // the UTF-8 check. Tab is let through because it is one of the two blanks between words.
        // The message takes the two halves of the byte as digits, so byte 1 is shown as 0x01.
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            return std::string("control character 0x") + hex_digits[c >> 4] + hex_digits[c & 0xF] + " in the line";
        }
        // A length of 0 means no valid character starts here. Otherwise the step covers the whole
        // character, so its later bytes are not tested by themselves.
        const std::size_t len = utf8_length(line, i);
        if (len == 0) return "the line is not valid UTF-8";
        i += len;
    }
    return {};
}

// Returns -1 for anything that is not a hex digit, which lets the caller test both digits of an
// escape with one comparison each.
int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One word after splitting, with the quotes gone and the escapes already decoded.
struct Word {
    std::string text;
    // The only trace left of the quotes, and later steps depend on it: a bare 3 is a number while
    // "3" is text, and a quoted command name is refused.
    bool quoted = false;
};

// Splits a line into words, dropping a trailing comment. Empty when fine, else the error.
std::string split_words(std::string_view line, std::vector<Word>& words)
{
    // Words are appended, so the caller must pass an empty vector. After an error it still holds
    // the words that came before the bad one.
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && is_blank(line[i])) ++i;
        // A # opens a comment only where a new word could start. In Car#2 it is part of the word,
        // and inside quotes it is plain text.
        if (i == n || line[i] == '#') return {};
        if (line[i] == '"') {
            // The word is pushed even when nothing stands between the quotes. Only a quoted word
            // can therefore be empty; a bare one has at least one character, and value relies on
            // that when it looks at the first one.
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
                    // A backslash as the last byte has nothing to escape. Leaving the loop with
                    // closed still false reports it as an unterminated quote, and keeps the next
                    // read inside the line.
                    if (i + 1 == n) break;  // the quote never closes
                    const char e = line[i + 1];
                    if (e == '"' || e == '\\') word.text += e;
                    else if (e == 'n') word.text += '\n';
                    else if (e == 't') word.text += '\t';
                    else if (e == '0') word.text += '\0';
                    else if (e == 'x') {
                        // Each digit has its own bounds test, and a digit beyond the end of the
                        // line counts as a bad one. For \x41 the digits are 4 and 1, giving 4 * 16
                        // + 1 = 65, the letter A.
                        const int high = i + 2 < n ? hex_value(line[i + 2]) : -1;
                        const int low = i + 3 < n ? hex_value(line[i + 3]) : -1;
                        if (high < 0 || low < 0) {
                            // \x and what stands for its digits, short of the closing quote.
                            std::size_t end = i + 2;
                            // Covers at most the two bytes where digits belong, but a multi-byte
                            // character that starts there is taken whole, so the message is not
                            // cut inside it. The minimum step of 1 keeps the loop moving if the
                            // length is 0. For \xg followed by the closing quote, the message
                            // shows \xg.
                            while (end < n && end < i + 4 && line[end] != '"')
                                end += std::max<std::size_t>(1, utf8_length(line, end));
                            return "bad escape \"" + std::string(line.substr(i, end - i)) +
                                   "\" in a quoted word (\\x takes two hex digits)";
                        }
                        // The decoded byte can have any value from 0 to 255. The byte check on the
                        // line saw only the spelled-out escape, not this result.
                        word.text += static_cast<char>(high * 16 + low);
                        // Four bytes are used up: the backslash, the x and two digits. The
                        // continue skips the step of two that the shorter escapes share.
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
            // The next word must be set apart by a blank, so "a""b" is an error and so is
            // "a"#note, where the # would otherwise look like a comment.
            if (i < n && !is_blank(line[i])) return "a closing quote must be followed by a blank";
            words.push_back(std::move(word));
        } else {
            const std::size_t start = i;
            while (i < n && !is_blank(line[i])) {
                // A quote may only open a word. The message shows the word up to and including the
                // quote, so ab"c is reported as ab" with its own quoting.
                if (line[i] == '"') {
                    return "quote inside the word " + shown(line.substr(start, i + 1 - start)) +
                           " (quote the whole word)";
                }
                ++i;
            }
            // Bare words are copied as they stand; a backslash in one is an ordinary character,
            // not an escape.
            words.push_back({std::string(line.substr(start, i - start)), false});
        }
    }
}

// Decimal number: optional sign, digits with an optional fraction. Exponents, hex, inf and
// nan are not part of the language.
bool decimal_shape(std::string_view s)
{
    // One sign is dropped, then the rest must be digits with at most one dot and at least one
    // digit. So 5. and .5 pass, while a lone dot, a lone sign and 1.2.3 do not.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    bool digits = false, dot = false;
    for (const char c : s) {
        if (is_digit(c)) digits = true;
        else if (c == '.' && !dot) dot = true;
        else return false;
    }
    return digits;
}

bool integer_shape(std::string_view s)
{
    // Checks spelling only, not size: a number of thirty digits passes here, and to_long then
    // reports it as out of range.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    if (s.empty()) return false;
    for (const char c : s)
        if (!is_digit(c)) return false;
    return true;
}

// A misspelled number and one that is too large are kept apart so that the readers can give each
// its own message.
enum class NumberResult { ok, malformed, out_of_range };

NumberResult to_double(std::string_view s, double& out)
{
    // The shape check comes first for two reasons: std::from_chars would accept words such as inf
    // and nan, and a passing shape is not empty, so front() below has a character to read.
    if (!decimal_shape(s)) return NumberResult::malformed;
    // std::from_chars accepts a leading minus but not a leading plus.
    if (s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) return NumberResult::out_of_range;
    if (ec != std::errc() || end != s.data() + s.size()) return NumberResult::malformed;
    return std::isfinite(out) ? NumberResult::ok : NumberResult::out_of_range;
}

// The only bound here is that of long, whose width differs between platforms. Narrower limits are
// applied by whole.
NumberResult to_long(std::string_view s, long& out)
{
    if (!integer_shape(s)) return NumberResult::malformed;
    if (s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc::result_out_of_range) return NumberResult::out_of_range;
    if (ec != std::errc() || end != s.data() + s.size()) return NumberResult::malformed;
    return NumberResult::ok;
}

// A bare word meant as a number rather than as text: `3`, `-0.5`, `.5`, `3x`, `1.2.3`.
bool looks_numeric(std::string_view s)
{
    // Tells 3x apart from plain text, so that value reports it as a bad number instead of
    // comparing against the text 3x. For -.5 the sign and then the dot are dropped and the 5
    // decides; for -x the x decides, and the word is text.
    if (s.empty()) return false;
    if (is_digit(s[0])) return true;
    if (s[0] == '+' || s[0] == '-') s.remove_prefix(1);
    if (!s.empty() && s[0] == '.') s.remove_prefix(1);
    return !s.empty() && is_digit(s[0]);
}

// What is wrong with the number `digits` of a path, named `what` in the message; empty when
// it is a path number.
std::string index_problem(std::string_view what, std::string_view digits, std::string_view path)
{
    // index_number alone decides what is accepted. Everything below only finds the reason for a
    // refusal, and the empty case must come first because the later tests read digits.front().
    if (index_number(digits)) return {};
    const std::string where = " in " + shown(path);
    if (digits.empty()) return "missing the " + std::string(what) + where;
    // Unsigned digits that index_number still refused can only be too large for an int, such as
    // 2147483648 where INT_MAX is 2147483647.
    if (integer_shape(digits) && digits.front() != '+' && digits.front() != '-') {
        return "the " + std::string(what) + " " + shown(digits) + where + " is out of range (at most " +
               std::to_string(INT_MAX) + ")";
    }
    if (digits.front() == '-' && integer_shape(digits)) {
        return "the " + std::string(what) + " " + shown(digits) + where + " must not be negative";
    }
    if (digits.front() == '+' && integer_shape(digits)) {
        return "the " + std::string(what) + " " + shown(digits) + where + " is written without a sign";
    }
    return "the " + std::string(what) + " " + shown(digits) + where + " is not a whole number";
}

std::string number_text(double value)
{
    // Shortest fixed-point spelling that reads back as the same double (at most ~330 chars).
    std::array<char, 400> buf{};
    // Without a precision argument, std::to_chars picks the shortest digits that read back
    // exactly: 3.0 becomes 3 and 0.5 stays 0.5. The fixed format matters because to_double refuses
    // exponents, so 1e20 has to be written out in full.
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf.data(), end);
}

std::string integer_text(long value) { return std::to_string(value); }

// Serves reading, writing and the check for an operator standing where an EXPR belongs. Words are
// compared whole, so the order of <= and < does not matter.
constexpr std::array<std::pair<std::string_view, Op>, 7> operators{{
    {"==", Op::eq}, {"!=", Op::ne}, {"<=", Op::le}, {"<", Op::lt},
    {">=", Op::ge}, {">", Op::gt}, {"~=", Op::approx},
}};

std::string_view op_text(Op op)
{
    for (const auto& [text, o] : operators)
        if (o == op) return text;
    // Reached only for an Op that has no row in the table.
    return "==";
}

// "±" in UTF-8, and the ASCII spelling.
constexpr std::string_view plus_minus = "\xC2\xB1";
constexpr std::string_view plus_minus_ascii = "+-";

// The names that both ads fill and ad fail-next accept. They hold no blanks or quotes, which is
// why render can write them bare.
constexpr std::array<std::string_view, 5> ad_formats{"banner", "interstitial", "app-open", "rewarded",
                                                     "rewarded-interstitial"};

// Ties the spelling of a command to its usage line and its kind, so that parsing, messages and
// rendering draw on one row.
struct Syntax {
    // In a two-word keyword a single space parts the words, and find_command splits it at that
    // point.
    std::string_view keyword;  // one or two words
    std::string_view usage;
    Kind kind;
};

// The array size must follow the rows: one row too many does not compile, while one too few leaves
// an entry with an empty keyword. Within a family such as ads, the row order is the order in which
// an error message lists the choices.
constexpr std::array<Syntax, 27> syntax{{
    {"run", "run SECONDS", Kind::run},
    {"frames", "frames N", Kind::frames},
    {"run-until", "run-until CONDITION [within SECONDS]", Kind::run_until},
    {"click", "click HANDLER [INT]", Kind::click},
    {"type", "type PATH TEXT", Kind::type},
    {"touch", "touch A B", Kind::touch},
    {"leave", "leave A B", Kind::leave},
    {"drag", "drag DX DY [FRAMES]", Kind::drag},
    {"drive", "drive THROTTLE STEER SECONDS", Kind::drive},
    {"background", "background", Kind::background},
    {"foreground", "foreground", Kind::foreground},
    {"pref", "pref KEY INT | pref KEY \"TEXT\"", Kind::pref},
    {"device-memory", "device-memory MB", Kind::device_memory},
    {"load-time", "load-time SECONDS", Kind::load_time},
    {"network", "network on|off", Kind::network},
    {"ads fill", "ads fill on|off [FORMAT]", Kind::ads_fill},
    {"ads latency", "ads latency SECONDS", Kind::ads_latency},
    {"ads init", "ads init SECONDS|never", Kind::ads_init},
    {"ads auto", "ads auto on|off", Kind::ads_auto},
    {"ad close", "ad close", Kind::ad_close},
    {"ad reward", "ad reward", Kind::ad_reward},
    {"ad fail-next", "ad fail-next FORMAT", Kind::ad_fail_next},
    {"consent", "consent none|form|error|form-error", Kind::consent},
    {"crash-deps", "crash-deps ok|missing", Kind::crash_deps},
    {"expect", "expect EXPR OP VALUE | expect log|log-contains|no-log \"TEXT\"", Kind::expect},
    {"print", "print EXPR", Kind::print},
    {"dump", "dump [Class]", Kind::dump},
}};

const Syntax& syntax_of(Kind kind)
{
    for (const auto& s : syntax)
        if (s.kind == kind) return s;
    // The fallback for a kind without a row is the first entry, so a new kind left out of the
    // table would be rendered as run.
    return syntax[0];
}

// A name as written back: bare when it reads back the same, else quoted.
std::string name_word(std::string_view name)
{
    // These names would not survive as bare words: an empty one would vanish, one starting with #
    // would be dropped as a comment, and one with a blank would split in two.
    if (name.empty() || name.front() == '#' || name.find_first_of(" \t") != std::string_view::npos) return quote(name);
    std::string quoted = quote(name);
    // Bare when quoting changes nothing inside: no quote, backslash or escaped byte in it.
    if (quoted.size() == name.size() + 2) return std::string(name);
    return quoted;
}

std::string render_value(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::number: return number_text(v.number);
    // Text is quoted even if it was bare in the script, so the text "true" cannot read back as a
    // boolean nor the text "3" as a number.
    case Value::Kind::text: return quote(v.text);
    case Value::Kind::boolean: return v.boolean ? "true" : "false";
    case Value::Kind::absent: return "absent";
    // The stored text has no @, since value removes it. For a log count this gives @log-count "x",
    // which splits into two words again and is read by the same path.
    case Value::Kind::expression: return "@" + v.text;
    case Value::Kind::vector: {
        // Written without blanks, as in (1,2.5,3), so that it reads back as a single word.
        std::string out = "(";
        for (std::size_t i = 0; i < v.vector.size(); ++i) {
            if (i) out += ',';
            out += number_text(v.vector[i]);
        }
        return out + ")";
    }
    }
    return "absent";
}

std::string render_condition(const Condition& c)
{
    switch (c.kind) {
    case Condition::Kind::log: return "log " + quote(c.text);
    case Condition::Kind::log_contains: return "log-contains " + quote(c.text);
    case Condition::Kind::no_log: return "no-log " + quote(c.text);
    case Condition::Kind::compare: break;
    }
    // The blanks around the operator are required: without them the line reads as one word, which
    // expression_from refuses.
    std::string out = c.expr + " " + std::string(op_text(c.op)) + " " + render_value(c.value);
    if (c.tolerance) out += " " + std::string(plus_minus) + number_text(*c.tolerance);
    return out;
}

// Reads the arguments of one command. Every reader returns false after recording an error.
class LineParser {
public:
    // Keeps a reference, so the word list must outlive the parser and stay unchanged. It must also
    // hold at least one word, because find_command reads the first without a check.
    explicit LineParser(const std::vector<Word>& words) : words_(words) {}

    // Of use only after parse has returned false; until then it is empty.
    const std::string& error() const { return error_; }

    // find_command must run first, as it sets the kind, the cursor and the row that messages refer
    // to. Each case then reads its arguments in script order, with && stopping at the first
    // failure, and ends in finish so that leftover words are errors. On failure cmd may be partly
    // filled, and the caller drops it.
    bool parse(Command& cmd)
    {
        if (!find_command(cmd)) return false;
        switch (cmd.kind) {
        case Kind::run: return duration(cmd.seconds, "SECONDS") && finish();
        case Kind::frames: return whole(cmd.frames, "N", 0, INT32_MAX) && finish();
        case Kind::run_until: {
            if (!condition(cmd.condition)) return false;
            // condition takes no word beyond its value and tolerance, so the cursor can stand on
            // within. Only the bare word counts. The limit goes into cmd only after it has been
            // checked, and stays unset if the script gives none.
            if (more() && !peek().quoted && peek().text == "within") {
                ++pos_;
                double s = 0;
                if (!duration(s, "SECONDS after within")) return false;
                cmd.within = s;
            }
            return finish();
        }
        case Kind::click:
            if (!name(cmd.name, "HANDLER")) return false;
            if (more()) {
                // Read into a local so that cmd.integer stays unset when the argument is left out;
                // no argument and an argument of 0 remain different.
                long v = 0;
                if (!whole(v, "INT", INT32_MIN, INT32_MAX)) return false;
                cmd.integer = v;
            }
            return finish();
        case Kind::type: {
            const Word* text = nullptr;
            // TEXT is taken with word rather than name because an empty text is allowed here.
            // Either a bare or a quoted word will do.
            if (!path(cmd.name, "PATH") || !(text = word("TEXT"))) return false;
            cmd.other = text->text;
            return finish();
        }
        case Kind::touch:
        case Kind::leave: return name(cmd.name, "A") && name(cmd.other, "B") && finish();
        case Kind::drag:
            if (!number(cmd.a, "DX") || !number(cmd.b, "DY")) return false;
            if (more()) {
                long v = 0;
                if (!whole(v, "FRAMES", 1, INT32_MAX)) return false;
                cmd.integer = v;
            }
            return finish();
        case Kind::drive:
            return axis(cmd.a, "THROTTLE") && axis(cmd.b, "STEER") && duration(cmd.seconds, "SECONDS") && finish();
        case Kind::background:
        case Kind::foreground:
        case Kind::ad_close:
        case Kind::ad_reward: return finish();
        case Kind::pref: {
            if (!name(cmd.name, "KEY")) return false;
            // Must come before the peek below, which needs a word to look at.
            if (!more()) return fail("missing INT or \"TEXT\"");
            if (peek().quoted) {
                // Either text or integer is set, not both, and render uses that to choose the
                // spelling.
                cmd.text = word("TEXT")->text;
            } else {
                // A word that is plainly not a number gets the hint about quoting. One such as 0.5
                // or 3x goes on to whole, whose message says it is not a whole number.
                if (!integer_shape(peek().text) && !looks_numeric(peek().text)) {
                    return fail("the value " + shown(peek().text) + " must be an INT or a quoted \"TEXT\"");
                }
                long v = 0;
                if (!whole(v, "INT", INT32_MIN, INT32_MAX)) return false;
                cmd.integer = v;
            }
            return finish();
        }
        case Kind::device_memory: {
            long v = 0;
            if (!whole(v, "MB", 0, INT32_MAX)) return false;
            cmd.integer = v;
            return finish();
        }
        case Kind::load_time:
        case Kind::ads_latency: return duration(cmd.seconds, "SECONDS") && finish();
        case Kind::network:
        case Kind::ads_auto: return on_off(cmd.on) && finish();
        case Kind::ads_fill:
            if (!on_off(cmd.on)) return false;
            // Without a FORMAT the name stays empty, and render leaves the argument out on the
            // same test.
            if (more() && !choice(cmd.name, "FORMAT", ad_formats)) return false;
            return finish();
        case Kind::ads_init:
            // Only the bare word is special; a quoted "never" falls through to duration, which
            // refuses quoted words.
            if (more() && !peek().quoted && peek().text == "never") {
                ++pos_;
                cmd.never = true;
                return finish();
            }
            return duration(cmd.seconds, "SECONDS") && finish();
        case Kind::ad_fail_next: return choice(cmd.name, "FORMAT", ad_formats) && finish();
        case Kind::consent: {
            constexpr std::array<std::string_view, 4> answers{"none", "form", "error", "form-error"};
            return choice(cmd.name, "answer", answers) && finish();
        }
        case Kind::crash_deps: {
            constexpr std::array<std::string_view, 2> answers{"ok", "missing"};
            return choice(cmd.name, "answer", answers) && finish();
        }
        case Kind::expect: return condition(cmd.condition) && finish();
        case Kind::print: return expression(cmd.name, "EXPR") && finish();
        case Kind::dump:
            if (more() && !path(cmd.name, "Class")) return false;
            return finish();
        }
        // Reached only if a kind has a row in the table but no case above.
        return fail("unhandled command");
    }

private:
    bool more() const { return pos_ < words_.size(); }
    // Call only after more() has returned true, since the index is not checked.
    const Word& peek() const { return words_[pos_]; }

    // Returns false in every case, so a reader can record the message and leave in one statement.
    // The prefix is the keyword of the command found.
    bool fail(std::string message)
    {
        error_ = std::string(current_ ? current_->keyword : "") + ": " + std::move(message);
        return false;
    }

    // Looks for a row matching the first word, and for two-word commands the second as well. On
    // success it leaves the cursor on the first argument.
    bool find_command(Command& cmd)
    {
        const Word& first = words_[0];
        bool family = false;  // "ads" or "ad": the second word picks the command
        for (const auto& s : syntax) {
            // For a one-word keyword the search gives npos and substr then returns the whole
            // keyword, so both forms share the comparison below.
            const auto space = s.keyword.find(' ');
            const std::string_view head = s.keyword.substr(0, space);
            if (first.quoted || first.text != head) continue;
            if (space == std::string_view::npos) {
                current_ = &s;
                pos_ = 1;
                cmd.kind = s.kind;
                return true;
            }
            family = true;
            // For ads latency 2, the row ads fill matches the first word but not the second, so
            // the search moves on. The row ads latency then matches both, and the cursor goes to
            // 2, the index of the number. A mismatch is no error until every row has been tried.
            if (words_.size() > 1 && !words_[1].quoted && words_[1].text == s.keyword.substr(space + 1)) {
                current_ = &s;
                pos_ = 2;
                cmd.kind = s.kind;
                return true;
            }
        }
        if (first.quoted) {
            error_ = "the command " + shown(first.text) + " must not be quoted";
            return false;
        }
        // With no row sharing the first word there is no list of choices to offer, so the message
        // names only the word.
        if (!family) {
            error_ = "unknown command " + shown(first.text);
            return false;
        }
        std::string choices;
        for (const auto& s : syntax) {
            // The added space keeps the families apart: "ad " is not the start of "ads fill",
            // though "ad" is.
            if (!s.keyword.starts_with(first.text + " ")) continue;
            if (!choices.empty()) choices += ", ";
            choices += s.keyword.substr(first.text.size() + 1);
        }
        // Written to error_ directly because no row has been chosen, and fail would put an empty
        // keyword in front.
        error_ = first.text + ": " +
                 (words_.size() > 1 ? "unknown command " + shown(first.text + " " + words_[1].text)
                                    : std::string("missing what to set")) +
                 " (expected " + choices + ")";
        return false;
    }

    // Reads current_ without a test, so it may be called only after find_command has succeeded.
    std::string usage() const { return " (usage: " + std::string(current_->usage) + ")"; }

    // Hands out the next word and moves the cursor past it. At the end of the line it records the
    // error and returns null, so callers just return false. Whether a quoted word is acceptable is
    // left to the caller.
    const Word* word(std::string_view what)
    {
        if (!more()) {
            fail("missing " + std::string(what) + usage());
            return nullptr;
        }
        return &words_[pos_++];
    }

    // Ends the reading of a command. Surplus words are refused rather than ignored, so a typing
    // slip does not pass unnoticed.
    bool finish()
    {
        if (!more()) return true;
        return fail("unexpected " + shown(peek().text) + " at the end" + usage());
    }

    bool name(std::string& out, std::string_view what)
    {
        const Word* w = word(what);
        if (!w) return false;
        // Only a word written as "" can get here empty. Names may otherwise be bare or quoted.
        if (w->text.empty()) return fail(std::string(what) + " is empty");
        out = w->text;
        return true;
    }

    // A component path, its numbers checked here so that a bad one stops the script at once.
    bool path(std::string& out, std::string_view what)
    {
        // The name is stored before its numbers are checked, so out is already changed when the
        // check fails.
        if (!name(out, what)) return false;
        if (std::string bad = path_error(out); !bad.empty()) return fail(std::move(bad));
        return true;
    }

    bool number(double& out, std::string_view what)
    {
        const Word* w = word(what);
        if (!w) return false;
        // A quoted word counts as malformed without being converted, so "5" is not taken for the
        // number 5.
        switch (w->quoted ? NumberResult::malformed : to_double(w->text, out)) {
        case NumberResult::ok: return true;
        case NumberResult::out_of_range: return fail(std::string(what) + " " + shown(w->text) + " is out of range");
        case NumberResult::malformed: break;
        }
        return fail(std::string(what) + " " + shown(w->text) + " is not a number (numbers are decimal, no exponent)");
    }

    bool duration(double& out, std::string_view what)
    {
        if (!number(out, what)) return false;
        // number has just moved the cursor past the word, so the word to quote in the message is
        // the one before pos_.
        if (out < 0) return fail(std::string(what) + " must not be negative (got " + words_[pos_ - 1].text + ")");
        if (out > max_seconds) {
            return fail(std::string(what) + " " + shown(words_[pos_ - 1].text) + " is out of range (at most " +
                        number_text(max_seconds) + ")");
        }
        return true;
    }

    bool axis(double& out, std::string_view what)
    {
        if (!number(out, what)) return false;
        // Both ends are allowed, so -1 and 1 pass and 1.01 does not.
        if (out < -1 || out > 1) return fail(std::string(what) + " must be within -1..1 (got " + words_[pos_ - 1].text + ")");
        return true;
    }

    bool whole(long& out, std::string_view what, long min, long max)
    {
        const Word* w = word(what);
        if (!w) return false;
        // Converts to long first and applies the caller's range afterwards. The tests below look
        // at out only once the conversion has succeeded.
        const NumberResult r = w->quoted ? NumberResult::malformed : to_long(w->text, out);
        if (r == NumberResult::malformed) {
            return fail(std::string(what) + " " + shown(w->text) + " is not a whole number");
        }
        // A range with a negative minimum gets the same message at both ends. For a minimum of 0
        // or more, a value that is too low goes on to the more exact messages below: with a
        // minimum of 1, a 0 gives "must be at least 1 (got 0)".
        if (r == NumberResult::out_of_range || out > max || (out < min && min < 0)) {
            return fail(std::string(what) + " " + shown(w->text) + " is out of range");
        }
        if (out < min && min == 0) return fail(std::string(what) + " must not be negative (got " + w->text + ")");
        if (out < min) {
            return fail(std::string(what) + " must be at least " + std::to_string(min) + " (got " + w->text + ")");
        }
        return true;
    }

    bool on_off(bool& out)
    {
        const Word* w = word("on|off");
        if (!w) return false;
        // Only the text is compared, so a quoted "on" is read like a bare one. choice treats its
        // words the same way.
        if (w->text == "on") out = true;
        else if (w->text == "off") out = false;
        else return fail("expected on or off, not " + shown(w->text));
        return true;
    }

    template <std::size_t N>
    bool choice(std::string& out, std::string_view what, const std::array<std::string_view, N>& allowed)
    {
        const Word* w = word(what);
        if (!w) return false;
        // Built while searching, and complete only if no entry matched, which is the one case that
        // uses it.
        std::string list;
        for (const auto a : allowed) {
            if (w->text == a) {
                out = w->text;
                return true;
            }
            if (!list.empty()) list += ", ";
            list += a;
        }
        return fail("bad " + std::string(what) + " " + shown(w->text) + " (expected one of " + list + ")");
    }

    // EXPR as one word, or `log-count "TEXT"`. `first` is the word already taken (after '@').
    bool expression_from(std::string_view first, std::string& out)
    {
        // Takes the following word too and stores both as a single string, with the text quoted
        // afresh. log_count_text splits that string again to get the text back.
        if (first == "log-count") {
            if (!more() || !peek().quoted) return fail("log-count needs a quoted \"TEXT\"");
            out = "log-count " + quote(words_[pos_++].text);
            return true;
        }
        // Bare words are not empty and expression refuses quoted ones, so an empty first means an
        // @ with nothing behind it.
        if (first.empty()) return fail("missing EXPR after @");
        // Must precede the test for operator characters, or a line such as expect == 3 would be
        // told to put blanks around an operator that already has them.
        for (const auto& [text, op] : operators)
            if (first == text) return fail("missing EXPR before " + shown(first));
        if (first.front() == '@') return fail("@ goes before a value, not before the EXPR " + shown(first));
        if (first.front() == '(') return fail(shown(first) + " is not an EXPR");
        // A line like expect speed>3 arrives here as the one word speed>3, because only blanks
        // split bare words.
        if (first.find_first_of("=<>!~") != std::string_view::npos) {
            return fail("put blanks around the operator in " + shown(first));
        }
        // Checking the indexes now reports a bad one with its line while the script is still being
        // read.
        if (std::string bad = expression_error(first); !bad.empty()) return fail(std::move(bad));
        out = first;
        return true;
    }

    bool expression(std::string& out, std::string_view what)
    {
        const Word* w = word(what);
        if (!w) return false;
        if (w->quoted) return fail(std::string(what) + " " + shown(w->text) + " must not be quoted");
        return expression_from(w->text, out);
    }

    bool vector(std::string text, Value& out)
    {
        // Blanks are allowed between components: `(1, 2, 3)` arrives as three words.
        while (text.back() != ')' && more() && !peek().quoted) text += words_[pos_++].text;
        // Gathering stops at a closing parenthesis, a quoted word or the end of the line, and only
        // the first of these is a whole vector.
        if (text.back() != ')') return fail("unclosed vector " + shown(text));
        std::string_view inside(text);
        // The text starts with ( and ends with ), so it has at least two characters and the
        // subtraction cannot wrap. For (1, 2, 3) the joined text is (1,2,3) and this leaves 1,2,3.
        inside = inside.substr(1, inside.size() - 2);
        out.kind = Value::Kind::vector;
        out.vector.clear();
        while (true) {
            // Without a further comma, substr takes all that is left as the last part. An empty
            // part, as in (1,,3), (1,2,) or (), fails the number check.
            const auto comma = inside.find(',');
            const std::string_view part = inside.substr(0, comma);
            double v = 0;
            if (to_double(part, v) != NumberResult::ok) {
                return fail("bad vector " + shown(text) + ": " + shown(part) + " is not a number");
            }
            out.vector.push_back(v);
            if (comma == std::string_view::npos) break;
            inside.remove_prefix(comma + 1);
        }
        if (out.vector.size() != 3) {
            return fail("bad vector " + shown(text) + ": it needs 3 components, as in (1,2,3)");
        }
        return true;
    }

    bool value(Value& out)
    {
        const Word* w = word("VALUE");
        if (!w) return false;
        const std::string& t = w->text;
        // Quotes are tested before anything else, so "true", "absent" and "@speed" are plain text.
        // The branches after this one see bare words only, which have a first character to look
        // at.
        if (w->quoted) {
            out.kind = Value::Kind::text;
            out.text = t;
        } else if (t == "true" || t == "false") {
            out.kind = Value::Kind::boolean;
            out.boolean = t == "true";
        } else if (t == "absent") {
            out.kind = Value::Kind::absent;
        } else if (t.front() == '@') {
            out.kind = Value::Kind::expression;
            // Dropping the @ leaves the same form that expression reads, including log-count with
            // its quoted text in the next word.
            return expression_from(std::string_view(t).substr(1), out.text);
        } else if (t.front() == '(') {
            return vector(t, out);
        } else if (looks_numeric(t)) {
            out.kind = Value::Kind::number;
            switch (to_double(t, out.number)) {
            case NumberResult::ok: break;
            case NumberResult::out_of_range: return fail("VALUE " + shown(t) + " is out of range");
            case NumberResult::malformed: return fail("VALUE " + shown(t) + " is not a number");
            }
        } else {
            // A bare word is text: `scene == MainMenu`, `advert == none`.
            out.kind = Value::Kind::text;
            out.text = t;
        }
        return true;
    }

    bool condition(Condition& out)
    {
        if (!more()) return fail("missing CONDITION" + usage());
        // The reference stays good while the cursor moves, since the word list does not change.
        const Word& first = peek();
        if (!first.quoted) {
            constexpr std::array<std::pair<std::string_view, Condition::Kind>, 3> logs{{
                {"log", Condition::Kind::log},
                {"log-contains", Condition::Kind::log_contains},
                {"no-log", Condition::Kind::no_log},
            }};
            for (const auto& [word_text, kind] : logs) {
                // The whole word must match, so log-count is not mistaken for log. It falls
                // through to the comparison below as an ordinary EXPR.
                if (first.text != word_text) continue;
                ++pos_;
                if (!more() || !peek().quoted) return fail(std::string(word_text) + " needs a quoted \"TEXT\"");
                out.kind = kind;
                out.text = words_[pos_++].text;
                return true;
            }
        }
        out.kind = Condition::Kind::compare;
        if (!expression(out.expr, "EXPR")) return false;

        const Word* op_word = word("OP after the EXPR");
        if (!op_word) return false;
        bool found = false;
        for (const auto& [text, op] : operators) {
            if (!op_word->quoted && op_word->text == text) {
                out.op = op;
                found = true;
            }
        }
        if (!found) return fail("bad operator " + shown(op_word->text) + " (expected == != < <= > >= ~=)");

        if (!value(out.value)) return false;
        const auto k = out.value.kind;
        // An @ expression counts as numeric because its value is not known while parsing. The
        // tests below turn away only values whose type is already plain from the script; == and !=
        // take every kind.
        const bool numeric = k == Value::Kind::number || k == Value::Kind::expression;
        if (out.op == Op::approx && !numeric && k != Value::Kind::vector) {
            return fail("~= compares numbers or vectors, not " + render_value(out.value));
        }
        if ((out.op == Op::lt || out.op == Op::le || out.op == Op::gt || out.op == Op::ge) && !numeric) {
            return fail(std::string(op_text(out.op)) + " compares numbers, not " + render_value(out.value));
        }

        // A tolerance may be joined to its sign, as in +-0.5, or be the next word, as in +- 0.5.
        // Any other word is left alone, for within or for finish to deal with.
        if (more() && !peek().quoted &&
            (peek().text.starts_with(plus_minus) || peek().text.starts_with(plus_minus_ascii))) {
            if (out.op != Op::approx) return fail("a tolerance " + shown(peek().text) + " only goes with ~=");
            std::string_view rest(peek().text);
            rest.remove_prefix(rest.starts_with(plus_minus) ? plus_minus.size() : plus_minus_ascii.size());
            ++pos_;
            // The sign stood by itself, so the number must be the next word.
            if (rest.empty()) {
                const Word* w = word("tolerance");
                if (!w) return false;
                if (w->quoted) return fail("tolerance " + shown(w->text) + " is not a number");
                rest = w->text;
            }
            double t = 0;
            if (to_double(rest, t) != NumberResult::ok) return fail("tolerance " + shown(rest) + " is not a number");
            if (t < 0) return fail("tolerance must not be negative (got " + std::string(rest) + ")");
            // Set only after every check. Left unset it means that no tolerance was given, which
            // differs from a tolerance of 0.
            out.tolerance = t;
        }

        return true;
    }

    const std::vector<Word>& words_;
    // Index of the next unread word. It only moves forward, and a value equal to the number of
    // words means the line is used up.
    std::size_t pos_ = 0;
    // Row of the command being read, pointing into the constant table; null until find_command
    // succeeds.
    const Syntax* current_ = nullptr;
    std::string error_;
};

}  // namespace

std::string quote(std::string_view text) { return text::quoted(text); }

std::string escape_controls(std::string_view text) { return text::escape_controls(text); }

// Accepts digits alone. The loop is needed because std::from_chars would take a leading minus.
// Leading zeros are allowed, so 007 gives 7, and a number too large for an int gives nothing.
std::optional<int> index_number(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    for (const char c : digits)
        if (!is_digit(c)) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string path_error(std::string_view path)
{
    // For Car#2.wheels[3].speed the head is Car#2, whose number 2 is checked first. The loop then
    // takes .wheels, [3] and .speed in turn, with pos on the dot or bracket that opens each step.
    std::size_t pos = path.find_first_of(".[");
    const std::string_view head = path.substr(0, pos);
    if (const auto hash = head.find('#'); hash != std::string_view::npos) {
        if (std::string bad = index_problem("component number", head.substr(hash + 1), path); !bad.empty()) return bad;
    }
    // When no further dot or bracket is found, pos becomes npos, the largest value of its type,
    // and that ends the loop as well.
    while (pos < path.size()) {
        if (path[pos] == '[') {
            const std::size_t close = path.find(']', pos);
            if (close == std::string_view::npos) return "unclosed [ in " + shown(path);
            // The length leaves out both brackets: in [12] they are 3 apart, so 2 digits are
            // taken. For [] the digits are empty and the message says the index is missing.
            if (std::string bad = index_problem("index", path.substr(pos + 1, close - pos - 1), path); !bad.empty())
                return bad;
            pos = close + 1;
            if (pos < path.size() && path[pos] != '.' && path[pos] != '[')
                return "expected . or [ after ] in " + shown(path);
            // pos is already on the next dot or bracket, or at the end, so the name step below
            // must not run.
            continue;
        }
        const std::size_t begin = pos + 1;  // after the '.'
        pos = path.find_first_of(".[", begin);
        const std::string_view name = path.substr(begin, pos == std::string_view::npos ? pos : pos - begin);
        if (name.empty()) return "missing a name after . in " + shown(path);
        if (name.find(']') != std::string_view::npos) return "] without [ in " + shown(path);
    }
    return {};
}

std::string expression_error(std::string_view expr)
{
    constexpr std::array<std::string_view, 6> readings{"scene", "speed", "target-fps", "controls", "advert", "links"};
    // These readings count only as whole words. Something longer, such as speed.x, goes on to the
    // checks below and ends as a path.
    for (const auto r : readings)
        if (expr == r) return {};
    if (expr.starts_with("pref.")) return {};  // a store key is any text
    if (expr.starts_with("log-count ")) {
        return log_count_text(expr) ? std::string() : "log-count takes one quoted \"TEXT\", not " + shown(expr);
    }
    // banner[N].shown and link[N]: the language's own readings, with nothing else after them.
    for (const auto [prefix, rest, what] : {std::array<std::string_view, 3>{"banner[", ".shown", "banner slot"},
                                            std::array<std::string_view, 3>{"link[", "", "link number"}}) {
        // The prefix includes the bracket, so its first ] is sure to lie beyond it and the digit
        // count cannot wrap. In banner[0].shown the prefix is 7 long and the ] is at 8, which
        // leaves one digit.
        if (!expr.starts_with(prefix)) continue;
        const std::size_t close = expr.find(']');
        if (close == std::string_view::npos) return "unclosed [ in " + shown(expr);
        if (std::string bad = index_problem(what, expr.substr(prefix.size(), close - prefix.size()), expr); !bad.empty())
            return bad;
        // The remainder must match exactly: banner[0] fails for lack of .shown, and link[2].x
        // fails because nothing may follow the bracket.
        if (expr.substr(close + 1) != rest) {
            return shown(expr) + " is not " + std::string(prefix) + "N]" + std::string(rest);
        }
        return {};
    }
    return path_error(expr);
}

// Uses the same word splitter as the script, so escapes are decoded by the same rules. Gives
// nothing unless there are exactly two words, the first bare and the second quoted.
std::optional<std::string> log_count_text(std::string_view expr)
{
    std::vector<Word> words;
    if (!expr.starts_with("log-count ") || !split_words(expr, words).empty()) return std::nullopt;
    if (words.size() != 2 || words[0].quoted || !words[1].quoted) return std::nullopt;
    return std::move(words[1].text);
}

// The view points into the constant table, so it stays valid for the whole run of the program.
std::string_view keyword(Command::Kind kind) { return syntax_of(kind).keyword; }

// Mirrors the switch in LineParser::parse: arguments are written in the order in which they are
// read there, so a change to one must be made in the other. Comments and the original spacing are
// not kept.
std::string render(const Command& c)
{
    std::string out(keyword(c.kind));
    auto add = [&out](std::string_view word) {
        out += ' ';
        out += word;
    };
    switch (c.kind) {
    case Kind::run:
    case Kind::load_time:
    case Kind::ads_latency: add(number_text(c.seconds)); break;
    case Kind::frames: add(integer_text(c.frames)); break;
    case Kind::run_until:
        add(render_condition(c.condition));
        if (c.within) {
            add("within");
            add(number_text(*c.within));
        }
        break;
    case Kind::click:
        add(name_word(c.name));
        if (c.integer) add(integer_text(*c.integer));
        break;
    case Kind::type:
        add(name_word(c.name));
        // Always quoted, so that an empty text still reads back as a word.
        add(quote(c.other));
        break;
    case Kind::touch:
    case Kind::leave:
        add(name_word(c.name));
        add(name_word(c.other));
        break;
    case Kind::drag:
        add(number_text(c.a));
        add(number_text(c.b));
        if (c.integer) add(integer_text(*c.integer));
        break;
    case Kind::drive:
        add(number_text(c.a));
        add(number_text(c.b));
        add(number_text(c.seconds));
        break;
    case Kind::background:
    case Kind::foreground:
    case Kind::ad_close:
    case Kind::ad_reward: break;
    case Kind::pref:
        add(name_word(c.name));
        // Follows the split made while reading: a set integer is written bare, and otherwise the
        // text is quoted, which is how the two are told apart again.
        add(c.integer ? integer_text(*c.integer) : quote(c.text.value_or("")));
        break;
    case Kind::device_memory: add(integer_text(c.integer.value_or(0))); break;
    case Kind::network:
    case Kind::ads_auto: add(c.on ? "on" : "off"); break;
    case Kind::ads_fill:
        add(c.on ? "on" : "off");
        if (!c.name.empty()) add(c.name);
        break;
    case Kind::ads_init: add(c.never ? "never" : number_text(c.seconds)); break;
    case Kind::ad_fail_next:
    case Kind::consent:
    case Kind::crash_deps:
    // Written without name_word because the expression reader refuses quoted words, and a log
    // count already has its own quotes inside.
    case Kind::print: add(c.name); break;
    case Kind::expect: add(render_condition(c.condition)); break;
    case Kind::dump:
        if (!c.name.empty()) add(name_word(c.name));
        break;
    }
    return out;
}

std::string to_string(const ParseError& error)
{
    return error.file + ":" + std::to_string(error.line) + ": " + error.message;
}

// Either returns every command or stops at the first bad line, in which case the commands read so
// far are dropped.
std::variant<Script, ParseError> parse(std::string_view source, std::string file)
{
    Script script;
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // The mark is valid UTF-8, so the byte check would let it pass and it would stick to the first
    // word, making that command unknown.
    if (source.starts_with(bom)) source.remove_prefix(bom.size());

    std::vector<Word> words;
    int line_no = 0;
    while (!source.empty()) {
        const auto newline = source.find('\n');
        std::string_view line = source.substr(0, newline);
        // The line is taken off the source before any return or continue, so each pass makes
        // progress. A last line without a newline uses up all that is left.
        source.remove_prefix(newline == std::string_view::npos ? source.size() : newline + 1);
        // Tested before the increment, because going past INT_MAX would be signed overflow.
        if (line_no == INT_MAX) return ParseError{std::move(file), line_no, "too many lines"};
        ++line_no;
        // Lets files with CRLF line ends through; the carriage return would otherwise be reported
        // as a control character.
        if (line.ends_with('\r')) line.remove_suffix(1);

        // Moves the file name out, so it can be called only once; each use returns from parse at
        // once.
        auto error = [&](std::string message) { return ParseError{std::move(file), line_no, std::move(message)}; };
        if (std::string bad = check_bytes(line); !bad.empty()) return error(std::move(bad));
        // The vector is reused from line to line, and split_words only appends.
        words.clear();
        if (std::string bad = split_words(line, words); !bad.empty()) return error(std::move(bad));
        // Blank lines and lines with only a comment give no command, but they have been counted,
        // so later line numbers match the source.
        if (words.empty()) continue;

        Command cmd;
        cmd.line = line_no;
        // Only the blanks at both ends are removed; a comment at the end of the line is still part
        // of this text.
        cmd.source = trim(line);
        // A new parser for each line starts with the cursor at the first word and no error
        // recorded.
        LineParser parser(words);
        if (!parser.parse(cmd)) return error(parser.error());
        script.commands.push_back(std::move(cmd));
    }
    script.file = std::move(file);
    return script;
}

}  // namespace wh::scenario
