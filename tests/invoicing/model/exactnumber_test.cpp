#include "invoicing/totals/exactnumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vexa::invoicing;

namespace {

template<typename Number>
std::string text(const Number &value)
{
    return value.str();
}

// A stored double stands for the decimal its shortest text reads, in
// either width; huge and tiny values leave the fast path.
TEST(ExactNumber, AStoredDoubleIsTheDecimalItsShortestTextReads)
{
    const struct
    {
        double stored;
        const char *exact;
    } cases[] = {
        {0.1, "1/10"},
        {-2.675, "-107/40"},
        {0.125, "1/8"},
        {123456789.123456, "1929012330054/15625"},
        {30.123456789012, "7530864197253/250000000000"},
        {1e-7, "1/10000000"},
        {1e16, "10000000000000000"},
        {-1.5e17, "-150000000000000000"},
        {9007199254740993.0, "9007199254740992"},
        {0.0, "0"},
        {-0.0, "0"},
        {42, "42"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(text(exact::fromStored<exact::Small>(c.stored)), c.exact) << c.stored;
        EXPECT_EQ(text(exact::fromStored<exact::Unbounded>(c.stored)), c.exact) << c.stored;
    }
    EXPECT_EQ(text(exact::fromStored<exact::Unbounded>(1e300)), "1" + std::string(300, '0'));
    EXPECT_EQ(text(exact::fromStored<exact::Unbounded>(-2.5e-300)), "-1/4" + std::string(299, '0'));
    for (const double notANumber : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(exact::fromStored<exact::Small>(notANumber), std::overflow_error);
}

// Rounding goes half away from zero on the exact value; what goes back is
// the nearest double.
TEST(ExactNumber, RoundsHalvesAwayFromZeroAndStoresTheNearestDouble)
{
    const struct
    {
        const char *exact;
        int decimals;
        double stored;
    } cases[] = {
        {"1/8", 2, 0.13},     {"-107/40", 2, -2.68}, {"5/2", 0, 3},    {"-1/2", 0, -1},
        {"1/3", 2, 0.33},     {"-2/3", 2, -0.67},    {"201/40", 2, 5.03}, {"20099/4000", 2, 5.02},
        {"7/200", 2, 0.04},   {"1/3", 0, 0},         {"0", 2, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(exact::toStored(exact::rounded(exact::Small(c.exact), c.decimals)), c.stored) << c.exact;
        EXPECT_EQ(exact::toStored(exact::rounded(exact::Unbounded(c.exact), c.decimals)), c.stored) << c.exact;
    }
    // A third is stored as the double nearest to it, not as a rounded decimal.
    EXPECT_EQ(exact::toStored(exact::Small(1, 3)), 1.0 / 3);
    // A price read at its 17 digits rounds in the small width too.
    EXPECT_EQ(exact::toStored(exact::rounded(exact::fromStored<exact::Small>(17.450000000000003), 4)), 17.45);
    EXPECT_EQ(exact::toStored(exact::rounded(exact::fromStored<exact::Small>(-0.30000000000000004), 2)), -0.3);
}

// a × b ÷ c, a × b and a ÷ c in one step are the roundings of the exact
// values, halves away from zero whatever the signs.
TEST(ExactNumber, AProductAndQuotientRoundOnceAsTheExactValueWould)
{
    const struct
    {
        const char *a, *b, *c;
        int decimals;
    } cases[] = {
        {"1", "1", "8", 2},          {"-1", "1", "8", 2},        {"1", "-1", "8", 2},      {"1", "1", "-8", 2},
        {"1235/100", "3", "1", 2},   {"5", "97/2", "100", 2},    {"2", "1", "3", 2},       {"-2", "1", "3", 0},
        {"300", "1234567/100", "1000000007", 2}, {"324567/10000", "7/4", "1", 2}, {"1", "1", "2", 0}, {"-1", "1", "2", 0},
        {"0", "5", "7", 2},
    };
    const auto check = [](auto a, auto b, auto c, int decimals) {
        using Number = decltype(a);
        EXPECT_EQ(exact::roundedProductQuotient(a, b, c, decimals), exact::rounded(Number(a * b / c), decimals))
            << a.str() << " × " << b.str() << " ÷ " << c.str();
        EXPECT_EQ(exact::roundedProduct(a, b, decimals), exact::rounded(Number(a * b), decimals))
            << a.str() << " × " << b.str();
        EXPECT_EQ(exact::roundedQuotient(a, c, decimals), exact::rounded(Number(a / c), decimals))
            << a.str() << " ÷ " << c.str();
    };
    for (const auto &k : cases) {
        check(exact::Small(k.a), exact::Small(k.b), exact::Small(k.c), k.decimals);
        check(exact::Unbounded(k.a), exact::Unbounded(k.b), exact::Unbounded(k.c), k.decimals);
    }
    EXPECT_EQ(exact::toStored(exact::roundedProductQuotient(exact::Small(1), exact::Small(1), exact::Small(8), 2)), 0.13);
    EXPECT_EQ(exact::toStored(exact::roundedProductQuotient(exact::Small(1), exact::Small(1), exact::Small(-8), 2)), -0.13);
}

// A running sum at two decimals is the exact sum, whatever the values'
// decimals and in whatever order they come.
TEST(ExactNumber, ADecimalSumIsTheExactSumOfItsValues)
{
    const std::vector<std::vector<const char *>> cases = {
        {},
        {"1235/100", "-7/20", "3"},
        {"1/3", "1/2", "2/3", "-1/4"},
        {"1/8", "1/100", "1/8", "-99/100"},
        {"123456789012/100", "-123456789012/100", "1/7"},
    };
    const auto check = [](auto zero, const std::vector<const char *> &values) {
        using Number = decltype(zero);
        exact::DecimalSum<Number> sum(2);
        Number exactSum;
        for (const char *value : values) {
            sum += Number(value);
            exactSum += Number(value);
        }
        EXPECT_EQ(sum.value(), exactSum) << values.size() << " values";
    };
    for (const auto &values : cases) {
        check(exact::Small(), values);
        check(exact::Unbounded(), values);
    }
    // Counts beyond 64 bits overflow as the small width's arithmetic does.
    exact::DecimalSum<exact::Small> large(2);
    large += exact::Small("100000000000000000");
    EXPECT_THROW(large += exact::Small("100000000000000000"), std::overflow_error);
}

// The small width refuses a value it cannot hold rather than lose digits,
// where the unbounded one computes it.
TEST(ExactNumber, TheSmallWidthOverflowsWhereTheUnboundedOneComputes)
{
    const auto product = [](auto a, auto b) { return a * b; };
    EXPECT_THROW(product(exact::fromStored<exact::Small>(999999.99), exact::fromStored<exact::Small>(30.123456789012)),
                 std::overflow_error);
    const exact::Unbounded p =
        product(exact::fromStored<exact::Unbounded>(999999.99), exact::fromStored<exact::Unbounded>(30.123456789012));
    EXPECT_EQ(exact::toStored(exact::rounded(p, 2)), 30123456.49);
}

} // namespace
