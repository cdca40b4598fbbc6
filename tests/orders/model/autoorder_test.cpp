#include "orders/autoorder/autoorderneeds.h"
#include "tests/orders/model/ordertest.h"

#include "orders/ordersmessages.h"
#include "platform/data/memorydataset.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::AutoOrderConditions;
using orders::AutoOrderNeeds;
using orders::AutoOrderRequest;
using orders::ListCriterion;
using orders::TargetLevel;
using orders::WaitingOrders;
using platform::Dataset;
using vexa::testing::Order;

namespace {

/// Four items besides the orders' own (VIDA, KUTU: no levels, balance 0):
/// A1 optimum 10, maximum 20, critical 5, balance 4, open received orders
/// of 5 (2 of them reserved, and a cancelled order and a closed line that
/// do not count), an open given order of 1, a purchase price of 6 TL;
/// B2 optimum 5, critical 6, balance 6; C3 no level at all, balance −2, no
/// purchase price anywhere; D4 optimum 3, maximum 4, critical 1, balance
/// 2, group G1 and special code 2 "X", a purchase price of 2 EUR.
class AutoOrderTest : public vexa::testing::OrderTest
{
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        if (IsSkipped())
            return;
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, OPTSTOK, MAXSTOK, KRTSTOK, GIRFIYAT, GIRPCNS, KDV, SGRUP1, OK2) VALUES "
             "('A1', 'Ayar', 'ADET', 10, 20, 5, 6, 'TL', 18, NULL, NULL), "
             "('B2', 'Bilye', 'ADET', 5, NULL, 6, NULL, NULL, 8, NULL, NULL), "
             "('C3', 'Conta', 'ADET', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
             "('D4', 'Dübel', 'ADET', 3, 4, 1, 2, 'EUR', 20, 'G1', 'X')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('A1', 'ADET', 'ADET', 1), "
             "('B2', 'ADET', 'ADET', 1), ('C3', 'ADET', 'ADET', 1), ('D4', 'ADET', 'ADET', 1)");
        exec("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, MIKTAR, BCARPAN) VALUES (1, 'A1', 'G', 4, 1), "
             "(2, 'B2', 'G', 6, 1), (3, 'C3', 'C', 2, 1), (4, 'D4', 'G', 3, 1), (5, 'D4', 'C', 1, 1)");
        exec("INSERT INTO SIPM (SIPNO, FISTURU, KODU, KAPALI, SIPIPTAL) VALUES (1, 'Alınan', 'C1', 'H', 'H'), "
             "(2, 'Alınan', 'C1', 'H', 'E'), (3, 'Verilen', 'S1', 'H', 'H')");
        exec("INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, STOKKOD, MIKTAR, BCARPAN, TESLIMEDILEN, KAPALI, REZERVE) VALUES "
             "(11, 1, 'Alınan', 'A1', 2, 1, 0, 'H', 'E'), (12, 1, 'Alınan', 'A1', 4, 1, 1, 'K', 'H'), "
             "(13, 1, 'Alınan', 'A1', 9, 1, 0, 'E', 'E'), (21, 2, 'Alınan', 'A1', 7, 1, 0, 'H', 'E'), "
             "(31, 3, 'Verilen', 'A1', 1, 1, 0, 'H', 'H')");
    }

    /// The listed rows as "code:quantity".
    static QStringList listed(const AutoOrderNeeds &needs)
    {
        QStringList out;
        Dataset &rows = needs.rows();
        for (rows.first(); !rows.eof(); rows.next())
            out << text(rows, "STOKKOD") + u':' + QString::number(number(rows, "XSIPMIKTAR"));
        return out;
    }

    /// The needs of `conditions` (the orders' own VIDA and KUTU, without
    /// levels, are never listed).
    QStringList needsOf(const AutoOrderConditions &conditions)
    {
        AutoOrderNeeds needs(session());
        needs.load(conditions);
        return listed(needs);
    }

    /// The lines of `document` as "code unit quantity price currency VAT VAT-included".
    static QStringList lines(orders::OrderDocument &document)
    {
        QStringList out;
        Dataset &l = document.siph;
        for (l.first(); !l.eof(); l.next())
            out << QStringList{text(l, "STOKKOD"), text(l, "BIRIM"), QString::number(number(l, "MIKTAR")),
                               QString::number(number(l, "FIYAT")), text(l, "DOVKOD"), QString::number(number(l, "KDV")),
                               text(l, "KDVDAH")}
                       .join(u' ');
        return out;
    }
};

// The quantity to order by both levels and both readings of the open
// orders, listed under both criteria: at or below the critical level
// whatever the quantity (B2's −1 and −6 too), or a quantity above 0; a
// cancelled order and a closed line never count, a null level is 0.
TEST_P(AutoOrderTest, TheQuantityByLevelAndOpenOrdersUnderEitherCriterion)
{
    const struct
    {
        TargetLevel level;
        WaitingOrders waiting;
        ListCriterion criterion;
        QStringList expected;
    } cases[] = {
        // A1: 10 − (4 − (5 − 1)); ignoring the orders 10 − (4 − 2).
        {TargetLevel::Optimum, WaitingOrders::Considered, ListCriterion::CriticalLevel, {u"A1:10"_s, u"B2:-1"_s}},
        {TargetLevel::Optimum, WaitingOrders::Considered, ListCriterion::ComputedQuantity,
         {u"A1:10"_s, u"C3:2"_s, u"D4:1"_s}},
        {TargetLevel::Optimum, WaitingOrders::Ignored, ListCriterion::ComputedQuantity, {u"A1:8"_s, u"C3:2"_s, u"D4:1"_s}},
        {TargetLevel::Maximum, WaitingOrders::Considered, ListCriterion::ComputedQuantity,
         {u"A1:20"_s, u"C3:2"_s, u"D4:2"_s}},
        {TargetLevel::Maximum, WaitingOrders::Ignored, ListCriterion::CriticalLevel, {u"A1:18"_s, u"B2:-6"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.join(u' ').toStdString());
        EXPECT_EQ(needsOf({.level = c.level, .waiting = c.waiting, .criterion = c.criterion}), c.expected);
    }
}

// A code range with only its lower side runs to the last code, with only
// its upper side from the first; the group and the special codes narrow it
// when given; every value is bound.
TEST_P(AutoOrderTest, TheConditionsNarrowTheList)
{
    const auto computed = [](AutoOrderConditions c) {
        c.criterion = ListCriterion::ComputedQuantity;
        return c;
    };
    EXPECT_EQ(needsOf(computed({.stockFrom = u" B "_s})), (QStringList{u"C3:2"_s, u"D4:1"_s}));
    EXPECT_EQ(needsOf(computed({.stockTo = u"B9"_s})), QStringList{u"A1:10"_s});
    EXPECT_EQ(needsOf(computed({.stockFrom = u"B"_s, .stockTo = u"C9"_s})), QStringList{u"C3:2"_s});
    EXPECT_EQ(needsOf(computed({.group = u"G1"_s})), QStringList{u"D4:1"_s});
    EXPECT_EQ(needsOf(computed({.specialCodes = {u""_s, u"X"_s, u""_s}})), QStringList{u"D4:1"_s});
    EXPECT_EQ(needsOf(computed({.specialCodes = {u"X"_s, u""_s, u""_s}})), QStringList{});
    EXPECT_EQ(needsOf(computed({.stockFrom = u"A1' OR '1'='1"_s, .stockTo = u"A1' OR '1'='1"_s})), QStringList{});
}

// The order's checks in their order, each refusing with its message and
// building nothing: an empty list silently, no date, no account, an account
// the cards lack (asked about, answered no), no quantity to order.
TEST_P(AutoOrderTest, TheRequestIsRefusedInTheChecksOrder)
{
    AutoOrderNeeds needs(session());
    const QDate day(2024, 3, 6);
    EXPECT_FALSE(run([&] { needs.checkRequest({.date = day, .account = u"S1"_s}, nullptr); }));
    EXPECT_TRUE(messages.shown().isEmpty()) << "an empty list says nothing";

    needs.load({.stockFrom = u"A1"_s, .stockTo = u"B2"_s});
    const struct
    {
        AutoOrderRequest request;
        QString message;
    } refused[] = {
        {{.account = u"S1"_s}, orders::messages::NoDate},
        {{.date = day, .account = u"  "_s}, orders::messages::NoAccount},
        {{.date = day, .account = u"YOK"_s}, u"YOK\n\n Kod bulunamadı. Yeni Kayıt?"_s},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.message.toStdString());
        messages.answer(core::mesajSonucu::Hayir);
        EXPECT_FALSE(run([&] { needs.checkRequest(r.request, nullptr); }));
        EXPECT_EQ(messages.lastText(), r.message);
    }
    EXPECT_TRUE(run([&] { needs.checkRequest({.date = day, .account = u"S1"_s}, nullptr); }));

    needs.load({.stockFrom = u"B2"_s, .stockTo = u"B2"_s});
    ASSERT_EQ(listed(needs), QStringList{u"B2:-1"_s});
    EXPECT_FALSE(run([&] { needs.checkRequest({.date = day, .account = u"S1"_s}, nullptr); }));
    EXPECT_EQ(messages.lastText(), orders::messages::NoQuantityToOrder);
}

// The lines are the rows with a quantity above 0 in the list's order, at
// the purchase price with its currency and rate (none at all: 0 in the
// local one) and the card's VAT rate, VAT excluded; the header takes the date, the
// account, its term as due date, a follow-up reference of its own and the
// local currency; nothing is stored. Marked only: the marked rows, or none.
TEST_P(AutoOrderTest, TheOrderTakesThePositiveRowsAtTheirPurchasePrices)
{
    AutoOrderNeeds needs(session());
    needs.load({.stockFrom = u"A"_s, .stockTo = u"D9"_s, .criterion = ListCriterion::ComputedQuantity});
    ASSERT_EQ(listed(needs), (QStringList{u"A1:10"_s, u"C3:2"_s, u"D4:1"_s}));
    const int stored = count(u"SELECT COUNT(*) FROM SIPM"_s);
    const AutoOrderRequest request{.date = QDate(2024, 3, 6), .account = u" C1 "_s};

    Order o = newOrder(u"Verilen"_s, "");
    EXPECT_EQ(needs.addLines(*o.document, request, u"Verilen"_s), 3);
    EXPECT_EQ(lines(*o.document),
              (QStringList{u"A1 ADET 10 6 TL 18 H"_s, u"C3 ADET 2 0 TL 0 H"_s, u"D4 ADET 1 2 EUR 20 H"_s}));
    ASSERT_TRUE(o.lines().locate(u"STOKKOD"_s, u"D4"_s));
    EXPECT_EQ(number(o.lines(), "DOVKUR"), 35.25) << "the euro's selling rate before the order's date";
    const Dataset &h = o.header();
    EXPECT_EQ(text(h, "FISTURU") + u' ' + text(h, "KODU") + u' ' + text(h, "DOVKOD"), u"Verilen C1 TL"_s);
    EXPECT_EQ(h.fieldByName(u"TARIH"_s).asDateTime().date(), QDate(2024, 3, 6));
    EXPECT_EQ(h.fieldByName(u"FVADE"_s).asDateTime().date(), QDate(2024, 4, 5)) << "30 days' term";
    EXPECT_TRUE(text(h, "TAKIPREFNO").startsWith(u"C1_"_s)) << qPrintable(text(h, "TAKIPREFNO"));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPM"_s), stored) << "left unsaved";

    needs.rows().locate(u"STOKKOD"_s, u"D4"_s);
    needs.toggle();
    Order marked = newOrder(u"Verilen"_s, "");
    EXPECT_EQ(needs.addLines(*marked.document, {.date = QDate(2024, 3, 6), .account = u"S1"_s, .markedOnly = true},
                             u"Verilen"_s),
              1);
    EXPECT_EQ(lines(*marked.document), QStringList{u"D4 ADET 1 2 EUR 20 H"_s});
    EXPECT_EQ(marked.header().fieldByName(u"FVADE"_s).asDateTime().date(), QDate(2024, 3, 6)) << "no term";

    needs.toggle();
    Order none = newOrder(u"Verilen"_s, "");
    EXPECT_EQ(needs.addLines(*none.document, {.date = QDate(2024, 3, 6), .account = u"S1"_s, .markedOnly = true},
                             u"Verilen"_s),
              0);
    EXPECT_EQ(lines(*none.document), QStringList{});
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(AutoOrderTest);
