#pragma once
// The parts of C++20's library the game uses that the browser build's standard library (libc++
// 13, with clang 14) does not have yet, in the standard's own names, so one set of sources builds
// for both: include this instead of <coroutine>, <charconv> or <bit>. With a library that has
// them (libstdc++ on the desktop) this is just those three headers.
//
// - <coroutine>: libc++ 13 offers the same machinery as <experimental/coroutine>, where clang 14
//   also looks for it; its names are made visible in std.
// - std::bit_cast: libc++ 13 lacks it, though clang 14 has the builtin it is made of.
// - std::to_chars / std::from_chars for float and double: libc++ 13 has only the integer ones.
//   The stand-ins give the same answers the standard asks for: to_chars writes the shortest
//   digits that read back as the same value (fixed or scientific as the format says, %g's choice
//   for chars_format::general; without a format, the shorter of fixed and scientific),
//   from_chars reads the standard's syntax (no leading blank or '+'; no exponent with
//   chars_format::fixed; inf, infinity and nan in any case) and answers result_out_of_range only
//   where the value overflows or a nonzero number underflows to 0 (a subnormal result reads).

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#include <bit>
#include <charconv>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define WH_FLOAT_CHARCONV_SHIM 1
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace wh::std_compat {

// The shortest digits of `value` (finite, not 0) that read back as it: digits without a point
// and the decimal exponent of the first one.
template <class T>
void shortest_digits(T value, std::string& digits, int& exponent)
{
    char text[64];
    for (int precision = 0; precision < 20; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        if constexpr (std::is_same_v<T, float>) {
            if (std::strtof(text, nullptr) == value) break;
        } else if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    const char* p = text;
    if (*p == '-') ++p;
    digits.clear();
    for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

inline std::string fixed_text(const std::string& digits, int exponent)
{
    const int n = static_cast<int>(digits.size());
    if (exponent >= n - 1) return digits + std::string(static_cast<std::size_t>(exponent - (n - 1)), '0');
    if (exponent >= 0)
        return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
               digits.substr(static_cast<std::size_t>(exponent + 1));
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

template <class T>
std::string whole_text(T value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", std::fabs(static_cast<double>(value)));
    return text;
}

inline std::string scientific_text(const std::string& digits, int exponent)
{
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[8];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out + e;
}

enum class Style { shortest, fixed, scientific, general };

template <class T>
std::to_chars_result to_chars(char* first, char* last, T value, Style style)
{
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        std::string digits = "0";
        int exponent = 0;
        if (value != 0) shortest_digits(value, digits, exponent);
        const bool scientific = style == Style::scientific ||
                                // %g's rule at its default precision, with the shortest digits
                                (style == Style::general && (exponent < -4 || exponent >= 6));
        // A whole number in fixed notation is written with all its digits, as printf's %.0f
        // writes them (1e23 is 99999999999999991611392), rather than its shortest digits and zeros.
        const bool whole = exponent >= static_cast<int>(digits.size()) - 1;
        text = scientific ? scientific_text(digits, exponent) : whole ? whole_text(value) : fixed_text(digits, exponent);
        if (style == Style::shortest) {
            const std::string other = scientific_text(digits, exponent);
            if (other.size() < text.size()) text = other;  // a tie goes to fixed
        }
        if (std::signbit(value)) text.insert(text.begin(), '-');
    }
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

inline Style style_of(std::chars_format format)
{
    switch (format) {
    case std::chars_format::fixed: return Style::fixed;
    case std::chars_format::scientific: return Style::scientific;
    default: return Style::general;  // hex is not written by the game
    }
}

// Whether [first, last) starts with `word`, in either case.
inline bool starts_with_word(const char* first, const char* last, const char* word)
{
    for (; *word != '\0'; ++first, ++word)
        if (first == last || (*first | 0x20) != *word) return false;
    return true;
}

template <class T>
std::from_chars_result from_chars(const char* first, const char* last, T& value, bool fixed_only)
{
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    // The words: inf, infinity, nan and nan(letters, digits and _).
    if (starts_with_word(p, last, "inf")) {
        p += starts_with_word(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (starts_with_word(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }
    const char* digits = p;
    bool nonzero = false;
    while (p != last && *p >= '0' && *p <= '9') nonzero |= *p++ != '0';
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && *p >= '0' && *p <= '9') nonzero |= *p++ != '0';
        any = any || p != fraction;
    }
    if (!any) return {first, std::errc::invalid_argument};
    if (!fixed_only && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q != last && *q >= '0' && *q <= '9') ++q;
        if (q != exponent) p = q;
    }
    const std::string text(first, p);
    T out{};
    if constexpr (std::is_same_v<T, float>)
        out = std::strtof(text.c_str(), nullptr);
    else
        out = std::strtod(text.c_str(), nullptr);
    // strtod says ERANGE for a subnormal result too, which the standard reads as it is: only a
    // number too large for T, or one too small to be anything but 0, is out of range.
    if (std::isinf(out) || (out == 0 && nonzero)) return {p, std::errc::result_out_of_range};
    value = out;
    return {p, std::errc()};
}

}  // namespace wh::std_compat

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return wh::std_compat::to_chars(first, last, value, wh::std_compat::Style::shortest);
}
inline to_chars_result to_chars(char* first, char* last, double value)
{
    return wh::std_compat::to_chars(first, last, value, wh::std_compat::Style::shortest);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format)
{
    return wh::std_compat::to_chars(first, last, value, wh::std_compat::style_of(format));
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format)
{
    return wh::std_compat::to_chars(first, last, value, wh::std_compat::style_of(format));
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general)
{
    return wh::std_compat::from_chars(first, last, value, format == chars_format::fixed);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general)
{
    return wh::std_compat::from_chars(first, last, value, format == chars_format::fixed);
}
}  // namespace std
#endif
