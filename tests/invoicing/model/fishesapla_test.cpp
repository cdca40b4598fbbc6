/*
 * Runs FisHesapla over in-memory datasets: lines get a quantity, a price and a VAT rate, one call
 * prices them, and the amounts are read back from the lines and the header. The fixture builds
 * both datasets and sets the decimals the engine rounds to, so a test only adds its lines, calls
 * and compares. Besides the figures, the tests pin the datasets' states, the cursor, the change
 * notices and what stays untouched after an abort. The last test turns to the database and looks
 * for the same field names in its tables, which is why the names are kept in shared lists.
 */
#include "invoicing/totals/datasettotals.h"

#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"

#include <QStringList>

using namespace vexa;
using invoicing::FisHesapla;
using platform::Dataset;
using platform::FieldType;

namespace {

// One list serves three uses: the Float fields of the fixture's lines, the fields addLine zeroes
// and the columns required of STOKHAR. A name added here is therefore demanded of the database
// table too.
const QStringList LineNumbers{"MIKTAR",  "FIYAT",     "TUTAR",    "DOVKUR",    "TUTARTL",  "ISKONTO",  "ISKONTO2",
                              "ISKONTO3", "INDIRIM",  "INDIRIMD", "NETTUTAR",  "NETTUTARD", "NETFIYAT", "NETFIYATD"};
const QStringList HeaderReads{"MASRAF1",  "MASRAF2",  "FISKONTO",  "FISKONTO2",   "FISKONTO3", "FISKONTO4",
                              "FISKONTO5", "SISKONTO", "KDVFARK",  "KDVFARK2",    "TAHKDVPAY", "TAHKDVPAYDA",
                              "KKEG1",    "KKEG2",    "KKEG3",     "KKEA1",       "GENTOPC"};
// GENTOPC stands in HeaderReads as well, so the two lists joined hold it twice and SetUp has to
// look for a field before adding it.
const QStringList HeaderWrites{"TOPTUTAR",  "SATISKTUT", "ISKYUZDE",  "ISKTUTAR",    "ARATUTAR",    "FKDV",
                               "KKDV",      "KDVTOP",    "KDVTOP_1",  "KDVTOP_2",    "GENTOP",      "GENTOPC",
                               "TEVKDVPAY", "TEVKDVPAYDA", "TEVKDVTUTAR", "TAHKDVTUTAR", "TOPTUTAR1", "TOPTUTAR2",
                               "TOPTUTAR3", "TOPTUTAR4", "ISKTUTAR1", "ISKTUTAR2",   "ISKTUTAR3",   "ISKTUTAR4",
                               "ARATUTAR1", "ARATUTAR2", "ARATUTAR3", "ARATUTAR4",   "KDV1",        "KDV2",
                               "KDV3",      "KDV4",      "GENTOP1",   "GENTOP2",     "GENTOP3",     "GENTOP4"};

class FisHesaplaTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp returns from that function only, so without this check
        // the code below would go on to use the session.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        // Line amounts are rounded to this many decimals: 1 × 0.1235 gives 0.12 here and 0.124
        // once a test raises it to 3.
        f.CarDec = 2;
        // addLine enters its lines in TL, the first currency here, and their subtotal is then
        // expected in ARATUTAR1.
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("USD");
        f.DovKod3 = QStringLiteral("EUR");
        f.DovKod4 = QStringLiteral("GBP");
        setParameter(QStringLiteral("MASRAFKDV"), QStringLiteral("H"));

        for (const QString &name : LineNumbers)
            lines.addField(name, FieldType::Float);
        lines.addField(QStringLiteral("DOVKOD"), FieldType::Text, 3);
        lines.addField(QStringLiteral("KDV"), FieldType::Integer);
        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 30);
        lines.open();
        // A waybill's header: no expenses, no further amounts.
        for (const QString &name : HeaderReads + HeaderWrites)
            if (!name.startsWith(QLatin1String("MASRAF")) && !name.startsWith(QLatin1String("KKE"))
                && !header.findField(name))
                header.addField(name, name == QLatin1String("FKDV") || name == QLatin1String("KKDV") ? FieldType::Integer
                                                                                                   : FieldType::Float);
        header.addField(QStringLiteral("DOVKOD"), FieldType::Text, 3);
        header.open();
        header.append();
        // No total comes out as -1, so finding it again after a call proves that the header was
        // not written.
        header.fieldByName(QStringLiteral("TOPTUTAR")).setValue(-1);
        header.post();
    }

    // `oldNet` is put into NETTUTAR, a field the engine writes, so that a test can tell a line
    // left alone from one priced again.
    void addLine(const char *code, double quantity, double price, int vat, double oldNet = 0)
    {
        lines.append();
        // Each number gets a value first, so that discounts and the like are 0 rather than null;
        // the fields that matter are then set over it.
        for (const QString &name : LineNumbers)
            lines.fieldByName(name).setValue(0);
        lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QLatin1String(code));
        lines.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
        lines.fieldByName(QStringLiteral("FIYAT")).setValue(price);
        lines.fieldByName(QStringLiteral("NETTUTAR")).setValue(oldNet);
        lines.fieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("TL"));
        lines.fieldByName(QStringLiteral("KDV")).setValue(vat);
        lines.post();
    }

    double lineValue(int recNo, const char *name)
    {
        // Reading by record number leaves the cursor where it is; the tests check recNo() after
        // such reads and would fail if it moved.
        return lines.valueAt(recNo, lines.fieldByName(QLatin1String(name)).index()).toDouble();
    }
    double headerValue(const char *name) { return header.fieldByName(QLatin1String(name)).asFloat(); }

    platform::MemoryDataset header;
    platform::MemoryDataset lines;
};

// The lines are posted with their amounts and the cursor goes back to the
// line it was on; the grid hears of it once. The header is put into edit
// and left there for the caller's save.
TEST_P(FisHesaplaTest, PostsTheLinesAndLeavesTheHeaderInEdit)
{
    addLine("VIDA", 2, 10, 18);
    addLine("CIVATA", 1, 5.5, 18);
    addLine("SOMUN", 4, 0.25, 8);
    lines.setRecNo(2);
    QList<platform::DatasetChange::Kind> heard;
    // Subscribed only after the lines are in and the cursor is set, so that `heard` holds nothing
    // but what the call itself causes. The handle is kept in a local to last through the call.
    const Dataset::Subscription subscription =
        lines.subscribe([&heard](const platform::DatasetChange &change) { heard << change.kind; });

    FisHesapla(session(), header, lines, 18, QStringLiteral("04"));

    EXPECT_EQ(heard, QList<platform::DatasetChange::Kind>{platform::DatasetChange::Kind::Reset});
    EXPECT_EQ(lines.state(), Dataset::State::Browse);
    EXPECT_EQ(lines.recNo(), 2);
    EXPECT_FALSE(lines.controlsDisabled());
    EXPECT_EQ(lineValue(1, "NETTUTAR"), 20);
    EXPECT_EQ(lineValue(2, "TUTAR"), 5.5);
    EXPECT_EQ(lineValue(3, "NETFIYAT"), 0.25);
    EXPECT_EQ(header.state(), Dataset::State::Edit);
    // 2 × 10 + 1 × 5.5 + 4 × 0.25 = 26.5.
    EXPECT_EQ(headerValue("TOPTUTAR"), 26.5);
    EXPECT_EQ(headerValue("FKDV"), 18);
    EXPECT_EQ(headerValue("KKDV"), 8);
    // 18% of 25.5 is 4.59 and 8% of 1 is 0.08, together 4.67; added to 26.5 this makes the 31.17
    // below.
    EXPECT_EQ(headerValue("KDVTOP"), 4.67);
    EXPECT_EQ(headerValue("GENTOP"), 31.17);
    EXPECT_EQ(headerValue("GENTOPC"), 31.17);
    EXPECT_EQ(headerValue("ARATUTAR1"), 26.5);

    // A header already being inserted stays so.
    header.append();
    // The lines already carry the amounts of the first call, and the same total shows that they
    // are worked out afresh from quantity and price, not added up again.
    FisHesapla(session(), header, lines, 18, QStringLiteral("04"));
    EXPECT_EQ(header.state(), Dataset::State::Insert);
    EXPECT_EQ(headerValue("GENTOP"), 31.17);
}

// Production, issue to production and internal consumption price their
// lines only: the header is not even put into edit.
TEST_P(FisHesaplaTest, SomeKindsPriceTheLinesOnly)
{
    addLine("VIDA", 2, 10, 18);
    FisHesapla(session(), header, lines, 18, QStringLiteral("05"));
    EXPECT_EQ(lineValue(1, "NETTUTAR"), 20);
    EXPECT_EQ(header.state(), Dataset::State::Browse);
    EXPECT_EQ(headerValue("TOPTUTAR"), -1);
}

// The decimals and MASRAFKDV are those of the moment of the call.
TEST_P(FisHesaplaTest, ReadsTheDecimalsAndTheExpensesParameterAtEachCall)
{
    // This header has three of the fields only; the engine passes over those it does not find.
    // Being in Insert from append(), it can take both calls without a post.
    platform::MemoryDataset slip;
    for (const char *name : {"MASRAF1", "TOPTUTAR", "KDVTOP_1"})
        slip.addField(QLatin1String(name), FieldType::Float);
    slip.open();
    slip.append();
    slip.fieldByName(QStringLiteral("MASRAF1")).setValue(118);
    addLine("VIDA", 1, 0.1235, 0);

    FisHesapla(session(), slip, lines, 18, QStringLiteral("04"));
    EXPECT_EQ(lineValue(1, "TUTAR"), 0.12);
    // With H the expense counts as entered: 118 + 0.12.
    EXPECT_EQ(slip.fieldByName(QStringLiteral("TOPTUTAR")).asFloat(), 118.12);

    session().slot<core::Formats>().CarDec = 3;
    // With E the VAT is taken out of the expense: 118 at 18% is 100 plus 18, so TOPTUTAR becomes
    // 100 + 0.124 and KDVTOP_1 gets the 18. The line's own rate is 0 and adds nothing to it.
    setParameter(QStringLiteral("MASRAFKDV"), QStringLiteral("E"));
    FisHesapla(session(), slip, lines, 18, QStringLiteral("04"));
    EXPECT_EQ(lineValue(1, "TUTAR"), 0.124);
    EXPECT_EQ(slip.fieldByName(QStringLiteral("TOPTUTAR")).asFloat(), 100.124);
    EXPECT_EQ(slip.fieldByName(QStringLiteral("KDVTOP_1")).asFloat(), 18);
}

// A document that cannot be totalled keeps every line and its header as
// they were, and the message names the line.
TEST_P(FisHesaplaTest, ADocumentThatCannotBeTotalledChangesNothing)
{
    // In both cases the first two lines are sound and the third fails, so a routine that posted
    // line by line would have changed two lines before the abort. The rates 18 and 8 are taken by
    // then, which makes 1 the third.
    const struct
    {
        const char *what;
        double price;
        int vat;
        const char *message;
    } cases[] = {
        {"an amount of 10^13", 10000000000000.0, 8, "3. satır (SOMUN): Tutar çok büyük"},
        {"a third rate", 1, 1, "3. satır (SOMUN): İkiden fazla KDV uygulanamaz"},
    };
    for (const auto &c : cases) {
        // Reopening empties the memory dataset, so that the three lines are again records 1 to 3
        // in the second case.
        lines.close();
        lines.open();
        addLine("VIDA", 2, 10, 18, 7);
        addLine("CIVATA", 1, 5, 8, 7);
        addLine("SOMUN", 1, c.price, c.vat, 7);
        lines.setRecNo(1);
        EXPECT_THROW(FisHesapla(session(), header, lines, 18, QStringLiteral("04")), platform::Abort) << c.what;
        // Exactly one message is expected in each round, so the texts must be taken out here and
        // not merely read.
        EXPECT_EQ(messages.takeTexts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        // Priced, the first line would show 20 and the second 5 in place of the 7 they were given.
        for (int recNo = 1; recNo <= 3; ++recNo)
            EXPECT_EQ(lineValue(recNo, "NETTUTAR"), 7) << c.what << " " << recNo;
        EXPECT_EQ(lineValue(3, "KDV"), c.vat) << c.what;
        EXPECT_EQ(lines.recNo(), 1) << c.what;
        EXPECT_EQ(lines.state(), Dataset::State::Browse) << c.what;
        EXPECT_FALSE(lines.controlsDisabled()) << c.what;
        EXPECT_EQ(header.state(), Dataset::State::Browse) << c.what;
        EXPECT_EQ(headerValue("TOPTUTAR"), -1) << c.what;
    }
}

// The firm's header tables hold every total the engine writes, and the
// line table every amount, so that none is passed over as a missing field.
TEST_P(FisHesaplaTest, TheFirmsTablesHoldEveryFieldTheEngineWrites)
{
    // The condition is never true, so the query brings the table's columns without reading a row.
    const auto columns = [this](const QString &table) {
        platform::QueryDataset q(db());
        q.setSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
        q.open();
        QStringList names;
        for (int i = 0; i < q.fieldCount(); ++i)
            names << q.field(i).name();
        return names;
    };
    const QStringList slip = columns(QStringLiteral("STKFIS"));
    for (const QString &name : HeaderReads + HeaderWrites)
        EXPECT_TRUE(slip.contains(name)) << "STKFIS " << qPrintable(name);
    // The waybill table is asked for the written totals only; the names in HeaderReads are not
    // required of it, apart from GENTOPC, which is in both lists.
    const QStringList waybill = columns(QStringLiteral("IRSM"));
    for (const QString &name : HeaderWrites)
        EXPECT_TRUE(waybill.contains(name)) << "IRSM " << qPrintable(name);
    const QStringList movements = columns(QStringLiteral("STOKHAR"));
    for (const QString &name : LineNumbers + QStringList{"DOVKOD", "KDV", "STOKKOD"})
        EXPECT_TRUE(movements.contains(name)) << "STOKHAR " << qPrintable(name);
}

// TEST_P only defines the cases; without an instantiation of the suite none of them would run.
VEXA_INSTANTIATE_BACKENDS(FisHesaplaTest);

} // namespace
