#pragma once
// What the command table's rows read a line's arguments with (scenario_commands.cpp). Inside
// the scenario library only; parse() itself is in scenario_script.h.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/scenario_script.h"
#include "app/scenario_words.h"

namespace wh::scenario {

// The arguments of one command, after its keyword. Every reader takes what it names (`what`
// goes into the message) and returns false after recording an error, which names the command
// and, where an argument is missing, gives its usage.
class Arguments {
public:
    Arguments(const std::vector<Word>& words, std::size_t first, const CommandSyntax& syntax)
        : words_(words), pos_(first), syntax_(syntax)
    {
    }

    const std::string& error() const { return error_; }
    bool fail(std::string message);

    bool more() const { return pos_ < words_.size(); }
    const Word& peek() const { return words_[pos_]; }
    // Takes the next word when it is `bare` unquoted (`within`, `never`).
    bool next_is(std::string_view bare);
    const Word* word(std::string_view what);
    // Nothing may follow the last argument.
    bool finish();

    // Any word, quoted or bare.
    bool text(std::string& out, std::string_view what);
    // A word that is not empty.
    bool name(std::string& out, std::string_view what);
    // A component path, its numbers checked here so that a bad one stops the script at once.
    bool path(std::string& out, std::string_view what);
    bool number(double& out, std::string_view what);
    // A number of seconds, 0..max_seconds.
    bool duration(double& out, std::string_view what);
    // A driving input, -1..1.
    bool axis(double& out, std::string_view what);
    // A whole number within min..max.
    bool whole(int& out, std::string_view what, long min, long max);
    bool on_off(bool& out);
    bool choice(std::string& out, std::string_view what, std::initializer_list<std::string_view> allowed);
    // `pref`'s value: an INT, or a quoted "TEXT".
    bool int_or_text(std::variant<std::int32_t, std::string>& out);
    // EXPR: one bare word, or `log-count "TEXT"`.
    bool expression(std::string& out, std::string_view what);
    // EXPR OP VALUE [±T], or log|log-contains|no-log "TEXT".
    bool condition(Condition& out);

private:
    std::string usage() const;
    bool whole_long(long& out, std::string_view what, long min, long max);
    bool expression_from(std::string_view first, std::string& out);
    bool vector(std::string text, Value& out);
    bool value(Value& out);

    const std::vector<Word>& words_;
    std::size_t pos_;
    const CommandSyntax& syntax_;
    std::string error_;
};

}  // namespace wh::scenario
