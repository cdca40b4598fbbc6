/*
 * Tests the windows that hang linked records off an order: process steps of a tracking line,
 * invoices of an order, and the quotation it came from. The fixture seeds one small database, then
 * opens windows by opener name through the session's registry or by triggering the order form's
 * menu actions, and finds them again among the top-level windows. The checks read the windows'
 * datasets and the database. Where a double click would open a further form, a test puts its own
 * opener in place of the real one and inspects the call it received.
 */
#include "orders/documents/tfsiparis.h"
#include "orders/followup/tfsiphtakip.h"
#include "orders/followup/tfsiphtakip3.h"
#include "orders/followup/tfsiphtakip5.h"
#include "orders/followup/trackinglist.h"
#include "orders/ordersmodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "invoicing/kinds/slipkinds.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"
#include "tests/core/sessiontest.h"
#include "tests/support/modalsteps.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QTableView>

#include <gtest/gtest.h>

#include <optional>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

/// Received order 1 of C1 (lines 11 and 12 of screws, made from quotation
/// 500) invoiced by slips 101 (both lines), 102 (line 11) and 103 (line
/// 12), with a waybill line of its own; order 2 (line 21, no quotation)
/// invoiced by slip 104. Screws are made through the steps of "URT".
class OrderLinkedLists : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        // The base set-up may skip the test, and a skip there only returns from that function. The
        // IsSkipped() check therefore has to come before the first use of the session or the
        // database.
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.BFiyatDec = 2;
        f.StkMikDec = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        // The session's date is fixed, so a recorded step can be checked for 9 March 2024 whatever
        // day the test runs.
        session().Bugun = QDate(2024, 3, 9);
        setParameter(u"KDV"_s, u"20"_s);
        for (const char *module : {"M_SIP_ESKI", "M_SIP_ESKIA"})
            grant(QLatin1String(module), {u"INS"_s, u"UPD"_s, u"DEL"_s, u"SIP_BAGLI_FAURA"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Müşteri', 'K')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, UGRUBU) VALUES ('VIDA', 'Vida', 'ADET', 20, 'URT'), "
                  "('PUL', 'Pul', 'ADET', 20, NULL)"_s);
        // The steps of URT add up to 110 percent with 'Kesim' and 'Paket' making 80, the sum the
        // tracking test expects. The 'MAL' step belongs to another process type and must not turn
        // up among the screws' steps.
        db().exec(u"INSERT INTO SIPTISLEM (ISLEMTIPI, ISLEMSIRA, ISLEMADI, ISLEMYZD) VALUES ('URT', 0, 'Hazırlık', 0), "
                  "('URT', 1, 'Kesim', 30), ('URT', 2, 'Boya', 30), ('URT', 3, 'Paket', 50), ('MAL', 1, 'Alım', 100)"_s);
        // TEKREFNO is the link to the quotation: 500 for order 1, and 0 for order 2, which stands
        // for none.
        db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, KAPALI, SIPIPTAL, SIPONAY, TEKREFNO, TARIH) VALUES "
                  "(1, 'Alınan', 'A-1', 'C1', 'H', 'H', 'Onay Bekliyor', 500, :T), "
                  "(2, 'Alınan', 'A-2', 'C1', 'H', 'H', 'Onay Bekliyor', 0, :T)"_s,
                  {{u"T"_s, QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
        db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, KODU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, KAPALI, "
                  "REZERVE, DURUM, DOVKOD, KDV, TESLIMEDILEN) VALUES "
                  "(11, 1, 1, 'Alınan', 'C1', 'VIDA', 10, 'ADET', 1, 2.5, 'H', 'H', 'S', 'TL', 20, 0), "
                  "(12, 1, 2, 'Alınan', 'C1', 'PUL', 4, 'ADET', 1, 2.5, 'H', 'H', 'S', 'TL', 20, 0), "
                  "(21, 2, 1, 'Alınan', 'C1', 'VIDA', 1, 'ADET', 1, 2.5, 'H', 'H', 'S', 'TL', 20, 0)"_s);
        db().exec(u"INSERT INTO STKFIS (FISNO, FISTURU, FISTURU2, KODU, EVRAKNO, GC) VALUES "
                  "(101, 'Satış', '', 'C1', 'F-101', 'C'), (102, 'Satış', '', 'C1', 'F-102', 'C'), "
                  "(103, 'İade alınan', '', 'C1', 'F-103', 'G'), (104, 'Satış', '', 'C1', 'F-104', 'C')"_s);
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, IFISNO, SIPHNO, STOKKOD, GC, MIKTAR, BCARPAN, REFNOK) VALUES "
                  "(1, 101, 0, 11, 'VIDA', 'C', 5, 1, 0), (2, 101, 0, 12, 'PUL', 'C', 2, 1, 0), "
                  "(3, 102, 0, 11, 'VIDA', 'C', 5, 1, 0), (4, 103, 0, 12, 'PUL', 'G', 1, 1, 0), "
                  "(5, 0, 7, 11, 'VIDA', 'C', 1, 1, 0), (6, 104, 0, 21, 'VIDA', 'C', 1, 1, 0)"_s);
        // Quotation 501 has the same account and kind as 500 but no order refers to it, so a list
        // that searched by account would wrongly show both.
        db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, KODU, EVRAKNO) VALUES (500, 'Verilen', 'C1', 'T-500'), "
                  "(501, 'Verilen', 'C1', 'T-501')"_s);
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // The windows work on the session that the base class provides, so they are deleted before
        // its TearDown runs.
        vexa::testing::deleteWindows<orders::Tfsiphtakip, orders::Tfsiphtakip5, orders::Tfsiparis_teklif,
                                     orders::Tfsiparis>();
        SessionTest::TearDown();
    }

    orders::Tfsiparis *openOrder(double sipno)
    {
        // The window is not taken from the opener but looked up afterwards among the shown ones,
        // so callers check the result for null.
        session().registry().part<core::FormOpeners>().open(
            u"siparisAc"_s, {.session = session(), .extras = {{u"cFisTuru"_s, u"Alınan"_s}, {u"nFisNo"_s, sipno}}});
        return vexa::testing::shownWindow<orders::Tfsiparis>();
    }

    /// What the opener `name`, replaced by the test, was called with.
    std::optional<core::OpenerCall> &capture(const QString &name)
    {
        // The lambda writes into m_call and the caller gets a reference to that same member, so a
        // call made later shows up in the reference already held. The member is not emptied here;
        // a test that expects no further call resets it first.
        session().registry().part<core::FormOpeners>().registerOpener(
            name, [this](const core::OpenerCall &call) { m_call.emplace(call); });
        return m_call;
    }

    static QList<double> column(platform::Dataset &rows, const QString &name)
    {
        // Walking the rows leaves the dataset at its end. A caller that needs a current row
        // afterwards must call first() or locate() again.
        QList<double> values;
        for (rows.first(); !rows.eof(); rows.next())
            values << rows.fieldByName(name).asFloat();
        return values;
    }

    static void doubleClick(framework::LinkedListWindow &w)
    {
        // Emitting the view's own signal tests that the window is connected to it, which calling
        // the handler directly would not. The index is the first cell, so the helper suits a list
        // whose first row is the wanted one.
        QTableView *view = w.cxGrid1->view(w.cxGrid1DBTableView1());
        ASSERT_TRUE(view);
        Q_EMIT view->doubleClicked(view->model()->index(0, 0));
    }

private:
    std::optional<core::OpenerCall> m_call;
};

// "Sipariş İşlem Takibi" of a tracking line: the item's steps to do in
// their order; ">" records one at the session's date and the server's time
// (a step numbered 0 never), "<" returns it to its ISLEMSIRA place; the
// list read again shows the highest step recorded, not the last, and the
// steps' percentages summed.
TEST_P(OrderLinkedLists, TheStepsOfATrackingLineAreRecordedAndRemoved)
{
    session().registry().part<core::FormOpeners>().open(
        u"siphtakipAc"_s, {.session = session(), .extras = {{u"cFisTuru"_s, u"Alınan"_s}}});
    auto *list = vexa::testing::shownWindow<orders::Tfsiphtakip>();
    ASSERT_NE(list, nullptr);
    list->listClick();
    platform::Dataset &lines = list->list().rows();
    ASSERT_TRUE(lines.locate(u"SIPHNO"_s, 11.0));

    QString before;
    vexa::testing::ModalSteps steps;
    // The steps window is modal and blocks the click that opens it, so what to do inside it is
    // queued beforehand and runs while SipariBilgileri1Click() is still waiting.
    steps.then([&](QWidget &top) {
        auto *w = qobject_cast<QDialog *>(&top) ? dynamic_cast<orders::Tfsiphtakip3 *>(&top) : nullptr;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), u"VIDA"_s);
        platform::Dataset &todo = w->yapilacak();
        platform::Dataset &done = w->yapilan();
        EXPECT_EQ(column(todo, u"ISLEMSIRA"_s), (QList<double>{0, 1, 2, 3}));
        // Both helpers first make the wanted step current, because the buttons act on the current
        // row of their list. A failed ASSERT here leaves the helper, not the whole test.
        const auto record = [&](double sira) {
            ASSERT_TRUE(todo.locate(u"ISLEMSIRA"_s, sira));
            w->btnEkleClick();
        };
        const auto remove = [&](double sira) {
            ASSERT_TRUE(done.locate(u"ISLEMSIRA"_s, sira));
            w->btnCikarClick();
        };
        // The minute is read from the server before and after recording, and either value is
        // accepted, since the clock may pass from 10:59 to 11:00 in between.
        before = db().serverNow().toString(u"HH:mm"_s);
        record(0);
        EXPECT_EQ(done.recordCount(), 0) << "a step numbered 0 is never recorded";
        // Recording in the order 3, 2, 1 shows that the done list is sorted by step number and not
        // by the time of recording.
        for (const double sira : {3.0, 2.0, 1.0})
            record(sira);
        EXPECT_EQ(column(todo, u"ISLEMSIRA"_s), QList<double>{0});
        EXPECT_EQ(column(done, u"ISLEMSIRA"_s), (QList<double>{1, 2, 3}));
        done.first();
        EXPECT_EQ(done.fieldByName(u"TARIH"_s).asDateTime().date(), QDate(2024, 3, 9));
        const QString after = db().serverNow().toString(u"HH:mm"_s);
        const QString time = done.fieldByName(u"SAAT"_s).asString();
        EXPECT_TRUE(time == before || time == after) << qPrintable(time);
        remove(2);
        remove(1);
        EXPECT_EQ(column(todo, u"ISLEMSIRA"_s), (QList<double>{0, 1, 2}));
        EXPECT_EQ(column(done, u"ISLEMSIRA"_s), QList<double>{3});
        // Step 1 is now the latest one recorded while step 3 is the highest. The two differ, so
        // the check on SONISLEM can tell which of them the list shows.
        record(1);
        EXPECT_EQ(column(todo, u"ISLEMSIRA"_s), (QList<double>{0, 2}));
        // Closing the dialog lets the click that opened it return and read the list again.
        w->reject();
    });
    list->SipariBilgileri1Click();
    EXPECT_TRUE(steps.finished());

    // The list has been read again, so the line is located anew. Steps 1 and 3 remain, giving
    // 'Paket' as the highest and 30 + 50 = 80 percent, with two open rows in SIPTAKIPH.
    ASSERT_TRUE(lines.locate(u"SIPHNO"_s, 11.0));
    EXPECT_EQ(lines.fieldByName(u"SONISLEM"_s).asString(), u"Paket"_s);
    EXPECT_EQ(lines.fieldByName(u"ISLEMYZD"_s).asFloat(), 80);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM SIPTAKIPH WHERE SIPNO = 1 AND SIPHNO = 11 AND KAPALI = 'H'"_s).toInt(), 2);
}

// An item without a process type has no steps to do.
TEST_P(OrderLinkedLists, AnItemWithoutProcessTypeHasNoSteps)
{
    // The washer has no UGRUBU, so the type is passed as a null string. The window is never shown,
    // which is why FormShow() is called by hand.
    orders::Tfsiphtakip3 w(session(), {.cIslemTipi = QString(), .cStokkod = u"PUL"_s, .nSipNo = 1, .nSipHNo = 12});
    w.FormShow();
    EXPECT_EQ(w.yapilacak().recordCount(), 0);
    // Both buttons are pressed with no current row; neither may record anything.
    w.btnEkleClick();
    w.btnCikarClick();
    EXPECT_EQ(w.yapilan().recordCount(), 0);
}

// The order form's "Bağlı Faturalar": an order invoiced by three slips lists
// the three once each, none of another order and no waybill; a double click
// opens the slip in the slip form of its kind, when the design shows FISNO.
TEST_P(OrderLinkedLists, AnOrdersInvoicesAreListedOnceAndOpened)
{
    orders::Tfsiparis *form = openOrder(1);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->BagliFaturalar1->isVisible());
    form->BagliFaturalar1->trigger();
    auto *w = vexa::testing::shownWindow<orders::Tfsiphtakip5>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Bağlı Fatura Bilgileri"_s);
    EXPECT_EQ(column(w->rows(), u"FISNO"_s), (QList<double>{101, 102, 103}));
    w->rows().first();
    EXPECT_EQ(w->rows().fieldByName(u"XFIRMA"_s).asString(), u"Müşteri"_s);
    EXPECT_TRUE(w->cxGrid1DBTableView1().findColumn(u"EVRAKNO"_s) >= 0);

    // Only for a user with the menu right of the slip's kind.
    std::optional<core::OpenerCall> &opened = capture(u"furetimharAc"_s);
    ASSERT_TRUE(w->rows().locate(u"FISNO"_s, 103.0));
    // Earlier messages are dropped, so the next check sees just what the double click raised.
    messages.takeTexts();
    w->cxGrid1DBTableView1DblClick();
    EXPECT_FALSE(opened);
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Bu bölüm için yetkiniz yok"_s});
    // The right is added while the window stays open and the same double click then succeeds, so
    // the right must be looked up at the click and not once when the window opens.
    db().exec(u"INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', :M, 'E')"_s,
              {{u"M"_s, invoicing::FisTuruYetkiKodu(u"İade alınan"_s)}});
    w->cxGrid1DBTableView1DblClick();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->extras.value(u"cno"_s).toString(), u"07"_s);
    EXPECT_EQ(opened->extras.value(u"cObjKod"_s).toString(), u"0050"_s);
    EXPECT_EQ(opened->cActivePage, u"1"_s);
    // The slip is handed over as the first parameter of the query, here 103, the row located
    // above.
    EXPECT_EQ(opened->csorgu.params().value(0).value.toDouble(), 103);
    EXPECT_EQ(opened->sender, w);

    // Emptied so that a value found below could only come from a new call. The current row is
    // still slip 103 and the right is still granted; what changes is that the design loses its
    // FISNO column.
    opened.reset();
    framework::GridLevel &level = w->cxGrid1DBTableView1();
    level.clearColumns();
    level.addColumn(u"EVRAKNO"_s);
    messages.takeTexts();
    w->cxGrid1DBTableView1DblClick();
    EXPECT_FALSE(opened) << "not without FISNO in the design";
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Liste dizaynından FISNO alanını ekleyiniz"_s});
}

// "Bağlı Teklifler" lists the quotation the order was made from and opens
// it in its kind; an order without one lists nothing.
TEST_P(OrderLinkedLists, AnOrdersQuotationIsListedAndOpened)
{
    orders::Tfsiparis *form = openOrder(1);
    ASSERT_NE(form, nullptr);
    // The action is found by its object name, so renaming it in the form breaks this test.
    QAction *linked = form->findChild<QAction *>(u"BagliTeklifler1"_s);
    ASSERT_NE(linked, nullptr);
    linked->trigger();
    auto *w = vexa::testing::shownWindow<orders::Tfsiparis_teklif>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Bağlı Teklif Bilgileri"_s);
    EXPECT_EQ(column(w->rows(), u"FISNO"_s), QList<double>{500});

    std::optional<core::OpenerCall> &opened = capture(u"teklifAc"_s);
    doubleClick(*w);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->extras.value(u"cFisTuru"_s).toString(), u"Verilen"_s);
    EXPECT_EQ(opened->csorgu.params().value(0).value.toDouble(), 500);
    EXPECT_FALSE(opened->lyeni);
    EXPECT_FALSE(opened->lsorgu);
    // Closed first, so that the lookup below finds the window opened for order 2 and not this one.
    w->close();

    session().registry().part<core::FormOpeners>().open(
        u"siparis_teklifAc"_s, {.session = session(), .extras = {{u"nSipNo"_s, 2.0}}});
    EXPECT_EQ(vexa::testing::shownWindow<orders::Tfsiparis_teklif>()->rows().recordCount(), 0);
}

} // namespace

// Runs the suite on the database backends; a TEST_P that is never instantiated does not run.
VEXA_INSTANTIATE_BACKENDS(OrderLinkedLists);
