// The number spellings the game writes and reads (std::to_chars / std::from_chars for double
// and float), as the standard gives them: on the desktop this checks the table against the
// standard library itself, in the browser build against platform/std_compat.h's stand-ins.

#include "platform/std_compat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The format the text was written with; nullopt: none given.
template <class T>
std::string written(T value, std::optional<std::chars_format> format)
{
    char text[400];
    const std::to_chars_result r = format ? std::to_chars(text, text + sizeof text, value, *format)
                                          : std::to_chars(text, text + sizeof text, value);
    EXPECT_EQ(r.ec, std::errc());
    return {text, r.ptr};
}

TEST(NumberSpelling, WritesTheShortestDigitsThatReadBack)
{
    using enum std::chars_format;
    struct Case {
        double value;
        const char* none;  // no format: the shorter of fixed and scientific, a tie to fixed
        const char* fixed;
        const char* general;
        const char* scientific;
    };
    const Case cases[] = {
        {0.1, "0.1", "0.1", "0.1", "1e-01"},
        {0.3, "0.3", "0.3", "0.3", "3e-01"},
        {1.5, "1.5", "1.5", "1.5", "1.5e+00"},
        {123456, "123456", "123456", "123456", "1.23456e+05"},
        {1e5, "1e+05", "100000", "100000", "1e+05"},
        {1234567, "1234567", "1234567", "1.234567e+06", "1.234567e+06"},
        {1e22, "1e+22", "10000000000000000000000", "1e+22", "1e+22"},
        {1e23, "1e+23", "99999999999999991611392", "1e+23", "1e+23"},  // every digit of a whole number
        {1152921504606846976.0, "1152921504606846976", "1152921504606846976", "1.152921504606847e+18",
         "1.152921504606847e+18"},
        {0.0001, "1e-04", "0.0001", "0.0001", "1e-04"},
        {2.5e-5, "2.5e-05", "0.000025", "2.5e-05", "2.5e-05"},
        {-0.0, "-0", "-0", "-0", "-0e+00"},
        {DBL_MAX, "1.7976931348623157e+308", nullptr, "1.7976931348623157e+308", "1.7976931348623157e+308"},
        {DBL_TRUE_MIN, "5e-324", nullptr, "5e-324", "5e-324"},
        {inf, "inf", "inf", "inf", "inf"},
        {-inf, "-inf", "-inf", "-inf", "-inf"},
        {nan, "nan", "nan", "nan", "nan"},
        {-nan, "-nan", "-nan", "-nan", "-nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.none);
        EXPECT_EQ(written(c.value, std::nullopt), c.none);
        if (c.fixed) {
            EXPECT_EQ(written(c.value, fixed), c.fixed);
        }
        EXPECT_EQ(written(c.value, general), c.general);
        EXPECT_EQ(written(c.value, scientific), c.scientific);
    }
    // The two whose fixed spelling is long: every digit of the largest, and the smallest's 5
    // after 323 zeros.
    EXPECT_EQ(written(DBL_MAX, fixed).substr(0, 30), "179769313486231570814527423731");
    EXPECT_EQ(written(DBL_MAX, fixed).size(), 309u);
    EXPECT_EQ(written(DBL_TRUE_MIN, fixed), "0." + std::string(323, '0') + "5");
    // A float's own shortest digits, not its double's.
    EXPECT_EQ(written(0.1f, std::nullopt), "0.1");
    EXPECT_EQ(written(16777216.0f, fixed), "16777216");
    EXPECT_EQ(written(1e20f, fixed), "100000002004087734272");
    EXPECT_EQ(written(FLT_TRUE_MIN, std::nullopt), "1e-45");

    char small[3];
    const std::to_chars_result r = std::to_chars(small, small + sizeof small, 1234.5);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, small + sizeof small);
}

TEST(NumberSpelling, ReadsTheStandardsSyntaxAndSaysWhatDoesNotFit)
{
    using enum std::chars_format;
    struct Case {
        const char* text;
        std::chars_format format;
        std::errc ec;
        int read;      // characters taken
        double value;  // what is read; untouched (-7) unless it reads
    };
    const std::errc ok{}, invalid = std::errc::invalid_argument, range = std::errc::result_out_of_range;
    const Case cases[] = {
        {"1.5", general, ok, 3, 1.5},
        {"-0.25x", general, ok, 5, -0.25},
        {".5", general, ok, 2, 0.5},
        {"5.", general, ok, 2, 5},
        {"1E2", general, ok, 3, 100},
        {"1e5", general, ok, 3, 1e5},
        {"1e5", fixed, ok, 1, 1},
        {"1.5e3", fixed, ok, 3, 1.5},
        {"1e", general, ok, 1, 1},
        {"1e+", general, ok, 1, 1},
        {"0e999999", general, ok, 8, 0},
        {"4.9406564584124654e-324", general, ok, 23, DBL_TRUE_MIN},  // subnormal: no range error
        {"inf", general, ok, 3, inf},
        {"INFx", general, ok, 3, inf},
        {"-infinity", general, ok, 9, -inf},
        {"+1", general, invalid, 0, -7},
        {" 1", general, invalid, 0, -7},
        {".", general, invalid, 0, -7},
        {"-", general, invalid, 0, -7},
        {"1e400", general, range, 5, -7},
        {"1e-400", general, range, 6, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -7;
        const std::from_chars_result r = std::from_chars(c.text, c.text + std::strlen(c.text), value, c.format);
        EXPECT_EQ(r.ec, c.ec);
        EXPECT_EQ(r.ptr - c.text, c.read);
        EXPECT_EQ(value, c.value);
    }
    for (const char* text : {"nan", "-nan", "nan(x_1)"}) {
        double value = 0;
        const std::from_chars_result r = std::from_chars(text, text + std::strlen(text), value);
        EXPECT_EQ(r.ec, std::errc()) << text;
        EXPECT_EQ(r.ptr, text + std::strlen(text)) << text;
        EXPECT_TRUE(std::isnan(value)) << text;
    }
    // A float's range, not a double's.
    struct FloatCase {
        const char* text;
        std::errc ec;
        float value;
    };
    for (const FloatCase& c : {FloatCase{"3.4e39", range, -7}, FloatCase{"1e-50", range, -7},
                               FloatCase{"1e-45", ok, FLT_TRUE_MIN}, FloatCase{"0.1", ok, 0.1f}}) {
        float value = -7;
        EXPECT_EQ(std::from_chars(c.text, c.text + std::strlen(c.text), value).ec, c.ec) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

}  // namespace
