#pragma once
// The words of a scenario line and the numbers in them, shared by the parser and the renderer
// (scenario_script.h has the language). Inside the scenario library only.
//
//   Lines and words   check_bytes, split_words, shown
//   Number shapes     decimal_shape, integer_shape, looks_numeric, to_double, to_long
//   Number spellings  number_text, integer_text
//   Operators         operators, op_text, plus_minus

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/scenario_script.h"

namespace wh::scenario {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s);

// ---- Lines and words ----------------------------------------------------------------------

// Empty when the line is acceptable; otherwise what is wrong with its bytes.
std::string check_bytes(std::string_view line);

struct Word {
    std::string text;  // unescaped, without its quotes
    bool quoted = false;
};

// Splits a line into words, dropping a trailing comment. Empty when fine, else the error.
std::string split_words(std::string_view line, std::vector<Word>& words);

// A word as it goes into an error message: quoted, and cut short if long.
std::string shown(std::string_view word);

// ---- Number shapes ------------------------------------------------------------------------

// Decimal number: optional sign, digits with an optional fraction. Exponents, hex, inf and
// nan are not part of the language.
bool decimal_shape(std::string_view s);
// Optional sign and digits.
bool integer_shape(std::string_view s);
// A bare word meant as a number rather than as text: `3`, `-0.5`, `.5`, `3x`, `1.2.3`.
bool looks_numeric(std::string_view s);

enum class NumberResult { ok, malformed, out_of_range };
NumberResult to_double(std::string_view s, double& out);
NumberResult to_long(std::string_view s, long& out);

// ---- Number spellings ---------------------------------------------------------------------

// The shortest fixed-point spelling that reads back as the same double (never an exponent).
std::string number_text(double value);
std::string integer_text(long value);

// ---- Operators ----------------------------------------------------------------------------

// In the order they are tried: `<=` before `<`.
inline constexpr std::array<std::pair<std::string_view, Op>, 7> operators{{
    {"==", Op::eq}, {"!=", Op::ne}, {"<=", Op::le}, {"<", Op::lt},
    {">=", Op::ge}, {">", Op::gt}, {"~=", Op::approx},
}};

std::string_view op_text(Op op);

// "±" in UTF-8, and the ASCII spelling.
inline constexpr std::string_view plus_minus = "\xC2\xB1";
inline constexpr std::string_view plus_minus_ascii = "+-";

}  // namespace wh::scenario
