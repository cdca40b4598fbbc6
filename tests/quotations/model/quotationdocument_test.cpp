#include "quotations/document/quotationdocument.h"
#include "quotations/records/quotationrecords.h"
#include "quotations/rows/teklif.h"
#include "quotations/save/quotationgates.h"

#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using platform::Dataset;
using quotations::QuotationDocument;

namespace {

/// A customer 120 with the discounts 10 and 0 and 5, a pump in pieces and
/// boxes of 12, and stored quotations numbered "ABC-4", "ABC-9", "12" and
/// "ZZ-40" (a purchase quotation).
class QuotationDocumentTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = QStringLiteral("TL");
        setParameter(QStringLiteral("KDV"), QStringLiteral("20"));
        setParameter(QStringLiteral("KDVDAHEH"), QStringLiteral("E"));
        setParameter(QStringLiteral("TEKONAY"), QStringLiteral("Onaylanmadı"));
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3) VALUES ('120', 'Müşteri', 10, 0, 5)"));
        db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('POMPA', 'Pompa', 'ADET')"));
        db().exec(QStringLiteral("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('POMPA', 'ADET', 1), "
                                 "('POMPA', 'KOLI', 12)"));
        db().exec(QStringLiteral("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO) VALUES (1, 'Verilen', 'ABC-4'), "
                                 "(2, 'Verilen', 'ABC-9'), (3, 'Verilen', '12'), (4, 'Alınan', 'ZZ-40')"));
    }

    /// A new quotation being inserted, its handlers run.
    std::unique_ptr<QuotationDocument> newQuotation(double project = 0)
    {
        auto doc = std::make_unique<QuotationDocument>(session(), QStringLiteral("Verilen"), project);
        doc->teklif.open();
        doc->tekhar.open();
        doc->teklif.append();
        return doc;
    }
};

// "-" takes the next number, a prefix ending in "-" the next of that prefix;
// every other text, and one that fills the column, stays as typed.
TEST_P(QuotationDocumentTest, TheDocumentNumberIsCompletedFromItsDash)
{
    const QString full = QString(29, QLatin1Char('A')) + QLatin1Char('-');
    const struct
    {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("-"), QStringLiteral("41")},
        {QStringLiteral("ABC-"), QStringLiteral("ABC-10")},
        {QStringLiteral("NEW-"), QStringLiteral("NEW-1")},
        {QStringLiteral("ABC-7"), QStringLiteral("ABC-7")},
        {QStringLiteral("AB-C"), QStringLiteral("AB-C")},
        {full, full},
    };
    const auto doc = newQuotation();
    for (const auto &c : cases) {
        doc->teklif.fieldByName(QStringLiteral("EVRAKNO")).setValue(c.typed);
        EXPECT_EQ(doc->teklif.fieldByName(QStringLiteral("EVRAKNO")).asString(), c.stored) << c.typed.toStdString();
    }
}

// A number that cannot be taken is told and the text stays as typed.
TEST_P(QuotationDocumentTest, ANumberThatCannotBeTakenKeepsTheText)
{
    const auto doc = newQuotation();
    db().exec(QStringLiteral("ALTER TABLE TEKLIF RENAME TO TEKLIF_YOK"));
    for (const char *typed : {"-", "ABC-"}) {
        doc->teklif.fieldByName(QStringLiteral("EVRAKNO")).setValue(QLatin1String(typed));
        EXPECT_EQ(doc->teklif.fieldByName(QStringLiteral("EVRAKNO")).asString(), QLatin1String(typed));
        const QStringList shown = messages.takeTexts();
        ASSERT_EQ(shown.size(), 1) << typed;
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Evrak numarası alınamadı\n\n"))) << shown.first().toStdString();
    }
    db().exec(QStringLiteral("ALTER TABLE TEKLIF_YOK RENAME TO TEKLIF"));
}

TEST_P(QuotationDocumentTest, ANewQuotationStartsInFollowUpAtTheFrozenRatesOfTheDay)
{
    db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('E', :T, 35.5)"),
              {{QStringLiteral("T"), session().Bugun}});
    const auto doc = newQuotation(7);
    const Dataset &h = doc->teklif;
    EXPECT_GT(h.fieldByName(QStringLiteral("FISNO")).asFloat(), 0);
    EXPECT_EQ(h.fieldByName(QStringLiteral("FISTURU")).asString(), QStringLiteral("Verilen"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("DOVKOD")).asString(), QStringLiteral("TL"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("FKDV")).asInteger(), 20);
    EXPECT_EQ(h.fieldByName(QStringLiteral("ONAYKODU")).asString(), QStringLiteral("Onaylanmadı"));
    EXPECT_DOUBLE_EQ(h.fieldByName(QStringLiteral("PRJNO")).asFloat(), 7);
    for (const QString &flag : quotations::followUpFlags())
        EXPECT_EQ(h.fieldByName(flag).asString(), flag == QLatin1String("TAKIPTE") ? "E" : "H") << flag.toStdString();
    EXPECT_DOUBLE_EQ(h.fieldByName(QStringLiteral("EURODOVKUR")).asFloat(), 35.5);
    EXPECT_DOUBLE_EQ(h.fieldByName(QStringLiteral("USDDOVKUR")).asFloat(), 0);
}

// A new line takes the header's values, the account's discounts where its
// own are 0 and the opener's project before the header's.
TEST_P(QuotationDocumentTest, ANewLineTakesTheHeaderTheAccountAndTheProject)
{
    const struct
    {
        double opener;
        double header;
        double line;
    } projects[] = {{5, 9, 5}, {0, 9, 9}, {0, 0, 0}};
    for (const auto &p : projects) {
        const auto doc = newQuotation(p.opener);
        doc->teklif.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
        doc->teklif.fieldByName(QStringLiteral("PRJNO")).setValue(p.header);
        Dataset &l = doc->tekhar;
        l.append();
        EXPECT_DOUBLE_EQ(l.fieldByName(QStringLiteral("PRJNO")).asFloat(), p.line) << p.opener << " " << p.header;
        EXPECT_EQ(l.fieldByName(QStringLiteral("FISNO")).asFloat(), doc->teklif.fieldByName(QStringLiteral("FISNO")).asFloat());
        EXPECT_EQ(l.fieldByName(QStringLiteral("FISTURU")).asString(), QStringLiteral("Verilen"));
        EXPECT_EQ(l.fieldByName(QStringLiteral("MD")).asString(), QStringLiteral("M"));
        EXPECT_DOUBLE_EQ(l.fieldByName(QStringLiteral("SIRANO")).asFloat(), l.fieldByName(QStringLiteral("REFNO")).asFloat());
        EXPECT_EQ(l.fieldByName(QStringLiteral("KDV")).asInteger(), 20);
        EXPECT_EQ(l.fieldByName(QStringLiteral("KDVDAH")).asString(), QStringLiteral("E"));
        EXPECT_DOUBLE_EQ(l.fieldByName(QStringLiteral("ISKONTO")).asFloat(), 10);
        EXPECT_DOUBLE_EQ(l.fieldByName(QStringLiteral("ISKONTO2")).asFloat(), 0);
        EXPECT_DOUBLE_EQ(l.fieldByName(QStringLiteral("ISKONTO3")).asFloat(), 5);
        l.cancel();
    }
}

// Before a line is posted its factor is read for its stock and unit; a unit
// the stock lacks counts 1.
TEST_P(QuotationDocumentTest, ALinePostedTakesItsUnitsFactor)
{
    const struct
    {
        const char *unit;
        double factor;
    } cases[] = {{"KOLI", 12}, {"ADET", 1}, {"KG", 1}};
    const auto doc = newQuotation();
    Dataset &l = doc->tekhar;
    for (const auto &c : cases) {
        l.append();
        l.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("POMPA"));
        l.fieldByName(QStringLiteral("BIRIM")).setValue(QLatin1String(c.unit));
        l.fieldByName(QStringLiteral("BCARPAN")).setValue(7);
        l.post();
        EXPECT_DOUBLE_EQ(l.fieldByName(QStringLiteral("BCARPAN")).asFloat(), c.factor) << c.unit;
    }
    EXPECT_EQ(l.recordCount(), 3);
}

// Ticking one follow-up flag clears the other five; a save keeps one flag at
// "E" and clears the companions of the others.
TEST_P(QuotationDocumentTest, OneFollowUpFlagHoldsAndTheOthersLoseTheirCompanions)
{
    const auto doc = newQuotation();
    Dataset &h = doc->teklif;
    h.fieldByName(QStringLiteral("TEKKABUL")).setValue(QStringLiteral("E"));
    doc->followUpClicked(QStringLiteral("TEKKABUL"), quotations::AcceptanceBox::Shown);
    for (const QString &flag : quotations::followUpFlags())
        EXPECT_EQ(h.fieldByName(flag).asString(), flag == QLatin1String("TEKKABUL") ? "E" : "H") << flag.toStdString();

    h.fieldByName(QStringLiteral("TESLIMEDILDI")).setValue(QStringLiteral("E"));
    h.fieldByName(QStringLiteral("TEKKABUL")).setValue(QStringLiteral("H"));
    doc->followUpClicked(QStringLiteral("TEKKABUL"), quotations::AcceptanceBox::Shown);
    EXPECT_EQ(h.fieldByName(QStringLiteral("TESLIMEDILDI")).asString(), QStringLiteral("H"));

    h.fieldByName(QStringLiteral("RAKIPSAT")).setValue(QStringLiteral("E"));
    h.fieldByName(QStringLiteral("RAKIPSATSEBEP")).setValue(QStringLiteral("Fiyat"));
    h.fieldByName(QStringLiteral("RAKIPKOD")).setValue(QStringLiteral("320"));
    h.fieldByName(QStringLiteral("KABULEDEN")).setValue(QStringLiteral("Ali"));
    h.fieldByName(QStringLiteral("KABULTAR")).setValue(session().Bugun);
    h.fieldByName(QStringLiteral("TAKIPDURUM")).setValue(QStringLiteral("Arandı"));
    h.fieldByName(QStringLiteral("BAYIKODU")).setValue(QStringLiteral("120"));
    quotations::normaliseFollowUp(h);
    EXPECT_EQ(h.fieldByName(QStringLiteral("RAKIPSATSEBEP")).asString(), QStringLiteral("Fiyat"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("RAKIPKOD")).asString(), QStringLiteral("320"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("TAKIPTE")).asString(), QStringLiteral("H"));
    for (const char *cleared : {"KABULEDEN", "TAKIPDURUM", "BAYIKODU"})
        EXPECT_TRUE(h.fieldByName(QLatin1String(cleared)).asString().isEmpty()) << cleared;
    EXPECT_TRUE(h.fieldByName(QStringLiteral("KABULTAR")).isNull());

    for (const QString &flag : quotations::followUpFlags())
        h.fieldByName(flag).setValue(QStringLiteral("H"));
    quotations::normaliseFollowUp(h);
    EXPECT_EQ(h.fieldByName(QStringLiteral("TAKIPTE")).asString(), QStringLiteral("E"));
    EXPECT_TRUE(h.fieldByName(QStringLiteral("RAKIPKOD")).asString().isEmpty());
}

// Ticking "Kabul" without an acceptance date dates it on the working
// date, which the order conversion asks for; a date given stays, and
// another box dates nothing.
TEST_P(QuotationDocumentTest, TickingTheAcceptanceDatesIt)
{
    const auto doc = newQuotation();
    Dataset &h = doc->teklif;
    const auto tick = [&](const char *flag) {
        h.fieldByName(QLatin1String(flag)).setValue(QStringLiteral("E"));
        doc->followUpClicked(QLatin1String(flag), quotations::AcceptanceBox::Shown);
    };
    tick("VAZGECILDI");
    EXPECT_TRUE(h.fieldByName(QStringLiteral("KABULTAR")).isNull());
    tick("TEKKABUL");
    EXPECT_EQ(h.fieldByName(QStringLiteral("KABULTAR")).asDateTime().date(), session().Bugun);

    h.fieldByName(QStringLiteral("KABULTAR")).setValue(QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    h.fieldByName(QStringLiteral("TEKKABUL")).setValue(QStringLiteral("H"));
    doc->followUpClicked(QStringLiteral("TEKKABUL"), quotations::AcceptanceBox::Shown);
    tick("TEKKABUL");
    EXPECT_EQ(h.fieldByName(QStringLiteral("KABULTAR")).asDateTime().date(), QDate(2024, 2, 1));

    // The empty date an old row may hold counts as none.
    h.fieldByName(QStringLiteral("KABULTAR")).setValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    tick("TEKKABUL");
    EXPECT_EQ(h.fieldByName(QStringLiteral("KABULTAR")).asDateTime().date(), session().Bugun);
}

// A new quotation starts in TEKONAY; without it the approval workflow
// decides: approved without the workflow, where no step would approve it,
// not approved under it, whose "Onayla" takes it on. The gate of the
// outputs and conversions lets out an approved quotation and, without the
// workflow, one of no state, stored while TEKONAY gave none.
TEST_P(QuotationDocumentTest, ANewQuotationStartsInTheFirmsInitialApprovalState)
{
    const struct
    {
        const char *tekonay;
        const char *workflow;
        const char *expected;
    } starts[] = {
        {"", "H", "Onaylandı"},     {"  ", "", "Onaylandı"},   {"", "E", "Onaylanmadı"},
        {"Onay Bekliyor", "H", "Onay Bekliyor"}, {"Onaylanmadı", "H", "Onaylanmadı"},
    };
    for (const auto &c : starts) {
        SCOPED_TRACE(std::string(c.tekonay) + "/" + c.workflow);
        setParameter(QStringLiteral("TEKONAY"), QString::fromUtf8(c.tekonay));
        setParameter(QStringLiteral("ISKONTOYETKI"), QString::fromUtf8(c.workflow));
        EXPECT_EQ(newQuotation()->teklif.fieldByName(QStringLiteral("ONAYKODU")).asString(), QString::fromUtf8(c.expected));
    }

    const struct
    {
        const char *state;
        const char *workflow;
        bool out;
    } gates[] = {
        {"Onaylandı", "H", true},  {"onaylandı ", "E", true}, {"", "H", true},           {" ", "", true},
        {"", "E", false},          {"Onaylanmadı", "H", false}, {"Onay Bekliyor", "H", false},
    };
    for (const auto &g : gates) {
        setParameter(QStringLiteral("ISKONTOYETKI"), QString::fromUtf8(g.workflow));
        EXPECT_EQ(quotations::isApproved(session(), QString::fromUtf8(g.state)), g.out) << g.state << "/" << g.workflow;
    }
}

// The names stand beside the codes and follow them: the account, its
// contact, the currency, the people, and the stock of a stored line.
TEST_P(QuotationDocumentTest, TheNamesFollowTheirCodes)
{
    db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, USTKODU, GOREVI) VALUES ('120.1', 'Ayşe Kaya', '120', 'Satınalma')"));
    db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA) VALUES ('320', 'Tedarikçi')"));
    db().exec(QStringLiteral("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('XD', 'Deneme Doları')"));
    db().exec(QStringLiteral("INSERT INTO TEKHAR (REFNO, FISNO, STOKKOD, SIRANO, REFNOK) VALUES (10, 1, 'POMPA', 1, 0)"));
    QuotationDocument doc(session(), QStringLiteral("Verilen"));
    doc.teklif.open();
    doc.tekhar.open();
    doc.teklif.append();
    Dataset &h = doc.teklif;
    h.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    h.fieldByName(QStringLiteral("GORUSULEN")).setValue(QStringLiteral("120.1"));
    h.fieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("XD"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("FIRMA")).asString(), QStringLiteral("Müşteri"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("GADI")).asString(), QStringLiteral("Ayşe Kaya"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("GGOREVI")).asString(), QStringLiteral("Satınalma"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("MDOVADI")).asString(), QStringLiteral("Deneme Doları"));
    // The people who prepared it: their position and fax.
    db().exec(QStringLiteral("INSERT INTO PERS (PKODU, ADSOYAD, GOREV, FAX) VALUES ('P1', 'Ali Can', 'Satış Müdürü', '0312 555')"));
    h.fieldByName(QStringLiteral("HAZIRLAYAN")).setValue(QStringLiteral("P1"));
    h.fieldByName(QStringLiteral("MALIYETHAZIRLA")).setValue(QStringLiteral("P1"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("HGOREVI")).asString(), QStringLiteral("Satış Müdürü"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("HFAX")).asString(), QStringLiteral("0312 555"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("MHGOREVI")).asString(), QStringLiteral("Satış Müdürü"));
    EXPECT_TRUE(h.fieldByName(QStringLiteral("HGOREVI2")).asString().isEmpty());
    // A contact belongs to its account: another account shows none.
    h.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("320"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("FIRMA")).asString(), QStringLiteral("Tedarikçi"));
    EXPECT_TRUE(h.fieldByName(QStringLiteral("GADI")).asString().isEmpty());

    h.fieldByName(QStringLiteral("FISNO")).setValue(1);
    doc.loadLines();
    ASSERT_EQ(doc.tekhar.recordCount(), 1);
    EXPECT_EQ(doc.tekhar.fieldByName(QStringLiteral("STOKADI")).asString(), QStringLiteral("Pompa"));
}

// The four letters convert at their frozen rates above 0; everything else,
// and a letter without a rate, converts 1:1.
TEST(QuotationRates, OnlyTheFourLettersWithARateConvert)
{
    quotations::TeklifRow quotation;
    quotation.USDDOVKUR = 0;
    quotation.EURODOVKUR = 35.5;
    quotation.STERLINDOVKUR = -2;
    quotation.YENDOVKUR = 0.25;
    const struct
    {
        const char *currency;
        double local;
    } cases[] = {{"D", 100}, {"E", 3550}, {" e ", 3550}, {"S", 100}, {"Y", 25}, {"TL", 100}, {"USD", 100}, {"", 100}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(quotations::toLocal(quotation, QLatin1String(c.currency), 100), c.local) << c.currency;
}

VEXA_INSTANTIATE_BACKENDS(QuotationDocumentTest);

} // namespace
