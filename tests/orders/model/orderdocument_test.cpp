#include "orders/documents/orderlist.h"
#include "tests/orders/model/ordertest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;

namespace {

using OrderDocumentTest = vexa::testing::OrderTest;
using vexa::testing::Order;

// A new order takes its key, kind, dates, approval state of its kind, the
// state and status parameters and the field team of its direction when the
// team is a whole number above 0; its new line the header's copies and the
// reservation default.
TEST_P(OrderDocumentTest, ANewOrderAndLineTakeTheirDefaults)
{
    setParameter(u"SIPONAY"_s, u"Onay Bekliyor"_s);
    setParameter(u"SIPONAYV"_s, u"Sevkedilebilir"_s);
    setParameter(u"SEVKYENIKOD"_s, u"Y"_s);
    setParameter(u"SIPDURUM"_s, u"ACIK"_s);
    setParameter(u"SIPREZERVE"_s, u"E"_s);
    const struct
    {
        const char *kind;
        const char *received;
        const char *given;
        const char *approval;
        double team;
    } cases[] = {
        {"Alınan", "4", "9", "Onay Bekliyor", 4},
        {"İade alınan", "X", "9", "Onay Bekliyor", 0},
        {"Konsinye verilen", "4", "9", "Sevkedilebilir", 9},
        {"Verilen", "4", "-2", "Sevkedilebilir", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        setParameter(u"SEVKALINANSIP"_s, QString::fromUtf8(c.received));
        setParameter(u"SEVKVERILENSIP"_s, QString::fromUtf8(c.given));
        Order o = newOrder(QString::fromUtf8(c.kind), "");
        const Dataset &h = o.header();
        EXPECT_GT(o.key(), 0);
        EXPECT_EQ(text(h, "FISTURU"), QString::fromUtf8(c.kind));
        EXPECT_EQ(h.fieldByName(u"TARIH"_s).asDateTime().date(), QDate(2024, 3, 5));
        EXPECT_EQ(h.fieldByName(u"TERMINTAR"_s).asDateTime().date(), QDate(2024, 3, 5));
        EXPECT_EQ(text(h, "SIPONAY"), QString::fromUtf8(c.approval));
        EXPECT_EQ(number(h, "EKIPNO"), c.team);
        EXPECT_EQ(text(h, "KAPALI") + text(h, "SIPIPTAL") + text(h, "ISLAH") + text(h, "SIPDURUM"), u"HHYACIK"_s);
        EXPECT_EQ(text(h, "DOVKOD"), u"TL"_s);
        EXPECT_EQ(number(h, "FKDV"), 18);
        EXPECT_EQ(o.lines().recordCount(), 0) << "a new order has no lines";
        Dataset &l = o.lines();
        l.append();
        EXPECT_GT(number(l, "SIPHNO"), 0);
        EXPECT_EQ(number(l, "SIRANO"), std::trunc(number(l, "SIPHNO")));
        EXPECT_EQ(number(l, "SIPNO"), o.key());
        EXPECT_EQ(number(l, "MIKTAR"), 1);
        EXPECT_EQ(text(l, "DURUM") + text(l, "KAPALI") + text(l, "REZERVE") + text(l, "KDVDAH") + text(l, "MD"), u"SHEHM"_s);
        EXPECT_EQ(number(l, "KDV"), 18);
        l.cancel();
    }
}

// A new firm's orders are shippable without an approval step; a firm whose
// setting is blank or names no state gets new records, which "Onay Talebi"
// can send for approval, where such a state could be neither shipped nor
// sent.
TEST_P(OrderDocumentTest, ANewOrdersApprovalStateIsTheShippedSettingOrANewRecord)
{
    const struct
    {
        const char *kind;
        const char *setting;
        const char *value;
        const char *approval;
    } cases[] = {
        {"Alınan", nullptr, nullptr, "Sevkedilebilir"},
        {"Verilen", nullptr, nullptr, "Sevkedilebilir"},
        {"Alınan", "SIPONAY", "", "Yeni Kayıt"},
        {"Konsinye verilen", "SIPONAYV", "  ", "Yeni Kayıt"},
        {"Verilen", "SIPONAYV", "Bilinmiyor", "Yeni Kayıt"},
        {"İade alınan", "SIPONAY", "Onay Bekliyor", "Onay Bekliyor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + (c.value ? c.value : "shipped"));
        if (c.setting)
            setParameter(QString::fromUtf8(c.setting), QString::fromUtf8(c.value));
        Order o = newOrder(QString::fromUtf8(c.kind), "");
        EXPECT_EQ(text(o.header(), "SIPONAY"), QString::fromUtf8(c.approval));
        EXPECT_EQ(o.document->lpSipOnay(), QString::fromUtf8(c.approval));
    }
}

// The account's term sets an empty due date: 30 days on 1 March is 31
// March, no term the working date, a negative term none.
TEST_P(OrderDocumentTest, TheDueDateFollowsTheAccountsTerm)
{
    const struct
    {
        const char *account;
        QDate due;
    } cases[] = {
        {"C1", QDate(2024, 3, 31)},
        {"C2", QDate(2024, 3, 5)},
        {"C3", QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.account);
        Order o = newOrder(u"Alınan"_s, "");
        set(o.header(), "TARIH", QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        set(o.header(), "KODU", QString::fromUtf8(c.account));
        const platform::Field &due = o.header().fieldByName(u"FVADE"_s);
        EXPECT_EQ(due.isNull() ? QDate() : due.asDateTime().date(), c.due);
    }
}

// "-" becomes the next number of the format SIPEVRFMT over every order; a
// number as wide as the column, or one not ending in "-", stays as typed.
TEST_P(OrderDocumentTest, ADashBecomesTheNextNumberOfTheFormat)
{
    setParameter(u"SIPEVRFMT"_s, u"YY-99"_s);
    exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO) VALUES (1, 'Verilen', '24-7'), (2, 'Alınan', '23-3')");
    Order o = newOrder();
    set(o.header(), "EVRAKNO", u"-"_s);
    EXPECT_EQ(text(o.header(), "EVRAKNO"), u"24-8"_s);
    set(o.header(), "EVRAKNO", u"A-12"_s);
    EXPECT_EQ(text(o.header(), "EVRAKNO"), u"A-12"_s);
    const QString full = QString(29, u'9') + u'-';
    set(o.header(), "EVRAKNO", full);
    EXPECT_EQ(text(o.header(), "EVRAKNO"), full);
}

// A price that includes VAT becomes net once: 118 at 18 % is 100 when the
// column turns from "H" to "E", and stays 100 when it is left again; a unit
// whose price list keeps VAT divides as a stock does.
TEST_P(OrderDocumentTest, AVatInclusivePriceIsTakenNetOnce)
{
    Order o = newOrder();
    orders::OrderDocument &doc = *o.document;
    Dataset &l = o.lines();
    addLine(o, "VIDA", 1, 118);
    l.edit();
    doc.columnEntered(u"KDVDAH"_s);
    set(l, "KDVDAH", u"e"_s);
    doc.columnLeft(u"KDVDAH"_s);
    EXPECT_EQ(text(l, "KDVDAH"), u"E"_s);
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 100);
    doc.columnLeft(u"KDVDAH"_s);
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 100);
    l.edit();
    set(l, "KDVDAH", u"X"_s);
    messages.clear();
    EXPECT_FALSE(run([&] { doc.columnLeft(u"KDVDAH"_s); }));
    EXPECT_EQ(messages.lastText(), u"Lütfen E(Evet) veya H(Hayır) giriniz"_s);
    l.cancel();

    setParameter(u"KDVDAHEH"_s, u"E"_s);
    l.append();
    set(l, "STOKKOD", u"VIDA"_s);
    set(l, "BIRIM", u"KOLI"_s);
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 100) << "the box's price list keeps its VAT";
    EXPECT_EQ(text(l, "ACIKLAMA"), u"Koli fiyatı"_s);
    l.post();
    EXPECT_EQ(number(l, "BCARPAN"), 12) << "the factor is the unit's";
}

// The order's totals follow a header discount at once, however
// it is set: totalling the order again changes nothing.
TEST_P(OrderDocumentTest, TheTotalsFollowTheHeadersDiscounts)
{
    Order o = newOrder();
    addLine(o, "VIDA", 10, 10);
    o.document->sipHesapla();
    for (const auto &[field, value] : {std::pair{"FISKONTO", 10.0}, std::pair{"FISKONTO2", 5.0}, std::pair{"SISKONTO", 4.5}}) {
        SCOPED_TRACE(field);
        const double before = number(o.header(), "GENTOP");
        set(o.header(), field, value);
        const double after = number(o.header(), "GENTOP");
        EXPECT_NE(after, before);
        o.document->sipHesapla();
        EXPECT_EQ(number(o.header(), "GENTOP"), after);
    }
    EXPECT_DOUBLE_EQ(number(o.header(), "ARATUTAR"), 81);
}

// A local line has rate 0, a euro line of a Saturday Friday's rate; a line
// of a currency without any rate is refused by the save.
TEST_P(OrderDocumentTest, ALineTakesItsCurrencysNearestRate)
{
    Order o = newOrder();
    orders::OrderDocument &doc = *o.document;
    Dataset &l = o.lines();
    addLine(o, "VIDA", 2, 10);
    l.edit();
    set(l, "TARIH", QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    set(l, "DOVKOD", u"EUR"_s);
    doc.columnLeft(u"DOVKOD"_s);
    EXPECT_DOUBLE_EQ(number(l, "DOVKUR"), 35.25);
    EXPECT_DOUBLE_EQ(number(l, "FIYATTL"), 352.5);
    l.edit();
    set(l, "DOVKOD", u"TL"_s);
    doc.columnLeft(u"DOVKOD"_s);
    EXPECT_EQ(number(l, "DOVKUR"), 0);
    EXPECT_DOUBLE_EQ(number(l, "FIYATTL"), 10);
    l.edit();
    set(l, "DOVKOD", u"GBP"_s);
    l.post();
    messages.clear();
    EXPECT_FALSE(save(o));
    EXPECT_EQ(messages.lastText(), u"GBP için kur bilgisi yok"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPM"_s), 0);
}

// The line checks before a post: a stock code and a quantity, a logistics
// state of S, D or Y, the states and the reservation stored upper-case, a
// wrong one put back with its message.
TEST_P(OrderDocumentTest, TheLineChecksRefuseAndNormalise)
{
    Order o = newOrder();
    Dataset &l = o.lines();
    const struct
    {
        const char *what;
        const char *field;
        QVariant value;
        QString message;
        const char *after;
    } refused[] = {
        {"no stock", "STOKKOD", u""_s, u"Stok kodu alanı boş geçilemez"_s, ""},
        {"no quantity", "MIKTAR", 0, u"Miktar alanı boş geçilemez"_s, "0"},
        {"a state not S, D, Y", "DURUM", u"Q"_s, u"Durum bilgisini yanlış girdiniz!"_s, "Q"},
        {"a line state not E, H, K", "KAPALI", u"X"_s,
         u"Kapalı alanında hatalı bilgi girişi.\r\n\r\nLütfen \"E\" , \"H\" , \"K\" (Kısmi Sevkiyat) giriniz"_s, "H"},
        {"a reservation not E, H", "REZERVE", u"x"_s,
         u"Rezerve alanında hatalı bilgi girişi.\r\n\r\nLütfen \"E\" veya \"H\" giriniz."_s, "H"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        l.append();
        set(l, "STOKKOD", u"VIDA"_s);
        set(l, c.field, c.value);
        messages.clear();
        EXPECT_FALSE(run([&] { l.post(); }));
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(text(l, c.field), QString::fromUtf8(c.after));
        EXPECT_TRUE(l.isEditing()) << "the post stops";
        l.cancel();
    }
    l.append();
    set(l, "STOKKOD", u"VIDA"_s);
    set(l, "REZERVE", u"e"_s);
    set(l, "KAPALI", u"k"_s);
    set(l, "DURUM", u"y"_s);
    l.post();
    EXPECT_EQ(text(l, "REZERVE") + text(l, "KAPALI") + text(l, "DURUM"), u"EKY"_s);
}

// The delivered quantity of a line counts its deliveries in its unit: 24
// pieces are 2 boxes of 12, or 24 without the box's unit row; counts and
// transfers do not deliver, a return does; a line's VERILEN goes back to 0.
TEST_P(OrderDocumentTest, DeliveredQuantitiesAreCountedInTheLinesUnit)
{
    Order o = newOrder();
    const double boxes = addLine(o, "KUTU", 10, 5, "KOLI");
    const double screws = addLine(o, "VIDA", 10, 5, "KOLI");
    ASSERT_TRUE(save(o)) << qPrintable(messages.lastText());
    exec("DELETE FROM STOKBIRIM WHERE STOKKOD = 'VIDA'");
    deliver(boxes, 24);
    deliver(screws, 24);
    deliver(boxes, 100, "ADET", "Sayım");
    deliver(boxes, 100, "ADET", "Depo Transfer");
    deliver(screws, 1, "KOLI", "İade alınan");
    exec("UPDATE SIPH SET VERILEN = 3");
    o.document->detail_refresh();
    EXPECT_EQ(rows(u"SELECT TESLIMEDILEN, VERILEN, KAPALI FROM SIPH ORDER BY SIRANO"_s),
              (QStringList{u"2|0|K"_s, u"25|0|E"_s}));
    EXPECT_EQ(rows(u"SELECT KAPALI FROM SIPM"_s), QStringList{u"K"_s});
    EXPECT_EQ(number(o.lines(), "TESLIMEDILEN"), 2) << "the lines are read again";
    EXPECT_EQ(number(o.lines(), "KALAN"), 8);
}

// An invoice and a waybill that deliver one line both count once the
// order is saved; a line whose quantity is delivered in full is handed
// nothing more by "Hepsini Teslim Et".
TEST_P(OrderDocumentTest, TheSaveCountsEveryDeliveryAndAllIsHandedOver)
{
    setParameter(u"SIPONAY"_s, u"Sevkedilebilir"_s);
    Order o = newOrder();
    const double line = addLine(o, "VIDA", 5, 10);
    addLine(o, "KUTU", 4, 5);
    ASSERT_TRUE(save(o)) << qPrintable(messages.lastText());
    deliver(line, 2, "ADET", "Satış", 500);
    deliver(line, 3, "ADET", "Satış", 0, 600);
    Order again = opened(o.key());
    again.header().edit();
    set(again.header(), "ACIKLAMA", u"ikinci kayıt"_s);
    ASSERT_TRUE(save(again)) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT TESLIMEDILEN, KAPALI FROM SIPH ORDER BY SIRANO"_s), (QStringList{u"5|E"_s, u"0|H"_s}));
    EXPECT_EQ(rows(u"SELECT KAPALI FROM SIPM"_s), QStringList{u"K"_s});

    again.header().edit();
    again.document->HepsiniTeslimEt();
    Dataset &l = again.lines();
    l.first();
    EXPECT_EQ(number(l, "VERILEN"), 0);
    l.next();
    EXPECT_EQ(number(l, "VERILEN"), 4);
}

// "Hepsini Teslim Et" and "Hepsini Rezerve Et" want an order that may be
// shipped.
TEST_P(OrderDocumentTest, HandingOverAndReservingWantAShippableOrder)
{
    setParameter(u"SIPONAY"_s, u"Onay Bekliyor"_s);
    Order o = newOrder();
    addLine(o, "VIDA", 5, 10);
    messages.clear();
    o.document->HepsiniTeslimEt();
    o.document->HepsiniRezerveEt();
    EXPECT_EQ(messages.takeTexts(), (QStringList{u"Sipariş onaylanmamış"_s, u"Sipariş onaylanmamış"_s}));
    EXPECT_EQ(number(o.lines(), "VERILEN"), 0);
    set(o.header(), "SIPONAY", u"Sevkedilebilir"_s);
    o.document->HepsiniRezerveEt();
    EXPECT_EQ(text(o.lines(), "REZERVE"), u"E"_s);
}

// The stock lookup holds the stocks of the lines only, none without lines.
TEST_P(OrderDocumentTest, TheStockLookupHoldsTheLinesStocks)
{
    Order o = newOrder();
    o.document->stokqryupd();
    EXPECT_EQ(o.document->stoklar.recordCount(), 0);
    addLine(o, "VIDA", 1, 1);
    EXPECT_EQ(o.document->stoklar.recordCount(), 1);
    EXPECT_EQ(text(o.lines(), "STOKADI"), u"Vida"_s);
}

// The list of a kind: an import order only under "T", never under its
// plain kind; the administrator's condition has no authorisation part.
TEST_P(OrderDocumentTest, TheListKeepsToTheKindAndTheUsersCodes)
{
    exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'A')");
    exec("INSERT INTO SIPM (SIPNO, FISTURU, FISTURU2, YETKIKODU) VALUES (1, 'Verilen', 'T', NULL), "
         "(2, 'Verilen', NULL, NULL), (3, 'Verilen', '', 'A'), (4, 'Verilen', '', 'B'), (5, 'Alınan', '', NULL)");
    const auto listed = [this](const platform::SqlCondition &c) {
        return rows(u"SELECT SIPNO FROM SIPM"_s + c.where() + u" ORDER BY SIPNO"_s, c.params());
    };
    EXPECT_EQ(listed(orders::orderListCondition(session(), u"Verilen"_s, u"T"_s, 0, false)), QStringList{u"1"_s});
    EXPECT_EQ(listed(orders::orderListCondition(session(), u"Verilen"_s, {}, 0, false)), (QStringList{u"2"_s, u"3"_s}));
    EXPECT_EQ(listed(orders::orderListCondition(session(), u"Verilen"_s, {}, 3, false)), QStringList{u"3"_s});
    EXPECT_EQ(listed(orders::orderListCondition(session(), u"Verilen"_s, {}, 3, true)), (QStringList{u"2"_s, u"3"_s}));
    session().KullaniciKodu = u"99"_s;
    const platform::SqlCondition administrator = orders::orderListCondition(session(), u"Verilen"_s, {}, 0, false);
    EXPECT_FALSE(administrator.sql().contains(u"YETKIKODU"_s));
    EXPECT_EQ(listed(administrator), (QStringList{u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(orders::orderListTitle(u"Verilen"_s, u"T"_s), u"İthalat Siparişleri"_s);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(OrderDocumentTest);
