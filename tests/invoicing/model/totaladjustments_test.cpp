/*
 * Runs tables of literal cases through subtotalChange, withholdingPreview and withholdingAccepted,
 * so the money arithmetic is checked without a database or a dialog. A row holds its inputs beside
 * the expected outcome, and the loop below its table compares the two. No row uses the result of
 * another, so rows can be added or moved freely.
 */
#include "invoicing/adjustments/totaladjustments.h"

#include "invoicing/invoicingmessages.h"

#include <gtest/gtest.h>

using namespace vexa::invoicing;

namespace {

// The new subtotal's difference: the euro row over the dollar row over the
// local one, through the row's rate, at the amounts' decimals; a row typed
// without its current subtotal, or nothing typed, is refused.
TEST(SubtotalChange, TheFirstRowTypedGivesTheDifference)
{
    const CurrentSubtotals local{1000, 0, 0, 0, 0};
    // The last two numbers are the rates: 1000 / 40 = 25 and 1000 / 30 = 33.3333. So 36 typed
    // dollars give (40 - 36) * 25 = 100, and 29.5 euros give 0.5 * 33.3333 = 16.66665, rounded to
    // 16.67.
    const CurrentSubtotals everyCurrency{1000, 40, 30, 25, 33.3333};
    const struct
    {
        const char *what;
        CurrentSubtotals current;
        NewSubtotals typed;
        std::optional<QString> refusal;
        double difference;
    } cases[] = {
        {"1,000 to 900", local, {900, 0, 0}, std::nullopt, 100},
        {"1,000 to 1,100", local, {1100, 0, 0}, std::nullopt, -100},
        {"nothing typed", local, {0, 0, 0}, messages::EnterAmount, 0},
        {"only negatives", local, {-5, -1, 0}, messages::EnterAmount, 0},
        {"dollars without a dollar subtotal", local, {900, 10, 0}, messages::NoDollarSubtotal, 0},
        {"euros without a euro subtotal", local, {0, 0, 10}, messages::NoEuroSubtotal, 0},
        {"the dollar row over the local one", everyCurrency, {900, 36, 0}, std::nullopt, 100},
        {"the euro row over both", everyCurrency, {900, 36, 27}, std::nullopt, 100},
        {"rounded as the amounts are", everyCurrency, {0, 0, 29.5}, std::nullopt, 16.67},
        {"1,000 to 999.995", local, {999.995, 0, 0}, std::nullopt, 0.01},
    };
    for (const auto &c : cases) {
        const SubtotalChange change = subtotalChange(c.current, c.typed, 2);
        EXPECT_EQ(change.refusal, c.refusal) << c.what;
        EXPECT_EQ(change.difference, c.difference) << c.what;
    }
}

// The preview of a collected fraction on the first rate's VAT, and the
// fractions the dialog takes.
TEST(Withholding, ThePreviewSplitsTheFirstRatesVat)
{
    // The preview's second half is the remainder: 2/3 of 100 is 66.67, and 1/3 keeps 33.33, so
    // both parts still add up to the VAT.
    const struct
    {
        const char *what;
        double numerator;
        double denominator;
        double vat;
        Withholding preview;
    } cases[] = {
        {"3/10 of 180", 3, 10, 180, {3, 10, 54, 7, 10, 126}},
        {"5/10 of 180", 5, 10, 180, {5, 10, 90, 5, 10, 90}},
        {"2/3 of 100", 2, 3, 100, {2, 3, 66.67, 1, 3, 33.33}},
        {"no denominator clears", 0, 0, 180, {0, 0, 0, 0, 0, 0}},
        {"a numerator without a denominator withholds nothing", 3, 0, 180, {3, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withholdingPreview(c.numerator, c.denominator, c.vat, 2), c.preview) << c.what;
}

TEST(Withholding, TheDialogTakesNoWithholdingOrAProperFraction)
{
    // With a denominator, the numerator must lie strictly between 0 and it, so 0/10 and 10/10
    // fail. Without one, 3/0 passes but -3/0 does not.
    const struct
    {
        double numerator;
        double denominator;
        bool accepted;
    } cases[] = {
        {3, 10, true},   {9, 10, true},  {1, 2, true},    {0, 0, true},  {3, 0, true},
        {0, 10, false},  {10, 10, false}, {11, 10, false}, {-1, 10, false}, {3, -10, false},
        {-3, 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withholdingAccepted(c.numerator, c.denominator), c.accepted) << c.numerator << "/" << c.denominator;
}

} // namespace
