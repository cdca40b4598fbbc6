#include "orders/delivery/deliverymessages.h"
#include "orders/delivery/orderdelivery.h"
#include "orders/kinds/orderkinds.h"
#include "tests/orders/model/ordertest.h"

#include "core/messages/messageservice.h"
#include "documents/deliveries/siparisteslimguncelle.h"
#include "documents/documentsmessages.h"
#include "invoicing/addlines/satirekle.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipeditor.h"
#include "invoicing/waybills/save/waybillsave.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::DeliveryTarget;
using orders::OrderDelivery;
using platform::Dataset;
using vexa::testing::Order;

namespace {

/// The new waybill or invoice a conversion fills, saved as its form saves it.
struct Target
{
    std::unique_ptr<invoicing::StockDocument> document;
    std::unique_ptr<invoicing::SlipEditor> editor;

    double key() const { return document->header.fieldByName(u"FISNO"_s).asFloat(); }
};

/// The orders' firm with the default depot D1, and a stored order of
/// `kind` that may be shipped.
class OrderDeliveryTest : public vexa::testing::OrderTest
{
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        if (IsSkipped())
            return;
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
        exec("UPDATE STOK SET STOKTIPI = 'S'");
    }

    double count(const QString &sql, const platform::SqlParams &params = {})
    {
        platform::Query q(db(), sql);
        q.exec(params);
        return q.next() ? q.value(0).toDouble() : -1;
    }
    QString value(const QString &sql, const platform::SqlParams &params = {})
    {
        platform::Query q(db(), sql);
        q.exec(params);
        return q.next() ? q.value(0).toString() : QString();
    }

    /// A stored order of `kind` on C1 (S1 for a given one) with lines of
    /// ten screws and ten boxes, approved for shipping on 6 March 2024;
    /// `given` is each line's VERILEN as stored.
    double storedOrder(const QString &kind, const QString &mark, QList<double> given)
    {
        Order o = order(session(), kind, mark);
        o.header().append();
        set(o.header(), "KODU", kind.contains(u"verilen"_s, Qt::CaseInsensitive) ? u"S1"_s : u"C1"_s);
        set(o.header(), "EVRAKNO", u"SP-%1"_s.arg(++m_orders));
        addLine(o, "VIDA", 10, 5);
        addLine(o, "KUTU", 10, 3);
        EXPECT_TRUE(save(o)) << qPrintable(messages.lastText());
        const double key = o.key();
        db().exec(u"UPDATE SIPM SET SIPONAY = 'Sevkedilebilir', SEVKTAR = :D, FISTURU2 = :T WHERE SIPNO = :N"_s,
                  {{u"D"_s, platform::civilDateTime(QDate(2024, 3, 6))}, {u"T"_s, mark}, {u"N"_s, key}});
        setGiven(key, given);
        return key;
    }

    /// Each line's VERILEN as stored, in line order.
    void setGiven(double sipno, const QList<double> &given)
    {
        platform::Query keys(db(), u"SELECT SIPHNO FROM SIPH WHERE SIPNO = :N ORDER BY SIRANO"_s);
        keys.exec({{u"N"_s, sipno}});
        QList<double> lines;
        while (keys.next())
            lines << keys.value(0).toDouble();
        keys.finish();
        for (int i = 0; i < lines.size() && i < given.size(); ++i)
            db().exec(u"UPDATE SIPH SET VERILEN = :V WHERE SIPHNO = :K"_s, {{u"V"_s, given.at(i)}, {u"K"_s, lines.at(i)}});
    }

    /// The order as its form shows it, in `s` (the test's session when none).
    Order shown(double sipno, const QString &mark = {}, core::Session *s = nullptr)
    {
        core::Session &in = s ? *s : session();
        const QString kind = in.DBConn.scalar(u"SELECT FISTURU FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, sipno}}).toString();
        Order o = order(in, kind, mark);
        platform::QueryDataset row(in.DBConn);
        row.setSql(u"SELECT SIPNO FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, sipno}});
        row.open();
        o.editor->editor().Data2Temp(row);
        o.document->loadLines();
        return o;
    }

    /// The new document the checked conversion `delivery` opens, filled.
    Target filled(const OrderDelivery &delivery, DeliveryTarget target, const QString &mark = {})
    {
        Target t;
        if (target == DeliveryTarget::Waybill) {
            t.document = std::make_unique<invoicing::StockDocument>(session(),
                                                                    invoicing::SlipOpening::waybill(delivery.waybillKind()));
            t.editor = std::make_unique<invoicing::SlipEditor>(
                session(), *t.document, std::make_unique<invoicing::WaybillSave>(session(), *t.document));
        } else {
            t.document = std::make_unique<invoicing::StockDocument>(
                session(), invoicing::SlipOpening{.code = delivery.slipCode(), .objectCode = u"0050"_s, .fisTuru2 = mark});
            t.editor = std::make_unique<invoicing::SlipEditor>(session(), *t.document);
        }
        t.document->header.open();
        t.document->header.append();
        t.document->lines.open();
        t.document->serials.open();
        EXPECT_TRUE(run([&] { delivery.fill(*t.document); }));
        t.document->retotal();
        return t;
    }

    bool shownText(const QString &text) const
    {
        for (const core::ScriptedMessages::Shown &box : messages.shown())
            if (box.text == text)
                return true;
        return false;
    }

    static bool save(Target &t)
    {
        return run([&] { t.editor->save(); });
    }
    using OrderTest::save;

    /// The stored TESLIMEDILEN, KAPALI and VERILEN of each line, and the order's KAPALI.
    QStringList stored(double sipno)
    {
        QStringList states = rows(u"SELECT TESLIMEDILEN, KAPALI, VERILEN FROM SIPH WHERE SIPNO = :N ORDER BY SIRANO"_s,
                                  {{u"N"_s, sipno}});
        states << value(u"SELECT KAPALI FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, sipno}});
        return states;
    }

private:
    int m_orders = 0;
};

// The kinds as data: the waybill kind, the invoice's slip code and its
// kind (by the design tag) of each order kind; a consignment becomes a
// consignment waybill but a plain invoice.
TEST(OrderDeliveryKinds, EachKindNamesItsWaybillAndInvoice)
{
    const struct
    {
        const char *kind;
        const char *waybill;
        const char *slip;
        const char *invoice;
    } cases[] = {
        {"Alınan", "Satış", "04", "Satış"},
        {"Verilen", "Alış", "03", "Alış"},
        {"Konsinye verilen", "Konsinye giriş", "03", "Alış"},
        {"Konsinye alınan", "Konsinye çıkış", "04", "Satış"},
        {"İade verilen", "İade verilen", "08", "İade verilen"},
        {"İade alınan", "İade alınan", "07", "İade alınan"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const orders::OrderKind *kind = orders::orderKindOf(QString::fromUtf8(c.kind));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->waybillKind, QString::fromUtf8(c.waybill));
        EXPECT_EQ(kind->slipCode, QString::fromUtf8(c.slip));
        EXPECT_EQ(invoicing::kindOfTag(kind->slipDesign), QString::fromUtf8(c.invoice));
    }
}

// Each check refuses with its message, opens nothing and gives the order's
// lock back.
TEST_P(OrderDeliveryTest, EachCheckRefusesWithItsMessage)
{
    setParameter(u"SIP_RZVGECIS"_s, u"E"_s);
    const struct
    {
        const char *name;
        const char *change;
        QString message;
    } cases[] = {
        {"cancelled", "UPDATE SIPM SET SIPIPTAL = 'E' WHERE SIPNO = :N", u"Sipariş iptal olarak işaretlenmiş"_s},
        {"not approved", "UPDATE SIPM SET SIPONAY = 'Onay Bekliyor' WHERE SIPNO = :N", u"Sipariş onaylanmamış"_s},
        {"no shipping date", "UPDATE SIPM SET SEVKTAR = NULL WHERE SIPNO = :N", orders::delivery::messages::NoShippingDate},
        {"a line not reserved", "UPDATE SIPH SET REZERVE = 'H' WHERE SIPNO = :N", u"Rezerve yapılmayan kayıt var."_s},
        {"nothing to deliver", "UPDATE SIPH SET VERILEN = 0 WHERE SIPNO = :N", orders::delivery::messages::NothingToDeliver},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const double sipno = storedOrder(u"Alınan"_s, {}, {4, 0});
        db().exec(u"UPDATE SIPH SET REZERVE = 'E' WHERE SIPNO = :N"_s, {{u"N"_s, sipno}});
        db().exec(QString::fromUtf8(c.change), {{u"N"_s, sipno}});
        Order o = shown(sipno);
        OrderDelivery delivery(session(), *o.document, DeliveryTarget::Waybill);
        messages.clear();
        EXPECT_FALSE(delivery.check(false, orders::OrderLock::Take));
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_FALSE(delivery.holdsLock());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
    }

    const double sipno = storedOrder(u"Alınan"_s, {}, {4, 0});
    db().exec(u"UPDATE SIPH SET REZERVE = 'E' WHERE SIPNO = :N"_s, {{u"N"_s, sipno}});
    Order o = shown(sipno);
    o.header().edit();
    set(o.header(), "ACIKLAMA", u"yazıldı"_s);
    OrderDelivery delivery(session(), *o.document, DeliveryTarget::Waybill);
    messages.clear();
    EXPECT_FALSE(delivery.check(true, orders::OrderLock::Take));
    EXPECT_EQ(messages.lastText(), u"Önce kaydetmelisiniz"_s);
}

// A fixed discount of 0.01 asks; "Hayır" ends the conversion, "Evet" goes
// on; none asks nothing.
TEST_P(OrderDeliveryTest, AFixedDiscountAsks)
{
    const struct
    {
        double discount;
        int answer;
        bool asked;
        bool goesOn;
    } cases[] = {{0.01, core::mesajSonucu::Hayir, true, false}, {0.01, core::mesajSonucu::Evet, true, true}, {0, 0, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        const double sipno = storedOrder(u"Alınan"_s, {}, {4, 0});
        db().exec(u"UPDATE SIPM SET SISKONTO = :S WHERE SIPNO = :N"_s, {{u"S"_s, c.discount}, {u"N"_s, sipno}});
        Order o = shown(sipno);
        OrderDelivery delivery(session(), *o.document, DeliveryTarget::Invoice);
        messages.clear();
        if (c.answer)
            messages.answer(c.answer);
        EXPECT_EQ(delivery.check(false, orders::OrderLock::Take), c.goesOn);
        EXPECT_EQ(shownText(orders::delivery::messages::FixedDiscount), c.asked);
        EXPECT_EQ(delivery.holdsLock(), c.goesOn);
    }
}

// "Konsinye verilen": 4 of 10 into a "Konsinye giriş" waybill makes the
// line and the order "K", the quantities to deliver cleared; the other 6
// into an "Alış" invoice "03" close both. Only lines with VERILEN above 0
// go, with it as their quantity, the order's number and line key carried.
TEST_P(OrderDeliveryTest, AConsignmentOrderIsDeliveredInTwoParts)
{
    const double sipno = storedOrder(u"Konsinye verilen"_s, {}, {4, 0});
    {
        Order o = shown(sipno);
        OrderDelivery delivery(session(), *o.document, DeliveryTarget::Waybill);
        ASSERT_TRUE(delivery.check(false, orders::OrderLock::Take));
        EXPECT_EQ(delivery.waybillKind(), u"Konsinye giriş"_s);
        Target waybill = filled(delivery, DeliveryTarget::Waybill);
        ASSERT_TRUE(save(waybill)) << qPrintable(messages.lastText());
        EXPECT_EQ(rows(u"SELECT FISTURU, DEPOKOD, SIPNO FROM IRSM WHERE FISNO = :F"_s, {{u"F"_s, waybill.key()}}),
                  QStringList{u"Konsinye giriş|D1|SP-1"_s});
        EXPECT_EQ(rows(u"SELECT STOKKOD, MIKTAR, DEPOKOD FROM STOKHAR WHERE IFISNO = :F"_s, {{u"F"_s, waybill.key()}}),
                  QStringList{u"VIDA|4|D1"_s});
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = :F AND SIPHNO IN (SELECT SIPHNO FROM SIPH WHERE SIPNO = :N)"_s,
                        {{u"F"_s, waybill.key()}, {u"N"_s, sipno}}),
                  1);
    }
    EXPECT_EQ(stored(sipno), (QStringList{u"4|K|0"_s, u"0|H|0"_s, u"K"_s}));

    setGiven(sipno, {6, 0});
    Order o = shown(sipno);
    OrderDelivery delivery(session(), *o.document, DeliveryTarget::Invoice);
    ASSERT_TRUE(delivery.check(false, orders::OrderLock::Take));
    EXPECT_EQ(delivery.slipCode(), u"03"_s);
    Target invoice = filled(delivery, DeliveryTarget::Invoice);
    ASSERT_TRUE(save(invoice)) << qPrintable(messages.lastText());
    EXPECT_EQ(value(u"SELECT FISTURU FROM STKFIS WHERE FISNO = :F"_s, {{u"F"_s, invoice.key()}}), u"Alış"_s);
    EXPECT_EQ(stored(sipno), (QStringList{u"10|E|0"_s, u"0|H|0"_s, u"K"_s}));
    delivery.release();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
}

// Without STK_DEPO the waybill takes the order lines' depots, its header the
// first of them, or the firm's only depot; a firm of two depots and lines
// naming none is told to give one; the default depot, when set, goes over
// the lines' own.
TEST_P(OrderDeliveryTest, TheWaybillsDepotIsTheDefaultTheLinesOrTheFirmsOnlyOne)
{
    const struct
    {
        const char *name;
        const char *defaultDepot;
        const char *screwsDepot;
        bool secondDepot;
        const char *header;
        QStringList lines;
    } cases[] = {
        {"the default", "D1", "D2", true, "D1", {u"VIDA|D1"_s, u"KUTU|D1"_s}},
        {"the lines'", "", "D2", true, "D2", {u"VIDA|D2"_s, u"KUTU|D2"_s}},
        {"the only one", "", "", false, "D1", {u"VIDA|D1"_s, u"KUTU|D1"_s}},
        {"none", "", "", true, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setParameter(u"STK_DEPO"_s, QString::fromUtf8(c.defaultDepot));
        exec("DELETE FROM DEPO WHERE DEPOKOD = 'D2'");
        if (c.secondDepot)
            exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D2', 'Şube')");
        const double sipno = storedOrder(u"Alınan"_s, {}, {4, 2});
        db().exec(u"UPDATE SIPH SET DEPOKOD = :D WHERE SIPNO = :N AND STOKKOD = 'VIDA'"_s,
                  {{u"D"_s, QString::fromUtf8(c.screwsDepot)}, {u"N"_s, sipno}});
        Order o = shown(sipno);
        OrderDelivery delivery(session(), *o.document, DeliveryTarget::Waybill);
        ASSERT_TRUE(delivery.check(false, orders::OrderLock::Take));
        Target waybill = filled(delivery, DeliveryTarget::Waybill);
        EXPECT_EQ(waybill.document->header.fieldByName(u"DEPOKOD"_s).asString(), QString::fromUtf8(c.header));
        messages.clear();
        EXPECT_EQ(save(waybill), !c.lines.isEmpty());
        if (c.lines.isEmpty()) {
            EXPECT_EQ(messages.lastText(), u"Depo kodları aynı olamaz\r\nDepo kodu giriniz"_s);
        }
        EXPECT_EQ(rows(u"SELECT STOKKOD, DEPOKOD FROM STOKHAR WHERE IFISNO = :F ORDER BY SIRANO"_s, {{u"F"_s, waybill.key()}}),
                  c.lines);
        delivery.release();
    }
}

// The lines filled at once take the unit's factor and the item's details
// from one read of the items, the source's price and text, and show the
// items' names.
TEST_P(OrderDeliveryTest, TheLinesTakeTheirItemsFromOneRead)
{
    const double sipno = storedOrder(u"Alınan"_s, {}, {2, 3});
    db().exec(u"UPDATE SIPH SET BIRIM = 'KOLI', FIYAT = 50, ACIKLAMA = 'Kolide' WHERE SIPNO = :N AND STOKKOD = 'VIDA'"_s,
              {{u"N"_s, sipno}});
    exec("UPDATE STOK SET AKUGUC = '12V' WHERE STOKKOD = 'KUTU'");
    Order o = shown(sipno);
    OrderDelivery delivery(session(), *o.document, DeliveryTarget::Invoice);
    ASSERT_TRUE(delivery.check(false, orders::OrderLock::Take));
    Target invoice = filled(delivery, DeliveryTarget::Invoice);
    const Dataset &lines = invoice.document->lines;
    ASSERT_EQ(lines.recordCount(), 2);
    QStringList taken;
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
        taken << QStringList{lines.valueAt(recNo, lines.fieldByName(u"STOKKOD"_s).index()).toString(),
                             lines.valueAt(recNo, lines.fieldByName(u"BCARPAN"_s).index()).toString(),
                             lines.valueAt(recNo, lines.fieldByName(u"FIYAT"_s).index()).toString(),
                             lines.valueAt(recNo, lines.fieldByName(u"ACIKLAMA"_s).index()).toString(),
                             lines.valueAt(recNo, lines.fieldByName(u"AKUGUC"_s).index()).toString()}
                     .join(u'|');
    EXPECT_EQ(taken, (QStringList{u"VIDA|12|50|Kolide|"_s, u"KUTU|1|3||12V"_s}));
    EXPECT_EQ(invoice.document->items.recordCount(), 2) << "the items' names shown";
}

// An import order's invoice carries the import mark.
TEST_P(OrderDeliveryTest, AnImportOrdersInvoiceCarriesItsMark)
{
    const double sipno = storedOrder(u"Verilen"_s, u"T"_s, {2, 3});
    Order o = shown(sipno, u"T"_s);
    OrderDelivery delivery(session(), *o.document, DeliveryTarget::Invoice);
    ASSERT_TRUE(delivery.check(false, orders::OrderLock::Take));
    Target invoice = filled(delivery, DeliveryTarget::Invoice, u"T"_s);
    ASSERT_TRUE(save(invoice)) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT FISTURU, FISTURU2 FROM STKFIS WHERE FISNO = :F"_s, {{u"F"_s, invoice.key()}}),
              QStringList{u"Alış|T"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = :F"_s, {{u"F"_s, invoice.key()}}), 2);
}

// While one session converts the order, another is refused naming the
// holder; once the new document is saved or closed, it may go on.
TEST_P(OrderDeliveryTest, ASecondSessionConvertingTheOrderIsRefused)
{
    const double sipno = storedOrder(u"Alınan"_s, {}, {4, 0});
    Order mine = shown(sipno);
    OrderDelivery first(session(), *mine.document, DeliveryTarget::Waybill);
    ASSERT_TRUE(first.check(false, orders::OrderLock::Take));

    auto other = newSession(u"8"_s);
    useFormats(*other);
    Order theirs = shown(sipno, {}, other.get());
    OrderDelivery second(*other, *theirs.document, DeliveryTarget::Invoice);
    messages.clear();
    EXPECT_FALSE(second.check(false, orders::OrderLock::Take));
    EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt şu an kullanımdadır."_s)
                && messages.lastText().endsWith(u"Kullanıcı kodu: 7"_s))
        << qPrintable(messages.lastText());
    EXPECT_THROW(theirs.header().edit(), platform::Abort) << "nor is the order edited meanwhile";

    first.release();
    EXPECT_TRUE(second.check(false, orders::OrderLock::Take));
}

// The guard: a converted line raised above what is still open refuses the
// waybill, naming the order and the stock, and nothing is written; what is
// over only beyond the quantity decimals (STK_MIKDEC 2: 10.001 of 10)
// passes.
TEST_P(OrderDeliveryTest, ALineRaisedAboveTheOpenQuantityRefusesTheSave)
{
    const double sipno = storedOrder(u"Alınan"_s, {}, {4, 0});
    const double siphno = rows(u"SELECT SIPHNO FROM SIPH WHERE SIPNO = :N ORDER BY SIRANO"_s, {{u"N"_s, sipno}}).first().toDouble();
    deliver(siphno, 3.001, "ADET", "Satış", 900);
    documents::recomputeOrderDeliveries(session(), sipno, documents::GivenQuantities::Kept);
    const struct
    {
        double raised;
        bool refused;
    } cases[] = {{8, true}, {7, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raised);
        Order o = shown(sipno);
        OrderDelivery delivery(session(), *o.document, DeliveryTarget::Waybill);
        ASSERT_TRUE(delivery.check(false, orders::OrderLock::Take));
        Target waybill = filled(delivery, DeliveryTarget::Waybill);
        Dataset &lines = waybill.document->lines;
        lines.first();
        lines.edit();
        set(lines, "MIKTAR", c.raised);
        lines.post();
        waybill.document->retotal();
        messages.clear();
        const double before = count(u"SELECT COUNT(*) FROM STOKHAR"_s);
        EXPECT_EQ(save(waybill), !c.refused);
        if (!c.refused)
            continue;
        EXPECT_EQ(messages.lastText(), documents::messages::overDelivered(u"SP-1"_s, 0, u"VIDA"_s));
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR"_s), before);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM IRSM"_s), 0);
        EXPECT_EQ(stored(sipno), (QStringList{u"3.001|K|4"_s, u"0|H|0"_s, u"K"_s}));
    }
    EXPECT_EQ(stored(sipno), (QStringList{u"10.001|E|0"_s, u"0|H|0"_s, u"K"_s}));
}

// Any delivering save is guarded, not only a conversion's: an invoice typed
// by hand naming the order line is refused beyond the quantity.
TEST_P(OrderDeliveryTest, AnInvoiceTypedByHandIsGuardedToo)
{
    const double sipno = storedOrder(u"Alınan"_s, {}, {0, 0});
    const QString siphno = rows(u"SELECT SIPHNO FROM SIPH WHERE SIPNO = :N ORDER BY SIRANO"_s, {{u"N"_s, sipno}}).first();
    Target t;
    t.document = std::make_unique<invoicing::StockDocument>(session(),
                                                            invoicing::SlipOpening{.code = u"04"_s, .objectCode = u"0050"_s});
    t.editor = std::make_unique<invoicing::SlipEditor>(session(), *t.document);
    t.document->header.open();
    t.document->header.append();
    t.document->lines.open();
    t.document->serials.open();
    invoicing::SlipHeaderValues header;
    header.cDesen = u"NSFAT"_s;
    header.cKodu = u"C1"_s;
    header.dBelgeTarih = platform::civilDateTime(QDate(2024, 3, 5));
    header.cDepokod = u"D1"_s;
    invoicing::SlipLineValues line;
    line.cStokkod = u"VIDA"_s;
    line.cBirim = u"ADET"_s;
    line.cDovKod = u"TL"_s;
    line.nMiktar = 11;
    line.nFiyat = 5;
    line.cSipSatirNo = siphno;
    ASSERT_TRUE(run([&] { invoicing::SatirEkleFatura(session(), *t.document, header, line); }));
    t.document->retotal();
    messages.clear();
    EXPECT_FALSE(save(t));
    EXPECT_EQ(messages.lastText(), documents::messages::overDelivered(u"SP-1"_s, 0, u"VIDA"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS"_s), 0);
}

VEXA_INSTANTIATE_BACKENDS(OrderDeliveryTest);

} // namespace
