#include "orders/documents/satireklesiparis.h"
#include "tests/orders/model/ordertest.h"

#include "platform/data/datasetchange.h"
#include "platform/logicerror.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::OrderHeaderValues;
using orders::OrderLineValues;
using orders::SatirEkleSiparis;
using platform::Dataset;
using vexa::testing::Order;

namespace {

using SatirEkleSiparisTest = vexa::testing::OrderTest;

OrderHeaderValues header()
{
    OrderHeaderValues h;
    h.cFisTip = u"Alınan"_s;
    h.dTarih = QDateTime(QDate(2024, 3, 4), QTime(0, 0));
    h.dSevkTar = QDateTime(QDate(2024, 3, 8), QTime(0, 0));
    h.cKodu = u"C1"_s;
    h.cAciklama = u"Teklif 12"_s;
    h.cTekAcik[2] = u"Üçüncü"_s;
    h.nFiskonto = 5;
    h.nTekRefno = 12;
    return h;
}

OrderLineValues line(const char *stock, double quantity, double price)
{
    OrderLineValues l;
    l.cStokkod = QString::fromUtf8(stock);
    l.cBirim = u"KOLI"_s;
    l.cbDovKod = u"TL"_s;
    l.nMiktar = quantity;
    l.nFiyat = price;
    l.nbCarpan = 99;
    l.nKdv = 8;
    l.chAciklama = u"Satır"_s;
    return l;
}

// Two calls with one header write it once; each appends its line with the
// values given over what the reactions proposed: the price (0 too), the
// VAT, the description; the factor is the unit's; the lines are stored and
// read back in their order.
TEST_P(SatirEkleSiparisTest, TheHeaderIsWrittenOnceAndTheLinesTakeTheirValues)
{
    Order o = newOrder(u"Alınan"_s, "");
    Dataset &h = o.header();
    const OrderHeaderValues values = header();
    EXPECT_TRUE(SatirEkleSiparis(session(), *o.document, values, line("VIDA", 3, 0)));
    EXPECT_EQ(text(h, "KODU"), u"C1"_s);
    EXPECT_EQ(h.fieldByName(u"FVADE"_s).asDateTime().date(), QDate(2024, 4, 3)) << "the account's reaction ran";
    EXPECT_EQ(h.fieldByName(u"SEVKTAR"_s).asDateTime().date(), QDate(2024, 3, 8));
    EXPECT_EQ(text(h, "TEKACIK3"), u"Üçüncü"_s);
    EXPECT_EQ(number(h, "TEKREFNO"), 12);
    int changes = 0;
    const platform::Dataset::Subscription watch = h.subscribe([&](const platform::DatasetChange &change) {
        if (change.kind == platform::DatasetChange::Kind::FieldChanged)
            ++changes;
    });
    EXPECT_TRUE(SatirEkleSiparis(session(), *o.document, values, line("KUTU", 2, 7.5)));
    EXPECT_EQ(changes, 0) << "the same header writes nothing";

    Dataset &l = o.lines();
    l.first();
    EXPECT_EQ(text(l, "STOKKOD") + u' ' + text(l, "BIRIM") + u' ' + text(l, "ACIKLAMA"), u"VIDA KOLI Satır"_s);
    EXPECT_EQ(number(l, "FIYAT"), 0) << "a price of 0 overrides the price list's";
    EXPECT_EQ(number(l, "KDV"), 8);
    EXPECT_EQ(number(l, "BCARPAN"), 12) << "the factor is the unit's";
    o.document->sipHesapla();
    ASSERT_TRUE(save(o)) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT STOKKOD, MIKTAR, FIYAT, BCARPAN FROM SIPH ORDER BY SIRANO"_s),
              (QStringList{u"VIDA|3|0|12"_s, u"KUTU|2|7.5|12"_s}));
    EXPECT_EQ(rows(u"SELECT KODU, ACIKLAMA, FISKONTO, TEKREFNO FROM SIPM"_s), QStringList{u"C1|Teklif 12|5|12"_s});
}

// A shipment date of 0 keeps the header's; a later empty account empties
// the order's; an order date of 0 empties it.
TEST_P(SatirEkleSiparisTest, DatesNotGivenStayAndAnEmptyAccountEmpties)
{
    Order o = newOrder(u"Alınan"_s, "");
    OrderHeaderValues values = header();
    SatirEkleSiparis(session(), *o.document, values, line("VIDA", 1, 1));
    values.dSevkTar = {};
    values.cKodu.clear();
    values.dTarih = {};
    SatirEkleSiparis(session(), *o.document, values, line("KUTU", 1, 1));
    const Dataset &h = o.header();
    EXPECT_EQ(h.fieldByName(u"SEVKTAR"_s).asDateTime().date(), QDate(2024, 3, 8));
    EXPECT_EQ(text(h, "KODU"), QString());
    EXPECT_TRUE(h.fieldByName(u"TARIH"_s).isNull());
    EXPECT_EQ(o.lines().recordCount(), 2);
}

// A stock that does not exist stops the call after its question, the line
// left in entry; a draft's column the order lacks is a program fault.
TEST_P(SatirEkleSiparisTest, ARefusedStockStopsTheCallAndUnknownColumnsAreRefused)
{
    Order o = newOrder(u"Alınan"_s, "");
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(run([&] { SatirEkleSiparis(session(), *o.document, header(), line("YOK", 1, 1)); }));
    EXPECT_EQ(messages.lastText(), u"YOK\n\n Kod bulunamadı. Yeni Kayıt?"_s);
    EXPECT_EQ(o.lines().state(), Dataset::State::Insert);

    const OrderHeaderValues fromDraft =
        OrderHeaderValues::fromColumns({{u"FISTURU"_s, u"Verilen"_s}, {u"TEKACIK15"_s, u"Son"_s}, {u"GENTOPC"_s, 4.5}});
    EXPECT_EQ(fromDraft.cFisTip, u"Verilen"_s);
    EXPECT_EQ(fromDraft.cTekAcik[14], u"Son"_s);
    EXPECT_EQ(fromDraft.nGentopc, 4.5);
    EXPECT_EQ(OrderLineValues::fromColumns({{u"KDV"_s, 18}, {u"STOKACIK2"_s, u"x"_s}}).nKdv, 18);
    EXPECT_THROW(OrderHeaderValues::fromColumns({{u"EKIPNO"_s, 1}}), platform::LogicError);
    EXPECT_THROW(OrderLineValues::fromColumns({{u"TUTAR"_s, 1}}), platform::LogicError);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(SatirEkleSiparisTest);
