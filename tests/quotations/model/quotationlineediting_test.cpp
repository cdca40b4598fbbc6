#include "quotations/document/quotationcodecolumns.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/document/quotationlinesink.h"
#include "quotations/document/quotationlinetools.h"
#include "quotations/document/satirekleteklif.h"
#include "quotations/records/quotationrecords.h"

#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/dialogs/scripteddialogs.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/abort.h"
#include "platform/data/datasetchange.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "stock/lines/productpick.h"
#include "stock/packages/packagelines.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using platform::Dataset;
using quotations::QuotationDocument;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

/// Accounts with and without a VAT rate of their own (120 none, 130 "0",
/// 140 "8", 150 no number) and a dealer B1; a pump sold by the piece, the
/// box of 12 and the pack of 6 at 100 TL on its card, with the prices of
/// account 120 by the piece (90 TL) and by the box (1000 D, the later);
/// a valve at 10 D without a VAT rate.
class QuotationLineEditing : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = s("TL");
        f.DovKod2 = s("D");
        f.DovKod3 = s("E");
        f.DovKod4 = s("CHF");
        f.CarDecTeklif = 2;
        f.BFiyatDec = 2;
        setParameter(s("KDV"), s("20"));
        setParameter(s("KDVDAHEH"), s("H"));
        db().exec(s("INSERT INTO KART (KODU, FIRMA, CKP, KDV, TEMSILCI, BISKONTO, EKISKONTO, DTS) VALUES "
                    "('120', 'Müşteri', 'M', NULL, 'P5', '', 0, 'H'), ('130', 'Sıfır', 'M', '0', '', '', 0, 'H'), "
                    "('140', 'Sekiz', 'M', '8', '', '', 0, 'H'), ('150', 'Harf', 'M', 'x', '', '', 0, 'H'), "
                    "('B1', 'Bayi', 'B', NULL, 'P6', 'A', 2, 'E')"));
        db().exec(s("INSERT INTO KARTISK (BISKONTO, ISKORAN) VALUES ('A', 10)"));
        db().exec(s("INSERT INTO KARTISKV (VISKONTO, VADEISKORAN) VALUES ('V30', 3)"));
        db().exec(s("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, KDV, TEKGRUP1, ACIKLAMA) "
                    "VALUES ('POMPA', 'Pompa', 'ADET', 100, 'TL', 60, 'TL', 18, 'G1', 'Kartın açıklaması'), "
                    "('VANA', 'Vana', 'ADET', 10, 'D', 6, 'D', NULL, '', '')"));
        db().exec(s("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('POMPA', 'ADET', 1), ('POMPA', 'KOLI', 12), "
                    "('POMPA', 'PAKET', 6)"));
        db().exec(s("INSERT INTO STOKF (STOKFNO, STOKKOD, FCINS, KODU, BIRIM, TARIH, FIYAT, DOVKOD, ACIKLAMA) VALUES "
                    "(1, 'POMPA', 'S', '120', 'ADET', :D1, 90, 'TL', 'Adet fiyatı'), "
                    "(2, 'POMPA', 'S', '120', 'KOLI', :D2, 1000, 'D', 'Koli fiyatı')"),
                  {{s("D1"), platform::civilDateTime(QDate(2024, 1, 10))}, {s("D2"), platform::civilDateTime(QDate(2024, 2, 10))}});
        framework::setDialogService(&dialogs);
    }

    void TearDown() override
    {
        framework::setDialogService(nullptr);
        SessionTest::TearDown();
    }

    /// A new quotation being inserted for `account` (none: blank), on its
    /// first line.
    std::unique_ptr<QuotationDocument> newQuotation(const char *account = "120", const char *kind = "Verilen")
    {
        auto doc = std::make_unique<QuotationDocument>(session(), s(kind));
        doc->teklif.open();
        doc->tekhar.open();
        doc->teklif.append();
        if (*account)
            doc->teklif.fieldByName(s("KODU")).setValue(s(account));
        if (doc->tekhar.isEmpty())
            doc->tekhar.append();
        return doc;
    }

    static QVariant value(const Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).value(); }
    static QString text(const Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }
    static double number(const Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asFloat(); }
    static void set(Dataset &d, const char *field, const QVariant &v) { d.fieldByName(QLatin1String(field)).setValue(v); }

    framework::ScriptedDialogs dialogs;
};

// A stock code takes the account's latest price in any unit; a unit then
// takes the account's price in that unit, else the account's price in
// another unit at the units' factors, else the card's; each with its
// currency, unit and description.
TEST_P(QuotationLineEditing, ThePriceIsTheAccountsInTheUnitThenAnotherUnitsThenTheCards)
{
    const struct
    {
        const char *account;
        const char *unit;
        double price;
        const char *currency;
        const char *description;
    } cases[] = {
        {"120", "ADET", 90, "TL", "Adet fiyatı"},
        {"120", "PAKET", 500, "D", "Koli fiyatı"},
        {"130", "KOLI", 1200, "TL", "Kartın açıklaması"},
    };
    for (const auto &c : cases) {
        const auto doc = newQuotation(c.account);
        Dataset &l = doc->tekhar;
        set(l, "STOKKOD", s("POMPA"));
        if (QLatin1String(c.account) == QLatin1String("120")) {
            EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 1000);
            EXPECT_EQ(text(l, "BIRIM"), s("KOLI"));
        }
        set(l, "MIKTAR", 2);
        set(l, "BIRIM", QLatin1String(c.unit));
        EXPECT_DOUBLE_EQ(number(l, "FIYAT"), c.price) << c.account << " " << c.unit;
        EXPECT_EQ(text(l, "DOVKOD"), QLatin1String(c.currency)) << c.unit;
        EXPECT_EQ(text(l, "BIRIM"), QLatin1String(c.unit));
        EXPECT_EQ(text(l, "ACIKLAMA"), s(c.description)) << c.unit;
        EXPECT_DOUBLE_EQ(number(l, "TUTAR"), 2 * c.price) << c.unit;
        EXPECT_EQ(text(l, "STOKADI"), s("Pompa")) << "the stock lookup holds the line's stock";
    }
}

// Choosing the line's own stock code again takes the price, currency, unit
// and group afresh without the stock-code change (the description and VAT
// typed stay); another code runs it (its name, its VAT rule).
TEST_P(QuotationLineEditing, TheSameCodeChosenAgainRefreshesThePriceWithoutTheChangeHandler)
{
    setParameter(s("TEKHARSTOKACIK0"), s("E"));
    const auto doc = newQuotation();
    Dataset &l = doc->tekhar;
    doc->edtcolumn_exit(s("STOKKOD"), s("POMPA"));
    EXPECT_EQ(text(l, "ACIKLAMA"), s("Pompa")) << "the stock's name, not the price's description";
    EXPECT_EQ(value(l, "KDV").toInt(), 18);
    EXPECT_EQ(text(l, "TEKGRUP1"), s("G1"));
    set(l, "ACIKLAMA", s("Benim pompam"));
    set(l, "KDV", 5);
    set(l, "FIYAT", 1);
    set(l, "MIKTAR", 3);
    db().exec(s("UPDATE STOK SET TEKGRUP1 = 'G2' WHERE STOKKOD = 'POMPA'"));
    db().exec(s("UPDATE STOKF SET FIYAT = 1100 WHERE STOKFNO = 2"));

    doc->edtcolumn_exit(s("STOKKOD"), s("POMPA"));
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 1100);
    EXPECT_EQ(text(l, "DOVKOD"), s("D"));
    EXPECT_EQ(text(l, "BIRIM"), s("KOLI"));
    EXPECT_EQ(text(l, "TEKGRUP1"), s("G2"));
    EXPECT_EQ(text(l, "ACIKLAMA"), s("Benim pompam"));
    EXPECT_EQ(value(l, "KDV").toInt(), 5);
    EXPECT_DOUBLE_EQ(number(l, "TUTAR"), 3300);

    doc->edtcolumn_exit(s("STOKKOD"), s("VANA"));
    EXPECT_EQ(text(l, "ACIKLAMA"), s("Vana"));
    EXPECT_EQ(value(l, "KDV").toInt(), 5) << "neither the account nor the valve has a rate";
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 10);
    EXPECT_EQ(text(l, "STOKADI"), s("Vana"));
}

// A unit typed re-prices the line and writes the price's description into
// ACIKLAMA even where a stock code writes the stock's name.
TEST_P(QuotationLineEditing, AUnitChangeRepricesAndOverwritesTheDescription)
{
    setParameter(s("TEKHARSTOKACIK0"), s("E"));
    const auto doc = newQuotation();
    Dataset &l = doc->tekhar;
    set(l, "STOKKOD", s("POMPA"));
    ASSERT_EQ(text(l, "ACIKLAMA"), s("Pompa"));
    set(l, "BIRIM", s("ADET"));
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 90);
    EXPECT_EQ(text(l, "DOVKOD"), s("TL"));
    EXPECT_EQ(text(l, "ACIKLAMA"), s("Adet fiyatı"));
}

// A new stock code writes the card's columns the parameters name into the
// line's descriptions: the first into STOKACIK, the third into STOKACIK3.
TEST_P(QuotationLineEditing, AStockCodeWritesTheNamedStockTextsIntoTheDescriptions)
{
    setParameter(s("TEKHARSTOKACIK"), s("ACIKLAMA"));
    setParameter(s("TEKHARSTOKACIK3"), s("CINSI"));
    const auto doc = newQuotation();
    Dataset &l = doc->tekhar;
    set(l, "STOKKOD", s("POMPA"));
    EXPECT_EQ(text(l, "STOKACIK"), s("Kartın açıklaması"));
    EXPECT_EQ(text(l, "STOKACIK2"), QString());
    EXPECT_EQ(text(l, "STOKACIK3"), s("Pompa"));
}

// The account's VAT rate, a whole number above 0, goes to a new stock's
// line; "0" or no number keeps the line's; none takes the stock's, when it
// has one.
TEST_P(QuotationLineEditing, TheLinesVatFollowsTheAccountElseTheStock)
{
    const struct
    {
        const char *account;
        const char *stock;
        int vat;
    } cases[] = {{"120", "POMPA", 18}, {"130", "POMPA", 20}, {"140", "POMPA", 8}, {"150", "POMPA", 20}, {"120", "VANA", 20}};
    for (const auto &c : cases) {
        const auto doc = newQuotation(c.account);
        set(doc->tekhar, "STOKKOD", QLatin1String(c.stock));
        EXPECT_EQ(value(doc->tekhar, "KDV").toInt(), c.vat) << c.account << " " << c.stock;
    }
}

// The rates of the four session currencies go into the header's frozen
// rates of their letters, the others nowhere; all four at 0 change no rate
// but still compute every line and the totals again.
TEST_P(QuotationLineEditing, KurGuncelleWritesTheSlotsRatesAndAlwaysTotalsAgain)
{
    const auto doc = newQuotation();
    Dataset &h = doc->teklif;
    Dataset &l = doc->tekhar;
    set(l, "STOKKOD", s("POMPA"));
    set(l, "BIRIM", s("ADET"));
    set(l, "MIKTAR", 2);
    set(l, "FIYAT", 100);
    l.append();
    set(l, "STOKKOD", s("VANA"));
    set(l, "MIKTAR", 1);
    l.post();
    const double total = number(h, "GENTOP");
    ASSERT_GT(total, 0);
    {
        const invoicing::NoChangeScope quiet(doc->NoChange);
        set(h, "GENTOP", 0);
        set(h, "ARATUTAR", 0);
        set(h, "USDDOVKUR", 1);
    }
    doc->KurGuncelle(0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(number(h, "GENTOP"), total);
    EXPECT_DOUBLE_EQ(number(h, "ARATUTAR"), 210);
    EXPECT_DOUBLE_EQ(number(h, "USDDOVKUR"), 1);

    doc->KurGuncelle(5, 30, 35, 40);
    EXPECT_DOUBLE_EQ(number(h, "USDDOVKUR"), 30);
    EXPECT_DOUBLE_EQ(number(h, "EURODOVKUR"), 35);
    EXPECT_DOUBLE_EQ(number(h, "STERLINDOVKUR"), 0);
    EXPECT_DOUBLE_EQ(number(h, "YENDOVKUR"), 0);
    EXPECT_EQ(l.recNo(), 1);
    EXPECT_DOUBLE_EQ(l.valueAt(2, l.fieldByName(s("TUTARTL")).index()).toDouble(), 300);
    EXPECT_DOUBLE_EQ(number(h, "ARATUTAR"), 500);
}

// A source document's calls: the first writes the header (the account's
// change runs), a second with the same header writes nothing of it; each
// line takes the source's name, unit, currency, quantity and price, posted
// with its amount.
TEST_P(QuotationLineEditing, SatirEkleTeklifWritesTheHeaderOnceAndTheLinesAsGiven)
{
    const auto doc = newQuotation("");
    Dataset &h = doc->teklif;
    Dataset &l = doc->tekhar;
    const quotations::QuotationHeaderValues header{.cFisturu = s("Verilen"),
                                                   .dBelgeTarih = platform::civilDateTime(QDate(2024, 3, 1)),
                                                   .ceBelgeNo = s("S-1"),
                                                   .cKodu = s("120"),
                                                   .nGorusno = 7,
                                                   .cTekAcik1 = s("Teslim 3 gün")};
    quotations::SatirEkleTeklif(session(), *doc, header,
                                {.cStokkod = s("POMPA"),
                                 .cStokAdi = s("Servis pompası"),
                                 .cBirim = s("ADET"),
                                 .cDoviz = s("TL"),
                                 .cSartnameNo = s("SN-1"),
                                 .cSvtGerilim = s("220V"),
                                 .nMiktar = 2,
                                 .nFiyat = 95});
    EXPECT_EQ(text(h, "KODU"), s("120"));
    EXPECT_EQ(text(h, "EVRAKNO"), s("S-1"));
    EXPECT_EQ(text(h, "TEKACIK1"), s("Teslim 3 gün"));
    EXPECT_DOUBLE_EQ(number(h, "GORUSNO"), 7);
    EXPECT_EQ(text(h, "HAZIRLAYAN"), s("P5")) << "the account's change ran";
    ASSERT_EQ(l.recordCount(), 1) << "the empty first line went";
    EXPECT_EQ(l.state(), Dataset::State::Browse);
    EXPECT_EQ(text(l, "ACIKLAMA"), s("Servis pompası"));
    EXPECT_EQ(text(l, "BIRIM"), s("ADET"));
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 95);
    EXPECT_DOUBLE_EQ(number(l, "TUTAR"), 190);
    EXPECT_EQ(text(l, "SARTNAMENO"), s("SN-1"));
    EXPECT_EQ(text(l, "SVTGERILIM"), s("220V"));
    EXPECT_EQ(value(l, "KDV").toInt(), 18);

    {
        const invoicing::NoChangeScope quiet(doc->NoChange);
        set(h, "HAZIRLAYAN", QString());
    }
    const QStringList given{s("FISTURU"), s("TARIH"), s("EVRAKNO"), s("KODU"), s("ADRESKOD"),
                            s("GORUSNO"), s("FTALEPNO"), s("SISNO"), s("YSKODU"), s("TEKACIK1")};
    QStringList written;
    const auto watch = h.subscribe([&](const platform::DatasetChange &change) {
        if (change.kind == platform::DatasetChange::Kind::FieldChanged && change.field && given.contains(change.field->name()))
            written << change.field->name();
    });
    quotations::SatirEkleTeklif(session(), *doc, header, {.cStokkod = s("VANA"), .cStokAdi = s("Vana"), .nMiktar = 1, .nFiyat = 12});
    EXPECT_EQ(written, QStringList());
    EXPECT_EQ(text(h, "HAZIRLAYAN"), QString());
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_EQ(text(l, "DOVKOD"), s("TL")) << "no price lookup ran: the new line's currency stays";
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 12);
}

// "Kdv Dahil/Hariç": after Evet 118 at 18 % becomes 100 and the line is
// marked VAT-inclusive, posted and computed; Hayır and a price of 0 change
// nothing, and 0 asks nothing.
TEST_P(QuotationLineEditing, APriceLosesItsVatAfterEvet)
{
    const auto doc = newQuotation();
    Dataset &l = doc->tekhar;
    set(l, "STOKKOD", s("POMPA"));
    set(l, "MIKTAR", 2);
    set(l, "FIYAT", 118);
    messages.clear();
    messages.answer(core::mesajSonucu::Hayir);
    doc->removeVatFromLinePrice();
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 118);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text, s("Fiyattan kdv çıkartılsın mı?\r\n118"));

    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    doc->removeVatFromLinePrice();
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 100);
    EXPECT_EQ(text(l, "KDVDAH"), s("E"));
    EXPECT_EQ(l.state(), Dataset::State::Browse);
    EXPECT_DOUBLE_EQ(number(l, "TUTAR"), 200);
    EXPECT_DOUBLE_EQ(number(doc->teklif, "ARATUTAR"), 200);

    l.append();
    set(l, "STOKKOD", s("VANA"));
    set(l, "FIYAT", 0);
    messages.clear();
    doc->removeVatFromLinePrice();
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The account's change: the preparer from its representative when none is
// named, a dealer's band discount and extra discount into KARTISKFLD's
// field, the DTS percentage into DTSISKFLD's; the payment term's discount
// into VADEISKFLD's.
TEST_P(QuotationLineEditing, TheAccountAndThePaymentTermFillTheirDiscounts)
{
    setParameter(s("KARTISKFLD"), s("FISKONTO2"));
    setParameter(s("DTSISKFLD"), s("FISKONTO3"));
    setParameter(s("DTSODEME"), s("4,5"));
    setParameter(s("VADEISKFLD"), s("FISKONTO4"));
    const auto doc = newQuotation("B1");
    Dataset &h = doc->teklif;
    EXPECT_EQ(text(h, "HAZIRLAYAN"), s("P6"));
    EXPECT_DOUBLE_EQ(number(h, "FISKONTO2"), 12);
    EXPECT_DOUBLE_EQ(number(h, "FISKONTO3"), 4.5);
    EXPECT_EQ(doc->tekhar.recordCount(), 1) << "the account opened the first line";
    set(h, "KODU", s("120"));
    EXPECT_EQ(text(h, "HAZIRLAYAN"), s("P6")) << "a preparer named stays";
    EXPECT_DOUBLE_EQ(number(h, "FISKONTO2"), 12) << "a customer leaves the field";
    EXPECT_DOUBLE_EQ(number(h, "FISKONTO3"), 0);
    set(h, "VISKONTO", s("V30"));
    EXPECT_DOUBLE_EQ(number(h, "FISKONTO4"), 3);
    set(h, "VISKONTO", s("YOK"));
    EXPECT_DOUBLE_EQ(number(h, "FISKONTO4"), 0);
}

// A missing code of a refusing column is taken back after the question; a
// column that only asks keeps it; MAHAL is not checked.
TEST_P(QuotationLineEditing, AMissingCodeIsRefusedOrKeptByItsColumn)
{
    db().exec(s("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('STHAR', 'OK1', 'Bir'), ('TEKHARGRUP', 'TG', 'Grup')"));
    const auto doc = newQuotation();
    Dataset &l = doc->tekhar;
    const struct
    {
        const char *column;
        const char *typed;
        const char *kept;
        int questions;
    } cases[] = {
        {"OZELKOD", "OK1", "OK1", 0}, {"OZELKOD", "YOK", "OK1", 1}, {"MODEL", "YOK", "", 1},
        {"TEKGRUP", "YOK", "YOK", 1}, {"PKODU", "YOK", "YOK", 1},   {"MAHAL", "YOK", "YOK", 0},
    };
    for (const auto &c : cases) {
        messages.clear();
        try {
            set(l, c.column, QLatin1String(c.typed));
        } catch (const platform::Abort &) {
        }
        EXPECT_EQ(text(l, c.column), QLatin1String(c.kept)) << c.column << " " << c.typed;
        EXPECT_EQ(messages.shown().size(), c.questions) << c.column << " " << c.typed;
    }
}

// Each column's list: its table and key, the filter's values bound, never
// written into the text.
TEST_P(QuotationLineEditing, TheLineLookupsBindTheirFilters)
{
    const struct
    {
        const char *column;
        const char *table;
        const char *value;
    } cases[] = {
        {"STOKKOD", "STOK", nullptr},        {"BIRIM", "STOKBIRIM", "PO'MPA"}, {"PKODU", "PERS", "E"},
        {"MAHAL", "OKOD", "TEKHARMAHAL"},    {"ADRESKOD", "KARTADRES", "12'0"}, {"SVTP2BIRIM", "OKOD", "STOKBIRIM"},
        {"DOVKOD", "DOVIZ", nullptr},
    };
    for (const auto &c : cases) {
        const auto lookup = quotations::quotationLineLookup(QLatin1String(c.column), s("PO'MPA"), s("12'0"));
        ASSERT_TRUE(lookup) << c.column;
        EXPECT_EQ(lookup->table, QLatin1String(c.table));
        if (!c.value) {
            EXPECT_TRUE(lookup->filter.isEmpty()) << c.column;
            continue;
        }
        ASSERT_EQ(lookup->filter.params().size(), 1) << c.column;
        EXPECT_EQ(lookup->filter.params().first().value.toString(), QLatin1String(c.value)) << c.column;
        EXPECT_FALSE(lookup->filter.sql().contains(u'\'')) << c.column << " " << lookup->filter.sql().toStdString();
    }
    const auto projects = quotations::quotationLineLookup(s("PRJNO"), {}, {});
    ASSERT_TRUE(projects);
    EXPECT_EQ(projects->filter.sql(), s("COALESCE(KAPALI, 'H') <> 'E'"));
    EXPECT_FALSE(quotations::quotationLineLookup(s("MIKTAR"), {}, {}));
}

// A line's nets follow its entry before the save, the line staying in
// entry: its own discounts, then the header's share, which moves every
// line's net as the header's discount or another line changes it.
TEST_P(QuotationLineEditing, TheLinesNetsFollowTheirEntry)
{
    const auto doc = newQuotation("130");
    Dataset &h = doc->teklif;
    Dataset &l = doc->tekhar;
    set(l, "MIKTAR", 2);
    set(l, "FIYAT", 50);
    set(l, "ISKONTO", 10);
    EXPECT_TRUE(l.isEditing()) << "the line stays in entry";
    EXPECT_DOUBLE_EQ(number(l, "NETTUTAR"), 90);
    EXPECT_DOUBLE_EQ(number(l, "INDIRIM"), 10);
    EXPECT_DOUBLE_EQ(number(l, "NETFIYAT"), 45);

    set(h, "FISKONTO", 10);
    doc->retotal();
    EXPECT_DOUBLE_EQ(number(l, "NETTUTAR"), 81) << "9 % of the gross is the header's";

    l.append();
    set(l, "MIKTAR", 1);
    set(l, "FIYAT", 100);
    // The header's 19 of 200, less the line discounts' 10: 9.5 % of each line.
    EXPECT_DOUBLE_EQ(number(l, "NETTUTAR"), 90.5);
    const int net = l.fieldByName(s("NETTUTAR")).index();
    EXPECT_DOUBLE_EQ(l.floatAt(1, net), 80.5);
}

// Ticking VAZGECILDI clears the other four boxes and ESTEKLIF, and with
// TEKKABUL not ticked TESLIMEDILDI; ESTEKLIF ticked clears the five and
// keeps itself; unticking TEKKABUL clears TESLIMEDILDI only while the box
// is on the screen.
TEST_P(QuotationLineEditing, AFollowUpBoxClearsItsCompanionsAndTheDelivery)
{
    const QStringList boxes{s("TAKIPTE"), s("TAKIPTE2"), s("VAZGECILDI"), s("RAKIPSAT"), s("TEKKABUL"), s("ESTEKLIF")};
    const struct
    {
        const char *clicked;
        const char *ticked; ///< the clicked box's value
        quotations::AcceptanceBox box;
        const char *expected; ///< the six boxes then TESLIMEDILDI
    } cases[] = {
        {"VAZGECILDI", "E", quotations::AcceptanceBox::Shown, "HHEHHHH"},
        {"ESTEKLIF", "E", quotations::AcceptanceBox::Shown, "HHHHHEH"},
        {"TEKKABUL", "E", quotations::AcceptanceBox::Shown, "HHHHEHE"},
        {"TEKKABUL", "H", quotations::AcceptanceBox::Shown, "EEEEHEH"},
        {"TEKKABUL", "H", quotations::AcceptanceBox::Absent, "EEEEHEE"},
    };
    for (const auto &c : cases) {
        const auto doc = newQuotation();
        Dataset &h = doc->teklif;
        for (const QString &flag : boxes)
            set(h, flag.toLatin1().constData(), s("E"));
        set(h, "TESLIMEDILDI", s("E"));
        set(h, c.clicked, s(c.ticked));
        doc->followUpClicked(s(c.clicked), c.box);
        QString got;
        for (const QString &flag : boxes)
            got += h.fieldByName(flag).asString();
        got += text(h, "TESLIMEDILDI");
        EXPECT_EQ(got, s(c.expected)) << c.clicked << " " << c.ticked;
    }
}

// Every line in another currency takes its price in the chosen one at the
// quotation's own rates; a code not in DOVIZ is refused with its warning.
TEST_P(QuotationLineEditing, TheLinesCurrencyChangesAtTheQuotationsRates)
{
    const auto doc = newQuotation("130");
    Dataset &h = doc->teklif;
    Dataset &l = doc->tekhar;
    set(h, "USDDOVKUR", 25);
    ASSERT_FALSE(l.isEditing()) << "the rates recompute every line; the empty one went";
    l.append();
    set(l, "STOKKOD", s("POMPA"));
    set(l, "MIKTAR", 1);
    l.append();
    set(l, "STOKKOD", s("VANA"));
    set(l, "MIKTAR", 2);
    l.post();
    messages.clear();

    dialogs.answerInput(s("x"));
    quotations::changeLineCurrencies(session(), *doc);
    EXPECT_EQ(messages.shown().size(), 2) << "the code check's question, then the warning";
    EXPECT_EQ(messages.lastText(), s("Tanımlı döviz kodu giriniz."));
    l.first();
    EXPECT_EQ(text(l, "DOVKOD"), s("TL"));

    messages.clear();
    dialogs.answerInput(s("d"));
    quotations::changeLineCurrencies(session(), *doc);
    EXPECT_EQ(messages.takeTexts(), QStringList{s("Döviz kodları değiştirildi.")});
    EXPECT_EQ(h.state(), Dataset::State::Insert);
    l.first();
    EXPECT_EQ(text(l, "DOVKOD"), s("D"));
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 4);
    l.next();
    EXPECT_EQ(text(l, "DOVKOD"), s("D"));
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 10) << "already in dollars";
    EXPECT_DOUBLE_EQ(number(l, "TUTAR"), 20);

    dialogs.answerInput(std::nullopt);
    quotations::changeLineCurrencies(session(), *doc);
    EXPECT_TRUE(messages.shown().isEmpty()) << "cancelled";
}

// The price refresh takes the card's price for the lines in the card's unit
// and currency only.
TEST_P(QuotationLineEditing, ThePriceRefreshSkipsOtherUnitsAndCurrencies)
{
    const auto doc = newQuotation("130");
    Dataset &l = doc->tekhar;
    const struct
    {
        const char *code;
        const char *unit;
        const char *currency;
        double typed;
        double refreshed;
    } lines[] = {
        {"POMPA", "ADET", "TL", 50, 100},
        {"POMPA", "KOLI", "TL", 7, 7},
        {"VANA", "ADET", "TL", 3, 3},
        {"VANA", "ADET", "D", 4, 10},
    };
    bool first = true;
    for (const auto &line : lines) {
        if (!first)
            l.append();
        first = false;
        set(l, "STOKKOD", s(line.code));
        set(l, "BIRIM", s(line.unit));
        set(l, "DOVKOD", s(line.currency));
        set(l, "MIKTAR", 1);
        set(l, "FIYAT", line.typed);
        l.post();
    }
    messages.clear();
    messages.answer(core::mesajSonucu::Hayir);
    quotations::refreshStockPrices(session(), *doc);
    l.first();
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 50) << "Hayır changes nothing";

    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    quotations::refreshStockPrices(session(), *doc);
    EXPECT_EQ(messages.lastText(), s("Stok fiyatları değiştirildi."));
    int recNo = 0;
    for (l.first(); !l.eof(); l.next()) {
        const auto &line = lines[recNo++];
        EXPECT_DOUBLE_EQ(number(l, "FIYAT"), line.refreshed) << line.code << " " << line.unit << " " << line.currency;
        EXPECT_DOUBLE_EQ(number(l, "TUTAR"), line.refreshed) << line.code;
        EXPECT_EQ(text(l, "DOVKOD"), s(line.currency));
    }
    EXPECT_EQ(recNo, 4);
}

// A permanent re-sort orders the lines by the column, empty values first,
// texts in Turkish order, equal values in their order, and numbers them
// 1, 2, 3 … in SIRANO; Hayır leaves them.
TEST_P(QuotationLineEditing, AReSortRenumbersTheLines)
{
    const auto doc = newQuotation("130");
    Dataset &l = doc->tekhar;
    const char *names[] = {"Çay", "Bal", "", "Cam", "Bal"};
    const double quantities[] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        if (i)
            l.append();
        set(l, "STOKKOD", s("VANA"));
        set(l, "MIKTAR", quantities[i]);
        {
            const invoicing::NoChangeScope quiet(doc->NoChange);
            set(l, "ACIKLAMA", s(names[i]));
        }
        l.post();
    }
    messages.clear();
    messages.answer(core::mesajSonucu::Hayir);
    quotations::sortLinesPermanently(session(), *doc, s("ACIKLAMA"), s("Açıklama"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text,
              s("\"Açıklama\" alanına göre kalıcı olarak sıralama yapmak istediğinize emin misiniz?"));
    l.first();
    EXPECT_EQ(text(l, "ACIKLAMA"), s("Çay"));

    messages.answer(core::mesajSonucu::Evet);
    quotations::sortLinesPermanently(session(), *doc, s("ACIKLAMA"), s("Açıklama"));
    const char *sorted[] = {"", "Bal", "Bal", "Cam", "Çay"};
    const double sortedQuantities[] = {3, 2, 5, 4, 1};
    int place = 0;
    for (l.first(); !l.eof(); l.next()) {
        EXPECT_EQ(text(l, "ACIKLAMA"), s(sorted[place]));
        EXPECT_DOUBLE_EQ(number(l, "MIKTAR"), sortedQuantities[place]);
        EXPECT_EQ(value(l, "SIRANO").toInt(), place + 1);
        ++place;
    }
    EXPECT_EQ(place, 5);
}

// A package's components come in as typed lines, the empty first line
// gone, and the quotation totals them with its own routines.
TEST_P(QuotationLineEditing, APackagesComponentsAreTypedInAndTotalled)
{
    db().exec(s("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, KDV) VALUES ('CONTA', 'Conta', 'ADET', 1, 'TL', 18)"));
    db().exec(s("INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, FIYAT, SIRANO) VALUES "
                "('SET', 'POMPA', 2, 95, 1), ('SET', 'CONTA', 3, 10, 2)"));
    const auto doc = newQuotation("130");
    Dataset &h = doc->teklif;
    Dataset &l = doc->tekhar;
    quotations::QuotationLineSink sink(*doc);
    EXPECT_EQ(stock::addPackageLines(session().DBConn, sink, s("SET")), 2);
    ASSERT_EQ(l.recordCount(), 2);
    l.first();
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 95);
    EXPECT_DOUBLE_EQ(number(l, "TUTAR"), 190);
    l.next();
    EXPECT_DOUBLE_EQ(number(l, "TUTAR"), 30);
    EXPECT_DOUBLE_EQ(number(h, "ARATUTAR"), 220);
}

// The product picker's stocks become lines in stock order as if typed:
// the account's price of the unit, the stock's TEKGRUP1 and name
// (TEKHARSTOKACIK0), each line's amount; the quotation totalled.
TEST_P(QuotationLineEditing, PickedStocksBecomeLinesWithTheQuotationsOwnPrices)
{
    setParameter(s("TEKHARSTOKACIK0"), s("E"));
    const auto doc = newQuotation("120");
    doc->tekhar.cancel();
    stock::ProductPick pick(session(), stock::PickSender::Quotation);
    pick.SorguAc();
    for (const auto &[code, quantity] : {std::pair{s("VANA"), 3.0}, std::pair{s("POMPA"), 2.0}}) {
        ASSERT_TRUE(pick.list().locate(s("STOKKOD"), code));
        pick.list().edit();
        pick.list().fieldByName(s("TMIKTAR")).setValue(quantity);
        pick.list().post();
    }
    quotations::QuotationLineSink sink(*doc);
    pick.transfer(sink);
    Dataset &l = doc->tekhar;
    ASSERT_EQ(l.recordCount(), 2);
    l.first();
    EXPECT_EQ(text(l, "STOKKOD") + u' ' + text(l, "BIRIM") + u' ' + text(l, "TEKGRUP1") + u' ' + text(l, "ACIKLAMA"),
              s("POMPA ADET G1 Pompa"));
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 90);
    EXPECT_DOUBLE_EQ(number(l, "TUTAR"), 180);
    l.next();
    EXPECT_EQ(text(l, "STOKKOD") + u' ' + text(l, "DOVKOD"), s("VANA D"));
    EXPECT_DOUBLE_EQ(number(l, "MIKTAR"), 3);
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 10);
    EXPECT_GT(number(doc->teklif, "ARATUTAR"), 180);
}

// With no lines the stock lookup holds no rows; with lines, their stocks.
TEST_P(QuotationLineEditing, TheStockLookupHoldsTheLinesStocks)
{
    const auto doc = newQuotation("130");
    doc->tekhar.cancel();
    doc->stokqryupd();
    EXPECT_EQ(doc->stoklar.recordCount(), 0);
    doc->tekhar.append();
    set(doc->tekhar, "STOKKOD", s("VANA"));
    doc->tekhar.post();
    EXPECT_EQ(doc->stoklar.recordCount(), 1);
}

VEXA_INSTANTIATE_BACKENDS(QuotationLineEditing);

} // namespace
