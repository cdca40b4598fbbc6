#include "orders/followup/followupmessages.h"
#include "orders/followup/tfsiphtakip.h"
#include "orders/followup/tfsiphtakip2.h"
#include "orders/followup/tfsiphtakip4.h"
#include "orders/followup/trackinglist.h"
#include "orders/documents/orderdocument.h"
#include "orders/documents/tfsiparis.h"
#include "orders/ordersmodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/groupbybox.h"
#include "framework/lookups/tacomboedit.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/abort.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::Tfsiphtakip;

namespace {

/// Received order 1 of C1 awaiting approval with two lines of screws (11:
/// ten reserved, 12: four not reserved), opened from the menu's opener.
class OrderTracking : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself before it touches the session or the database.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.StkMikDec = 2;
        // The period spans all of 2024, so the orders dated March 2024 fall inside it.
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"SIPONAYMAIL"_s, u"E"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        setParameter(u"KDV"_s, u"20"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Müşteri', 'K')"_s);
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, KDV) VALUES ('VIDA', 'Vida', 'ADET', 2.5, 'TL', 20)"_s);
        db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)"_s);
        // Fifty screws come into D1. IFISNO is left out here, so a later query on IFISNO > 0 finds
        // waybill lines and not this receipt.
        db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, REFNOK) VALUES (1, 'VIDA', 'D1', 'G', 50, 1, 0)"_s);
        // The date is bound as a value, so the statement does not depend on how a backend writes
        // its date literals.
        db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, KAPALI, SIPIPTAL, SIPONAY, TARIH) VALUES "
                  "(1, 'Alınan', 'A-1', 'C1', 'H', 'H', 'Onay Bekliyor', :T)"_s,
                  {{u"T"_s, QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
        // Both lines are open and undelivered; besides their numbers they differ in quantity, 10
        // against 4, and in REZERVE, 'E' against 'H', which decides later which one a waybill
        // takes.
        db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, KODU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, KAPALI, "
                  "REZERVE, DURUM, DOVKOD, KDV, TESLIMEDILEN) VALUES "
                  "(11, 1, 1, 'Alınan', 'C1', 'VIDA', 10, 'ADET', 1, 2.5, 'H', 'E', 'S', 'TL', 20, 0), "
                  "(12, 1, 2, 'Alınan', 'C1', 'VIDA', 4, 'ADET', 1, 2.5, 'H', 'H', 'S', 'TL', 20, 0)"_s);
        // The registry has to be filled before open() is called, since the opener is found there
        // by its name.
        invoicing::InvoicingModule().registerInto(session().registry());
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // The windows were opened on this session, so they are deleted before the base class tears
        // down.
        vexa::testing::deleteWindows<Tfsiphtakip, orders::Tfsiphtakip2, orders::Tfsiphtakip4, orders::Tfsiparis,
                                     invoicing::Tfirsaliye>();
        SessionTest::TearDown();
    }

    // The kind travels as the extra cFisTuru. The opener's result is not used: the window is
    // looked up by type among the shown ones, and the result is null when none is found.
    Tfsiphtakip *open(const QString &kind)
    {
        session().registry().part<core::FormOpeners>().open(
            u"siphtakipAc"_s, {.session = session(), .extras = {{u"cFisTuru"_s, kind}}});
        return vexa::testing::shownWindow<Tfsiphtakip>();
    }

    // Reads the row the list currently stands on. With the fixture's data alone either row will
    // do, as both lines belong to order 1 and share its approval state.
    static QString state(Tfsiphtakip &w) { return w.list().rows().fieldByName(u"SIPONAY"_s).asString(); }
};

// The menu follows the kind and the rights: an approver sees the approval,
// a received list the given order, the sales waybill and the counter
// orders, a given list the purchase waybill alone; the caption is the
// kind's.
TEST_P(OrderTracking, TheMenuFollowsTheKindAndTheRights)
{
    Tfsiphtakip *received = open(u"Alınan"_s);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->windowTitle(), u"Alınan Sipariş İşlemleri"_s);
    // No right has been granted yet, so the approval must be hidden and its shortcut empty as
    // well, which leaves F3 with nothing to trigger.
    EXPECT_FALSE(received->SipariOnay1->isVisible());
    EXPECT_TRUE(received->SipariOnay1->shortcut().isEmpty());
    EXPECT_FALSE(received->SatisIrsaliyesiOlustur1->isVisible());
    EXPECT_TRUE(received->KarsiSiparisListesi1->isVisible());
    // Closed before the next opening, because open() searches by type and could otherwise return
    // this older window.
    received->close();

    // The rights are put in place before the list is opened again; the second window, not the
    // first, is the one expected to show them.
    grant(u"M_SIPARIS_TAK21"_s, {u"SIP_ONAY"_s});
    grant(u"M_IRSALIYE"_s, {u"INS"_s});
    grant(u"M_SIP_ESKIA"_s, {u"INS"_s});
    received = open(u"Alınan"_s);
    EXPECT_TRUE(received->SipariOnay1->isVisible());
    EXPECT_EQ(received->SipariOnay1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_TRUE(received->SatisIrsaliyesiOlustur1->isVisible());
    EXPECT_TRUE(received->VerilenSiparisOlustur1->isVisible());
    EXPECT_FALSE(received->AlisIrsaliyesiOlustur1->isVisible());
    received->close();

    Tfsiphtakip *given = open(u"Verilen"_s);
    EXPECT_EQ(given->windowTitle(), u"Verilen Sipariş İşlemleri"_s);
    // The approval right is still held here, yet it does not bring the approval into a given list.
    // The one M_IRSALIYE right serves both kinds: the sales waybill above, the purchase waybill
    // here.
    EXPECT_FALSE(given->SipariOnay1->isVisible());
    EXPECT_TRUE(given->AlisIrsaliyesiOlustur1->isVisible());
    EXPECT_FALSE(given->VerilenSiparisOlustur1->isVisible());
    EXPECT_FALSE(given->KarsiSiparisListesi1->isVisible());
}

// Listed, a line of an order awaiting approval is refused; "Sipariş Onay"
// approves the order, sending nothing under SIPONAYMAIL "E"; its lines are
// then chosen and made into a sales waybill: the unreserved line told and
// left out, the other saved linked to its line, and the list read again.
TEST_P(OrderTracking, ApprovedLinesBecomeASavedWaybill)
{
    grant(u"M_SIPARIS_TAK21"_s, {u"SIP_ONAY"_s});
    grant(u"M_IRSALIYE"_s, {u"INS"_s});
    grant(u"M_IRS_SATIS"_s, {u"INS"_s, u"UPD"_s});
    setParameter(u"SIP_RZVGECIS"_s, u"E"_s);
    Tfsiphtakip *w = open(u"Alınan"_s);
    ASSERT_NE(w, nullptr);
    w->listClick();
    ASSERT_FALSE(w->showsQuery());
    EXPECT_EQ(w->lblKayitSay->text(), u"Kayıt sayısı : 2"_s);
    EXPECT_EQ(w->pageControl()->tabText(w->pageControl()->indexOf(w->listPage())), u"Tüm Açık Siparişler"_s);
    // run() is expected to return false for an aborted action. The refusal is caught to compare
    // its text and then turned into an Abort; if TmpSec() refused nothing, run() would not report
    // an abort and the expectation would fail.
    EXPECT_FALSE(run([&] {
        try {
            w->TmpSec();
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), orders::messages::NotApprovedToChoose);
            throw platform::Abort();
        }
    }));

    w->SipariOnay1->trigger();
    // The state is read from the list's own rows, so this also shows that the approval reached the
    // open list and not just the table.
    EXPECT_EQ(state(*w), u"Sevkedilebilir"_s);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    w->TopluSecClick();
    ASSERT_EQ(w->list().chosenLines(), (QList<double>{11, 12}));
    w->SatisIrsaliyesiOlustur1->trigger();
    auto *transfer = vexa::testing::shownWindow<orders::Tfsiphtakip2>();
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->windowTitle(), u"Satış İrsaliyesi Oluştur"_s);
    ASSERT_EQ(transfer->tmpSip().recordCount(), 2);
    // The first click comes with no account entered and must stop at the message, leaving the
    // transfer window usable for the second try.
    transfer->PngBitBtn1Click();
    EXPECT_EQ(messages.lastText(), orders::messages::AccountMissing);
    transfer->edtBayi->setText(u"C1"_s);
    // Cleared so that the first message found below belongs to the second click and not to the
    // missing account.
    messages.clear();
    transfer->PngBitBtn1Click();
    EXPECT_EQ(messages.shown().value(0).text, u"Rezerve yapılmayan kayıt var."_s);
    EXPECT_EQ(rows(u"SELECT SIPHNO, MIKTAR FROM STOKHAR WHERE IFISNO > 0"_s), QStringList{u"11|10"_s});
    EXPECT_EQ(rows(u"SELECT EVRAKNO, DEPOKOD FROM IRSM"_s), QStringList{u"1|D1"_s}) << "the first waybill's number";
    // Read again: what the waybill delivered is no longer to transfer.
    const platform::MemoryDataset &left = transfer->tmpSip();
    EXPECT_EQ(left.floatAt(1, left.fieldByName(u"MIKTAR2"_s).index()), 0);
    EXPECT_EQ(left.floatAt(2, left.fieldByName(u"MIKTAR2"_s).index()), 4);
    transfer->close();
    EXPECT_EQ(w->list().rows().recordCount(), 1);
    EXPECT_EQ(w->lblKayitSay->text(), u"Kayıt sayısı : 1"_s);
}

// The given order proposed for the received lines opens unsaved in the
// order form, each line the counter order of its line, which the counter
// orders' list shows once it is saved.
TEST_P(OrderTracking, ChosenLinesBecomeASupplierOrderLeftOpen)
{
    grant(u"M_SIP_ESKIA"_s, {u"INS"_s, u"UPD"_s});
    // The order is approved straight in the table, before the list is read, so that choosing its
    // lines is not refused.
    db().exec(u"UPDATE SIPM SET SIPONAY = 'Sevkedilebilir'"_s);
    db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP, VALOR) VALUES ('T1', 'Tedarikçi', 'T', '15')"_s);
    // Removes the fixture's receipt of 50, so the proposal is made with no stock on hand.
    db().exec(u"DELETE FROM STOKHAR"_s);
    Tfsiphtakip *w = open(u"Alınan"_s);
    w->listClick();
    w->TopluSecClick();
    w->VerilenSiparisOlustur1->trigger();
    auto *transfer = vexa::testing::shownWindow<orders::Tfsiphtakip2>();
    ASSERT_NE(transfer, nullptr);
    transfer->edtBayi->setText(u"T1"_s);
    transfer->PngBitBtn1Click();
    auto *order = vexa::testing::shownWindow<orders::Tfsiparis>();
    // When no order form appears, the last message shown is printed, as it usually tells why the
    // transfer stopped.
    ASSERT_NE(order, nullptr) << qPrintable(messages.lastText());
    platform::Dataset &lines = order->document().siph;
    QStringList made;
    for (lines.first(); !lines.eof(); lines.next())
        if (!lines.fieldByName(u"STOKKOD"_s).asString().isEmpty())
            made << u"%1 %2 %3"_s.arg(lines.fieldByName(u"MIKTAR"_s).asFloat())
                        .arg(lines.fieldByName(u"KSIPHNO"_s).asFloat())
                        .arg(lines.fieldByName(u"KULLANICI"_s).asString());
    EXPECT_EQ(made, (QStringList{u"10 11 C1"_s, u"4 12 C1"_s}));
    EXPECT_EQ(order->document().sipm.fieldByName(u"KODU"_s).asString(), u"T1"_s);
    EXPECT_EQ(order->document().sipm.fieldByName(u"EVRAKNO"_s).asString(), u"2"_s) << "the order after A-1";
    // Must be checked before the insert below, which adds a given order of its own.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPM WHERE FISTURU = 'Verilen'"_s), 0);

    db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, SIPONAY) VALUES (2, 'Verilen', 'V-2', 'T1', 'Sevkedilebilir')"_s);
    db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, KODU, STOKKOD, MIKTAR, KSIPHNO) VALUES "
              "(21, 2, 'Verilen', 'T1', 'VIDA', 6, 11)"_s);
    w->list().rows().locate(u"SIPHNO"_s, 11.0);
    w->KarsiSiparisListesi1->trigger();
    auto *counter = vexa::testing::shownWindow<orders::Tfsiphtakip4>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->windowTitle(), u"Karşı Siparişler"_s);
    ASSERT_EQ(counter->rows().recordCount(), 1);
    EXPECT_EQ(counter->rows().fieldByName(u"SIPEVRAKNO"_s).asString(), u"V-2"_s);
    // Its own buttons stand in front of the linked lists' own, apart.
    QStringList buttons;
    // Separators are written as "|", so the comparison fixes the order and the grouping of the
    // buttons as well as their presence.
    for (const QAction *action : counter->ToolBar1->actions())
        buttons << (action->isSeparator() ? u"|"_s : action->objectName());
    EXPECT_EQ(buttons, (QStringList{u"tbSiparis"_s, u"tbCariKart"_s, u"tbStokBilgi"_s, u"|"_s, u"tbRapor"_s,
                                    u"tbExcel"_s, u"tbListeDizayn"_s, u"|"_s, u"tbCikis"_s}));
    // Read again, it shows the design's columns once.
    const int columns = counter->cxGrid1DBTableView1().columnCount();
    // FormShow() is called a second time by hand. If it added the design's columns again instead
    // of replacing them, the count would grow.
    counter->FormShow();
    EXPECT_EQ(counter->cxGrid1DBTableView1().columnCount(), columns);
}

// "İlgili Fatura veya İrsaliye": a line nothing was made from is told; a
// consignment waybill takes the right its kind has in the waybill kinds.
TEST_P(OrderTracking, ALinesWaybillOpensUnderItsKindsRight)
{
    Tfsiphtakip *w = open(u"Alınan"_s);
    w->listClick();
    w->lgiliFaturaveyarsaliye1->trigger();
    EXPECT_EQ(messages.lastText(), orders::messages::NoInvoiceOrWaybill);

    db().exec(u"INSERT INTO IRSM (FISNO, FISTURU, KODU, EVRAKNO, TARIH) VALUES (5, 'Konsinye çıkış', 'C1', 'K-5', :T)"_s,
              {{u"T"_s, QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
    db().exec(u"INSERT INTO STOKHAR (REFNO, IFISNO, FISNO, SIPHNO, STOKKOD, GC, MIKTAR, BCARPAN, REFNOK, FISTURU) VALUES "
              "(2, 5, 0, 11, 'VIDA', 'C', 1, 1, 0, 'Konsinye çıkış')"_s);
    messages.clear();
    w->lgiliFaturaveyarsaliye1->trigger();
    EXPECT_EQ(messages.lastText(), u"Bu bölüm için yetkiniz yok"_s);
    // The message alone is not enough: the waybill must not have been opened behind it.
    EXPECT_EQ(vexa::testing::shownWindow<invoicing::Tfirsaliye>(), nullptr);
    // The right is added while the list stays open, and the next trigger must already honour it,
    // so it cannot be fixed at the time the list was opened.
    db().exec(u"INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_IRS_KONSCIK', 'E')"_s);
    messages.clear();
    w->lgiliFaturaveyarsaliye1->trigger();
    auto *waybill = vexa::testing::shownWindow<invoicing::Tfirsaliye>();
    ASSERT_NE(waybill, nullptr) << qPrintable(messages.lastText());
    EXPECT_EQ(waybill->document().header.fieldByName(u"FISNO"_s).asFloat(), 5);
}

// The list has its group-by box over the grid, and its approval column
// shows each state as a mark of its own, without text.
TEST_P(OrderTracking, TheListGroupsByAColumnAndShowsTheApprovalAsAMark)
{
    // A second order, already approved, puts both states into one list: two lines waiting and one
    // approved, three rows in all.
    db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, KAPALI, SIPIPTAL, SIPONAY, TARIH) VALUES "
              "(2, 'Alınan', 'A-2', 'C1', 'H', 'H', 'Sevkedilebilir', :T)"_s,
              {{u"T"_s, QDateTime(QDate(2024, 3, 6), QTime(0, 0))}});
    db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, KODU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, KAPALI, "
              "REZERVE, DURUM, DOVKOD, KDV, TESLIMEDILEN) VALUES "
              "(21, 2, 1, 'Alınan', 'C1', 'VIDA', 3, 'ADET', 1, 2.5, 'H', 'E', 'S', 'TL', 20, 0)"_s);
    Tfsiphtakip *w = open(u"Alınan"_s);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->groupByBox(), nullptr);
    w->listClick();
    framework::GridLevel &level = w->level();
    const int approval = level.findColumn(u"SIPONAY"_s);
    ASSERT_GE(approval, 0);
    QAbstractItemModel *model = w->grid().view(level)->model();
    ASSERT_EQ(model->rowCount(), 3);
    // Keyed by state, so the two waiting lines fall on one entry and three rows give two marks.
    QHash<QString, QRgb> marks;
    const platform::Dataset &rows = w->list().rows();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, approval);
        EXPECT_TRUE(cell.data(Qt::DisplayRole).toString().isEmpty());
        const QImage mark = cell.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        ASSERT_FALSE(mark.isNull()) << row;
        // The dataset counts rows from 1 and the model from 0, hence row + 1. Pixel (8, 8) is at
        // the middle of the 16 by 16 mark, where the colours of the two states are compared.
        marks.insert(rows.valueAt(row + 1, rows.fieldByName(u"SIPONAY"_s).index()).toString(), mark.pixel(8, 8));
    }
    ASSERT_EQ(marks.size(), 2);
    EXPECT_NE(marks.value(u"Onay Bekliyor"_s), marks.value(u"Sevkedilebilir"_s));

    const int order = level.findColumn(u"SIPNO"_s);
    ASSERT_GE(order, 0);
    // The drag data of a column title is built directly, so no mouse drag has to be simulated. The
    // test owns it; drop() takes it by reference.
    std::unique_ptr<QMimeData> title(framework::GroupByBox::columnData(order));
    ASSERT_TRUE(w->groupByBox()->drop(*title));
    // Events queued by the drop are run before the groups are read. Grouping by SIPNO then gives
    // two groups, orders 1 and 2.
    QApplication::processEvents();
    EXPECT_EQ(level.groupColumn(), order);
    EXPECT_EQ(level.groups().size(), 2u);
    vexa::testing::saveScreenshot(*w, u"order-tracking-grouped"_s);
}

// TEST_P cases do not run until the suite is instantiated; here that is done by backend.
VEXA_INSTANTIATE_BACKENDS(OrderTracking);

} // namespace
