/*
 * Checks how the invoice form deals with lines that come from elsewhere: a waybill, an order, or a
 * source document that fills a new slip. SetUp stores slip 8 with two lines whose link columns
 * differ, and most tests open it for viewing and press the edit button themselves. Other windows
 * the form would call up are replaced by a recording opener, so a test can inspect the request and
 * then play the other window's part through the database. Results are read from the form's
 * datasets and from the stored rows.
 */
#include "invoicing/addlines/satirekle.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/tffat_siparis.h"
#include "invoicing/slipform/turetimhar.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/invoicing/slipformtest.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace vexa;
using invoicing::Turetimhar;
using platform::Dataset;

namespace {

/// The sales invoice 8 of the customer 120 with a line taken over from the
/// waybill 7 and a line of its own; the order 1 of that customer behind the
/// own line.
class SlipFormLinks : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The currency, decimals and tax rate are fixed here so that the totals worked out in the
        // tests do not hang on defaults.
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.CarDec = 2;
        f.BFiyatDec = 4;
        f.StkMikDec = 2;
        setParameter(QStringLiteral("KDV"), QStringLiteral("18"));
        // The slips are saved in a period that holds the working date and
        // the stored slip's, from a depot.
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2025, 12, 31);
        setParameter(QStringLiteral("STK_DEPO"), QStringLiteral("D1"));
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
        grant(QStringLiteral("M_FAT_SATIS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES ('VIDA', 'Vida', 'ADET', 18, 4, 'TL')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)");
        db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, GC, FKDV, TARIH, DEPOKOD, MD) "
                                 "VALUES (8, 'Satış', '120', 'S8', 'C', 18, :TARIH, 'D1', 'M')"),
                  {{QStringLiteral("TARIH"), QDateTime(QDate(2025, 3, 10), QTime(0, 0))}});
        exec("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, KDV, DOVKOD, "
             "IFISNO, SIPHNO, REFNOK) VALUES "
             "(1, 1, 8, 'Satış', 'C', 'VIDA', 'ADET', 1, 2, 4, 18, 'TL', 7, 0, 0), "
             "(2, 2, 8, 'Satış', 'C', 'VIDA', 'ADET', 1, 5, 4, 18, 'TL', 0, 11, 0)");
        exec("INSERT INTO SIPM (SIPNO, EVRAKNO, KODU, FISTURU) VALUES (1, 'SP-1', '120', 'Alınan'), (2, 'SP-2', '120', 'Alınan')");
        exec("INSERT INTO SIPH (SIPHNO, SIPNO, MIKTAR) VALUES (11, 1, 100), (21, 2, 100)");
        invoicing::InvoicingModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // The orders window is looked for too, since a failed test may leave it open. QPointer
        // guards against a window that went with its parent earlier in the loop.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            windows << window;
        for (const QPointer<QWidget> &window : std::as_const(windows))
            if (window && (dynamic_cast<Turetimhar *>(window.data()) || dynamic_cast<invoicing::Tffat_siparis *>(window.data())))
                delete window.data();
        SessionTest::TearDown();
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    std::unique_ptr<Turetimhar> openInvoice8()
    {
        return vexa::testing::openSlip(session(), {.cno = QStringLiteral("04"), .cObjKod = QStringLiteral("0050")}, 8,
                                       vexa::testing::SlipEditing::View);
    }

    /// What an opener registered by the test was called with.
    std::optional<core::OpenerCall> &capture(const char *opener)
    {
        // The opener stores a copy of the call in m_call, and the reference returned is to that
        // same member: it is empty at first and fills when the form calls the opener. There is one
        // slot per fixture and capture does not clear it, so a test that captured two openers
        // would see the later call overwrite the earlier one.
        session().registry().part<core::FormOpeners>().registerOpener(
            QLatin1String(opener), [this](const core::OpenerCall &call) { m_call.emplace(call); });
        return m_call;
    }

    static invoicing::Tffat_siparis *ordersWindow()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *orders = dynamic_cast<invoicing::Tffat_siparis *>(window))
                return orders;
        return nullptr;
    }

private:
    std::optional<core::OpenerCall> m_call;
};

// Leaving a cell that re-totals the slip for a cell of another line lands
// on that line: the grid's rows reset under the move.
TEST_P(SlipFormLinks, LeavingARetotallingCellForAnotherLineLandsOnIt)
{
    const auto form = openInvoice8();
    ASSERT_TRUE(form);
    ASSERT_TRUE(run([&] { form->btneditClick(); }));
    framework::GridLevel &level = form->detailLevel();
    QTableView *view = form->findChild<framework::DataGrid *>(QStringLiteral("DBGrid2"))->view(level);
    ASSERT_TRUE(view);
    const int price = framework::CxGridKolonBul(level, QStringLiteral("FIYAT"));
    const int quantity = framework::CxGridKolonBul(level, QStringLiteral("MIKTAR"));
    // Standing on the price of the first line and then moving to the second makes the view leave
    // the price cell, which is the step that re-totals. Rows count from 0 and records from 1, so
    // row 1 has to end as recNo 2.
    view->setCurrentIndex(view->model()->index(0, price));
    view->setCurrentIndex(view->model()->index(1, quantity));
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(view->currentIndex().column(), quantity);
    EXPECT_EQ(form->document().lines.recNo(), 2);
}

// A line taken over from a waybill keeps its item and quantity in the grid
// (no edit, no F6) and stays when deleted; the slip's own line does not.
TEST_P(SlipFormLinks, AWaybillsLineKeepsItsItemAndQuantity)
{
    const auto form = openInvoice8();
    ASSERT_TRUE(form);
    ASSERT_TRUE(run([&] { form->btneditClick(); }));
    framework::GridLevel &level = form->detailLevel();
    auto *grid = form->findChild<framework::DataGrid *>(QStringLiteral("DBGrid2"));
    ASSERT_TRUE(grid);
    QTableView *view = grid->view(level);
    ASSERT_TRUE(view);
    // Row 0 is the waybill's line, row 1 the slip's own. The price of row 0 stays editable, which
    // shows that the lock covers certain columns and not the whole line.
    const struct
    {
        int row;
        const char *column;
        bool editable;
    } cells[] = {{0, "MIKTAR", false}, {0, "STOKKOD", false}, {0, "FIYAT", true}, {1, "MIKTAR", true}, {1, "STOKKOD", true}};
    for (const auto &c : cells) {
        const int column = framework::CxGridKolonBul(level, QLatin1String(c.column));
        ASSERT_GE(column, 0) << c.column;
        // Dataset and view are moved together, record 1 for row 0 and record 2 for row 1, so that
        // the form judges the line the cell belongs to.
        form->document().lines.setRecNo(c.row + 1);
        view->setCurrentIndex(view->model()->index(c.row, column));
        // Edit triggers belong to the whole view, not to a cell, so they have to be read again
        // after each move of the current cell.
        EXPECT_EQ(view->editTriggers() != QAbstractItemView::NoEditTriggers, c.editable) << c.row << " " << c.column;
    }

    form->document().lines.setRecNo(1);
    view->setCurrentIndex(view->model()->index(0, framework::CxGridKolonBul(level, QStringLiteral("MIKTAR"))));
    bool calculated = false;
    // A modal dialog would block the key handler in its own event loop. The zero timer fires
    // inside that loop, notes the dialog and closes it, so the test cannot hang. If no dialog
    // opens, processEvents below runs the timer while the captured locals are still alive.
    QTimer::singleShot(0, qApp, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            calculated = true;
            dialog->close();
        }
    });
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    bool consumed = false;
    form->DBGrid2KeyDown(f6, consumed);
    QApplication::processEvents();
    EXPECT_FALSE(calculated) << "no calculator writes the quantity";
    EXPECT_EQ(form->document().lines.fieldByName(QStringLiteral("MIKTAR")).asFloat(), 2);

    // The current record is still 1, the waybill's line, so this is the delete that must be
    // refused.
    EXPECT_FALSE(run([&] { form->SpeedButton1Click(); }));
    EXPECT_EQ(form->document().lines.recordCount(), 2) << "the waybill's line stays";
}

// "Bağlı Siparişler" lists the orders behind the stored slip, after the slip
// is saved; a double click opens the order under its right.
TEST_P(SlipFormLinks, TheOrdersBehindTheSlipAreListedAndOpened)
{
    const auto form = openInvoice8();
    ASSERT_TRUE(form);
    ASSERT_TRUE(run([&] { form->btneditClick(); }));
    // Texts gathered while opening and editing are dropped, because the next check compares the
    // full list.
    messages.takeTexts();
    form->BagliSiparisler1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::SaveFirst});
    EXPECT_EQ(ordersWindow(), nullptr);
    ASSERT_TRUE(run([&] { form->btncancelClick(); })) << qPrintable(messages.lastText());

    form->BagliSiparisler1Click();
    invoicing::Tffat_siparis *orders = ordersWindow();
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->windowTitle(), QStringLiteral("Bağlı Sipariş Bilgileri"));
    platform::QueryDataset &rows = orders->siparisler();
    ASSERT_EQ(rows.recordCount(), 1) << "the order of the slip's order line only";
    EXPECT_EQ(rows.fieldByName(QStringLiteral("EVRAKNO")).asString(), QStringLiteral("SP-1"));
    EXPECT_EQ(rows.fieldByName(QStringLiteral("XFIRMA")).asString(), QStringLiteral("Müşteri"));

    std::optional<core::OpenerCall> &opened = capture("siparisAc");
    messages.takeTexts();
    orders->cxGrid1DBTableView1DblClick();
    EXPECT_FALSE(opened) << "not without the right to follow orders";
    EXPECT_EQ(messages.takeTexts().size(), 1);

    grant(QStringLiteral("M_SIPARIS_TAK21"), {QStringLiteral("SIPARIS_IZLE")});
    QTableView *view = orders->cxGrid1->view(orders->cxGrid1DBTableView1());
    ASSERT_TRUE(view);
    // The first attempt called the handler directly; this one emits the view's own signal, so it
    // also proves that the double click is connected.
    Q_EMIT view->doubleClicked(view->model()->index(0, 0));
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->lyeni);
    EXPECT_FALSE(opened->lsorgu);
    EXPECT_EQ(opened->sender, orders);
    EXPECT_EQ(opened->extras.value(QStringLiteral("cFisTuru")).toString(), QStringLiteral("Alınan"));
    // The order is handed over as the first parameter of the query: 1, the SIPNO of SP-1.
    EXPECT_EQ(opened->csorgu.params().value(0).value.toDouble(), 1);
}

// "İrsaliye Aktar" hands the slip's account, kind and key to the waybill
// pick; the pick's shesap reads the lines it moved, re-totals and saves,
// and the summary names every waybill behind the lines.
TEST_P(SlipFormLinks, TheWaybillPickMovesLinesThatTheSlipSaves)
{
    const auto form = openInvoice8();
    ASSERT_TRUE(form);
    invoicing::StockDocument &doc = form->document();
    // The summary holds the IFISNO values behind the lines: 0 from the slip's own line and 7 from
    // the waybill's.
    EXPECT_EQ(doc.topluirs.fieldByName(QStringLiteral("TIRSNO")).asString(), QStringLiteral("0,7"));
    ASSERT_TRUE(run([&] { form->btneditClick(); }));

    std::optional<core::OpenerCall> &pick = capture("irsaktarAc");
    form->IrsaliyeAktar1Click();
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->sender, form.get());
    EXPECT_EQ(pick->extras.value(QStringLiteral("cTip")).toString(), QStringLiteral("S"));
    EXPECT_EQ(pick->extras.value(QStringLiteral("cKodu")).toString(), QStringLiteral("120"));
    EXPECT_EQ(pick->extras.value(QStringLiteral("cFisTuru")).toString(), QStringLiteral("Satış"));
    EXPECT_EQ(pick->extras.value(QStringLiteral("nFisNo")).toDouble(), 8);

    // The recording opener moves nothing, so the test stores the line the pick would have brought,
    // with IFISNO 9. It goes straight to the table, past the form's dataset, and shesap has to
    // read the lines again to see it; without that the total would stay at (2 + 5) * 4 = 28.
    exec("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, KDV, DOVKOD, "
         "IFISNO, SIPHNO, REFNOK) VALUES (3, 3, 8, 'Satış', 'C', 'VIDA', 'ADET', 1, 10, 4, 18, 'TL', 9, 0, 0)");
    ASSERT_TRUE(run([&] { form->shesap(nullptr); })) << qPrintable(messages.takeTexts().join(u'|'));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 8")), 3);
    EXPECT_DOUBLE_EQ(text(QStringLiteral("SELECT TOPTUTAR FROM STKFIS WHERE FISNO = 8")).toDouble(), 68)
        << "(2 + 5 + 10) at 4, totalled and stored";
    EXPECT_FALSE(doc.header.isEditing()) << "saved";
    EXPECT_EQ(doc.topluirs.fieldByName(QStringLiteral("TIRSNO")).asString(), QStringLiteral("0,7,9"));
}

// A source document fills a new slip of the form line by line and saves it
// through the form, as an order's conversion does.
TEST_P(SlipFormLinks, ASourceFillsANewSlipThatTheFormSaves)
{
    invoicing::SlipFormOpening opening;
    opening.cno = QStringLiteral("04");
    opening.cObjKod = QStringLiteral("0050");
    opening.lyeni = true;
    const auto form = std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
    ASSERT_TRUE(form);
    invoicing::StockDocument &doc = form->document();
    invoicing::SlipHeaderValues header;
    header.cDesen = QStringLiteral("NSFAT");
    header.dBelgeTarih = QDateTime(QDate(2025, 3, 10), QTime(0, 0));
    header.ceBelgeNo = QStringLiteral("S-9");
    header.cKodu = QStringLiteral("120");
    header.nFkdv = 18;
    // Both lines are added with the same header values. Their amounts are 3 * 10 and 4 * 10, which
    // gives the 70 expected below, before tax.
    for (const double quantity : {3.0, 4.0}) {
        invoicing::SlipLineValues line;
        line.cStokkod = QStringLiteral("VIDA");
        line.cBirim = QStringLiteral("ADET");
        line.cDovKod = QStringLiteral("TL");
        line.nMiktar = quantity;
        line.nFiyat = 10;
        line.nKdv = 18;
        line.cKdvDah = QStringLiteral("H");
        line.cGaranti = QStringLiteral("H");
        // The order line is passed as text and must arrive in SIPHNO as 21 on both stored lines;
        // through it the summary finds SP-2.
        line.cSipSatirNo = QStringLiteral("21");
        ASSERT_TRUE(run([&] { invoicing::SatirEkleFatura(session(), doc, header, line); }))
            << qPrintable(messages.takeTexts().join(u'|'));
    }
    doc.retotal();
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.takeTexts().join(u'|'));
    // The slip is new, so its number is read from the header after saving. It is a double, but arg
    // writes a small whole value such as 9 without decimals, which suits the SQL.
    const double fisno = doc.header.fieldByName(QStringLiteral("FISNO")).asFloat();
    EXPECT_EQ(text(QStringLiteral("SELECT KODU FROM STKFIS WHERE FISNO = %1").arg(fisno)), QStringLiteral("120"));
    EXPECT_DOUBLE_EQ(text(QStringLiteral("SELECT TOPTUTAR FROM STKFIS WHERE FISNO = %1").arg(fisno)).toDouble(), 70);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE FISNO = %1 AND SIPHNO = 21").arg(fisno)), 2);
    EXPECT_EQ(doc.topluirs.fieldByName(QStringLiteral("TSIPEVRNO")).asString(), QStringLiteral("SP-2"));
}

VEXA_INSTANTIATE_BACKENDS(SlipFormLinks);

} // namespace
