/*
 * Feeds headers and lines to documentTotals and compares the amounts or the failure it answers
 * with. No database or session is involved: the settings are a plain value built by settings(), so
 * each case stands alone. amounts() flattens an answer into a map by field name, which lets the
 * golden cases list only the amounts they care about. The later tests cover ties in rounding, the
 * kinds whose header is not totalled, the refusals with the line they name, and decimals other
 * than the usual ones.
 */
#include "invoicing/totals/documenttotals.h"

#include "core/text/rounding.h"

#include <QMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace vexa::invoicing;

namespace {

/// Quantities at 3 decimals, prices at 4, amounts at 2; the local
/// currency, the dollar, the euro and the pound; 18 % by default.
TotalsSettings settings(bool expensesIncludeVat = false, const char *typeCode = "04")
{
    TotalsSettings s;
    s.quantityDecimals = 3;
    s.priceDecimals = 4;
    s.amountDecimals = 2;
    s.expensesIncludeVat = expensesIncludeVat;
    // The order matters: a currency's place in this list is the digit its totals carry in
    // amounts(), so the euro, third here, is checked as "GENTOP3" and the dollar as "TOPTUTAR2".
    s.currencies = {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP")};
    // The cases without lines have no line to give a rate, and their expenses are taxed at this
    // one: 118 without VAT gives 21.24.
    s.defaultVat = 18;
    // The type code decides whether the header is totalled at all; "04" is one of the kinds that
    // have it totalled.
    s.typeCode = QLatin1String(typeCode);
    return s;
}

/// Every amount of an answer by its field's name: the header's as they
/// are named ("TOPTUTAR", "KDV2", "GENTOP4"), a line's after its number
/// ("L2.NETTUTAR").
QMap<QString, double> amounts(const DocumentTotals &t)
{
    QMap<QString, double> a;
    for (int i = 0; i < t.lines.size(); ++i) {
        const LineAmounts &l = t.lines[i];
        const QString p = QStringLiteral("L%1.").arg(i + 1);
        // TUTAR is in the line's own currency and TUTARTL in the local one. For discounts and nets
        // it is the names ending in D that hold the line's currency: 2 × 50 dollars at 30 less 10
        // % gives a NETTUTAR of 2700 and a NETTUTARD of 90.
        a[p + QLatin1String("MIKTAR")] = l.MIKTAR;
        a[p + QLatin1String("FIYAT")] = l.FIYAT;
        // The key is left out when the line has no second unit price, so a case that expects one
        // fails on the missing name and is not compared with a made-up zero.
        if (l.FIYATYEDPAR)
            a[p + QLatin1String("FIYATYEDPAR")] = *l.FIYATYEDPAR;
        a[p + QLatin1String("TUTAR")] = l.TUTAR;
        a[p + QLatin1String("TUTARTL")] = l.TUTARTL;
        a[p + QLatin1String("INDIRIM")] = l.INDIRIM;
        a[p + QLatin1String("INDIRIMD")] = l.INDIRIMD;
        a[p + QLatin1String("NETTUTAR")] = l.NETTUTAR;
        a[p + QLatin1String("NETTUTARD")] = l.NETTUTARD;
        a[p + QLatin1String("NETFIYAT")] = l.NETFIYAT;
        a[p + QLatin1String("NETFIYATD")] = l.NETFIYATD;
    }
    // Without a header the map holds the lines alone; reading the optional would be undefined.
    if (!t.header)
        return a;
    const HeaderTotals &h = *t.header;
    const std::pair<const char *, double> header[] = {
        {"TOPTUTAR", h.TOPTUTAR},   {"SATISKTUT", h.SATISKTUT},     {"ISKYUZDE", h.ISKYUZDE},
        {"ISKTUTAR", h.ISKTUTAR},   {"ARATUTAR", h.ARATUTAR},       {"FKDV", h.FKDV},
        {"KKDV", h.KKDV},           {"KDVTOP", h.KDVTOP},           {"KDVTOP_1", h.KDVTOP_1},
        {"KDVTOP_2", h.KDVTOP_2},   {"GENTOP", h.GENTOP},           {"GENTOPC", h.GENTOPC},
        {"TEVKDVPAY", h.TEVKDVPAY}, {"TEVKDVPAYDA", h.TEVKDVPAYDA}, {"TEVKDVTUTAR", h.TEVKDVTUTAR},
        {"TAHKDVTUTAR", h.TAHKDVTUTAR},
    };
    for (const auto &[name, value] : header)
        a[QLatin1String(name)] = value;
    // Four rounds for the four currencies in settings(); the suffix is the index plus one.
    for (int n = 0; n < 4; ++n) {
        const CurrencyTotals &c = h.currencies[std::size_t(n)];
        const QString suffix = QString::number(n + 1);
        a[QLatin1String("TOPTUTAR") + suffix] = c.TOPTUTAR;
        a[QLatin1String("ISKTUTAR") + suffix] = c.ISKTUTAR;
        a[QLatin1String("ARATUTAR") + suffix] = c.ARATUTAR;
        a[QLatin1String("KDV") + suffix] = c.KDV;
        a[QLatin1String("GENTOP") + suffix] = c.GENTOP;
    }
    return a;
}

/// A line in the local currency.
TotalsLine line(double quantity, double price, int vat = 0)
{
    return TotalsLine{.MIKTAR = quantity, .FIYAT = price, .DOVKOD = QStringLiteral("TL"), .KDV = vat};
}

// A line in another currency, with DOVKUR as the local price of one unit: 2 × 50 at a rate of 30
// is 100 in the line's currency and 3000 in the local one. The discount is a percentage.
TotalsLine foreign(double quantity, double price, const char *currency, double rate, int vat = 0, double discount = 0)
{
    return TotalsLine{.MIKTAR = quantity,
                      .FIYAT = price,
                      .DOVKUR = rate,
                      .ISKONTO = discount,
                      .DOVKOD = QLatin1String(currency),
                      .KDV = vat};
}

// One golden document. Amounts that `expected` does not name go unchecked, and `what` is printed
// with each failure, as all cases share one loop. The flag comes last so that a case can leave it
// out.
struct Case
{
    const char *what;
    TotalsHeader header;
    QList<TotalsLine> lines;
    std::vector<std::pair<const char *, double>> expected;
    bool expensesIncludeVat = false;
};

// Percentages are taken one after the other, each on what the last one left. Three line discounts
// of 10 % bring 100 to 90, 81 and 72.9, a discount of 27.1; two document discounts of 10 % bring
// 72.9 to 65.61 and 59.05, a further 13.85. The line's INDIRIM holds both parts, 40.95.
TEST(DocumentTotals, GoldenDocuments)
{
    // Three equal lines make the remainder visible: an amount discount of 10 falls on them as
    // 3.33, 3.33 and 3.34, so the shares still add up to exactly 10.
    const TotalsLine hundred = line(1, 100, 18);
    // TAHKDVPAY is the collected part, and the withheld part is the rest of the denominator: 3/10
    // collected means 7/10 withheld. Of a VAT of 0.15 that is 0.105, rounded to 0.11, and the
    // collected 0.04 is what remains, so the two always add up to the VAT. Expenses take a share
    // of an amount discount into account as well: with expenses of 1000 and lines of 100 and 1, a
    // discount of 100 puts 100 × 1 / 1101 = 0.09 on the small line and the other 99.91 on the
    // large one.
    const Case cases[] = {
        {"expenses including VAT at 18",
         {.MASRAF1 = 100, .MASRAF2 = 18},
         {},
         {{"TOPTUTAR", 100}, {"KDVTOP_1", 18}, {"KDVTOP", 18}, {"ARATUTAR", 100}, {"GENTOP", 118}, {"GENTOPC", 118},
          // The local currency's totals leave the expenses out but keep their VAT.
          {"KDV1", 18}, {"ARATUTAR1", 0}, {"GENTOP1", 18}},
         true},
        {"expenses without VAT", {.MASRAF1 = 118}, {}, {{"TOPTUTAR", 118}, {"KDVTOP_1", 21.24}, {"GENTOP", 139.24}}},
        {"no lines: the discounts fall on the expenses, the VAT on the whole expenses",
         {.MASRAF1 = 200, .FISKONTO = {5}, .SISKONTO = 10},
         {},
         {{"TOPTUTAR", 200}, {"ISKYUZDE", 10}, {"ISKTUTAR", 20}, {"ARATUTAR", 180}, {"KDVTOP_1", 36}, {"GENTOP", 216}}},
        {"three lines of 100 and a document discount of 10 %",
         {.FISKONTO = {10}},
         {hundred, hundred, hundred},
         {{"L1.INDIRIM", 10},
          {"L2.INDIRIM", 10},
          {"L3.INDIRIM", 10},
          {"L3.NETTUTAR", 90},
          {"ISKYUZDE", 30},
          {"ARATUTAR", 270},
          {"FKDV", 18},
          {"KKDV", 0},
          {"KDVTOP_1", 48.6},
          {"GENTOP", 318.6}}},
        {"the last line takes the shares' remainder",
         {.SISKONTO = 10},
         {hundred, hundred, hundred},
         {{"L1.INDIRIM", 3.33}, {"L2.INDIRIM", 3.33}, {"L3.INDIRIM", 3.34}, {"L3.NETTUTAR", 96.66}, {"ISKTUTAR", 10},
          {"ISKYUZDE", 0}, {"ARATUTAR", 290}}},
        {"large expenses and a small last line: the largest line takes the remainder",
         {.MASRAF1 = 1000, .SISKONTO = 100},
         {line(1, 100), line(1, 1)},
         {{"L1.INDIRIM", 99.91},
          {"L1.NETTUTAR", 0.09},
          {"L2.INDIRIM", 0.09},
          {"L2.NETTUTAR", 0.91},
          {"TOPTUTAR", 1101},
          {"ARATUTAR", 1001}}},
        {"rates 10 and 20 with a 0 % line between them",
         {},
         {line(1, 100, 10), line(1, 100, 0), line(1, 100, 20)},
         {{"FKDV", 10}, {"KKDV", 20}, {"KDVTOP_1", 10}, {"KDVTOP_2", 20}, {"KDVTOP", 30}, {"GENTOP", 330}}},
        {"the VAT corrections of both rates",
         {.KDVFARK = 0.5, .KDVFARK2 = -0.2},
         {line(1, 100, 10), line(1, 100, 20)},
         {{"KDVTOP_1", 10.5}, {"KDVTOP_2", 19.8}, {"KDVTOP", 30.3}, {"KDV1", 30.3}, {"GENTOP", 230.3}}},
        {"line discounts cascade, then the document's percentages",
         {.FISKONTO = {10, 10}},
         {TotalsLine{.MIKTAR = 1, .FIYAT = 100, .ISKONTO = 10, .ISKONTO2 = 10, .ISKONTO3 = 10, .DOVKOD = QStringLiteral("TL")}},
         {{"SATISKTUT", 27.1},
          {"ISKYUZDE", 13.85},
          {"ISKTUTAR", 40.95},
          {"ARATUTAR", 59.05},
          {"L1.INDIRIM", 40.95},
          {"L1.NETTUTAR", 59.05}}},
        {"a dollar line at 30, and one at rate 1 that counts as local",
         {},
         {foreign(2, 50, "USD", 30, 18, 10), foreign(1, 10, "USD", 1, 18)},
         {{"L1.TUTAR", 100},        {"L1.TUTARTL", 3000},     {"L1.INDIRIM", 300},   {"L1.INDIRIMD", 10},
          {"L1.NETTUTAR", 2700},    {"L1.NETTUTARD", 90},     {"L1.NETFIYAT", 1350}, {"L1.NETFIYATD", 45},
          {"L2.TUTARTL", 10},       {"L2.NETTUTARD", 10},     {"L2.NETFIYATD", 10},  {"TOPTUTAR", 3010},
          {"ARATUTAR", 2710},       {"KDVTOP_1", 487.8},      {"TOPTUTAR2", 110},    {"ISKTUTAR2", 10},
          {"ARATUTAR2", 100},       {"KDV2", 18},             {"GENTOP2", 118},      {"ARATUTAR1", 0},
          {"KDV1", 0}}},
        {"a foreign line of quantity 0, and a currency none of the session's",
         {},
         {foreign(0, 50, "EUR", 35, 18), foreign(1, 10, "CHF", 40)},
         {{"L1.NETTUTARD", 0}, {"L1.NETFIYATD", 0}, {"L1.NETFIYAT", 0}, {"L2.TUTARTL", 400}, {"L2.NETTUTARD", 10},
          {"TOPTUTAR", 400}, {"TOPTUTAR1", 0}, {"TOPTUTAR3", 0}, {"TOPTUTAR4", 0}}},
        {"withholding 5/10 on a VAT of 180",
         {.TAHKDVPAY = 5, .TAHKDVPAYDA = 10},
         {line(1, 1000, 18)},
         {{"TEVKDVPAY", 5},
          {"TEVKDVPAYDA", 10},
          {"TEVKDVTUTAR", 90},
          {"TAHKDVTUTAR", 90},
          {"KDVTOP", 90},
          {"KDVTOP_1", 180},
          {"GENTOP", 1090},
          {"KDV1", 180},
          {"GENTOP1", 1180}}},
        {"withholding 5/10 on a VAT of -10",
         {.TAHKDVPAY = 5, .TAHKDVPAYDA = 10},
         {line(-1, 100, 10)},
         {{"KDVTOP_1", -10}, {"TEVKDVTUTAR", -5}, {"TAHKDVTUTAR", -5}, {"KDVTOP", -5}, {"GENTOP", -105}}},
        {"withholding 7/10 of 0.15 is exactly 0.105",
         {.TAHKDVPAY = 3, .TAHKDVPAYDA = 10},
         {line(1, 1.5, 10)},
         {{"TEVKDVPAY", 7}, {"TEVKDVTUTAR", 0.11}, {"TAHKDVTUTAR", 0.04}, {"KDVTOP", 0.04}}},
        {"a collected part without a denominator withholds nothing",
         {.TAHKDVPAY = 3},
         {line(1, 1000, 18)},
         {{"TEVKDVPAY", 0}, {"TEVKDVPAYDA", 0}, {"TEVKDVTUTAR", 0}, {"TAHKDVTUTAR", 0}, {"KDVTOP", 180}}},
        {"a euro document's grand total is its euro total",
         {.DOVKOD = QStringLiteral("EUR")},
         {foreign(10, 10, "EUR", 35, 20)},
         {{"ARATUTAR3", 100}, {"KDV3", 20}, {"GENTOP3", 120}, {"GENTOPC", 120}, {"GENTOP", 4200}}},
        {"a euro document with withholding 5/10",
         {.TAHKDVPAY = 5, .TAHKDVPAYDA = 10, .DOVKOD = QStringLiteral("EUR")},
         {foreign(10, 10, "EUR", 35, 20)},
         {{"GENTOPC", 110}, {"KDVTOP", 350}, {"GENTOP", 3850}, {"KDV3", 20}}},
        {"a document in a currency none of the session's keeps its grand total",
         {.DOVKOD = QStringLiteral("CHF"), .GENTOPC = 77},
         {foreign(1, 10, "CHF", 40)},
         {{"GENTOPC", 77}, {"GENTOP", 400}}},
        {"a local document's code may carry blanks",
         {.DOVKOD = QStringLiteral("TL  "), .GENTOPC = 77},
         {line(1, 10)},
         {{"GENTOPC", 10}}},
        {"further amounts count when positive, the deduction too",
         {.KKEG1 = 5, .KKEG2 = -3, .KKEG3 = 0.004, .KKEA1 = 2},
         {line(1, 100)},
         {{"GENTOP", 103}}},
        {"products and sums are exact: 3 × 1.115 and 10 % of 0.35",
         {},
         {line(3, 1.115), line(1, 0.35, 10)},
         {{"L1.TUTAR", 3.35}, {"KDVTOP_1", 0.04}}},
        {"quantities and prices are rounded; the net price at the amounts' decimals",
         {},
         {line(1.23456, 2.345678), line(3, 3.3333)},
         {{"L1.MIKTAR", 1.235},
          {"L1.FIYAT", 2.3457},
          {"L1.TUTAR", 2.9},
          {"L1.NETFIYAT", 2.35},
          {"L2.TUTAR", 10},
          {"L2.NETFIYAT", 3.33}}},
        {"a second unit price adds its amount",
         {},
         {TotalsLine{.MIKTAR = 3, .FIYAT = 10, .FIYATYEDPAR = 0.33333}},
         {{"L1.FIYATYEDPAR", 0.3333}, {"L1.TUTAR", 31}}},
        {"a rate of many decimals on a large amount",
         {},
         {foreign(1, 999999.99, "USD", 30.123456789012)},
         {{"L1.TUTARTL", 30123456.49}, {"L1.NETTUTARD", 999999.99}, {"TOPTUTAR", 30123456.49}}},
    };
    for (const Case &c : cases) {
        const DocumentTotals t = documentTotals(c.header, c.lines, settings(c.expensesIncludeVat));
        // Checked before any amount, since a failed answer has no lines and no header to read.
        ASSERT_FALSE(t.failure) << c.what;
        ASSERT_TRUE(t.header) << c.what;
        const QMap<QString, double> a = amounts(t);
        for (const auto &[name, value] : c.expected) {
            // Reading a missing key from a const QMap gives 0, so without this check a misspelt
            // name would pass wherever 0 is expected.
            ASSERT_TRUE(a.contains(QLatin1String(name))) << c.what << ": " << name;
            // Compared exactly, not within a tolerance: an answer has to be the very double that
            // the decimal in the table stands for.
            EXPECT_EQ(a[QLatin1String(name)], value) << c.what << ": " << name;
        }
    }
}

// The ties the engine breaks are those the system's rounding breaks.
TEST(DocumentTotals, TiesAgreeWithTheSystemsRounding)
{
    // 0.125 is a true tie in binary, whereas the doubles for 2.675 and 1.005 lie slightly below
    // theirs. The expected values are therefore taken from Yuvarla itself and not written out.
    const DocumentTotals t = documentTotals({}, {line(1, 0.125), line(1, -2.675), line(1, 1.005)}, settings());
    ASSERT_EQ(t.lines.size(), 3);
    EXPECT_EQ(t.lines[0].TUTAR, vexa::core::Yuvarla(2, 0.125));
    EXPECT_EQ(t.lines[1].TUTAR, vexa::core::Yuvarla(2, -2.675));
    EXPECT_EQ(t.lines[2].TUTAR, vexa::core::Yuvarla(2, 1.005));
}

// Production, issue to production and internal consumption price their
// lines and leave their header alone; the other kinds total it.
TEST(DocumentTotals, SomeKindsLeaveTheirHeaderAlone)
{
    // The flag says that the header is left alone, so the answer's optional header is expected to
    // be empty exactly where it is true.
    const std::pair<const char *, bool> kinds[] = {{"01", true},  {"02", true},  {"05", true},
                                                   {"03", false}, {"04", false}, {"99", false}};
    for (const auto &[code, alone] : kinds) {
        // The expense of 50 gives each kind a header worth totalling, so an absent header comes
        // from the type code and not from an empty document. The line is 2 × 10 without discount,
        // hence a net of 20 for every kind.
        const DocumentTotals t = documentTotals({.MASRAF1 = 50}, {line(2, 10, 18)}, settings(false, code));
        ASSERT_FALSE(t.failure) << code;
        ASSERT_EQ(t.lines.size(), 1) << code;
        EXPECT_EQ(t.lines[0].NETTUTAR, 20) << code;
        EXPECT_EQ(t.header.has_value(), !alone) << code;
    }
}

// A document the engine cannot total gives the reason and the line it lies
// in, and no amounts at all.
TEST(DocumentTotals, FailuresNameTheirLineAndGiveNoAmounts)
{
    using Kind = TotalsFailure::Kind;
    // A failure's line counts from 0, and -1 means the document as a whole. Amounts stop at 13
    // digits before the point: 9999999999999.5 is refused, and a price that is no number gets the
    // same reason. Only rates above 0 count towards the two allowed, as a golden case has 10, 0
    // and 20 together. A discount of 600 is within a total of 1101 yet beyond the 101 its lines
    // hold, which is DiscountExceedsLines; 60 % of 100 plus 50 is 110, beyond the total itself,
    // which is DiscountsExceedTotal.
    const struct
    {
        const char *what;
        TotalsHeader header;
        QList<TotalsLine> lines;
        TotalsFailure failure;
    } cases[] = {
        {"an amount of 10^13", {}, {line(1, 5), line(1, 10000000000000.0)}, {Kind::AmountTooLarge, 1}},
        {"a negative amount beyond 13 digits", {}, {line(1, -9999999999999.5)}, {Kind::AmountTooLarge, 0}},
        {"a local amount beyond 13 digits", {}, {foreign(1, 1e12, "USD", 30)}, {Kind::AmountTooLarge, 0}},
        {"a price that is no number", {}, {line(1, 1), line(1, std::numeric_limits<double>::quiet_NaN())},
         {Kind::AmountTooLarge, 1}},
        {"a third rate", {}, {line(1, 100, 10), line(1, 100, 20), line(1, 100, 1)}, {Kind::ThirdVatRate, 2}},
        {"a document discount beyond every line",
         {.MASRAF1 = 1000, .SISKONTO = 600},
         {line(1, 100), line(1, 1)},
         {Kind::DiscountExceedsLines, -1}},
        {"a line discount above 100 %",
         {},
         {line(1, 100), TotalsLine{.MIKTAR = 1, .FIYAT = 5, .ISKONTO = 150, .DOVKOD = QStringLiteral("TL")}},
         {Kind::DiscountRateOutOfRange, 1}},
        {"a negative second line discount",
         {},
         {TotalsLine{.MIKTAR = 1, .FIYAT = 5, .ISKONTO2 = -5, .DOVKOD = QStringLiteral("TL")}},
         {Kind::DiscountRateOutOfRange, 0}},
        {"a third line discount a hair above 100 %",
         {},
         {line(1, 5), TotalsLine{.MIKTAR = 1, .FIYAT = 5, .ISKONTO3 = 100.01, .DOVKOD = QStringLiteral("TL")}},
         {Kind::DiscountRateOutOfRange, 1}},
        {"a document discount rate above 100 %", {.FISKONTO = {0, 0, 150, 0, 0}}, {line(1, 100)},
         {Kind::DiscountRateOutOfRange, -1}},
        {"a line's rate named before the document's",
         {.FISKONTO = {-1, 0, 0, 0, 0}},
         {line(1, 100), TotalsLine{.MIKTAR = 1, .FIYAT = 5, .ISKONTO = 101, .DOVKOD = QStringLiteral("TL")}},
         {Kind::DiscountRateOutOfRange, 1}},
        {"an amount discount beyond the document", {.SISKONTO = 150}, {line(1, 100)}, {Kind::DiscountsExceedTotal, -1}},
        {"percentages and an amount beyond the document together",
         {.FISKONTO = {60, 0, 0, 0, 0}, .SISKONTO = 50},
         {line(1, 60), line(1, 40)},
         {Kind::DiscountsExceedTotal, -1}},
    };
    for (const auto &c : cases) {
        const DocumentTotals t = documentTotals(c.header, c.lines, settings());
        // An assertion and not an expectation, because the next line dereferences the optional.
        ASSERT_TRUE(t.failure) << c.what;
        EXPECT_EQ(*t.failure, c.failure) << c.what << ": line " << t.failure->line;
        // Holds even when the failing line is the second one: the amounts of the line before it
        // are not handed out either.
        EXPECT_TRUE(t.lines.isEmpty()) << c.what;
        EXPECT_FALSE(t.header) << c.what;
    }
    // A whole line and a whole document discounted away are no refusal, nor
    // is a credit document's negative net.
    const DocumentTotals whole = documentTotals(
        {.FISKONTO = {100, 0, 0, 0, 0}},
        {TotalsLine{.MIKTAR = 2, .FIYAT = 5, .ISKONTO = 100, .DOVKOD = QStringLiteral("TL")}, line(1, 10)}, settings());
    ASSERT_FALSE(whole.failure);
    // The first line's 10 goes by its own 100 % discount and the second line's 10 by the
    // document's, so both limits are met at exactly 100 % and the subtotal is 0.
    EXPECT_EQ(whole.header->ARATUTAR, 0);
    const DocumentTotals credit = documentTotals(
        {}, {TotalsLine{.MIKTAR = -1, .FIYAT = 100, .ISKONTO = 10, .DOVKOD = QStringLiteral("TL")}}, settings());
    ASSERT_FALSE(credit.failure);
    // The discount follows the sign of the amount: 10 % of -100 is -10, which leaves -90. A check
    // that only compared a discount with a negative total would refuse this document.
    EXPECT_EQ(credit.header->ARATUTAR, -90);
    // The largest amount a column holds is still an amount.
    const DocumentTotals largest = documentTotals({}, {line(1, 9999999999999.0), line(-1, 9999999999999.0)}, settings());
    ASSERT_FALSE(largest.failure);
    EXPECT_EQ(largest.lines[0].TUTAR, 9999999999999.0);
    // The two lines cancel out, so the total stays within the limit while each line stands right
    // at it.
    EXPECT_EQ(largest.header->TOPTUTAR, 0);
}

// The decimals are the caller's: a quantity of 2.5 is 3 at none, and
// 3 × 0.125 keeps its three decimals.
TEST(DocumentTotals, TheDecimalsAreTheCallers)
{
    // Starts from the usual settings and changes two of them; prices keep their 4 decimals, so
    // 0.125 enters the product unrounded.
    TotalsSettings s = settings();
    s.amountDecimals = 3;
    s.quantityDecimals = 0;
    const DocumentTotals t = documentTotals({}, {line(2.5, 0.125)}, s);
    ASSERT_FALSE(t.failure);
    EXPECT_EQ(t.lines[0].MIKTAR, 3);
    // Shows that the quantity is rounded before it is multiplied: 3 × 0.125 is 0.375, whereas 2.5
    // × 0.125 would be 0.3125 and come out near 0.313.
    EXPECT_EQ(t.lines[0].TUTAR, 0.375);
}

} // namespace
