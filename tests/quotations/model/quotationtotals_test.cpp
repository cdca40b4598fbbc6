/*
 * Checks the quotation totals arithmetic on plain values, with no database or session. A table row
 * is a Case of short Line records; run() turns it into the header, lines and settings that
 * quotationTotals() takes, and fieldsOf() flattens the resulting header into a map so that a row
 * can name just the fields it cares about. Further tests cover the inputs that stop a run, compare
 * shared cases with the invoicing engine, and call the line amount, local price and line net
 * functions directly. Doubles are compared exactly, so a change in rounding or in the order of the
 * steps shows up as a failure.
 */
#include "invoicing/totals/documenttotals.h"
#include "quotations/totals/quotationtotals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace vexa;
using namespace vexa::quotations;

namespace {

/// A local line of the table: quantity, price, VAT and its three discounts.
struct Line
{
    // One piece by default, so a row that gives just a price has that price as its amount.
    double quantity = 1;
    double price = 0;
    double vat = 0;
    double d1 = 0, d2 = 0, d3 = 0;
    QString currency = QStringLiteral("TL");
    // An amount in the line's own currency that replaces quantity times price; 0 means that it is
    // derived.
    double amount = 0;
    // The line's net in its own currency, which feeds the currency slots. In the slots case the
    // USD lines have amounts 50 and 5 and nets 45 and 5, so slot 2 shows a gross of 55, a net of
    // 50 and a discount of 5.
    double netInCurrency = 0;
    /// A TUTARTL of more decimals than the line's rounding gives.
    double local = 0;
};

// Builds many equal lines to test a long sum. The 200 lines of 0.3 with discounts of 5 and then
// 2.5 percent give 0.022125 each, 4.425 together, and 4.43 is expected; rounding per line first
// would give 0.02 each and 4.00.
QList<Line> repeated(const Line &line, int times)
{
    return QList<Line>(times, line);
}

// Fills the line as a stored one would be, deriving the amounts a row leaves at 0. Because 0
// stands for "derive", a row cannot force an amount of 0 against a nonzero product. Quantity times
// price must stay within the bound quotationLineAmount() accepts, since its result is read without
// a check.
QuotationLine quotationLine(const Line &l, int decimals)
{
    QuotationLine q;
    q.MIKTAR = l.quantity;
    q.FIYAT = l.price;
    // No rates are passed, so a foreign line converts 1:1 here. The USD line of price 100 and
    // amount 50 therefore has TUTARTL 100 beside TUTAR 50, which lets a row tell the local sums
    // from the currency slots.
    const std::optional<LineAmount> amount = quotationLineAmount(l.quantity, l.price, l.currency, {}, decimals);
    q.TUTAR = l.amount != 0 ? l.amount : amount->TUTAR;
    q.TUTARTL = l.local != 0 ? l.local : amount->TUTARTL;
    q.NETTUTARD = l.netInCurrency;
    q.ISKONTO = l.d1;
    q.ISKONTO2 = l.d2;
    q.ISKONTO3 = l.d3;
    q.KDV = l.vat;
    q.DOVKOD = l.currency;
    return q;
}

// Maps the header's fields by name, so a row's expectations may be partial. A field added to the
// header must be added here before a row can expect it; the lookup in the test fails on an unknown
// name.
std::map<std::string, double> fieldsOf(const QuotationHeaderTotals &h)
{
    std::map<std::string, double> f{
        {"ISKYUZDETOP", h.ISKYUZDETOP}, {"ISKYUZDE", h.ISKYUZDE},       {"ARATUTAR", h.ARATUTAR},
        {"ISKTUTAR", h.ISKTUTAR},       {"SATISKTUT", h.SATISKTUT},     {"KDVTOP", h.KDVTOP},
        {"TOPTUTAR", h.TOPTUTAR},       {"KKDV", h.KKDV},               {"FKDV", h.FKDV},
        {"KDVTOP_1", h.KDVTOP_1},       {"KDVTOP_2", h.KDVTOP_2},       {"GENTOP", h.GENTOP},
        {"GENTOPC", h.GENTOPC},         {"TEVKDVPAY", h.TEVKDVPAY},     {"TEVKDVPAYDA", h.TEVKDVPAYDA},
        {"TEVKDVTUTAR", h.TEVKDVTUTAR}, {"TAHKDVTUTAR", h.TAHKDVTUTAR},
    };
    // Slots count from 0 but their names from 1, in the order of the currencies run() sets:
    // TOPTUTAR1 is TL, TOPTUTAR2 is USD. KDV1 of a slot is a different key from KDVTOP_1, the VAT
    // of the first rate group.
    for (int n = 0; n < 4; ++n) {
        const invoicing::CurrencyTotals &s = h.slots[std::size_t(n)];
        const std::string k = std::to_string(n + 1);
        f["TOPTUTAR" + k] = s.TOPTUTAR;
        f["ARATUTAR" + k] = s.ARATUTAR;
        f["ISKTUTAR" + k] = s.ISKTUTAR;
        f["KDV" + k] = s.KDV;
        f["GENTOP" + k] = s.GENTOP;
    }
    // The key exists only if the account rule produced a value, so a row that expects "account" at
    // 0 also proves that the discount was set and not just absent.
    if (h.accountDiscount)
        f["account"] = *h.accountDiscount;
    return f;
}

// One row of input and expectations. The defaults describe a local quotation with no discounts, so
// a row states what differs. Rows use designated initializers, which must follow the declaration
// order; moving a member here breaks them.
struct Case
{
    const char *what;
    QList<Line> lines;
    // Five percentages, then an amount in the sixth place. The percentages apply first: 800 less
    // 10 percent five times is 472.39, and the amount of 100 then leaves 372.39.
    std::array<double, 6> discounts{};
    // The VAT rate of the first group, KDVTOP_1. A different nonzero rate opens the second group,
    // while 0 % lines count in the first without adding VAT.
    double firstRate = 18;
    // Decides what the second percentage is taken from. For 10 and 5 on 1000, true takes both from
    // the gross, 100 + 50 = 150; false takes the second from the remaining 900, 100 + 45 = 145.
    bool cumulative = false;
    // The collected part of the first group's VAT and its denominator. With {3, 10} a VAT of 180
    // splits into 54 collected and 126 withheld; a denominator of 0 switches withholding off.
    std::pair<double, double> withholding{};
    QString currency = QStringLiteral("TL");
    FrozenRates rates{};
    // The GENTOPC the header holds before the run. It shows whether the run recomputes the field
    // or leaves it: a TL quotation replaces 5 by 118, one in CHF keeps 5.
    double oldCurrencyTotal = 0;
    int decimals = 2;
    AccountDiscount account{};
    std::map<std::string, double> expected{};
};

// Runs one row through quotationTotals(). The result also carries the reasons for a stopped run,
// so callers look at thirdRateLine or discountFailure before they rely on the header.
QuotationTotals run(const Case &c)
{
    QuotationHeader header;
    header.discounts = c.discounts;
    header.TAHKDVPAY = c.withholding.first;
    header.TAHKDVPAYDA = c.withholding.second;
    header.DOVKOD = c.currency;
    header.GENTOPC = c.oldCurrencyTotal;
    header.rates = c.rates;
    QuotationSettings settings;
    settings.amountDecimals = c.decimals;
    // The order matters: it fixes which slot a currency's totals land in. CHF is not listed, so
    // the CHF line of the slots case adds to the local gross of 140 but to no slot.
    settings.currencies = {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP")};
    settings.firstRate = c.firstRate;
    settings.cumulativeDiscounts = c.cumulative;
    settings.account = c.account;
    QList<QuotationLine> lines;
    for (const Line &l : c.lines)
        lines.append(quotationLine(l, c.decimals));
    return quotationTotals(header, lines, settings);
}

// The plain line many rows share: one piece at 1000 with 18 % VAT, so 180 of VAT and 1180 in total
// before discounts.
const Line Thousand{.price = 1000, .vat = 18};

// Each case's totals, computed by hand; a value of 0 must be a plain 0,
// not a negative zero, and every sign as expected.
TEST(QuotationTotals, TotalsOfTheHeader)
{
    // Some results are not obvious. A negative line at the first rate lowers the gross, but
    // neither its discount nor its VAT counts: 1000 and -200 at 10 percent give a discount of 100,
    // VAT of 900 × 18 % = 162 and a total of 700 + 162. A header amount is shared by gross: 200
    // over two lines of 1000 takes 100 from each before VAT, giving 162 and 72. Withholding
    // reduces just the first group's VAT: 1500 + 54 + 40 = 1594, though KDVTOP still shows 220.
    const Case cases[] = {
        {.what = "further percentages on the gross",
         .lines = {Thousand},
         .discounts = {10, 5},
         .cumulative = true,
         .expected = {{"ISKYUZDE", 150}, {"ISKYUZDETOP", 15}, {"ARATUTAR", 850}, {"KDVTOP_1", 153}, {"GENTOP", 1003}}},
        {.what = "further percentages on the gross, the first after the line discounts",
         .lines = {{.price = 1000, .vat = 18, .d1 = 10}},
         .discounts = {10, 5},
         .cumulative = true,
         .expected = {{"ISKYUZDE", 140}, {"ISKTUTAR", 240}, {"ARATUTAR", 760}, {"KDVTOP_1", 136.8}, {"GENTOP", 896.8}}},
        {.what = "further percentages cascaded",
         .lines = {Thousand},
         .discounts = {10, 5},
         .expected = {{"ISKYUZDE", 145}, {"ISKTUTAR", 145}, {"ARATUTAR", 855}, {"KDVTOP_1", 153.9}, {"GENTOP", 1008.9}}},
        {.what = "all five cascaded after the line discounts, then the amount",
         .lines = {{.price = 1000, .vat = 18, .d1 = 20}},
         .discounts = {10, 10, 10, 10, 10, 100},
         .expected = {{"SATISKTUT", 200}, {"ISKYUZDE", 327.61}, {"ISKTUTAR", 627.61}, {"ARATUTAR", 372.39},
                      {"KDVTOP_1", 67.03}, {"GENTOP", 439.42}}},
        {.what = "0 % lines in the first group",
         .lines = {{.price = 1000, .vat = 18, .d1 = 10}, {.price = 500, .vat = 0, .d1 = 10}},
         .expected = {{"SATISKTUT", 150}, {"KDVTOP_1", 162}, {"KKDV", 0}, {"KDVTOP_2", 0}, {"ARATUTAR", 1350},
                      {"GENTOP", 1512}}},
        {.what = "a negative line at the first rate adds to the gross only",
         .lines = {{.price = 1000, .vat = 18, .d1 = 10}, {.price = -200, .vat = 18, .d1 = 10}},
         .expected = {{"TOPTUTAR", 800}, {"SATISKTUT", 100}, {"KDVTOP_1", 162}, {"ARATUTAR", 700}, {"GENTOP", 862}}},
        {.what = "a negative line at the second rate counts in its group",
         .lines = {{.price = 1000, .vat = 18, .d1 = 10}, {.price = -200, .vat = 8, .d1 = 10}},
         .expected = {{"SATISKTUT", 80}, {"KKDV", 8}, {"KDVTOP_2", -14.4}, {"KDVTOP", 147.6}, {"ARATUTAR", 720},
                      {"GENTOP", 867.6}}},
        {.what = "the header discount spread over two rates",
         .lines = {{.price = 1000, .vat = 18}, {.price = 1000, .vat = 8}},
         .discounts = {0, 0, 0, 0, 0, 200},
         .expected = {{"KDVTOP_1", 162}, {"KDVTOP_2", 72}, {"ARATUTAR", 1800}, {"GENTOP", 2034}}},
        {.what = "a gross discounted away to 0: shares of 0",
         .lines = {{.price = 1000, .vat = 18, .d1 = 50}, {.price = -500, .vat = 18}},
         .expected = {{"TOPTUTAR", 500}, {"KDVTOP_1", 90}, {"ARATUTAR", 0}, {"GENTOP", 90}}},
        {.what = "a local quotation's GENTOPC",
         .lines = {{.price = 100, .vat = 18}},
         .oldCurrencyTotal = 5,
         .expected = {{"GENTOP", 118}, {"GENTOPC", 118}}},
        {.what = "D at a rate of 0 converts 1:1",
         .lines = {{.price = 100, .vat = 18}},
         .currency = QStringLiteral("D"),
         .expected = {{"GENTOP", 118}, {"GENTOPC", 118}}},
        {.what = "d at its rate",
         .lines = {{.price = 100, .vat = 18}},
         .currency = QStringLiteral("d "),
         .rates = {.USDDOVKUR = 3},
         .expected = {{"GENTOPC", 39.33}}},
        {.what = "another code keeps GENTOPC",
         .lines = {{.price = 100, .vat = 18}},
         .currency = QStringLiteral("CHF"),
         .oldCurrencyTotal = 5,
         .expected = {{"GENTOP", 118}, {"GENTOPC", 5}}},
        {.what = "withholding: only the collected part of VAT 1",
         .lines = {Thousand, {.price = 500, .vat = 8}},
         .withholding = {3, 10},
         .expected = {{"TEVKDVPAYDA", 10}, {"TEVKDVPAY", 7}, {"TEVKDVTUTAR", 126}, {"TAHKDVTUTAR", 54}, {"KDVTOP", 220},
                      {"GENTOP", 1594}}},
        {.what = "withholding left unrounded",
         .lines = {{.price = 1001, .vat = 18}},
         .withholding = {3, 10},
         .expected = {{"KDVTOP_1", 180.18}, {"TEVKDVTUTAR", 126.126}, {"TAHKDVTUTAR", 54.054}, {"GENTOP", 1055.05}}},
        {.what = "no withholding clears it",
         .lines = {Thousand},
         .withholding = {3, 0},
         .expected = {{"TEVKDVPAY", 0}, {"TEVKDVPAYDA", 0}, {"TEVKDVTUTAR", 0}, {"TAHKDVTUTAR", 0}, {"GENTOP", 1180}}},
        {.what = "the session currencies' slots",
         .lines = {{.price = 100, .vat = 18, .currency = QStringLiteral("USD"), .amount = 50, .netInCurrency = 45},
                   {.price = 10, .vat = 0, .currency = QStringLiteral("USD"), .amount = 5, .netInCurrency = 5},
                   {.price = 30, .vat = 18, .currency = QStringLiteral("CHF"), .amount = 30, .netInCurrency = 30}},
         .expected = {{"TOPTUTAR", 140}, {"TOPTUTAR2", 55}, {"ARATUTAR2", 50}, {"ISKTUTAR2", 5}, {"KDV2", 8.1},
                      {"GENTOP2", 58.1}, {"TOPTUTAR1", 0}, {"GENTOP1", 0}, {"TOPTUTAR4", 0}}},
        {.what = "the quotation's decimals",
         .lines = {{.price = 999.6, .vat = 18}},
         .decimals = 0,
         .expected = {{"TOPTUTAR", 1000}, {"KDVTOP_1", 180}, {"GENTOP", 1180}}},
        {.what = "values beyond the small width",
         .lines = repeated({.vat = 18, .d1 = 5, .d2 = 2.5, .local = 0.1 + 0.2}, 200),
         .expected = {{"TOPTUTAR", 60}, {"SATISKTUT", 4.43}, {"ARATUTAR", 55.57}, {"KDVTOP_1", 10}, {"GENTOP", 65.57}}},
        {.what = "half a cent of a line discount",
         .lines = {{.price = 0.1, .vat = 18, .d1 = 5}},
         .expected = {{"SATISKTUT", 0.01}, {"ARATUTAR", 0.09}, {"KDVTOP_1", 0.02}, {"GENTOP", 0.11}}},
        {.what = "three percentages of three decimals each",
         .lines = {{.price = 1000, .vat = 18, .d1 = 1.125, .d2 = 2.125, .d3 = 3.125}},
         .expected = {{"SATISKTUT", 62.5}, {"ARATUTAR", 937.5}, {"KDVTOP_1", 168.75}, {"GENTOP", 1106.25}}},
        {.what = "short and long line discounts summed exactly",
         .lines = {{.price = 1000, .vat = 18, .d1 = 1.125, .d2 = 2.125, .d3 = 3.125}, {.price = 0.15, .vat = 18, .d1 = 10}},
         .expected = {{"SATISKTUT", 62.52}, {"ARATUTAR", 937.63}, {"KDVTOP_1", 168.77}, {"GENTOP", 1106.4}}},
        {.what = "a dealer above the threshold takes the bulk percentage",
         .lines = {Thousand},
         .account = {.named = true, .field = HeaderDiscount::FISKONTO2, .dealer = true, .threshold = 1000, .bulkPercent = 5},
         .expected = {{"account", 5}, {"ISKYUZDE", 50}, {"GENTOP", 1121}}},
        {.what = "a dealer below it none",
         .lines = {Thousand},
         .discounts = {0, 7},
         .account = {.named = true, .field = HeaderDiscount::FISKONTO2, .dealer = true, .threshold = 1000.01, .bulkPercent = 5},
         .expected = {{"account", 0}, {"ISKYUZDE", 0}, {"GENTOP", 1180}}},
        {.what = "a customer's bulk field is cleared",
         .lines = {Thousand},
         .discounts = {0, 7},
         .account = {.named = true, .field = HeaderDiscount::FISKONTO2, .bulkPercent = 5},
         .expected = {{"account", 0}, {"ISKYUZDE", 0}}},
    };
    for (const Case &c : cases) {
        const QuotationTotals totals = run(c);
        // A fatal assertion leaves the whole test, so the rows after a failing one are not run;
        // the expectations below it let the loop go on.
        ASSERT_FALSE(totals.thirdRateLine) << c.what;
        const std::map<std::string, double> actual = fieldsOf(totals.header);
        for (const auto &[name, value] : c.expected) {
            // Guards the lookup below, since at() throws on a missing key; a mistyped field name
            // is reported with its row instead.
            ASSERT_TRUE(actual.count(name)) << c.what << " " << name;
            // Exact equality, so the result must be the very double that the decimal literal
            // gives, with no remainder left from summing.
            EXPECT_EQ(actual.at(name), value) << c.what << " " << name;
            // Needed besides the equality, because -0.0 == 0.0 holds and a negative zero would
            // pass unnoticed.
            EXPECT_EQ(std::signbit(actual.at(name)), std::signbit(value)) << c.what << " " << name;
        }
    }
}

// A discount rate outside 0 … 100 stops the run at its line (the lines'
// before the header's), and so do discounts that bring a quotation of no
// negative gross below zero; nothing is to be written.
TEST(QuotationTotals, DiscountsOutsideTheirBoundsStopTheRun)
{
    using Kind = invoicing::TotalsFailure::Kind;
    const struct
    {
        Case c;
        invoicing::TotalsFailure failure;
    } cases[] = {
        {{.what = "a negative line discount",
          .lines = {Thousand, {.price = 100, .vat = 0, .d1 = 10, .d2 = -10}}},
         {Kind::DiscountRateOutOfRange, 1}},
        {{.what = "a line discount of 150 %", .lines = {{.price = 100, .vat = 18, .d3 = 150}}, .discounts = {200}},
         {Kind::DiscountRateOutOfRange, 0}},
        {{.what = "a header discount of 101 %", .lines = {Thousand}, .discounts = {0, 0, 0, 0, 101}},
         {Kind::DiscountRateOutOfRange, -1}},
        {{.what = "an amount discount beyond the gross",
          .lines = {{.price = 1000, .vat = 18, .d1 = 50}, {.price = -500, .vat = 18}},
          .discounts = {0, 0, 0, 0, 0, 10}},
         {Kind::DiscountsExceedTotal, -1}},
    };
    for (const auto &[c, failure] : cases) {
        const QuotationTotals totals = run(c);
        // Fatal, because the next line dereferences the failure.
        ASSERT_TRUE(totals.discountFailure) << c.what;
        EXPECT_EQ(*totals.discountFailure, failure) << c.what;
    }
    // The bounds themselves are allowed. The 100 % line discount removes the line of 100, the 100
    // % header discount removes the remaining 1000, and a total of exactly 0 is not below zero.
    EXPECT_FALSE(run({.what = "every rate at its bound", .lines = {{.price = 100, .vat = 18, .d1 = 100}, Thousand},
                      .discounts = {100, 0, 0, 0, 0, 0}})
                     .discountFailure);
}

// A third rate stops the run at its line, whatever follows; a second rate
// met after a 0 % line is no third.
TEST(QuotationTotals, AThirdRateNamesItsLine)
{
    // Rate 18 is the first group's, 0 opens none, 8 becomes the second, so the 1 % line at index 3
    // is the third rate. The 8 % line after it must not change the answer.
    Case c{.what = "three rates", .lines = {Thousand, {.price = 5, .vat = 0}, {.price = 10, .vat = 8}, {.price = 1, .vat = 1}, {.price = 1, .vat = 8}}};
    EXPECT_EQ(run(c).thirdRateLine, 3);
    // Changes the row in place for the two checks below: 18, 0, 8 and 8 are left, and repeating
    // the second rate is no third.
    c.lines.removeAt(3);
    EXPECT_FALSE(run(c).thirdRateLine);
    EXPECT_EQ(run(c).header.KKDV, 8);
}

// A local quotation without header discounts, with cascaded line
// discounts, two rates or withholding on one: the same totals as the
// documents' engine.
TEST(QuotationTotals, SharedCasesEqualTheDocumentsEngine)
{
    // These rows carry no expected values, as the other engine supplies them. New rows must stay
    // within what both calculate alike, and their VAT rates must be whole numbers, because they
    // are cast to int for the invoicing lines.
    const struct
    {
        const char *what;
        QList<Line> lines;
        std::pair<double, double> withholding;
    } cases[] = {
        {"two rates, cascaded discounts",
         {{.quantity = 10, .price = 100, .vat = 18, .d1 = 10, .d2 = 5, .d3 = 2}, {.quantity = 3, .price = 50, .vat = 8, .d1 = 20}},
         {}},
        {"two rates and a 0 % line", {{.quantity = 2, .price = 12.35, .vat = 18}, {.price = 7, .vat = 0}, {.price = 99.99, .vat = 8, .d1 = 3}}, {}},
        {"withholding 3/10", {Thousand}, {3, 10}},
        {"withholding 5/10 after cascaded discounts", {{.quantity = 10, .price = 100, .vat = 18, .d1 = 10, .d2 = 5, .d3 = 2}}, {5, 10}},
    };
    for (const auto &c : cases) {
        // The remaining members keep their defaults: TL, no header discounts, 18 as first rate and
        // 2 decimals. The invoicing header and settings below have to match these.
        const Case q{.what = c.what, .lines = c.lines, .withholding = c.withholding};
        const QuotationTotals quotation = run(q);
        ASSERT_FALSE(quotation.thirdRateLine) << c.what;

        invoicing::TotalsHeader header;
        header.TAHKDVPAY = c.withholding.first;
        header.TAHKDVPAYDA = c.withholding.second;
        header.DOVKOD = QStringLiteral("TL");
        QList<invoicing::TotalsLine> lines;
        for (const Line &l : c.lines)
            lines.append({.MIKTAR = l.quantity, .FIYAT = l.price, .DOVKUR = 1, .ISKONTO = l.d1, .ISKONTO2 = l.d2,
                          .ISKONTO3 = l.d3, .DOVKOD = l.currency, .KDV = int(l.vat)});
        invoicing::TotalsSettings settings;
        // The same 2 decimals that Case uses by default; a different value here would make the
        // engines round differently and the comparison meaningless.
        settings.quantityDecimals = settings.priceDecimals = settings.amountDecimals = 2;
        settings.currencies = {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP")};
        const invoicing::DocumentTotals document = invoicing::documentTotals(header, lines, settings);
        // Fatal, because the header is dereferenced below.
        ASSERT_TRUE(document.header) << c.what;

        const QuotationHeaderTotals &h = quotation.header;
        const invoicing::HeaderTotals &d = *document.header;
        EXPECT_EQ(h.ARATUTAR, d.ARATUTAR) << c.what;
        EXPECT_EQ(h.KDVTOP_1, d.KDVTOP_1) << c.what;
        EXPECT_EQ(h.KDVTOP_2, d.KDVTOP_2) << c.what;
        EXPECT_EQ(h.TEVKDVTUTAR, d.TEVKDVTUTAR) << c.what;
        EXPECT_EQ(h.TAHKDVTUTAR, d.TAHKDVTUTAR) << c.what;
        EXPECT_EQ(h.GENTOP, d.GENTOP) << c.what;
    }
}

// The line amount at the frozen rates, and the product's bound.
TEST(QuotationTotals, LineAmounts)
{
    // Only the codes D, E, S and Y of these rows select a rate, whatever their case or padding: "
    // y" at 0.2 turns 100 into 20, while USD stays 1:1 even with a dollar rate of 30. A rate of 0
    // or less also converts 1:1. The bound applies to the product on both sides of zero:
    // 9999999999999 passes, -2 × 5000000000000 does not, nor does a price that is no number.
    const struct
    {
        const char *what;
        double quantity, price;
        const char *currency;
        FrozenRates rates;
        // TUTAR, then TUTARTL; nullopt where the amount is refused.
        std::optional<std::pair<double, double>> expected;
    } cases[] = {
        {"local", 3, 1.115, "TL", {}, {{3.35, 3.35}}},
        {"D at its rate", 2, 10.5, "D", {.USDDOVKUR = 32.1234}, {{21, 674.59}}},
        {"D at 0", 2, 10.5, "D", {}, {{21, 21}}},
        {"a negative rate", 2, 10.5, "E", {.EURODOVKUR = -3}, {{21, 21}}},
        {"another code", 2, 10.5, "USD", {.USDDOVKUR = 30}, {{21, 21}}},
        {"lower case, padded", 1, 100, " y", {.YENDOVKUR = 0.2}, {{100, 20}}},
        {"a return", -2, 10.5, "S", {.STERLINDOVKUR = 40}, {{-21, -840}}},
        {"the largest product", 1, 9999999999999, "TL", {}, {{9999999999999, 9999999999999}}},
        {"above it", 1, 10000000000000, "TL", {}, std::nullopt},
        {"below minus it", -2, 5000000000000, "TL", {}, std::nullopt},
        {"no number", 1, NAN, "TL", {}, std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<LineAmount> a = quotationLineAmount(c.quantity, c.price, QLatin1String(c.currency), c.rates, 2);
        // Compares presence first and fatally, so that below both values exist or neither does.
        ASSERT_EQ(a.has_value(), c.expected.has_value()) << c.what;
        if (a) {
            EXPECT_EQ(a->TUTAR, c.expected->first) << c.what;
            EXPECT_EQ(a->TUTARTL, c.expected->second) << c.what;
        }
    }
    // A price already in the local currency comes back unrounded, 10.555 despite the 2 decimals;
    // the next check converts, 10.555 × 2 = 21.11.
    EXPECT_EQ(localPrice(10.555, QStringLiteral("TL"), QStringLiteral("TL"), {.USDDOVKUR = 2}, 2), 10.555);
    EXPECT_EQ(localPrice(10.555, QStringLiteral("D"), QStringLiteral("TL"), {.USDDOVKUR = 2}, 2), 21.11);
}

// The header's discounts spread onto a line: the line's own percentages in
// turn, then the header's share of the gross line amount.
TEST(QuotationTotals, LineNets)
{
    // In the first row the line's 10 percent takes 100 of 1000 and the header's share is (150 -
    // 100) / 1000, 5 percent of the gross line, so 50 more: 150 off, 850 net, 212.5 for each of 4
    // pieces. The currency side runs alike on 500. In the second, 10 + 9 + 8.1 = 27.1 comes off
    // 100. The third has a header gross of 0 and a quantity of 0, the two divisors, and expects no
    // header share and untouched net prices.
    const struct
    {
        const char *what;
        NetHeader header;
        QuotationLine line;
        LineNet expected;
    } cases[] = {
        {"line and header discounts",
         {1000, 150, 100},
         {.MIKTAR = 4, .TUTAR = 500, .TUTARTL = 1000, .ISKONTO = 10},
         {.INDIRIM = 150, .INDIRIMD = 75, .NETFIYAT = 212.5, .NETFIYATD = 106.25, .NETTUTAR = 850, .NETTUTARD = 425}},
        {"three discounts in turn",
         {},
         {.MIKTAR = 3, .TUTAR = 100, .TUTARTL = 100, .ISKONTO = 10, .ISKONTO2 = 10, .ISKONTO3 = 10},
         {.INDIRIM = 27.1, .INDIRIMD = 27.1, .NETFIYAT = 24.3, .NETFIYATD = 24.3, .NETTUTAR = 72.9, .NETTUTARD = 72.9}},
        {"a negative percentage is passed over; no quantity keeps the net prices",
         {0, 50, 0},
         {.MIKTAR = 0, .TUTAR = 100, .TUTARTL = 100, .ISKONTO = -10},
         {.INDIRIM = 0, .INDIRIMD = 0, .NETTUTAR = 100, .NETTUTARD = 100}},
    };
    for (const auto &c : cases) {
        const LineNet n = quotationLineNet(c.header, c.line, 2);
        EXPECT_EQ(n.INDIRIM, c.expected.INDIRIM) << c.what;
        EXPECT_EQ(n.INDIRIMD, c.expected.INDIRIMD) << c.what;
        EXPECT_EQ(n.NETFIYAT, c.expected.NETFIYAT) << c.what;
        EXPECT_EQ(n.NETFIYATD, c.expected.NETFIYATD) << c.what;
        EXPECT_EQ(n.NETTUTAR, c.expected.NETTUTAR) << c.what;
        EXPECT_EQ(n.NETTUTARD, c.expected.NETTUTARD) << c.what;
    }
}

} // namespace
