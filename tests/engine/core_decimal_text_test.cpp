// Decimal numbers in particle files: the portable reading (used where the C++
// library lacks floating-point from_chars) must take and refuse exactly what
// from_chars does.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/decimal_text.h"

namespace {

struct Case {
    const char* text;
    std::optional<double> value;  // nothing: refused; NaN: not a number, taken
};

class DecimalText : public ::testing::TestWithParam<Case> {};

TEST_P(DecimalText, PortableReadingAgreesWithFromChars) {
    const Case c = GetParam();
    for (const auto& read : {engine::parseDecimal, engine::parseDecimalPortable}) {
        const std::optional<double> got = read(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (!got) continue;
        if (std::isnan(*c.value)) EXPECT_TRUE(std::isnan(*got));
        else EXPECT_DOUBLE_EQ(*got, *c.value) << '"' << c.text << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalText,
    ::testing::Values(Case{"12", 12.0}, Case{"-0.5", -0.5}, Case{".5", 0.5}, Case{"5.", 5.0}, Case{"1e-3", 1e-3},
                      Case{"2.5E+2", 250.0}, Case{"0.0001220703125", 0.0001220703125}, Case{"inf", INFINITY},
                      Case{"-Infinity", -INFINITY}, Case{"nan", NAN}, Case{"", std::nullopt}, Case{"-", std::nullopt},
                      Case{"+1", std::nullopt}, Case{" 1", std::nullopt}, Case{"1 ", std::nullopt},
                      Case{"0x10", std::nullopt}, Case{"1e", std::nullopt}, Case{"1.2.3", std::nullopt},
                      Case{".", std::nullopt}, Case{"1,5", std::nullopt}, Case{"1e999", std::nullopt}));

}  // namespace
