// Reading a scenario script (the language is in scenario_script.h).
//
//   Arguments         the readers a row of the command table reads its arguments with:
//                     words, names and paths, numbers, choices, expressions, values, conditions
//   Paths             path_error, expression_error, log_count_text: the shapes of EXPR
//   Lines             finding a line's command in the table, parse()

#include "app/scenario_parse.h"

#include <climits>

#include "app/scenario_commands.h"
#include "app/scenario_render.h"

namespace wh::scenario {

namespace {

// What is wrong with the number `digits` of a path, named `what` in the message; empty when
// it is a path number.
std::string index_problem(std::string_view what, std::string_view digits, std::string_view path)
{
    // Returns early on a good number, so everything below only picks the message. With INT_MAX as
    // the largest number, a[99999999999] is out of range, a[-1] must not be negative, a[+1] is
    // written without a sign, and a[x] is not a whole number.
    if (index_number(digits)) return {};
    const std::string where = " in " + shown(path);
    // Has to come before the tests below, which call front() on the digits and so need at least
    // one character.
    if (digits.empty()) return "missing the " + std::string(what) + where;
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

}  // namespace

// ---- Arguments ----------------------------------------------------------------------------

bool Arguments::fail(std::string message)
{
    // Puts the command's keyword in front and replaces any earlier message. It returns false so
    // that a reader can record and report an error in one statement, `return fail(...)`.
    error_ = std::string(syntax_.keyword) + ": " + std::move(message);
    return false;
}

std::string Arguments::usage() const { return " (usage: " + std::string(syntax_.usage) + ")"; }

// Leaves the position alone when the word does not match, so a row can try an optional keyword and
// go on with another reader.
bool Arguments::next_is(std::string_view bare)
{
    if (!more() || peek().quoted || peek().text != bare) return false;
    ++pos_;
    return true;
}

// The step most readers go through: it takes one word and moves past it, or records the missing
// argument with the usage and returns null without moving. The pointer leads into the caller's
// word list, so it holds only as long as that list is unchanged.
const Word* Arguments::word(std::string_view what)
{
    if (!more()) {
        fail("missing " + std::string(what) + usage());
        return nullptr;
    }
    return &words_[pos_++];
}

bool Arguments::finish()
{
    // Without this check, extra words after a complete command would be ignored silently. It runs
    // once the row has read all it wants.
    if (!more()) return true;
    return fail("unexpected " + shown(peek().text) + " at the end" + usage());
}

bool Arguments::text(std::string& out, std::string_view what)
{
    const Word* w = word(what);
    if (!w) return false;
    out = w->text;
    return true;
}

bool Arguments::name(std::string& out, std::string_view what)
{
    const Word* w = word(what);
    if (!w) return false;
    if (w->text.empty()) return fail(std::string(what) + " is empty");
    out = w->text;
    return true;
}

bool Arguments::path(std::string& out, std::string_view what)
{
    // name() has already stored the word when path_error() looks at it, so `out` can hold a bad
    // path after a false return. Callers must go by the result, not by `out`.
    if (!name(out, what)) return false;
    if (std::string bad = path_error(out); !bad.empty()) return fail(std::move(bad));
    return true;
}

bool Arguments::number(double& out, std::string_view what)
{
    const Word* w = word(what);
    if (!w) return false;
    // A quoted word counts as malformed without being converted, so "5" in quotes is refused where
    // a bare 5 is taken.
    switch (w->quoted ? NumberResult::malformed : to_double(w->text, out)) {
    case NumberResult::ok: return true;
    case NumberResult::out_of_range: return fail(std::string(what) + " " + shown(w->text) + " is out of range");
    case NumberResult::malformed: break;
    }
    return fail(std::string(what) + " " + shown(w->text) + " is not a number (numbers are decimal, no exponent)");
}

bool Arguments::duration(double& out, std::string_view what)
{
    if (!number(out, what)) return false;
    // number() has just moved past its word, so words_[pos_ - 1] is that word as the script spells
    // it, and the message can quote it unchanged.
    if (out < 0) return fail(std::string(what) + " must not be negative (got " + words_[pos_ - 1].text + ")");
    if (out > max_seconds) {
        return fail(std::string(what) + " " + shown(words_[pos_ - 1].text) + " is out of range (at most " +
                    number_text(max_seconds) + ")");
    }
    return true;
}

bool Arguments::axis(double& out, std::string_view what)
{
    if (!number(out, what)) return false;
    if (out < -1 || out > 1) return fail(std::string(what) + " must be within -1..1 (got " + words_[pos_ - 1].text + ")");
    return true;
}

bool Arguments::whole(int& out, std::string_view what, long min, long max)
{
    long value = 0;
    // The range is checked on the long, before the cast. The cast keeps the value only when min
    // and max themselves fit an int, which is up to the caller.
    if (!whole_long(value, what, min, max)) return false;
    out = static_cast<int>(value);
    return true;
}

bool Arguments::whole_long(long& out, std::string_view what, long min, long max)
{
    const Word* w = word(what);
    if (!w) return false;
    const NumberResult r = w->quoted ? NumberResult::malformed : to_long(w->text, out);
    if (r == NumberResult::malformed) {
        return fail(std::string(what) + " " + shown(w->text) + " is not a whole number");
    }
    // `out` is compared only when the conversion succeeded. Being below min counts as out of range
    // here only for a negative min; the two tests below word the other cases. With min 0, -3 must
    // not be negative; with min 1, 0 must be at least 1.
    if (r == NumberResult::out_of_range || out > max || (out < min && min < 0)) {
        return fail(std::string(what) + " " + shown(w->text) + " is out of range");
    }
    if (out < min && min == 0) return fail(std::string(what) + " must not be negative (got " + w->text + ")");
    if (out < min) {
        return fail(std::string(what) + " must be at least " + std::to_string(min) + " (got " + w->text + ")");
    }
    return true;
}

bool Arguments::on_off(bool& out)
{
    const Word* w = word("on|off");
    if (!w) return false;
    if (w->text == "on") out = true;
    else if (w->text == "off") out = false;
    else return fail("expected on or off, not " + shown(w->text));
    return true;
}

bool Arguments::choice(std::string& out, std::string_view what, std::initializer_list<std::string_view> allowed)
{
    const Word* w = word(what);
    if (!w) return false;
    std::string list;
    // The list of allowed words is built while searching, so by the time the loop ends without a
    // match it holds all of them for the message.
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

bool Arguments::int_or_text(std::variant<std::int32_t, std::string>& out)
{
    if (!more()) return fail("missing INT or \"TEXT\"");
    if (peek().quoted) {
        out = word("TEXT")->text;
        return true;
    }
    // A bare word that looks numeric without being whole, such as 1.5, goes on to whole(), which
    // explains what is wrong with the number. Other bare words get the hint about quotes.
    if (!integer_shape(peek().text) && !looks_numeric(peek().text)) {
        return fail("the value " + shown(peek().text) + " must be an INT or a quoted \"TEXT\"");
    }
    int v = 0;
    if (!whole(v, "INT", INT32_MIN, INT32_MAX)) return false;
    out = std::int32_t{v};
    return true;
}

// `first` is the word already taken (after '@', for a VALUE).
bool Arguments::expression_from(std::string_view first, std::string& out)
{
    // `log-count` is the one EXPR made of two words. Its text is quoted again as it is joined on,
    // so the result is a single string that log_count_text() can split back into the same two
    // words.
    if (first == "log-count") {
        if (!more() || !peek().quoted) return fail("log-count needs a quoted \"TEXT\"");
        out = "log-count " + quote(words_[pos_++].text);
        return true;
    }
    if (first.empty()) return fail("missing EXPR after @");
    // A lone operator is caught before the search for operator characters below. So `== 5` reports
    // a missing EXPR, while `speed==5`, which arrives as one word, is told to put blanks around
    // the operator.
    for (const auto& [text, op] : operators)
        if (first == text) return fail("missing EXPR before " + shown(first));
    if (first.front() == '@') return fail("@ goes before a value, not before the EXPR " + shown(first));
    if (first.front() == '(') return fail(shown(first) + " is not an EXPR");
    if (first.find_first_of("=<>!~") != std::string_view::npos) {
        return fail("put blanks around the operator in " + shown(first));
    }
    if (std::string bad = expression_error(first); !bad.empty()) return fail(std::move(bad));
    out = first;
    return true;
}

bool Arguments::expression(std::string& out, std::string_view what)
{
    const Word* w = word(what);
    if (!w) return false;
    if (w->quoted) return fail(std::string(what) + " " + shown(w->text) + " must not be quoted");
    return expression_from(w->text, out);
}

bool Arguments::vector(std::string text, Value& out)
{
    // Blanks are allowed between components: `(1, 2, 3)` arrives as three words.
    while (text.back() != ')' && more() && !peek().quoted) text += words_[pos_++].text;
    // The joining stops at a word ending in ')', at a quoted word or at the end of the line.
    // `text` is the function's own copy, so adding to it leaves the word list as it was.
    if (text.back() != ')') return fail("unclosed vector " + shown(text));
    std::string_view inside(text);
    // The text begins with '(' and ends with ')', so it has at least two characters and the
    // subtraction cannot wrap. `(1, 2, 3)` has become `(1,2,3)` by now, which leaves `1,2,3`.
    inside = inside.substr(1, inside.size() - 2);
    out.kind = Value::Kind::vector;
    out.vector.clear();
    // Each pass converts the part before the next comma and drops it with the comma: `1,2,3`
    // becomes `2,3`, then `3`. The last part has no comma, and it is stored before the loop ends.
    while (true) {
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
    // Counted after all the parts are converted, so `(1,x)` is reported for the x and not for
    // having two components.
    if (out.vector.size() != 3) {
        return fail("bad vector " + shown(text) + ": it needs 3 components, as in (1,2,3)");
    }
    return true;
}

bool Arguments::value(Value& out)
{
    const Word* w = word("VALUE");
    if (!w) return false;
    const std::string& t = w->text;
    // Quoting is tested first, so "true", "absent", "@speed" and "5" in quotes stay plain text. It
    // also keeps an empty quoted text away from the front() calls below.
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
        // The '@' is cut off and the rest read as an EXPR. For `@log-count "TEXT"` this also takes
        // the quoted word that follows.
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

bool Arguments::condition(Condition& out)
{
    if (!more()) return fail("missing CONDITION" + usage());
    const Word& first = peek();
    if (!first.quoted) {
        // These three words start a log condition only when bare. A quoted first word skips the
        // table and is refused by expression() below.
        constexpr std::array<std::pair<std::string_view, Condition::Kind>, 3> logs{{
            {"log", Condition::Kind::log},
            {"log-contains", Condition::Kind::log_contains},
            {"no-log", Condition::Kind::no_log},
        }};
        for (const auto& [word_text, kind] : logs) {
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
    // The operator must be a whole bare word equal to a table entry. A quoted one matches nothing
    // and ends in the error below, so out.op is set whenever the code goes on.
    for (const auto& [text, op] : operators) {
        if (!op_word->quoted && op_word->text == text) {
            out.op = op;
            found = true;
        }
    }
    if (!found) return fail("bad operator " + shown(op_word->text) + " (expected == != < <= > >= ~=)");

    if (!value(out.value)) return false;
    const auto k = out.value.kind;
    // An expression counts as numeric because its result is not known while parsing. So `speed <
    // @target-fps` is accepted here, while `speed < true` is refused.
    const bool numeric = k == Value::Kind::number || k == Value::Kind::expression;
    // Only ~= also takes a vector; the ordering operators below do not. == and != have no such
    // check and accept a value of any kind.
    if (out.op == Op::approx && !numeric && k != Value::Kind::vector) {
        return fail("~= compares numbers or vectors, not " + render_value(out.value));
    }
    if ((out.op == Op::lt || out.op == Op::le || out.op == Op::gt || out.op == Op::ge) && !numeric) {
        return fail(std::string(op_text(out.op)) + " compares numbers, not " + render_value(out.value));
    }

    // The tolerance is optional. A word that does not start with one of the two signs is left in
    // place for whoever reads next, and finish() refuses it if nobody does.
    if (more() && !peek().quoted &&
        (peek().text.starts_with(plus_minus) || peek().text.starts_with(plus_minus_ascii))) {
        if (out.op != Op::approx) return fail("a tolerance " + shown(peek().text) + " only goes with ~=");
        std::string_view rest(peek().text);
        // Both spellings are accepted, attached as in `±0.5` or apart as in `± 0.5`. When nothing
        // is left after the sign, the next word is the number. The view stays valid because the
        // words are not changed while reading.
        rest.remove_prefix(rest.starts_with(plus_minus) ? plus_minus.size() : plus_minus_ascii.size());
        ++pos_;
        if (rest.empty()) {
            const Word* w = word("tolerance");
            if (!w) return false;
            if (w->quoted) return fail("tolerance " + shown(w->text) + " is not a number");
            rest = w->text;
        }
        double t = 0;
        if (to_double(rest, t) != NumberResult::ok) return fail("tolerance " + shown(rest) + " is not a number");
        if (t < 0) return fail("tolerance must not be negative (got " + std::string(rest) + ")");
        out.tolerance = t;
    }

    return true;
}

// ---- Paths --------------------------------------------------------------------------------

std::string path_error(std::string_view path)
{
    // Walks the path once, with `pos` on the '.' or '[' that starts the next part. For
    // `a#2.b[3].c` the head is `a#2`, whose number 2 is checked first; then come `.b`, `[3]` and
    // `.c`. A path with neither character leaves `pos` at npos, which is not below the size, so
    // the loop is skipped.
    std::size_t pos = path.find_first_of(".[");
    const std::string_view head = path.substr(0, pos);
    if (const auto hash = head.find('#'); hash != std::string_view::npos) {
        if (std::string bad = index_problem("component number", head.substr(hash + 1), path); !bad.empty()) return bad;
    }
    while (pos < path.size()) {
        if (path[pos] == '[') {
            const std::size_t close = path.find(']', pos);
            if (close == std::string_view::npos) return "unclosed [ in " + shown(path);
            if (std::string bad = index_problem("index", path.substr(pos + 1, close - pos - 1), path); !bad.empty())
                return bad;
            // Only another part may follow a ']', so `a[0]b` is refused here. At the end of the
            // path the loop just stops.
            pos = close + 1;
            if (pos < path.size() && path[pos] != '.' && path[pos] != '[')
                return "expected . or [ after ] in " + shown(path);
            continue;
        }
        const std::size_t begin = pos + 1;  // after the '.'
        // When no further '.' or '[' exists, `pos` becomes npos: the name then runs to the end and
        // the loop finishes. A path ending in '.' gives an empty name, which the next check
        // refuses.
        pos = path.find_first_of(".[", begin);
        const std::string_view name = path.substr(begin, pos == std::string_view::npos ? pos : pos - begin);
        if (name.empty()) return "missing a name after . in " + shown(path);
        if (name.find(']') != std::string_view::npos) return "] without [ in " + shown(path);
    }
    return {};
}

std::string expression_error(std::string_view expr)
{
    // Tries the language's own readings before the component paths, so these names win over a
    // component called the same. The match is exact: `speed.x` is not the speed reading and goes
    // on to path_error().
    constexpr std::array<std::string_view, 7> readings{"scene",  "speed", "target-fps", "controls",
                                                       "advert", "links", "digest"};
    for (const auto r : readings)
        if (expr == r) return {};
    if (expr.starts_with("pref.")) return {};  // a store key is any text
    if (expr.starts_with("log-count ")) {
        // The joined form that expression_from() builds is accepted here, so an expression stored
        // by the parser can be checked again.
        return log_count_text(expr) ? std::string() : "log-count takes one quoted \"TEXT\", not " + shown(expr);
    }
    // banner[N].shown and link[N]: the language's own readings, with nothing else after them.
    for (const auto [prefix, rest, what] : {std::array<std::string_view, 3>{"banner[", ".shown", "banner slot"},
                                            std::array<std::string_view, 3>{"link[", "", "link number"}}) {
        if (!expr.starts_with(prefix)) continue;
        // For `banner[2].shown` the prefix takes 7 characters, the ']' is at 8, the digits are `2`
        // and the rest must equal `.shown`. For `link[N]` the rest must be empty, so `link[1].x`
        // is refused.
        const std::size_t close = expr.find(']');
        if (close == std::string_view::npos) return "unclosed [ in " + shown(expr);
        if (std::string bad = index_problem(what, expr.substr(prefix.size(), close - prefix.size()), expr); !bad.empty())
            return bad;
        if (expr.substr(close + 1) != rest) {
            return shown(expr) + " is not " + std::string(prefix) + "N]" + std::string(rest);
        }
        return {};
    }
    return path_error(expr);
}

std::optional<std::string> log_count_text(std::string_view expr)
{
    std::vector<Word> words;
    // Splits with the same word rules as a script line, which undoes the quoting added by quote().
    // The result is empty unless there are exactly two words, the first bare and the second
    // quoted.
    if (!expr.starts_with("log-count ") || !split_words(expr, words).empty()) return std::nullopt;
    if (words.size() != 2 || words[0].quoted || !words[1].quoted) return std::nullopt;
    return std::move(words[1].text);
}

// ---- Lines --------------------------------------------------------------------------------

namespace {

// The row a line's first word(s) name, and where its arguments start.
struct Found {
    std::size_t row = 0;
    std::size_t first_argument = 0;
};

// The command of a line of words, or what is wrong with its first word(s).
std::variant<Found, std::string> find_command(const std::vector<Word>& words)
{
    // Needs at least one word; parse() skips blank lines before calling it.
    const std::span<const CommandSyntax> table = command_table();
    const Word& first = words[0];
    bool family = false;  // "ads" or "ad": the second word picks the command
    for (std::size_t row = 0; row < table.size(); ++row) {
        const std::string_view keyword = table[row].keyword;
        const auto space = keyword.find(' ');
        const std::string_view head = keyword.substr(0, space);
        if (first.quoted || first.text != head) continue;
        // A keyword of one word is settled by the first word alone, so arguments start at word 1.
        // One of two words also needs the second to match, and its arguments start at word 2.
        if (space == std::string_view::npos) return Found{row, 1};
        family = true;
        if (words.size() > 1 && !words[1].quoted && words[1].text == keyword.substr(space + 1)) return Found{row, 2};
    }
    // A quoted first word matches no row, so it always gets here and is told about the quotes
    // rather than called unknown.
    if (first.quoted) return "the command " + shown(first.text) + " must not be quoted";
    if (!family) return "unknown command " + shown(first.text);
    std::string choices;
    for (const CommandSyntax& s : table) {
        // The added blank keeps families apart: `ad ` is not the start of a keyword beginning with
        // `ads `, so only the choices of the family actually written are listed.
        if (!s.keyword.starts_with(first.text + " ")) continue;
        if (!choices.empty()) choices += ", ";
        choices += s.keyword.substr(first.text.size() + 1);
    }
    return first.text + ": " +
           (words.size() > 1 ? "unknown command " + shown(first.text + " " + words[1].text)
                             : std::string("missing what to set")) +
           " (expected " + choices + ")";
}

}  // namespace

std::string to_string(const ParseError& error)
{
    return error.file + ":" + std::to_string(error.line) + ": " + error.message;
}

Script parse(std::string_view source, std::string file)
{
    Script script;
    script.file = file;
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // Dropped before splitting into lines; otherwise these bytes would stick to the first word and
    // its command would not be found.
    if (source.starts_with(bom)) source.remove_prefix(bom.size());

    std::vector<Word> words;
    int line_no = 0;
    while (!source.empty()) {
        const auto newline = source.find('\n');
        std::string_view line = source.substr(0, newline);
        // Without a newline the rest of the source is the last line, and removing all of it ends
        // the loop. A newline at the very end does not produce another empty line.
        source.remove_prefix(newline == std::string_view::npos ? source.size() : newline + 1);
        // Ends the parse at the first error, and the commands read before it stay in the script.
        // It moves `file` and `script` away, so it can run only once: every call must be returned
        // at once.
        auto stop = [&](std::string message) {
            script.error = ParseError{std::move(file), line_no, std::move(message)};
            return std::move(script);
        };
        // Tested before the increment, because going past INT_MAX would overflow a signed int,
        // which is undefined.
        if (line_no == INT_MAX) return stop("too many lines");
        ++line_no;
        // Lets files with Windows line ends read the same. Only one carriage return at the end of
        // the line is dropped.
        if (line.ends_with('\r')) line.remove_suffix(1);

        if (std::string bad = check_bytes(line); !bad.empty()) return stop(std::move(bad));
        words.clear();
        if (std::string bad = split_words(line, words); !bad.empty()) return stop(std::move(bad));
        // Such a line is skipped but already counted, so line numbers in errors and commands match
        // the source.
        if (words.empty()) continue;

        const auto found = find_command(words);
        if (const auto* bad = std::get_if<std::string>(&found)) return stop(*bad);
        const auto [row, first_argument] = std::get<Found>(found);
        // Holds references to `words` and to the table row, so it must not outlive this pass:
        // `words` is cleared and filled again for the next line.
        Arguments arguments(words, first_argument, command_table()[row]);
        Command command{line_no, std::string(trim(line)), {}};
        // finish() runs only if the row read its arguments, so the row's own error is not replaced
        // by one about leftover words. The command is stored only after both succeed.
        if (!parse_arguments(row, arguments, command.body) || !arguments.finish()) return stop(arguments.error());
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace wh::scenario
