#include "orders/documents/orderlinesink.h"
#include "tests/orders/model/ordertest.h"

#include "platform/data/memorydataset.h"
#include "stock/lines/deliverycheck.h"
#include "stock/lines/productpick.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using vexa::testing::Order;

namespace {

using OrderPicks = vexa::testing::OrderTest;

/// Each line's "STOKKOD|MIKTAR|BIRIM|FIYAT|ACIKLAMA|STOKACIK".
QStringList linesOf(const Order &o)
{
    const Dataset &l = o.lines();
    QStringList out;
    for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
        QStringList v;
        for (const char *f : {"STOKKOD", "MIKTAR", "BIRIM", "FIYAT", "ACIKLAMA", "STOKACIK"})
            v << l.valueAt(recNo, l.fieldByName(QLatin1String(f)).index()).toString();
        out << v.join(u'|');
    }
    return out;
}

// The picked stocks become lines of the order in stock order, each priced
// by the order's own rules, with the stock's name (SIPSATACIK0) and text
// (SIPSATACIK); the order is totalled once and saves.
TEST_P(OrderPicks, PickedStocksBecomeLinesWithTheOrdersOwnPrices)
{
    setParameter(u"SIPSATACIK0"_s, u"E"_s);
    setParameter(u"SIPSATACIK"_s, u"BIRIM"_s);
    Order o = newOrder();
    stock::ProductPick pick(session(), stock::PickSender::Order);
    pick.SorguAc();
    for (const auto &[code, quantity] : {std::pair{u"VIDA"_s, 2.0}, std::pair{u"KUTU"_s, 3.0}}) {
        ASSERT_TRUE(pick.list().locate(u"STOKKOD"_s, code));
        pick.list().edit();
        pick.list().fieldByName(u"TMIKTAR"_s).setValue(quantity);
        pick.list().post();
    }
    orders::OrderLineSink sink(*o.document);
    pick.transfer(sink);
    EXPECT_EQ(linesOf(o), (QStringList{u"KUTU|3|ADET|5|Kutu|ADET"_s, u"VIDA|2|ADET|10|Vida|ADET"_s}));
    EXPECT_EQ(number(o.header(), "ARATUTAR"), 35);
    ASSERT_TRUE(save(o)) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT STOKKOD, MIKTAR, FIYAT FROM SIPH ORDER BY SIRANO"_s), (QStringList{u"KUTU|3|5"_s, u"VIDA|2|10"_s}));
}

// The delivery check's rows give their VERILEN to the lines of their
// SIPHNO; a row of no line is skipped.
TEST_P(OrderPicks, TheCheckedQuantitiesGoToTheLinesOfTheirKeys)
{
    Order o = newOrder();
    const double screws = addLine(o, "VIDA", 5, 10);
    const double boxes = addLine(o, "KUTU", 4, 5);
    platform::MemoryDataset checked;
    checked.addField(u"SIPHNO"_s, platform::FieldType::Float);
    checked.addField(u"VERILEN"_s, platform::FieldType::Float);
    checked.open();
    for (const auto &[key, given] : {std::pair{boxes, 4.0}, std::pair{-1.0, 9.0}}) {
        checked.append();
        checked.fieldByName(u"SIPHNO"_s).setValue(key);
        checked.fieldByName(u"VERILEN"_s).setValue(given);
        checked.post();
    }
    o.document->takeGivenQuantities(checked);
    ASSERT_TRUE(o.lines().locate(u"SIPHNO"_s, boxes));
    EXPECT_EQ(number(o.lines(), "VERILEN"), 4);
    ASSERT_TRUE(o.lines().locate(u"SIPHNO"_s, screws));
    EXPECT_EQ(number(o.lines(), "VERILEN"), 0);
    ASSERT_TRUE(save(o)) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT STOKKOD, VERILEN FROM SIPH ORDER BY SIRANO"_s), (QStringList{u"VIDA|0"_s, u"KUTU|4"_s}));

    // A stored line delivered in full starts complete.
    stock::DeliveryCheck check;
    o.lines().first();
    o.lines().edit();
    set(o.lines(), "TESLIMEDILEN", 5);
    o.lines().post();
    check.mHesap(db(), o.lines(), stock::DeliveryCaller::Order);
    EXPECT_EQ(check.dbSiparis.fieldByName(u"ONAY"_s).asString(), u"E"_s);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(OrderPicks);
