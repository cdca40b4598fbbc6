#include "invoicing/documents/stockdocument.h"

#include "invoicing/waybills/waybillkinds.h"
#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::SlipOpening;
using invoicing::StockDocument;

namespace {

/// A customer 120 with discounts 5 and 3, 30 days of credit and the
/// e-waybill flag; a supplier 320 without; screws (VIDA, "Vida") in pieces
/// at 18 % VAT priced 4; depot D1 the default; 10 March 2025.
class WaybillDocument : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        session().Bugun = QDate(2025, 3, 10);
        setParameter(QStringLiteral("KDV"), QStringLiteral("18"));
        setParameter(QStringLiteral("STK_DEPO"), QStringLiteral("D1"));
        exec("INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3, VALOR, EIRSKES, EFATKES) VALUES "
             "('120', 'Müşteri', 5, 3, 0, 30, '1', '0'), ('320', 'Tedarikçi', 0, 0, 0, 0, '1', '1')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, OK1) VALUES "
             "('VIDA', 'Vida', 'ADET', 18, 4, 'TL', 2, 'TL', 'OZ1')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('VIDA', 'KUTU', 12)");
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')");
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    /// A waybill of `kind` opened as from its menu, with a new header on
    /// `account` (blank: none).
    std::unique_ptr<StockDocument> waybill(const char *kind, const char *account = "120", double project = 0)
    {
        auto d = std::make_unique<StockDocument>(session(), SlipOpening::waybill(QString::fromUtf8(kind), project));
        d->header.open();
        d->header.append();
        if (*account)
            set(d->header, "KODU", QLatin1String(account));
        d->lines.open();
        return d;
    }

    static QString text(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }
    static double number(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asFloat(); }
    static QDate date(const platform::Dataset &d, const char *field)
    {
        return d.fieldByName(QLatin1String(field)).asDateTime().date();
    }
    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }
};

// A new waybill of each kind, and of a slip kind a conversion passes: its
// key from IRSMREFNO, not invoiced, the working date, zero totals, the
// default VAT, currency and depot, the opener's project and the kind's
// direction.
TEST_P(WaybillDocument, ANewWaybillTakesItsKeyDefaultsAndDirection)
{
    setParameter(QStringLiteral("YETKIKODUOTM"), QStringLiteral("E"));
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES (:KNO, 'YK1')"),
              {{QStringLiteral("KNO"), session().KullaniciKodu}});
    double previous = 0;
    for (const char *kind : {"Alış", "Satış", "İade alınan", "Konsinye çıkış", "Numune giriş", "Depo Transfer"}) {
        SCOPED_TRACE(kind);
        const auto d = waybill(kind, "", 7);
        const platform::Dataset &h = d->header;
        EXPECT_GT(number(h, "FISNO"), previous) << "the next key of IRSMREFNO";
        previous = number(h, "FISNO");
        EXPECT_EQ(text(h, "FISTURU"), QString::fromUtf8(kind));
        EXPECT_EQ(text(h, "GC"), invoicing::waybillGc(QString::fromUtf8(kind), QString()));
        EXPECT_EQ(number(h, "FATFISNO"), 0);
        EXPECT_EQ(date(h, "TARIH"), QDate(2025, 3, 10));
        EXPECT_FALSE(h.fieldByName(QStringLiteral("ISAAT")).isNull());
        EXPECT_FALSE(h.fieldByName(QStringLiteral("SSAAT")).isNull());
        for (const char *zero : {"TOPTUTAR", "FISKONTO", "FISKONTO5", "SISKONTO", "KDVTOP", "GENTOP", "GENTOPC"})
            EXPECT_EQ(number(h, zero), 0) << zero;
        EXPECT_EQ(number(h, "FKDV"), 18);
        EXPECT_EQ(text(h, "DOVKOD"), QStringLiteral("TL"));
        EXPECT_EQ(text(h, "DEPOKOD"), QStringLiteral("D1"));
        EXPECT_EQ(text(h, "YETKIKODU"), QStringLiteral("YK1"));
        EXPECT_EQ(number(h, "PRJNO"), 7);
        EXPECT_TRUE(d->startedAsNew);
        EXPECT_TRUE(d->isWaybill());
        EXPECT_EQ(d->headerTable(), QStringLiteral("IRSM"));
    }
    EXPECT_EQ(waybill("Depo Transfer")->header.fieldByName(QStringLiteral("GC")).asString(), QStringLiteral("C"));
    // A changed kind turns the direction.
    const auto d = waybill("Satış");
    set(d->header, "FISTURU", QStringLiteral("Alış"));
    EXPECT_EQ(text(d->header, "GC"), QStringLiteral("G"));
}

// A new line carries the waybill's key in IFISNO and waits for the
// invoice's in FISNO; the header's date, kind, direction, depot, staff and
// lot, the account's discounts, the form's project.
TEST_P(WaybillDocument, ANewLineTakesTheWaybillsKeyInIfisno)
{
    const auto d = waybill("Satış", "120", 4);
    set(d->header, "LOTNO", QStringLiteral("L1"));
    set(d->header, "PKODU", QStringLiteral("P7"));
    d->lines.append();
    const platform::Dataset &l = d->lines;
    EXPECT_EQ(number(l, "IFISNO"), number(d->header, "FISNO"));
    EXPECT_EQ(number(l, "FISNO"), 0);
    EXPECT_EQ(text(l, "MD"), QStringLiteral("M"));
    EXPECT_EQ(text(l, "GC"), QStringLiteral("C"));
    EXPECT_EQ(text(l, "FISTURU"), QString::fromUtf8("Satış"));
    EXPECT_EQ(date(l, "TARIH"), QDate(2025, 3, 10));
    EXPECT_EQ(text(l, "DEPOKOD"), QStringLiteral("D1"));
    EXPECT_EQ(text(l, "LOTNO"), QStringLiteral("L1"));
    EXPECT_EQ(text(l, "PKODU"), QStringLiteral("P7"));
    EXPECT_EQ(number(l, "ISKONTO"), 5);
    EXPECT_EQ(number(l, "ISKONTO2"), 3);
    EXPECT_EQ(number(l, "PRJNO"), 4);
    EXPECT_EQ(number(l, "KDV"), 18);
    EXPECT_EQ(number(l, "MIKTAR"), 1);
    EXPECT_EQ(number(l, "BCARPAN"), 1);
    EXPECT_EQ(number(l, "REFNOK"), 0);
    EXPECT_EQ(number(l, "SIRANO"), number(l, "REFNO"));
    EXPECT_EQ(text(l, "GARANTI"), QStringLiteral("H"));
    EXPECT_EQ(text(l, "HASARLI"), QStringLiteral("H"));
}

// The account sets an empty due date and, on sales and given returns, the
// e-waybill flag (not the e-invoice one); a dash completes among the
// waybills of the kind.
TEST_P(WaybillDocument, TheHeadersAccountAndNumber)
{
    const struct
    {
        const char *kind;
        const char *account;
        QDate due;
        const char *eirskes;
    } cases[] = {
        {"Satış", "120", QDate(2025, 4, 9), "1"},
        {"İade verilen", "320", QDate(2025, 3, 10), "1"},
        {"Alış", "120", QDate(2025, 4, 9), ""},
        {"Konsinye çıkış", "120", QDate(2025, 4, 9), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const auto d = waybill(c.kind, c.account);
        EXPECT_EQ(date(d->header, "FVADE"), c.due);
        EXPECT_EQ(text(d->header, "EIRSKES"), QLatin1String(c.eirskes));
    }

    exec("INSERT INTO IRSM (FISNO, FISTURU, EVRAKNO) VALUES (1, 'Satış', 'IR-17'), (2, 'Alış', 'IR-40')");
    exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (1, 'Satış', 'IR-90')");
    const auto sale = waybill("Satış");
    set(sale->header, "EVRAKNO", QStringLiteral("IR-"));
    EXPECT_EQ(text(sale->header, "EVRAKNO"), QStringLiteral("IR-18")) << "the waybills of the kind, not the slips";
    const auto purchase = waybill("Alış");
    set(purchase->header, "EVRAKNO", QStringLiteral("-"));
    EXPECT_EQ(text(purchase->header, "EVRAKNO"), QStringLiteral("41")) << "a lone dash: the next of every tail";
}

// The item proposes its price and, with IRSSTACIK, its name as the line's
// text; the line's codes are checked, the model and product codes in their
// lists; a line of an order or a request stays, any other goes.
TEST_P(WaybillDocument, TheLinesItemCodesAndDeletion)
{
    setParameter(QStringLiteral("IRSSTACIK"), QStringLiteral("E"));
    exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('BOYLER', 'M1'), ('BRULOR', 'U1')");
    const auto d = waybill("Satış");
    platform::Dataset &l = d->lines;
    l.append();
    set(l, "STOKKOD", QStringLiteral("VIDA"));
    EXPECT_EQ(number(l, "FIYAT"), 4);
    EXPECT_EQ(text(l, "ACIKLAMA"), QStringLiteral("Vida"));
    EXPECT_EQ(text(l, "OK1"), QStringLiteral("OZ1")) << "the item's special code shown";

    const struct
    {
        const char *column;
        const char *typed;
        bool kept;
    } codes[] = {
        {"MODEL", "M1", true}, {"MODEL", "U1", false}, {"URUN", "U1", true}, {"URUN", "M1", false},
        {"DEPOKODK", "D2", true}, {"DEPOKODK", "D9", false}, {"PRJNO", "0", true}, {"PLAKA", "0", true},
        {"PLAKA", "06 ZZ 99", true},
    };
    for (const auto &c : codes) {
        messages.clear();
        messages.answer(core::mesajSonucu::Hayir);
        const QString before = text(l, c.column);
        EXPECT_EQ(run([&] { set(l, c.column, QString::fromUtf8(c.typed)); }), c.kept) << c.column << " " << c.typed;
        EXPECT_EQ(text(l, c.column), c.kept ? QString::fromUtf8(c.typed) : before) << c.column << " " << c.typed;
    }
    l.post();
    d->retotal();
    EXPECT_DOUBLE_EQ(number(d->header, "GENTOP"), 4.35) << "4 less 5 % and 3 %, with 18 % VAT";

    l.append();
    set(l, "STOKKOD", QStringLiteral("VIDA"));
    set(l, "SIPHNO", 55);
    l.post();
    messages.clear();
    EXPECT_FALSE(run([&] { l.deleteRecord(); }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Sipariş bağlantısı var"));
    EXPECT_EQ(l.recordCount(), 2);
    l.first();
    l.deleteRecord();
    EXPECT_EQ(l.recordCount(), 1) << "a waybill's own line goes, though it has an IFISNO";
}

// While the document is loading (NoChange) a new header is refused, a slip's
// and a waybill's alike: no row is left without its key.
TEST_P(WaybillDocument, ANewHeaderIsRefusedWhileTheDocumentLoads)
{
    const struct
    {
        const char *what;
        SlipOpening opening;
    } cases[] = {{"slip", SlipOpening{}}, {"waybill", SlipOpening::waybill(QString::fromUtf8("Satış"))}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StockDocument d(session(), c.opening);
        d.header.open();
        d.NoChange = true;
        EXPECT_FALSE(run([&] { d.header.append(); }));
        EXPECT_EQ(d.header.recordCount(), 0);
        EXPECT_FALSE(d.startedAsNew);
    }
}

// The balance warning on leaving the quantity speaks on sales only.
TEST_P(WaybillDocument, OnlyASaleWarnsOfTheBalance)
{
    setParameter(QStringLiteral("STK_BAKIYE_UYAR"), QStringLiteral("E"));
    for (const char *kind : {"Satış", "Konsinye çıkış"}) {
        const auto d = waybill(kind);
        d->lines.append();
        set(d->lines, "STOKKOD", QStringLiteral("VIDA"));
        set(d->lines, "MIKTAR", 5);
        messages.clear();
        run([&] { d->columnLeft(QStringLiteral("MIKTAR")); });
        EXPECT_EQ(messages.takeTexts().isEmpty(), QString::fromUtf8(kind) != QString::fromUtf8("Satış")) << kind;
    }
}

// A stored waybill's own lines are those of its IFISNO, an invoice's key in
// FISNO or not; no counterpart, no other waybill's, no slip's; the service
// ticket it delivered and the names of its codes.
TEST_P(WaybillDocument, TheWaybillsOwnLinesAndItsCodesNames)
{
    exec("INSERT INTO IRSM (FISNO, FISTURU, KODU, TEPKODU) VALUES (5, 'Satış', '120', 'P1')");
    exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P1', 'Ali Veli')");
    exec("INSERT INTO ARZ (AFIS, KODU, IREFNO, FATREFNO) VALUES (9, '120', 5, 0), (7, '120', 6, 5)");
    exec("INSERT INTO STOKHAR (REFNO, REFNOK, IFISNO, FISNO, SIRANO, STOKKOD) VALUES "
         "(11, 0, 5, 700, 2, 'VIDA'), (12, NULL, 5, 0, 1, 'VIDA'), (13, 11, 5, 700, 3, 'VIDA'), "
         "(14, 0, 6, 0, 4, 'VIDA'), (15, 0, 0, 5, 5, 'VIDA')");
    StockDocument d(session(), SlipOpening::waybill(QString::fromUtf8("Satış")));
    d.header.open();
    d.header.append();
    for (const auto &[field, value] : {std::pair{"FISNO", QVariant(5)}, std::pair{"KODU", QVariant(QStringLiteral("120"))},
                                       std::pair{"TEPKODU", QVariant(QStringLiteral("P1"))}})
        set(d.header, field, value);
    d.header.post();
    d.loadLines();
    QList<int> refnos;
    for (d.lines.first(); !d.lines.eof(); d.lines.next())
        refnos << int(number(d.lines, "REFNO"));
    EXPECT_EQ(refnos, (QList<int>{12, 11})) << "in SIRANO order";
    EXPECT_EQ(text(d.header, "FIRMA"), QStringLiteral("Müşteri"));
    EXPECT_EQ(text(d.header, "TEADSOYAD"), QStringLiteral("Ali Veli"));
    EXPECT_EQ(text(d.lines, "STOKADI"), QStringLiteral("Vida"));
    ASSERT_EQ(d.arz.recordCount(), 1);
    EXPECT_EQ(d.arz.fieldByName(QStringLiteral("AFIS")).asFloat(), 9) << "the ticket delivered on it";
}

VEXA_INSTANTIATE_BACKENDS(WaybillDocument);

} // namespace
