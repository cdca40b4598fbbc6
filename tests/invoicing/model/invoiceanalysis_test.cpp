/*
 * Runs the invoice analysis, the invoice list and the waybill list against the data of
 * InvoiceReportData and compares the outcome as text. For the two invoice reports a function
 * builds a statement from an options struct, and rows() executes it and joins chosen fields into
 * one string per row. The waybill list is run as an object instead, and fills two memory datasets,
 * one of rows and one of accounts. Most checks are tables of cases that start from default options
 * and change a few, so the expected texts depend on the shared invoices and waybills: a change to
 * that data can break many rows at once.
 */
#include "core/settings/formats.h"
#include "invoicing/reports/invoiceanalysis.h"
#include "invoicing/reports/waybilllist.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/invoicing/model/reportdata.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using invoicing::InvoiceAnalysisOptions;
using invoicing::WaybillListOptions;

namespace {

QString amount(double value)
{
    // A fixed two decimals makes 118 read 118.00, so that the expected rows can be written as
    // plain text.
    return QString::number(value, 'f', 2);
}

class InvoiceAnalysis : public vexa::testing::InvoiceReportData
{
protected:
    /// The rows of `statement` as texts of `fields` joined by blanks,
    /// amounts in two decimals.
    QStringList rows(const framework::SqlStatement &statement, const QStringList &fields)
    {
        platform::QueryDataset q(db());
        q.setSql(statement.sql, statement.params);
        q.open();
        QStringList lines;
        for (q.first(); !q.eof(); q.next()) {
            QStringList line;
            for (const QString &f : fields) {
                const platform::Field &field = q.fieldByName(f);
                // The type of the value decides, not the field's name: doubles go through
                // amount(), while numbers of other types, dates and texts appear as the field
                // prints them.
                line << (field.value().typeId() == QMetaType::Double ? amount(field.value().toDouble()) : field.asString());
            }
            lines << line.join(u' ');
        }
        return lines;
    }

    // The order of these fields is the order of the figures in the expected rows, so both must be
    // changed together.
    QStringList analysis(const InvoiceAnalysisOptions &o)
    {
        return rows(invoicing::invoiceAnalysisStatement(o),
                    {u"AY"_s, u"GKDV"_s, u"CKDV"_s, u"FKDV"_s, u"GTOP"_s, u"GITOP"_s, u"GIDTOP"_s, u"CTOP"_s, u"CITOP"_s,
                     u"GELTOP"_s, u"FTOP"_s});
    }
    // The document numbers alone are enough to show which invoices a condition lets through and in
    // what order.
    QStringList numbers(const InvoiceAnalysisOptions &o)
    {
        return rows(invoicing::invoiceListStatement(o), {u"EVRAKNO"_s});
    }
};

// Lets a case in a table state only what differs from the default options. `Options` cannot be
// deduced from the arguments and is named at the call; the type of the lambda is deduced.
template <typename Options, typename Set>
Options with(Set set)
{
    Options o;
    set(o);
    return o;
}

TEST_P(InvoiceAnalysis, MonthsSumTheirInvoicesByKindAndDirection)
{
    //                   AY        GKDV   CKDV   FKDV    GTOP   GITOP  GIDTOP CTOP    CITOP  GELTOP FTOP
    const QString february = u"02-SUBAT 30.60 7.20 -23.40 118.00 23.60 59.00 0.00 11.80 35.40 -153.40"_s;
    // FKDV is CKDV less GKDV, for February 7.20 - 30.60 = -23.40. FTOP is the three C and GEL
    // totals less the three G and GI totals: 0 + 11.80 + 35.40 - (118 + 23.60 + 59) = -153.40.
    const struct
    {
        const char *name;
        InvoiceAnalysisOptions options;
        QStringList rows;
    } cases[] = {
        {"every month; months of different years fall together", {},
         {u"01-OCAK 0.00 63.00 63.00 0.00 0.00 0.00 413.00 0.00 0.00 413.00"_s, february,
          u"03-MART 0.00 8.00 8.00 0.00 0.00 0.00 108.00 0.00 0.00 108.00"_s}},
        {"a month of sales only: FKDV their VAT, FTOP their totals",
         with<InvoiceAnalysisOptions>([](auto &o) {
             // The start date drops the January invoice of an earlier year: 413 falls to 354 and
             // the VAT from 63 to 54. The case below that has only an end date gets both back.
             o.from = QDate(2024, 1, 1);
             o.to = QDate(2024, 1, 31);
         }),
         {u"01-OCAK 0.00 54.00 54.00 0.00 0.00 0.00 354.00 0.00 0.00 354.00"_s}},
        {"without VAT the subtotals", with<InvoiceAnalysisOptions>([](auto &o) {
             o.from = QDate(2024, 2, 1);
             o.to = QDate(2024, 2, 28);
             // Each total loses its VAT, 118 becoming 100 and 59 becoming 50, and FTOP follows
             // with 40 - 170 = -130. The three VAT columns stay as they are.
             o.withoutVat = true;
         }),
         {u"02-SUBAT 30.60 7.20 -23.40 100.00 20.00 50.00 0.00 10.00 30.00 -130.00"_s}},
        {"only an end date: from the earliest invoice", with<InvoiceAnalysisOptions>([](auto &o) { o.to = QDate(2024, 1, 31); }),
         {u"01-OCAK 0.00 63.00 63.00 0.00 0.00 0.00 413.00 0.00 0.00 413.00"_s}},
        {"a VAT rate", with<InvoiceAnalysisOptions>([](auto &o) { o.vatRate = u"8"_s; }),
         {u"03-MART 0.00 8.00 8.00 0.00 0.00 0.00 108.00 0.00 0.00 108.00"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(analysis(c.options), c.rows);
    }
    EXPECT_EQ(analysis(with<InvoiceAnalysisOptions>([](auto &o) { o.vatRate = u"0"_s; })), analysis({}))
        << "a VAT rate of 0 is no condition";
}

TEST_P(InvoiceAnalysis, TheListSignsIncomingInvoicesAndTakesEachConditionAlone)
{
    // For an incoming invoice ALISFAT stays positive, while ARATUTAR and GENTOPC turn negative.
    EXPECT_EQ(rows(invoicing::invoiceListStatement(with<InvoiceAnalysisOptions>([](auto &o) { o.kind = u"Alış"_s; })),
                   {u"EVRAKNO"_s, u"FIRMA"_s, u"ALISFAT"_s, u"SATISFAT"_s, u"ARATUTAR"_s, u"GENTOPC"_s}),
              QStringList{u"A001 Tedarikçi 100.00 0.00 -100.00 -118.00"_s});
    // Equal bounds pick a single number, so both ends of the range are inclusive. F002 is in USD,
    // and its GENTOPC of 20.00 differs from ARATUTAR, so mixing up the two columns would show.
    EXPECT_EQ(rows(invoicing::invoiceListStatement(with<InvoiceAnalysisOptions>([](auto &o) { o.numberFrom = u"F002"_s; o.numberTo = u"F002"_s; })),
                   {u"EVRAKNO"_s, u"ALISFAT"_s, u"SATISFAT"_s, u"ARATUTAR"_s, u"GENTOPC"_s, u"DOVKOD"_s}),
              QStringList{u"F002 0.00 200.00 200.00 20.00 USD"_s});
    // Numbers compare as text: from F003 on come G001, H001, R001 and V001 as well, but not A001.
    // The two account cases split the nine invoices without overlap, five from 121 up and four up
    // to 120.
    const struct
    {
        const char *name;
        InvoiceAnalysisOptions options;
        QStringList numbers;
    } cases[] = {
        {"every invoice kind, in date order, no other slip", {},
         {u"F003"_s, u"F001"_s, u"F002"_s, u"A001"_s, u"G001"_s, u"H001"_s, u"R001"_s, u"V001"_s, u"F004"_s}},
        {"only a lower number: every number from it", with<InvoiceAnalysisOptions>([](auto &o) { o.numberFrom = u"F003"_s; }),
         {u"F003"_s, u"G001"_s, u"H001"_s, u"R001"_s, u"V001"_s, u"F004"_s}},
        {"only an end date", with<InvoiceAnalysisOptions>([](auto &o) { o.to = QDate(2024, 1, 20); }),
         {u"F003"_s, u"F001"_s, u"F002"_s}},
        {"only a lower account", with<InvoiceAnalysisOptions>([](auto &o) { o.accountFrom = u"121"_s; }),
         {u"F002"_s, u"A001"_s, u"G001"_s, u"V001"_s, u"F004"_s}},
        {"only an upper account", with<InvoiceAnalysisOptions>([](auto &o) { o.accountTo = u"120"_s; }),
         {u"F003"_s, u"F001"_s, u"H001"_s, u"R001"_s}},
        {"the card's special code", with<InvoiceAnalysisOptions>([](auto &o) { o.accountCode1 = u"X"_s; }),
         {u"F002"_s, u"F004"_s}},
        {"the currency", with<InvoiceAnalysisOptions>([](auto &o) { o.currency = u"USD"_s; }), {u"F002"_s}},
        {"the invoice's special code", with<InvoiceAnalysisOptions>([](auto &o) { o.code1 = u"K1"_s; }), {u"F004"_s}},
        {"the dispatch date", with<InvoiceAnalysisOptions>([](auto &o) { o.dispatchFrom = QDate(2024, 1, 1); }), {u"F001"_s}},
        {"a VAT rate of 0 is no condition", with<InvoiceAnalysisOptions>([](auto &o) { o.vatRate = u"0"_s; }),
         {u"F003"_s, u"F001"_s, u"F002"_s, u"A001"_s, u"G001"_s, u"H001"_s, u"R001"_s, u"V001"_s, u"F004"_s}},
        {"a VAT rate", with<InvoiceAnalysisOptions>([](auto &o) { o.vatRate = u"8"_s; }), {u"F004"_s}},
        {"a given return", with<InvoiceAnalysisOptions>([](auto &o) { o.kind = u"İade verilen"_s; }), {u"V001"_s}},
    };
    for (const auto &c : cases) {
        // Puts the case's name into any failure message, since the loop reports the same source
        // line for every case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numbers(c.options), c.numbers);
    }
}

VEXA_INSTANTIATE_BACKENDS(InvoiceAnalysis);

// Turns a run of the waybill list into one text per account, so that grouping, order and repeated
// rows can be compared at a glance.
class WaybillListing : public vexa::testing::InvoiceReportData
{
protected:
    /// Per account "KODU: EVRAKNO EVRAKNO …" from the rows, and the
    /// accounts' list alongside.
    QStringList listing(const WaybillListOptions &o)
    {
        invoicing::WaybillList list;
        list.run(session(), o);
        QStringList accounts;
        platform::MemoryDataset &a = list.accounts();
        // Record numbers start at 1, so the last one equals recordCount().
        for (int recNo = 1; recNo <= a.recordCount(); ++recNo)
            accounts << a.valueAt(recNo, a.fieldByName(u"KODU"_s).index()).toString();
        QStringList lines;
        platform::MemoryDataset &r = list.rows();
        const int kodu = r.fieldByName(u"KODU"_s).index(), evrakno = r.fieldByName(u"EVRAKNO"_s).index();
        for (int recNo = 1; recNo <= r.recordCount(); ++recNo) {
            const QString account = r.valueAt(recNo, kodu).toString();
            // Only the last band is looked at, so an account whose rows do not lie together opens
            // a second band and shows up in the count below. The colon keeps a code such as 12
            // from matching the band of 120.
            if (lines.isEmpty() || !lines.last().startsWith(account + u':'))
                lines << account + u':';
            lines.last() += u' ' + r.valueAt(recNo, evrakno).toString();
        }
        // Compares the number of accounts with the number of bands: an account without rows, or
        // one listed twice, makes the two differ.
        EXPECT_EQ(accounts.size(), lines.size()) << "each listed account once";
        return lines;
    }
};

TEST_P(WaybillListing, WaybillsComeByAccountOnceInDateOrder)
{
    // I01 and I04 drop out of the uninvoiced case, and as I04 is the only waybill of 121, that
    // account goes with it. I02 has two lines and so appears twice once lines are asked for.
    const struct
    {
        const char *name;
        WaybillListOptions options;
        QStringList lines;
    } cases[] = {
        {"an account of several kinds once, its waybills by date", {},
         {u"120: I02 I01 I03"_s, u"121: I04"_s, u"320: I05"_s}},
        {"uninvoiced only: an account left with none gets no band",
         with<WaybillListOptions>([](auto &o) { o.uninvoicedOnly = true; }), {u"120: I02 I03"_s, u"320: I05"_s}},
        {"a kind", with<WaybillListOptions>([](auto &o) { o.kind = u"Alış"_s; }), {u"120: I03"_s, u"320: I05"_s}},
        {"an account", with<WaybillListOptions>([](auto &o) { o.account = u"121"_s; }), {u"121: I04"_s}},
        {"only an end date: from the earliest", with<WaybillListOptions>([](auto &o) { o.to = QDate(2024, 1, 31); }),
         {u"120: I02"_s, u"121: I04"_s}},
        {"with lines: a row per line, a waybill without lines keeps its row",
         with<WaybillListOptions>([](auto &o) { o.withLines = true; }),
         {u"120: I02 I02 I01 I03"_s, u"121: I04"_s, u"320: I05"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listing(c.options), c.lines);
    }
}

TEST_P(WaybillListing, AWaybillsAmountsStandOnItsFirstLineAndItsLinesFollow)
{
    invoicing::WaybillList list;
    WaybillListOptions o;
    o.withLines = true;
    o.account = u"120"_s;
    list.run(session(), o);
    platform::MemoryDataset &r = list.rows();
    QStringList lines;
    for (int recNo = 1; recNo <= r.recordCount(); ++recNo) {
        const auto text = [&](const char *field) { return r.valueAt(recNo, r.fieldByName(QLatin1String(field)).index()); };
        // Amounts are not formatted here, so 300 reads 300 and an empty value leaves nothing
        // between its blanks.
        lines << u"%1 %2 %3 %4 %5 %6"_s.arg(text("EVRAKNO").toString(), text("SATISFAT").toString(), text("GENTOP").toString(),
                                          text("STOKKOD").toString(), text("CINSI").toString(), text("TUTARTL").toString());
    }
    // The second row of I02 leaves its amounts empty, which gives three blanks in a row after the
    // number. I01 and I03 have no lines and end in three blanks for the absent code, name and
    // amount.
    EXPECT_EQ(lines, (QStringList{u"I02 300 354 S1 Vida 100"_s, u"I02   S2 Somun 200"_s, u"I01 100 118   "_s,
                                  u"I03 0 -59   "_s}));
    platform::MemoryDataset &a = list.accounts();
    // The sums below are read from the current record, so there must be exactly one account;
    // ASSERT ends the test here otherwise.
    ASSERT_EQ(a.recordCount(), 1);
    QStringList sums;
    for (const char *field : {"KDVTOP", "ALISFAT", "SATISFAT", "ARATUTAR", "GENTOP"})
        sums << amount(a.fieldByName(QLatin1String(field)).value().toDouble());
    // SATISFAT is 300 + 100; counting I02 once per line would give 700. GENTOP is 354 + 118 - 59 =
    // 413 with the purchase negative, whereas KDVTOP adds its VAT without a sign: 54 + 18 + 9 =
    // 81.
    EXPECT_EQ(sums, (QStringList{u"81.00"_s, u"50.00"_s, u"400.00"_s, u"350.00"_s, u"413.00"_s}))
        << "the account's sums count each waybill once over its lines";
}

VEXA_INSTANTIATE_BACKENDS(WaybillListing);

} // namespace
