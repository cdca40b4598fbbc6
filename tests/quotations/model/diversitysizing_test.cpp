#include "quotations/document/quotationdocument.h"
#include "quotations/save/quotationeditor.h"
#include "quotations/tools/sizing/diversitycatalogue.h"
#include "quotations/tools/sizing/diversitysizing.h"
#include "quotations/tools/sizing/sizingfigures.h"
#include "quotations/tools/sizing/sizingmessages.h"

#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using quotations::DiversityCatalogue;
using quotations::DiversitySizing;
using quotations::QuotationDocument;
using quotations::QuotationEditor;
using quotations::SizingFigures;
using quotations::SizingRow;

namespace {
namespace sizing {

/// The label texts of `figures` by their names.
QMap<QString, QString> texts(const SizingFigures &figures)
{
    QMap<QString, QString> out;
    for (const quotations::SizingLabel &label : figures.labels)
        out.insert(label.name, label.text);
    return out;
}

// Every label of the window from the rows alone: indoor rows ("I" exactly)
// count units and capacity, outdoor rows ("D") groups, capacity, joints and
// modules, every row its price; the discount, the piping on the discounted
// total and the grand total, each at the amount decimals.
TEST(SizingFigures, EveryLabelFollowsTheRows)
{
    const std::vector<SizingRow> rows{
        {.OK5 = u"I"_s, .MIKTAR = 3, .TOPLAMFIYAT = 300, .TGUC = 8.4},
        {.OK5 = u"I"_s, .MIKTAR = 2, .TOPLAMFIYAT = 400, .TGUC = 11.2},
        {.OK5 = u"D"_s, .MIKTAR = 1, .TOPLAMFIYAT = 1000, .TGUC = 16, .DUNITEF = 2, .FRH02 = 1, .M16 = 1, .S16 = 1,
         .M10 = 1, .S8 = 2},
        {.OK5 = u"D"_s, .MIKTAR = 1, .TOPLAMFIYAT = 800, .TGUC = 8, .DUNITEF = 1, .M18 = 0, .M14 = 1, .S14 = 1,
         .M12 = 1, .S12 = 0, .S10 = 0.5, .M8 = 1},
        // An accessory and a kind in the wrong case count only in the price.
        {.OK5 = QString(), .MIKTAR = 4, .TOPLAMFIYAT = 50, .TGUC = 5},
        {.OK5 = u"i"_s, .MIKTAR = 1, .TOPLAMFIYAT = 20, .TGUC = 3},
    };
    const SizingFigures f = quotations::captionyaz(rows, {.discount = 10, .piping = 5}, 2);
    const QMap<QString, QString> expected{
        {u"lblIcKapasite"_s, u"19,60"_s},   {u"lblDisKapasite"_s, u"24,00"_s}, {u"lblDiversite"_s, u"0,82"_s},
        {u"lblIcSayi"_s, u"5,00"_s},         {u"lblDisGrup"_s, u"2,00"_s},      {u"lblIcJoint"_s, u"3,00"_s},
        {u"lblDisJoint"_s, u"3,00"_s},       {u"lbl18Hp"_s, u"0,00"_s},         {u"lbl16Hp"_s, u"1,00"_s},
        {u"lbl14HpMaster"_s, u"1,00"_s},     {u"lbl14HpSlave"_s, u"1,00"_s},    {u"lbl12Hp"_s, u"1,00"_s},
        {u"lblFRH02"_s, u"1,00"_s},          {u"lbl10HpMaster"_s, u"1,00"_s},   {u"lbl10HpSlave"_s, u"0,50"_s},
        {u"lbl8HpSlave"_s, u"2,00"_s},       {u"lblDisToplam"_s, u"10,50"_s},   {u"lblToplam"_s, u"2.570,00"_s},
        {u"lblIskonto"_s, u"257,00"_s},      {u"lblIskontolu"_s, u"2.313,00"_s}, {u"lblBorulama"_s, u"115,65"_s},
        {u"lblGenelToplam"_s, u"2.428,65"_s},
    };
    EXPECT_EQ(texts(f), expected);
    EXPECT_EQ(f.labels.size(), 22);
    EXPECT_DOUBLE_EQ(f.diversity, 0.82) << "the ratio as shown";
    EXPECT_DOUBLE_EQ(f.outdoorTotal, 10.5);
    EXPECT_DOUBLE_EQ(f.piping, 115.65);
}

// Without outdoor capacity the diversity shows a bare "0" and every other
// figure is computed; more groups than units give a negative joint count;
// accessories alone give prices and no counts; no rate gives no piping.
TEST(SizingFigures, EdgesOfTheFigures)
{
    const struct
    {
        const char *what;
        std::vector<SizingRow> rows;
        const char16_t *label;
        const char16_t *text;
    } cases[] = {
        {"no outdoor capacity", {{.OK5 = u"I"_s, .MIKTAR = 2, .TOPLAMFIYAT = 100, .TGUC = 5}}, u"lblDiversite", u"0"},
        {"no outdoor capacity", {{.OK5 = u"I"_s, .MIKTAR = 2, .TOPLAMFIYAT = 100, .TGUC = 5}}, u"lblIcKapasite", u"5,00"},
        {"an outdoor row without capacity", {{.OK5 = u"D"_s, .MIKTAR = 1, .TGUC = 0}}, u"lblDiversite", u"0"},
        {"more groups than units",
         {{.OK5 = u"I"_s, .MIKTAR = 1, .TGUC = 2}, {.OK5 = u"D"_s, .MIKTAR = 3, .TGUC = 30}},
         u"lblIcJoint",
         u"-2,00"},
        {"accessories only", {{.OK5 = u"X"_s, .MIKTAR = 2, .TOPLAMFIYAT = 1234.5, .TGUC = 9}}, u"lblToplam", u"1.234,50"},
        {"accessories only", {{.OK5 = u"X"_s, .MIKTAR = 2, .TOPLAMFIYAT = 1234.5, .TGUC = 9}}, u"lblIcSayi", u"0,00"},
        {"no rates", {{.OK5 = u"X"_s, .MIKTAR = 1, .TOPLAMFIYAT = 99}}, u"lblBorulama", u"0,00"},
        {"no rates", {{.OK5 = u"X"_s, .MIKTAR = 1, .TOPLAMFIYAT = 99}}, u"lblGenelToplam", u"99,00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(quotations::captionyaz(c.rows, {}, 2)).value(QString::fromUtf16(c.label)), QString::fromUtf16(c.text))
            << c.what;
    for (const quotations::SizingLabel &label : quotations::startLabels())
        EXPECT_EQ(label.text, u"0"_s) << qPrintable(label.name);
}

/// One quotation without a window: its document and the editor that saves
/// it and holds its lock.
struct Quotation
{
    std::unique_ptr<QuotationDocument> document;
    std::unique_ptr<QuotationEditor> editor;

    Dataset &header() const { return document->teklif; }
    Dataset &lines() const { return document->tekhar; }
    double key() const { return header().fieldByName(u"FISNO"_s).asFloat(); }
};

void set(Dataset &d, const char *field, const QVariant &value)
{
    d.fieldByName(QLatin1String(field)).setValue(value);
}

QString textOf(const Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asString();
}

double number(const Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asFloat();
}

/// The catalogue of an installation: two indoor units and an outdoor unit
/// of the group KLM, a pipe without a kind, an indoor unit of the group
/// VRF; their stock cards, the piping stock MONTAJ, the customer 120.
class DiversitySizingTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.CarDecTeklif = 2;
        f.DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        setParameter(u"DIVERSITE"_s, u"MONTAJ"_s);
        exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, ACIKLAMA, BIRIM, SATFIYAT, SATPCNS, KDV, OK5, SGRUP1) VALUES "
             "('IC1', 'İç ünite 1', 'Duvar tipi', 'ADET', 100, 'TL', 20, 'I', 'KLM'), "
             "('IC2', 'İç ünite 2', 'Kaset', 'ADET', 200, 'TL', 20, 'I', 'KLM'), "
             "('DIS1', 'Dış ünite', 'VRF 10', 'ADET', 1000, 'TL', 20, 'D', 'KLM'), "
             "('BORU', 'Bakır boru', '', 'MT', 10, 'TL', 20, NULL, 'KLM'), "
             "('IC3', 'İç ünite 3', '', 'ADET', 300, 'D', 20, 'I', 'VRF'), "
             "('MONTAJ', 'Borulama ve montaj', '', 'GOTURU', 0, 'TL', 20, NULL, '')");
        exec("INSERT INTO TEKLIFDM (REFNO, STOKKOD, ACIK1, OK5, BIRIM, BIRIMFIYAT, SGRUP1, GUC, DJOIN, FRH01, MK10, SK8) VALUES "
             "(1, 'IC1', 'İç ünite 1', 'I', 'ADET', 100, 'KLM', 2.8, 0, 0, 0, 0), "
             "(2, 'IC2', 'İç ünite 2', 'I', 'ADET', 200, 'KLM', 5.6, 0, 0, 0, 0), "
             "(3, 'DIS1', 'Dış ünite', 'D', 'ADET', 1000, 'KLM', 28, 2, 1, 1, 1), "
             "(4, 'BORU', 'Bakır boru', NULL, 'MT', 10, 'KLM', 0, 0, 0, 0, 0), "
             "(5, 'IC3', 'İç ünite 3', 'I', 'ADET', 300, 'VRF', 4, 0, 0, 0, 0)");
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    /// A new sales quotation of the customer 120, being inserted.
    Quotation quotation(core::Session *in = nullptr)
    {
        core::Session &s = in ? *in : session();
        Quotation q;
        q.document = std::make_unique<QuotationDocument>(s, u"Verilen"_s);
        q.editor = std::make_unique<QuotationEditor>(s, *q.document);
        q.header().open();
        q.lines().open();
        q.header().append();
        set(q.header(), "KODU", u"120"_s);
        return q;
    }

    /// A quotation of one line (a pipe) saved.
    Quotation storedQuotation()
    {
        Quotation q = quotation();
        q.lines().append();
        set(q.lines(), "STOKKOD", u"BORU"_s);
        set(q.lines(), "MIKTAR", 5);
        q.lines().post();
        EXPECT_NO_THROW(q.editor->save()) << qPrintable(messages.lastText());
        return q;
    }

    /// The stored quotation `fisno` opened in `s`.
    Quotation opened(double fisno, core::Session &s)
    {
        Quotation q;
        q.document = std::make_unique<QuotationDocument>(s, u"Verilen"_s);
        q.editor = std::make_unique<QuotationEditor>(s, *q.document);
        q.header().open();
        q.lines().open();
        platform::QueryDataset row(s.DBConn);
        row.setSql(u"SELECT FISNO FROM TEKLIF WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisno}});
        row.open();
        q.editor->editor().Data2Temp(row);
        q.document->loadLines();
        return q;
    }

    /// The sizing of `q`, loaded.
    std::unique_ptr<DiversitySizing> sizingOf(const Quotation &q, core::Session *in = nullptr)
    {
        auto sizing = std::make_unique<DiversitySizing>(in ? *in : session(), q.key());
        sizing->load(q.header());
        return sizing;
    }

    /// Enters `quantity` on the row of catalogue key `refno`, as typed.
    static void enter(DiversitySizing &sizing, double refno, const QVariant &quantity)
    {
        ASSERT_TRUE(sizing.list.locate(u"REFNO"_s, refno));
        sizing.list.edit();
        set(sizing.list, "MIKTAR", quantity);
        sizing.list.post();
    }

    /// The quotation's stored sizing, "code:quantity" in key order.
    QStringList storedQuantities(double fisno)
    {
        platform::Query q(db(), u"SELECT STOKKOD, MIKTAR FROM TEKLIFDH WHERE TEKLIFREFNO = :K ORDER BY REFNO"_s);
        q.exec({{u"K"_s, fisno}});
        QStringList out;
        while (q.next())
            out << q.text(u"STOKKOD"_s) + u':' + QString::number(q.number(u"MIKTAR"_s));
        return out;
    }

    /// The lines of `q` as "code quantity price amount currency unit".
    static QStringList lineTexts(const Quotation &q)
    {
        QStringList out;
        const Dataset &l = q.lines();
        for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
            const auto at = [&](const char *field) { return l.valueAt(recNo, l.fieldByName(QLatin1String(field)).index()); };
            out << u"%1 %2 %3 %4 %5 %6"_s.arg(at("STOKKOD").toString())
                       .arg(at("MIKTAR").toDouble())
                       .arg(at("FIYAT").toDouble())
                       .arg(at("TUTAR").toDouble())
                       .arg(at("DOVKOD").toString(), at("BIRIM").toString());
        }
        return out;
    }
};

// A quantity entered (or emptied) gives the row's work columns; the filter
// shows every row until it is first set, then by group and kind; the
// figures cover the rows it shows.
TEST_P(DiversitySizingTest, TheQuantityDerivesTheWorkColumnsAndTheFilterTheRowsCounted)
{
    const Quotation q = quotation();
    const auto s = sizingOf(q);
    Dataset &l = s->list;
    ASSERT_EQ(l.recordCount(), 5);
    enter(*s, 3, 2);
    EXPECT_DOUBLE_EQ(number(l, "TOPLAMFIYAT"), 2000);
    EXPECT_DOUBLE_EQ(number(l, "TGUC"), 56);
    EXPECT_DOUBLE_EQ(number(l, "DUNITEF"), 4);
    EXPECT_DOUBLE_EQ(number(l, "M10"), 2);
    EXPECT_DOUBLE_EQ(number(l, "S8"), 2);
    EXPECT_DOUBLE_EQ(number(l, "FRH02"), 2);
    EXPECT_DOUBLE_EQ(number(l, "M18"), 0);
    enter(*s, 1, 4);
    enter(*s, 4, 30);
    enter(*s, 5, 1);
    enter(*s, 2, 3);
    enter(*s, 2, QVariant());
    EXPECT_DOUBLE_EQ(number(l, "TOPLAMFIYAT"), 0) << "an emptied quantity counts as 0";
    EXPECT_DOUBLE_EQ(number(l, "TGUC"), 0);

    const struct
    {
        bool set;
        const char *group;
        bool withoutKind;
        QList<int> shown;
        const char16_t *price;
    } cases[] = {
        {false, "", true, {1, 2, 3, 4, 5}, u"3.000,00"},
        {true, "KLM", false, {1, 2, 3}, u"2.400,00"},
        {true, " KLM ", true, {1, 2, 3, 4}, u"2.700,00"},
        {true, "", false, {1, 2, 3, 5}, u"2.700,00"},
        {true, "  ", true, {1, 2, 3, 4, 5}, u"3.000,00"},
    };
    for (const auto &c : cases) {
        DiversitySizing fresh(session(), q.key());
        fresh.load(q.header());
        for (const auto &[refno, quantity] : {std::pair{1, 4}, {3, 2}, {4, 30}, {5, 1}})
            enter(fresh, refno, quantity);
        if (c.set)
            fresh.setFilter(QLatin1String(c.group), c.withoutKind);
        QList<int> shown;
        for (int recNo = 1; recNo <= fresh.list.recordCount(); ++recNo)
            if (fresh.shown(recNo))
                shown << recNo;
        EXPECT_EQ(shown, c.shown) << c.group << c.withoutKind;
        EXPECT_EQ(texts(fresh.figures()).value(u"lblToplam"_s), QString::fromUtf16(c.price)) << c.group << c.withoutKind;
    }

    // Without outdoor capacity the diversity shows "0" and the rest its
    // figures; more groups than units give a negative joint count.
    DiversitySizing edges(session(), q.key());
    edges.load(q.header());
    enter(edges, 2, 1);
    QMap<QString, QString> shownTexts = texts(edges.figures());
    EXPECT_EQ(shownTexts.value(u"lblDiversite"_s), u"0"_s);
    EXPECT_EQ(shownTexts.value(u"lblIcKapasite"_s), u"5,60"_s);
    EXPECT_EQ(shownTexts.value(u"lblToplam"_s), u"200,00"_s);
    enter(edges, 3, 3);
    shownTexts = texts(edges.figures());
    EXPECT_EQ(shownTexts.value(u"lblIcJoint"_s), u"-2,00"_s);
    EXPECT_EQ(shownTexts.value(u"lblDiversite"_s), u"0,07"_s);
}

// "Aktar": the items at the catalogue's prices in their cards' currencies,
// the piping line on the discounted total, the header's four figures as
// shown, and after Evet the store; the quotation's own save writes them,
// and a failure of that save leaves the stored lines and header as they
// were.
TEST_P(DiversitySizingTest, TheTransferAddsTheItemsAtCataloguePricesAndThePipingOnTheDiscountedTotal)
{
    Quotation q = storedQuotation();
    const auto s = sizingOf(q);
    enter(*s, 1, 4);
    enter(*s, 3, 1);
    enter(*s, 5, 2);
    s->discountRate = 10;
    s->pipingRate = 5;
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    messages.answer(core::mesajSonucu::Evet);
    s->transfer(*q.document);
    EXPECT_EQ(messages.takeTexts(), (QStringList{quotations::messages::PipingQuestion, quotations::messages::StoreQuestion}));
    // P = 400 + 1000 + 600, N = 1800, B = 90.
    EXPECT_EQ(lineTexts(q), (QStringList{u"BORU 5 10 50 TL MT"_s, u"IC1 4 100 400 TL ADET"_s, u"DIS1 1 1000 1000 TL ADET"_s,
                                         u"IC3 2 300 600 D ADET"_s, u"MONTAJ 1 90 90 TL GOTURU"_s}));
    Dataset &h = q.header();
    EXPECT_TRUE(h.isEditing());
    EXPECT_DOUBLE_EQ(number(h, "DIVERSITE"), 0.69) << "(11.2 + 8) / 28 as shown";
    EXPECT_DOUBLE_EQ(number(h, "DIVISKONTO"), 10);
    EXPECT_DOUBLE_EQ(number(h, "DIVBORUBEDEL"), 5);
    EXPECT_DOUBLE_EQ(number(h, "DIVDISUNITE"), 3);
    EXPECT_EQ(storedQuantities(q.key()), (QStringList{u"IC1:4"_s, u"DIS1:1"_s, u"IC3:2"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIF WHERE DIVERSITE > 0"_s), 0) << "only the quotation's save writes its header";

    // A failure in the quotation's write changes neither its lines nor its header.
    exec("ALTER TABLE TEKLIF_LOG RENAME TO TEKLIF_LOG_YOK");
    EXPECT_THROW(q.editor->save(), platform::Abort);
    exec("ALTER TABLE TEKLIF_LOG_YOK RENAME TO TEKLIF_LOG");
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKHAR"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIF WHERE DIVERSITE IS NULL OR DIVERSITE = 0"_s), 1);

    q.editor->save();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKHAR"_s), 5);
    platform::Query stored(db(), u"SELECT DIVERSITE, DIVISKONTO, DIVBORUBEDEL, DIVDISUNITE FROM TEKLIF"_s);
    stored.exec();
    ASSERT_TRUE(stored.next());
    EXPECT_DOUBLE_EQ(stored.number(u"DIVERSITE"_s), 0.69);
    EXPECT_DOUBLE_EQ(stored.number(u"DIVISKONTO"_s), 10);
    EXPECT_DOUBLE_EQ(stored.number(u"DIVBORUBEDEL"_s), 5);
    EXPECT_DOUBLE_EQ(stored.number(u"DIVDISUNITE"_s), 3);
}

// A piping rate of 0 asks nothing about the piping line; Hayır to the store
// keeps the quotation's stored sizing.
TEST_P(DiversitySizingTest, NoPipingAmountAsksNothingAndHayirStoresNothing)
{
    const Quotation q = quotation();
    const auto s = sizingOf(q);
    enter(*s, 2, 1);
    s->discountRate = 10;
    messages.clear();
    s->transfer(*q.document);
    EXPECT_EQ(messages.takeTexts(), QStringList{quotations::messages::StoreQuestion});
    EXPECT_EQ(lineTexts(q), QStringList{u"IC2 1 200 200 TL ADET"_s});
    EXPECT_EQ(storedQuantities(q.key()), QStringList());
    EXPECT_DOUBLE_EQ(number(q.header(), "DIVERSITE"), 0);
    EXPECT_DOUBLE_EQ(number(q.header(), "DIVBORUBEDEL"), 0) << "an empty rate is 0";
}

// A transfer that cannot end (the piping code missing, a line the quotation
// refuses, the quotation held by another workstation) leaves the lines,
// the header's figures and the stored sizing as they were.
TEST_P(DiversitySizingTest, ATransferThatCannotEndLeavesTheQuotationAsItWas)
{
    const struct
    {
        const char *what;
        std::function<void(DiversitySizing &)> arrange;
        bool heldElsewhere;
        const char16_t *told;
    } cases[] = {
        {"the piping code missing",
         [this](DiversitySizing &) { setParameter(u"DIVERSITE"_s, u"YOKKOD"_s); },
         false,
         u"YOKKOD\n\n Kod bulunamadı. Yeni Kayıt?"},
        {"a line refused", [](DiversitySizing &s) { enter(s, 4, 1e13); }, false, u"4. satır (BORU): Tutar çok büyük"},
        {"the lock held", [](DiversitySizing &) {}, true, u"Kayıt şu an kullanımdadır."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM TEKLIFDH");
        setParameter(u"DIVERSITE"_s, u"MONTAJ"_s);
        Quotation stored = storedQuotation();
        auto other = newSession(u"8"_s);
        other->slot<core::Formats>() = session().slot<core::Formats>();
        std::optional<Quotation> theirs;
        if (c.heldElsewhere) {
            theirs = opened(stored.key(), *other);
            theirs->header().edit();
        }
        const auto s = sizingOf(stored);
        enter(*s, 1, 2);
        enter(*s, 3, 1);
        s->pipingRate = 10;
        c.arrange(*s);
        const QStringList before = lineTexts(stored);
        messages.clear();
        messages.answer(core::mesajSonucu::Evet);
        EXPECT_THROW(s->transfer(*stored.document), platform::Abort);
        EXPECT_TRUE(messages.lastText().startsWith(QString::fromUtf16(c.told))) << qPrintable(messages.lastText());
        EXPECT_EQ(lineTexts(stored), before);
        EXPECT_DOUBLE_EQ(number(stored.header(), "DIVBORUBEDEL"), 0);
        EXPECT_EQ(storedQuantities(stored.key()), QStringList());
        if (theirs)
            theirs->header().cancel();
        if (stored.header().isEditing())
            stored.header().cancel();
        exec("DELETE FROM TEKHAR");
        exec("DELETE FROM TEKLIF");
    }
}

// "Kaydet" replaces the quotation's stored sizing by the rows the filter
// shows; a reopened sizing takes each stored quantity to the first row of
// its code, totals it at the card's price of today, skips a code the
// catalogue lost and takes the header's rates, while a transfer keeps the
// catalogue's price.
TEST_P(DiversitySizingTest, AStoreKeepsTheShownRowsAndAReopenedSizingTotalsAtTheCardsNewPrice)
{
    Quotation q = quotation();
    {
        const auto s = sizingOf(q);
        enter(*s, 1, 9);
        s->store(*q.document);
        enter(*s, 1, 2);
        enter(*s, 4, 50);
        enter(*s, 5, 3);
        s->setFilter(u"KLM"_s, true);
        s->discountRate = 7;
        s->store(*q.document);
    }
    EXPECT_EQ(storedQuantities(q.key()), (QStringList{u"IC1:2"_s, u"BORU:50"_s})) << "the hidden VRF row is left out";
    EXPECT_DOUBLE_EQ(number(q.header(), "DIVISKONTO"), 7);
    EXPECT_DOUBLE_EQ(number(q.header(), "DIVBORUBEDEL"), 0);

    exec("UPDATE STOK SET SATFIYAT = 130 WHERE STOKKOD = 'IC1'");
    exec("INSERT INTO TEKLIFDM (REFNO, STOKKOD, OK5, BIRIMFIYAT, SGRUP1, GUC) VALUES (6, 'IC1', 'I', 100, 'KLM', 2.8)");
    exec("INSERT INTO TEKLIFDH (REFNO, TEKLIFREFNO, STOKKOD, MIKTAR) SELECT 99, TEKLIFREFNO, 'SILINDI', 4 FROM TEKLIFDH "
         "WHERE STOKKOD = 'IC1'");
    const auto reopened = sizingOf(q);
    Dataset &l = reopened->list;
    ASSERT_TRUE(l.locate(u"REFNO"_s, 1));
    EXPECT_DOUBLE_EQ(number(l, "MIKTAR"), 2);
    EXPECT_DOUBLE_EQ(number(l, "TOPLAMFIYAT"), 260) << "the card's price of today";
    EXPECT_DOUBLE_EQ(number(l, "TGUC"), 5.6);
    ASSERT_TRUE(l.locate(u"REFNO"_s, 6));
    EXPECT_TRUE(l.fieldByName(u"MIKTAR"_s).isNull()) << "the second row of the code gets nothing";
    EXPECT_EQ(reopened->discountRate, std::optional<double>(7));
    EXPECT_EQ(reopened->pipingRate, std::optional<double>(0));
    EXPECT_EQ(texts(reopened->figures()).value(u"lblToplam"_s), u"760,00"_s);
    messages.clear();
    reopened->transfer(*q.document);
    EXPECT_EQ(lineTexts(q), (QStringList{u"IC1 2 100 200 TL ADET"_s, u"BORU 50 10 500 TL MT"_s}));
}

// A sizing opened on a quotation refuses to write into another the form
// has turned to.
TEST_P(DiversitySizingTest, TheSizingWritesOnlyIntoItsOwnQuotation)
{
    const Quotation q = quotation();
    DiversitySizing s(session(), q.key() + 1);
    s.load(q.header());
    enter(s, 1, 1);
    const QStringList lines = lineTexts(q);
    messages.clear();
    EXPECT_THROW(s.store(*q.document), platform::Abort);
    EXPECT_EQ(messages.lastText(), quotations::messages::SizingQuotationGone);
    EXPECT_THROW(s.transfer(*q.document), platform::Abort);
    EXPECT_EQ(lineTexts(q), lines);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIFDH"_s), 0);
}

/// The catalogue's stock codes in key order, each "key:code".
QStringList catalogueOrder(platform::Database &db)
{
    platform::Query q(db, u"SELECT REFNO, STOKKOD FROM TEKLIFDM ORDER BY REFNO"_s);
    q.exec();
    QStringList out;
    while (q.next())
        out << QString::number(q.number(u"REFNO"_s)) + u':' + q.text(u"STOKKOD"_s);
    return out;
}

// A row moves up or down by swapping keys with its neighbour, the moved
// row staying current; the first row going up and the last going down stay.
TEST_P(DiversitySizingTest, ACatalogueRowMovesByItsNeighboursKey)
{
    DiversityCatalogue c(session());
    c.teklifdm.open();
    ASSERT_TRUE(c.teklifdm.locate(u"REFNO"_s, 3));
    c.KayitTasi(quotations::CatalogueMove::Up);
    EXPECT_EQ(catalogueOrder(db()), (QStringList{u"1:IC1"_s, u"2:DIS1"_s, u"3:IC2"_s, u"4:BORU"_s, u"5:IC3"_s}));
    EXPECT_EQ(textOf(c.teklifdm, "STOKKOD"), u"DIS1"_s);
    c.KayitTasi(quotations::CatalogueMove::Up);
    c.KayitTasi(quotations::CatalogueMove::Up);
    EXPECT_EQ(catalogueOrder(db()), (QStringList{u"1:DIS1"_s, u"2:IC1"_s, u"3:IC2"_s, u"4:BORU"_s, u"5:IC3"_s}));
    ASSERT_TRUE(c.teklifdm.locate(u"REFNO"_s, 5));
    c.KayitTasi(quotations::CatalogueMove::Down);
    c.KayitTasi(quotations::CatalogueMove::Up);
    EXPECT_EQ(catalogueOrder(db()), (QStringList{u"1:DIS1"_s, u"2:IC1"_s, u"3:IC2"_s, u"4:IC3"_s, u"5:BORU"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIFDM WHERE REFNO < 0"_s), 0);
}

// Two workstations moving other rows at the same time never meet on a
// temporary key: each row's own key, negated, stands in for it.
TEST_P(DiversitySizingTest, TwoCatalogueMovesAtOnceDoNotWaitOnEachOtherOnPostgres)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite has one writer at a time";
    auto other = newSession(u"8"_s);
    DiversityCatalogue theirs(*other);
    theirs.teklifdm.open();
    DiversityCatalogue ours(session());
    ours.teklifdm.open();
    platform::Transaction open(other->DBConn);
    ASSERT_TRUE(theirs.teklifdm.locate(u"REFNO"_s, 2));
    theirs.KayitTasi(quotations::CatalogueMove::Up);
    session().DBConn.exec(u"SET lock_timeout = 2000"_s);
    ASSERT_TRUE(ours.teklifdm.locate(u"REFNO"_s, 5));
    EXPECT_NO_THROW(ours.KayitTasi(quotations::CatalogueMove::Up));
    open.commit();
    EXPECT_EQ(catalogueOrder(db()), (QStringList{u"1:IC2"_s, u"2:IC1"_s, u"3:DIS1"_s, u"4:IC3"_s, u"5:BORU"_s}));
}

// A stock code must be a card: a typed unknown one is refused after the
// offer of a new card; a chosen one another row lists is warned about and
// taken; either way the row takes the card's texts, kind, unit, price and
// group, and is written at once with its key from the counter.
TEST_P(DiversitySizingTest, ACatalogueCodeMustBeACardAndOneListedTwiceIsOnlyWarned)
{
    DiversityCatalogue c(session());
    c.teklifdm.open();
    c.teklifdm.append();
    const double key = number(c.teklifdm, "REFNO");
    EXPECT_GT(key, 5);
    messages.clear();
    EXPECT_THROW(set(c.teklifdm, "STOKKOD", u"YOK"_s), platform::Abort);
    EXPECT_EQ(messages.lastText(), u"YOK\n\n Kod bulunamadı. Yeni Kayıt?"_s);
    EXPECT_TRUE(c.teklifdm.fieldByName(u"STOKKOD"_s).isNull());
    messages.clear();
    set(c.teklifdm, "STOKKOD", u"MONTAJ"_s);
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_EQ(textOf(c.teklifdm, "BIRIM"), u"GOTURU"_s);
    c.teklifdm.post();

    c.teklifdm.append();
    c.stockChosen(u"IC3"_s);
    EXPECT_EQ(messages.takeTexts(), QStringList{quotations::messages::StockAlreadyListed});
    platform::Query row(db(), u"SELECT ACIK1, ACIK2, OK5, BIRIM, BIRIMFIYAT, SGRUP1 FROM TEKLIFDM WHERE REFNO = :R"_s);
    row.exec({{u"R"_s, number(c.teklifdm, "REFNO")}});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(u"ACIK1"_s), u"İç ünite 3"_s);
    EXPECT_EQ(row.text(u"OK5"_s), u"I"_s);
    EXPECT_EQ(row.text(u"BIRIM"_s), u"ADET"_s);
    EXPECT_DOUBLE_EQ(row.number(u"BIRIMFIYAT"_s), 300);
    EXPECT_EQ(row.text(u"SGRUP1"_s), u"VRF"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIFDM"_s), 7);
}

VEXA_INSTANTIATE_BACKENDS(DiversitySizingTest);

} // namespace sizing
} // namespace
