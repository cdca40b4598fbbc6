/*
 * Checks the quotation totals as they work on datasets: a header and its lines kept in memory,
 * while parameters, accounts and discount bands come from the session's database. A test adds
 * lines, which are computed as they are entered, sets the header, runs the totals and compares the
 * fields written with worked amounts. Dataset state, cursor position and display lock are checked
 * too, because callers share these datasets with the functions. The field lists that build the
 * in-memory tables are finally compared with the firm's real tables, so the two cannot drift apart
 * unnoticed.
 */
#include "quotations/totals/quotationdatasets.h"

#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"

#include <QStringList>

using namespace vexa;
using platform::Dataset;
using platform::FieldType;

namespace {

// Names ending in D hold the line's own currency beside the local amount: a net of 1800 at a rate
// of 2 stands as NETTUTAR 1800 and NETTUTARD 900. A name added here becomes a field of the
// in-memory lines and must also exist in TEKHAR, or the last test fails.
const QStringList LineNumbers{"MIKTAR",  "FIYAT",    "TUTAR",    "TUTARTL",  "KDV",      "ISKONTO",  "ISKONTO2",
                              "ISKONTO3", "INDIRIM", "INDIRIMD", "NETTUTAR", "NETTUTARD", "NETFIYAT", "NETFIYATD"};
// Serves twice, like the line list: it builds the in-memory header and is checked against TEKLIF.
// The text fields DOVKOD and KODU are added separately in both places.
const QStringList HeaderNumbers{
    "FISKONTO",  "FISKONTO2",   "FISKONTO3", "FISKONTO4",   "FISKONTO5", "SISKONTO",  "TAHKDVPAY",  "TAHKDVPAYDA",
    "USDDOVKUR", "EURODOVKUR",  "STERLINDOVKUR", "YENDOVKUR", "ISKYUZDETOP", "ISKYUZDE", "ARATUTAR", "ISKTUTAR",
    "SATISKTUT", "KDVTOP",      "TOPTUTAR",  "KKDV",        "FKDV",      "KDVTOP_1",  "KDVTOP_2",   "GENTOP",
    "GENTOPC",   "TEVKDVPAY",   "TEVKDVPAYDA", "TEVKDVTUTAR", "TAHKDVTUTAR", "GENTOP1", "GENTOP2",   "GENTOP3",
    "GENTOP4",   "ISKTUTAR1",   "ISKTUTAR2", "ISKTUTAR3",   "ISKTUTAR4", "ARATUTAR1", "ARATUTAR2",  "ARATUTAR3",
    "ARATUTAR4", "KDV1",        "KDV2",      "KDV3",        "KDV4",      "TOPTUTAR1", "TOPTUTAR2",  "TOPTUTAR3",
    "TOPTUTAR4"};

// Holds one header and a growing set of lines, rebuilt for each test. Formats and datasets are
// ready after SetUp; VAT, discount parameters and accounts are left to the test that needs them.
class QuotationDatasetsTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before the session is used.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        // The two precisions differ on purpose of the check: 999.99 with 18 % VAT is 1179.9882,
        // and the totals below expect 1179.99, two decimals and not four.
        f.CarDec = 4;
        f.CarDecTeklif = 2;
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("USD");
        f.DovKod3 = QStringLiteral("EUR");
        f.DovKod4 = QStringLiteral("GBP");
        for (const QString &name : LineNumbers)
            lines.addField(name, FieldType::Float);
        lines.addField(QStringLiteral("DOVKOD"), FieldType::Text, 3);
        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 30);
        lines.open();
        for (const QString &name : HeaderNumbers)
            header.addField(name, FieldType::Float);
        header.addField(QStringLiteral("DOVKOD"), FieldType::Text, 3);
        header.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        header.open();
        header.append();
        // A total of -1 marks a header that no run has written; the refusal test looks for it
        // afterwards.
        header.fieldByName(QStringLiteral("GENTOP")).setValue(-1);
        header.fieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("TL"));
        header.post();
    }

    // Appends a line, posts it and has its amounts computed. The header is read as it stands at
    // that moment, so a rate set later needs another stokharu_satirhes.
    void addLine(const char *code, double quantity, double price, double vat, const char *currency = "TL")
    {
        lines.append();
        // Every number starts at 0 so that no field is left null; quantity, price and VAT are then
        // set over it.
        for (const QString &name : LineNumbers)
            lines.fieldByName(name).setValue(0);
        lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QLatin1String(code));
        lines.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
        lines.fieldByName(QStringLiteral("FIYAT")).setValue(price);
        lines.fieldByName(QStringLiteral("KDV")).setValue(vat);
        lines.fieldByName(QStringLiteral("DOVKOD")).setValue(QLatin1String(currency));
        lines.post();
        quotations::stokharu_satirhes(session(), header, lines);
    }

    void setHeader(const char *name, const QVariant &value)
    {
        // A totals run leaves the header in edit, so edit is entered only when needed. The post
        // ends that edit as well, and a following state check therefore sees only what the next
        // run did.
        if (!header.isEditing())
            header.edit();
        header.fieldByName(QLatin1String(name)).setValue(value);
        header.post();
    }
    // Reads by record number, counted from 1, without moving the cursor, whose position is itself
    // under test.
    double lineValue(int recNo, const char *name)
    {
        return lines.valueAt(recNo, lines.fieldByName(QLatin1String(name)).index()).toDouble();
    }
    double headerValue(const char *name) { return header.fieldByName(QLatin1String(name)).asFloat(); }

    platform::MemoryDataset header;
    platform::MemoryDataset lines;
};

// The totals write the header, left in edit for the save, and only read
// the lines: the cursor ends where it was, the display is given back. The
// first rate is FKDV, else the default rate, else the shipped last rate.
TEST_P(QuotationDatasetsTest, TotalsTheHeaderAtItsFirstRate)
{
    addLine("VIDA", 2, 500, 0);
    addLine("CIVATA", 1, 100, 8);
    // The cursor is moved off the line added last, so that a run which ends on the last line would
    // be noticed.
    lines.setRecNo(1);
    const struct
    {
        const char *what;
        double FKDV;
        const char *defaultRate;
        const char *lastRate;
        // The rate expected in FKDV. No line bears it: the line of 1000 is at 0 % and the one of
        // 100 at 8 %, which becomes the second rate KKDV, so the VAT is 8 and the total 1108 in
        // every case.
        double rate;
    } cases[] = {
        {"the shipped last rate", 0, "0", nullptr, 18},
        {"the header's", 20, "8", "1", 20},
        {"the default", 0, "10", "1", 10},
        {"a last rate of the firm's", 0, "", "5", 5},
    };
    for (const auto &c : cases) {
        setParameter(QStringLiteral("KDV"), QLatin1String(c.defaultRate));
        // The case without a last rate has to come first: a parameter set by one case stays for
        // the next, and TEKSONKDV would no longer hold its shipped value.
        if (c.lastRate)
            setParameter(QStringLiteral("TEKSONKDV"), QLatin1String(c.lastRate));
        // The run writes the rate it chose into FKDV, so the field is set again each time;
        // otherwise the second case's 20 would decide the third.
        setHeader("FKDV", c.FKDV);
        quotations::stokharu_toplamal(session(), header, lines);
        EXPECT_EQ(header.state(), Dataset::State::Edit) << c.what;
        EXPECT_EQ(headerValue("FKDV"), c.rate) << c.what;
        EXPECT_EQ(headerValue("KKDV"), 8) << c.what;
        EXPECT_EQ(headerValue("KDVTOP_2"), 8) << c.what;
        EXPECT_EQ(headerValue("TOPTUTAR"), 1100) << c.what;
        EXPECT_EQ(headerValue("GENTOP"), 1108) << c.what;
        EXPECT_EQ(headerValue("GENTOPC"), 1108) << c.what;
        EXPECT_EQ(headerValue("ARATUTAR1"), 0) << c.what;
        EXPECT_EQ(lines.recNo(), 1) << c.what;
        EXPECT_FALSE(lines.controlsDisabled()) << c.what;
        header.post();
    }
}

// A third rate and a product beyond the bound are refused naming the line,
// and nothing is written: the line keeps its KDV, the header its totals.
TEST_P(QuotationDatasetsTest, ARefusalWritesNothing)
{
    setHeader("FKDV", 18);
    addLine("VIDA", 2, 500, 18);
    addLine("CIVATA", 1, 100, 8);
    // With 18 from the header and 8 from the second line both places are taken, so the 1 % of this
    // line is the third rate.
    addLine("SOMUN", 1, 1, 1);
    lines.setRecNo(2);
    EXPECT_THROW(quotations::stokharu_toplamal(session(), header, lines), platform::Abort);
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("3. satır (SOMUN): İkiden fazla KDV uygulanamaz")});
    EXPECT_EQ(lineValue(3, "KDV"), 1);
    EXPECT_EQ(header.state(), Dataset::State::Browse);
    EXPECT_EQ(headerValue("GENTOP"), -1);
    EXPECT_EQ(lines.recNo(), 2);
    EXPECT_FALSE(lines.controlsDisabled());

    // Edits the second line, relying on the cursor the refused run gave back. The new price is
    // posted, but the refused computation leaves TUTAR at the 100 of the old one.
    lines.edit();
    lines.fieldByName(QStringLiteral("FIYAT")).setValue(10000000000000.0);
    lines.post();
    EXPECT_THROW(quotations::stokharu_satirhes(session(), header, lines), platform::Abort);
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("2. satır (CIVATA): Tutar çok büyük")});
    EXPECT_EQ(lineValue(2, "TUTAR"), 100);
    EXPECT_EQ(lines.state(), Dataset::State::Browse);
}

// A dealer's bulk discount goes into the field TOPSIPISKFLD names once the
// gross reaches its code's floor, and counts in the totals; a customer's
// field is cleared and the turnover band of its gross is told.
TEST_P(QuotationDatasetsTest, TheAccountsDiscounts)
{
    db().exec(QStringLiteral("INSERT INTO KART (KODU, CKP, BISKONTO) VALUES ('B1', 'B', 'BAYI'), ('M1', 'M', 'BAYI')"));
    // The CIRO row has a dealer floor of 0, so a lookup that ignored the account's code would
    // grant the discount at 999.99 too. The customer bands do cross codes: M1 carries BAYI, yet
    // 1000 falls in the CIRO band. A band includes its lower bound and excludes its upper one, so
    // 1000 gives 3 and 5000 none.
    db().exec(QStringLiteral("INSERT INTO KARTISK (BISKONTO, ALTSINIR, ALTSINIRMUS, USTSINIRMUS, ISKORANMUS) VALUES "
                             "('BAYI', 1000, 0, 1000, 2), ('CIRO', 0, 1000, 5000, 3)"));
    setParameter(QStringLiteral("TOPSIPISKFLD"), QStringLiteral("FISKONTO2"));
    setParameter(QStringLiteral("TOPLUSIP"), QStringLiteral("5"));
    setParameter(QStringLiteral("KARTISKFLD"), QStringLiteral("FISKONTO"));
    setHeader("FKDV", 18);
    addLine("VIDA", 1, 1000, 18);
    const struct
    {
        const char *what;
        const char *account;
        double price;
        double FISKONTO2;
        // The dealer's 1000 less 5 % is 950, and with 18 % VAT 1121; without the discount it is
        // 1180.
        double GENTOP;
        bool label;
        std::optional<double> band;
    } cases[] = {
        {"a dealer at its floor", "B1", 1000, 5, 1121, false, std::nullopt},
        {"a dealer below it", "B1", 999.99, 0, 1179.99, false, std::nullopt},
        {"a customer", "M1", 1000, 0, 1180, true, 3},
        {"a customer in the lower band", "M1", 999.99, 0, 1179.99, true, 2},
        {"a customer above every band", "M1", 5000, 0, 5900, true, std::nullopt},
    };
    for (const auto &c : cases) {
        setHeader("KODU", QLatin1String(c.account));
        // A leftover 7 shows that the field is really written: it must become 5 or 0, never stay.
        setHeader("FISKONTO2", 7);
        lines.edit();
        lines.fieldByName(QStringLiteral("FIYAT")).setValue(c.price);
        lines.post();
        // The totals do not write the lines, so the new price has to reach the line's amounts
        // first.
        quotations::stokharu_satirhes(session(), header, lines);
        const quotations::QuotationTotalsRun run = quotations::stokharu_toplamal(session(), header, lines);
        EXPECT_EQ(headerValue("FISKONTO2"), c.FISKONTO2) << c.what;
        EXPECT_EQ(headerValue("GENTOP"), c.GENTOP) << c.what;
        EXPECT_EQ(run.turnoverLabel, c.label) << c.what;
        EXPECT_EQ(run.turnoverDiscount, c.band) << c.what;
        header.post();
    }
}

// The line nets and GENTOPC on the datasets: the nets are posted into the
// line, GENTOPC follows a change of the header's currency.
TEST_P(QuotationDatasetsTest, NetsAndTheCurrencyTotal)
{
    setHeader("FKDV", 18);
    addLine("VIDA", 4, 250, 18, "D");
    setHeader("USDDOVKUR", 2);
    // The line was computed before the dollar rate was set, so it is computed again: 4 times 250
    // at a rate of 2 is 2000.
    quotations::stokharu_satirhes(session(), header, lines);
    EXPECT_EQ(lineValue(1, "TUTARTL"), 2000);
    EXPECT_EQ(quotations::FiyatTL(session(), header, lines), 500);
    // An amount, not a percentage: 2000 less 200 leaves a net of 1800, or 900 in the line's
    // currency, which over 4 pieces is 225 each. The discount of 200 is 100 in that currency.
    setHeader("SISKONTO", 200);
    quotations::faturaHesapla(session(), header, lines);
    header.post();
    quotations::SatirNetHesapla(session(), header, lines);
    EXPECT_EQ(lines.state(), Dataset::State::Browse);
    EXPECT_EQ(lineValue(1, "NETTUTAR"), 1800);
    EXPECT_EQ(lineValue(1, "NETTUTARD"), 900);
    EXPECT_EQ(lineValue(1, "NETFIYATD"), 225);
    EXPECT_EQ(lineValue(1, "INDIRIMD"), 100);

    setHeader("DOVKOD", QStringLiteral("D"));
    quotations::GentopcGuncelle(session(), header);
    EXPECT_EQ(headerValue("GENTOPC"), headerValue("GENTOP") / 2);
    // Without open lines there is nothing to total, and the result is false.
    lines.close();
    EXPECT_FALSE(quotations::faturaHesapla(session(), header, lines));
}

// The firm's tables hold every field the totals read and write.
TEST_P(QuotationDatasetsTest, TheFirmsTablesHoldEveryField)
{
    const auto columns = [this](const QString &table) {
        platform::QueryDataset q(db());
        // The condition matches no row; only the column names are wanted.
        q.setSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
        q.open();
        QStringList names;
        for (int i = 0; i < q.fieldCount(); ++i)
            names << q.field(i).name();
        return names;
    };
    const QStringList quotation = columns(QStringLiteral("TEKLIF"));
    for (const QString &name : HeaderNumbers + QStringList{"DOVKOD", "KODU"})
        EXPECT_TRUE(quotation.contains(name)) << "TEKLIF " << qPrintable(name);
    const QStringList quotationLines = columns(QStringLiteral("TEKHAR"));
    for (const QString &name : LineNumbers + QStringList{"DOVKOD", "STOKKOD"})
        EXPECT_TRUE(quotationLines.contains(name)) << "TEKHAR " << qPrintable(name);
}

// Parameterised tests run only once instantiated, so without this line none of the cases above
// would execute.
VEXA_INSTANTIATE_BACKENDS(QuotationDatasetsTest);

} // namespace
