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
//   digits that read back as the same value (in fixed notation with chars_format::fixed; without
//   a format, the shorter of fixed and scientific), from_chars reads a decimal number with the
//   standard's syntax (no leading blank or '+'; no exponent with chars_format::fixed) and answers
//   result_out_of_range where the value does not fit.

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
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

inline std::string scientific_text(const std::string& digits, int exponent)
{
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[8];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out + e;
}

template <class T>
std::to_chars_result to_chars(char* first, char* last, T value, bool fixed_only)
{
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        std::string digits;
        int exponent = 0;
        shortest_digits(value, digits, exponent);
        text = fixed_text(digits, exponent);
        if (!fixed_only) {
            const std::string scientific = scientific_text(digits, exponent);
            if (scientific.size() < text.size()) text = scientific;
        }
        if (value < 0) text.insert(text.begin(), '-');
    }
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class T>
std::from_chars_result from_chars(const char* first, const char* last, T& value, bool fixed_only)
{
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const char* digits = p;
    while (p != last && *p >= '0' && *p <= '9') ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && *p >= '0' && *p <= '9') ++p;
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
    errno = 0;
    T out{};
    double read = 0;
    if constexpr (std::is_same_v<T, float>)
        read = out = std::strtof(text.c_str(), nullptr);
    else
        read = out = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE || std::isinf(out) || (out == 0 && read != 0)) return {p, std::errc::result_out_of_range};
    value = out;
    return {p, std::errc()};
}

}  // namespace wh::std_compat

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return wh::std_compat::to_chars(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, double value)
{
    return wh::std_compat::to_chars(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format)
{
    return wh::std_compat::to_chars(first, last, value, format == chars_format::fixed);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format)
{
    return wh::std_compat::to_chars(first, last, value, format == chars_format::fixed);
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
