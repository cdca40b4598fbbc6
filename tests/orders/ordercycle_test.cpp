#include "orders/documents/orderdocument.h"
#include "orders/documents/tfsiparis.h"
#include "orders/followup/tfsiphtakip.h"
#include "orders/followup/trackinglist.h"
#include "orders/ordersmodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/settings/formats.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/turetimhar.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using invoicing::Tfirsaliye;
using invoicing::Turetimhar;
using orders::Tfsiparis;
using platform::Dataset;

namespace {

/// A firm as it is made, with what a new user types in first: the customer
/// C1, screws and nuts in pieces and the one depot MERKEZ; no setting
/// touched (STK_DEPO, SIPONAY and the number formats as shipped). The
/// administrator works in it.
class OrderCycle : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.BFiyatDec = 2;
        f.StkMikDec = 2;
        session().KullaniciKodu = core::AdministratorUser;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MERKEZ', 'Merkez Depo')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP, SEVKENGEL) VALUES ('C1', 'Müşteri', 'K', 'H')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, KDV, STOKTIPI) VALUES "
                  "('VIDA', 'Vida', 'ADET', 2.5, 'TL', 20, 'S'), ('SOMUN', 'Somun', 'ADET', 1.2, 'TL', 20, 'S')"_s);
        db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 'ADET', 1), "
                  "('SOMUN', 'ADET', 'ADET', 1)"_s);
        invoicing::InvoicingModule().registerInto(session().registry());
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Turetimhar, Tfirsaliye, orders::Tfsiphtakip, Tfsiparis>();
        SessionTest::TearDown();
    }

    /// A new received order typed in its form: C1, number "-", shipping
    /// on the working day, 10 screws and 5 nuts; saved.
    Tfsiparis *typedOrder()
    {
        session().registry().part<core::FormOpeners>().open(
            u"siparisAc"_s, {.session = session(), .lyeni = true, .extras = {{u"cFisTuru"_s, u"Alınan"_s}}});
        Tfsiparis *form = vexa::testing::shownWindow<Tfsiparis>();
        if (!form) {
            ADD_FAILURE() << "no order form";
            return nullptr;
        }
        Dataset &h = form->document().sipm;
        h.fieldByName(u"KODU"_s).setValue(u"C1"_s);
        h.fieldByName(u"EVRAKNO"_s).setValue(u"-"_s);
        h.fieldByName(u"SEVKTAR"_s).setValue(platform::civilDateTime(session().Bugun));
        Dataset &lines = form->document().siph;
        for (const auto &[stock, quantity] : {std::pair{"VIDA", 10}, std::pair{"SOMUN", 5}}) {
            if (!lines.isEditing())
                lines.append();
            lines.fieldByName(u"STOKKOD"_s).setValue(QLatin1String(stock));
            lines.fieldByName(u"MIKTAR"_s).setValue(quantity);
            lines.post();
        }
        form->btnpostClick();
        EXPECT_EQ(h.state(), Dataset::State::Browse) << qPrintable(messages.lastText());
        return form;
    }

    /// Line `stock` of the order on the screen.
    static Dataset &line(Tfsiparis &form, const char *stock)
    {
        Dataset &lines = form.document().siph;
        EXPECT_TRUE(lines.locate(u"STOKKOD"_s, QLatin1String(stock)));
        return lines;
    }

    /// The waybill form a conversion opened after `before`.
    static Tfirsaliye *newWaybill(const QList<Tfirsaliye *> &before)
    {
        for (Tfirsaliye *w : vexa::testing::windowsOf<Tfirsaliye>())
            if (!before.contains(w))
                return w;
        return nullptr;
    }

    /// "Fatura Geçiş" on `waybill`; the invoice's number.
    QString invoiced(Tfirsaliye &waybill)
    {
        messages.answer(core::mesajSonucu::Evet);
        waybill.Faturalastir1->trigger();
        return value(u"SELECT EVRAKNO FROM STKFIS WHERE FISNO = :F"_s,
                     {{u"F"_s, waybill.document().header.fieldByName(u"FATFISNO"_s).value()}});
    }

    QString value(const QString &sql, const platform::SqlParams &params = {})
    {
        const QStringList r = rows(sql, params);
        return r.isEmpty() ? QString() : r.first();
    }
};

// An order typed in the form of a new firm is shippable as it stands; it
// goes out in two waybills made by "İrsaliye Geçiş", each at the firm's one
// depot and with the next waybill number, the order showing each delivery
// as soon as its waybill is saved; each waybill's "Fatura Geçiş" gives an
// invoice with its number, which the waybill shows; the order ends closed.
TEST_P(OrderCycle, AnOrderTypedInANewFirmIsDeliveredInTwoWaybillsAndInvoiced)
{
    Tfsiparis *order = typedOrder();
    ASSERT_NE(order, nullptr);
    const Dataset &h = order->document().sipm;
    const QVariant sipno = h.fieldByName(u"SIPNO"_s).value();
    EXPECT_EQ(h.fieldByName(u"SIPONAY"_s).asString(), u"Sevkedilebilir"_s);
    EXPECT_FALSE(order->OnayTalebi1->isVisible()) << "no approval step to ask for";
    EXPECT_EQ(value(u"SELECT EVRAKNO, SIPONAY FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, sipno}}), u"1|Sevkedilebilir"_s);
    vexa::testing::saveScreenshot(*order, u"order-cycle-1-order-approval"_s);

    // 4 of the 10 screws.
    order->btneditClick();
    Dataset &screws = line(*order, "VIDA");
    screws.edit();
    screws.fieldByName(u"VERILEN"_s).setValue(4);
    screws.post();
    order->btnpostClick();
    ASSERT_EQ(h.state(), Dataset::State::Browse) << qPrintable(messages.lastText());
    messages.clear();
    order->rsaliyeletir1Click();
    Tfirsaliye *first = newWaybill({});
    ASSERT_NE(first, nullptr) << qPrintable(messages.lastText());
    const Dataset &w1 = first->document().header;
    EXPECT_FALSE(w1.isEditing()) << "saved: " << qPrintable(messages.lastText());
    EXPECT_EQ(w1.fieldByName(u"EVRAKNO"_s).asString(), u"1"_s);
    EXPECT_EQ(w1.fieldByName(u"DEPOKOD"_s).asString(), u"MERKEZ"_s);
    EXPECT_EQ(rows(u"SELECT STOKKOD, MIKTAR, DEPOKOD FROM STOKHAR WHERE IFISNO = :F"_s,
                   {{u"F"_s, w1.fieldByName(u"FISNO"_s).value()}}),
              QStringList{u"VIDA|4|MERKEZ"_s});
    EXPECT_EQ(line(*order, "VIDA").fieldByName(u"TESLIMEDILEN"_s).asFloat(), 4) << "the order shows the delivery";
    EXPECT_EQ(h.fieldByName(u"KAPALI"_s).asString(), u"K"_s);
    vexa::testing::saveScreenshot(*first, u"order-cycle-2-delivery-waybill"_s);

    EXPECT_EQ(invoiced(*first), u"1"_s);
    EXPECT_EQ(w1.fieldByName(u"FATURANO"_s).asString(), u"1"_s) << "the waybill names its invoice";
    vexa::testing::saveScreenshot(*first, u"order-cycle-2-delivery-waybill-invoiced"_s);

    // The rest.
    order->btneditClick();
    order->HepsiniTeslimEt1Click();
    order->btnpostClick();
    ASSERT_EQ(h.state(), Dataset::State::Browse) << qPrintable(messages.lastText());
    messages.clear();
    order->rsaliyeletir1Click();
    Tfirsaliye *second = newWaybill({first});
    ASSERT_NE(second, nullptr) << qPrintable(messages.lastText());
    const Dataset &w2 = second->document().header;
    EXPECT_FALSE(w2.isEditing()) << "saved: " << qPrintable(messages.lastText());
    EXPECT_EQ(w2.fieldByName(u"EVRAKNO"_s).asString(), u"2"_s);
    EXPECT_EQ(rows(u"SELECT STOKKOD, MIKTAR, DEPOKOD FROM STOKHAR WHERE IFISNO = :F ORDER BY SIRANO"_s,
                   {{u"F"_s, w2.fieldByName(u"FISNO"_s).value()}}),
              (QStringList{u"VIDA|6|MERKEZ"_s, u"SOMUN|5|MERKEZ"_s}));
    EXPECT_EQ(invoiced(*second), u"2"_s);
    EXPECT_EQ(w2.fieldByName(u"FATURANO"_s).asString(), u"2"_s);

    EXPECT_EQ(value(u"SELECT KAPALI FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, sipno}}), u"E"_s);
    EXPECT_EQ(h.fieldByName(u"KAPALI"_s).asString(), u"E"_s) << "the order shows itself closed";
    EXPECT_EQ(line(*order, "SOMUN").fieldByName(u"TESLIMEDILEN"_s).asFloat(), 5);
    EXPECT_EQ(rows(u"SELECT FISTURU, EVRAKNO, IRSNO FROM STKFIS ORDER BY FISNO"_s),
              (QStringList{u"Satış|1|1"_s, u"Satış|2|2"_s}));
    vexa::testing::saveScreenshot(*order, u"order-cycle-3-order-delivered"_s);
}

// Where the firm's orders need approval, a new order is a new record that
// cannot go out; "Onay Talebi " on its form sends it, the tracking list's
// "Sipariş Onay" approves it, and then it is delivered.
TEST_P(OrderCycle, AnOrderNeedingApprovalIsSentApprovedAndDelivered)
{
    setParameter(u"SIPONAY"_s, u"Yeni Kayıt"_s);
    setParameter(u"SIPONAYMAIL"_s, u"E"_s);
    Tfsiparis *order = typedOrder();
    ASSERT_NE(order, nullptr);
    const Dataset &h = order->document().sipm;
    EXPECT_EQ(h.fieldByName(u"SIPONAY"_s).asString(), u"Yeni Kayıt"_s);
    messages.clear();
    order->rsaliyeletir1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Sipariş onaylanmamış"_s});

    ASSERT_TRUE(order->OnayTalebi1->isVisible());
    order->OnayTalebi1->trigger();
    EXPECT_EQ(h.fieldByName(u"SIPONAY"_s).asString(), u"Onay Bekliyor"_s) << qPrintable(messages.lastText());

    session().registry().part<core::FormOpeners>().open(
        u"siphtakipAc"_s, {.session = session(), .extras = {{u"cFisTuru"_s, u"Alınan"_s}}});
    orders::Tfsiphtakip *tracking = vexa::testing::shownWindow<orders::Tfsiphtakip>();
    ASSERT_NE(tracking, nullptr);
    tracking->listClick();
    ASSERT_TRUE(tracking->list().rows().locate(u"SIPNO"_s, h.fieldByName(u"SIPNO"_s).value()));
    ASSERT_TRUE(tracking->SipariOnay1->isVisible());
    tracking->SipariOnay1->trigger();
    EXPECT_EQ(tracking->list().rows().fieldByName(u"SIPONAY"_s).asString(), u"Sevkedilebilir"_s);
    vexa::testing::saveScreenshot(*tracking, u"order-cycle-4-approved-in-tracking"_s);
    tracking->close();

    // The form shown since the request delivers what the approver let go.
    order->btneditClick();
    for (const auto &[stock, quantity] : {std::pair{"VIDA", 10}, std::pair{"SOMUN", 5}}) {
        Dataset &l = line(*order, stock);
        l.edit();
        l.fieldByName(u"VERILEN"_s).setValue(quantity);
        l.post();
    }
    order->btnpostClick();
    ASSERT_EQ(h.state(), Dataset::State::Browse) << qPrintable(messages.lastText());
    messages.clear();
    order->rsaliyeletir1Click();
    ASSERT_EQ(vexa::testing::windowsOf<Tfirsaliye>().size(), 1) << qPrintable(messages.lastText());
    EXPECT_EQ(value(u"SELECT KAPALI, SIPONAY FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, h.fieldByName(u"SIPNO"_s).value()}}),
              u"E|Sevkedilebilir"_s);
    EXPECT_EQ(h.fieldByName(u"SIPONAY"_s).asString() + u'|' + h.fieldByName(u"KAPALI"_s).asString(),
              u"Sevkedilebilir|E"_s)
        << "the order shows itself approved and closed";
}

VEXA_INSTANTIATE_BACKENDS(OrderCycle);

} // namespace
