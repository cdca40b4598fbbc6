/*
 * Follows waybills on their way to an invoice, both from the waybill form, which makes a new
 * invoice, and from an invoice, whose pick window moves the waybills marked in it. The link is
 * kept in two places that have to agree: FATFISNO and FATURANO on the waybill header in IRSM, and
 * FISNO on its lines in STOKHAR, which keep the waybill's key in IFISNO. The tests act through the
 * windows and then read these columns directly. They also check that a refused or failed transfer
 * leaves both places as they were.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "invoicing/waybillpick/tfirsaktar.h"
#include "invoicing/waybills/waybillkinds.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using invoicing::Tfirsaktar;
using invoicing::Tfirsaliye;
using invoicing::Turetimhar;
using namespace Qt::StringLiterals;

namespace {

/// The customer 120 and screws; the sales invoice 8 of 120 with one line of
/// its own; the waybills of 120: 21 "Satış" (a line from D1 to D2 and its
/// counterpart), 22 "Konsinye çıkış", 23 "İade verilen", 24 "Numune çıkış";
/// every right of the waybills and the sales invoices.
class WaybillInvoicingForm : public vexa::testing::SessionTest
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
        f.BFiyatDec = 4;
        f.StkMikDec = 2;
        // A fixed day, equal to the date of every stored row, lets a test put the invoice outside
        // the period just by moving the period's end.
        session().Bugun = QDate(2025, 3, 10);
        session().DonemBaslangic = QDate(2025, 1, 1);
        session().DonemBitis = QDate(2025, 12, 31);
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')");
        exec("INSERT INTO KART (KODU, FIRMA, CKP, VALOR) VALUES ('120', 'Müşteri', 'K', 0)");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES ('VIDA', 'Vida', 'ADET', 18, 4, 'TL')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)");
        grant(u"M_FAT_SATIS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // IRSALIYE_FATURA_GECIS is added for every kind, as the invoicing item of the waybill form
        // shows only with it.
        for (const invoicing::WaybillKind &kind : invoicing::waybillKinds())
            grant(kind.right, {u"INS"_s, u"UPD"_s, u"DEL"_s, u"IRSALIYE_FATURA_GECIS"_s});
        const platform::SqlParams day{{u"T"_s, QDateTime(QDate(2025, 3, 10), QTime(0, 0))}};
        // The number "S8" is not a running number, so the next sales invoice starts at 1, which a
        // test below relies on.
        exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, GC, FKDV, TARIH, DEPOKOD, MD) "
             "VALUES (8, 'Satış', '120', 'S8', 'C', 18, :T, 'D1', 'M')",
             day);
        // All four start with FATFISNO 0, so that whichever is left out of the pick is left out
        // for its kind and not for being invoiced.
        exec("INSERT INTO IRSM (FISNO, FISTURU, KODU, EVRAKNO, GC, TARIH, DEPOKOD, FATFISNO, FKDV, FISKONTO, SISKONTO) "
             "VALUES (21, 'Satış', '120', 'W-21', 'C', :T, 'D1', 0, 18, 0, 0), "
             "(22, 'Konsinye çıkış', '120', 'W-22', 'C', :T, 'D1', 0, 18, 0, 0), "
             "(23, 'İade verilen', '120', 'W-23', 'C', :T, 'D1', 0, 18, 0, 0), "
             "(24, 'Numune çıkış', '120', 'W-24', 'C', :T, 'D1', 0, 18, 0, 0)",
             day);
        exec("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, IFISNO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, KDV, "
             "DOVKOD, DEPOKOD, DEPOKODK, SIPHNO, REFNOK, TARIH, KODU) VALUES "
             "(1, 1, 8, 0, 'Satış', 'C', 'VIDA', 'ADET', 1, 1, 4, 18, 'TL', 'D1', NULL, 0, 0, :T, '120'), "
             "(2, 1, 0, 21, 'Satış', 'C', 'VIDA', 'ADET', 1, 2, 4, 18, 'TL', 'D1', 'D2', 0, 0, :T, '120'), "
             "(3, 2, 0, 21, 'Satış', 'G', 'VIDA', 'ADET', 1, 2, 4, 18, 'TL', 'D2', 'D1', 0, 2, :T, '120'), "
             "(4, 1, 0, 22, 'Konsinye çıkış', 'C', 'VIDA', 'ADET', 1, 3, 4, 18, 'TL', 'D1', NULL, 0, 0, :T, '120'), "
             "(5, 1, 0, 23, 'İade verilen', 'C', 'VIDA', 'ADET', 1, 4, 4, 18, 'TL', 'D1', NULL, 0, 0, :T, '120'), "
             "(6, 1, 0, 24, 'Numune çıkış', 'C', 'VIDA', 'ADET', 1, 5, 4, 18, 'TL', 'D1', NULL, 0, 0, :T, '120')",
             day);
        invoicing::InvoicingModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // Covers the windows that the tests reach through plain pointers and do not own, such as
        // the waybill and the invoice opened from it. They go before the session they were opened
        // on.
        vexa::testing::deleteWindows<Turetimhar, Tfirsaliye, Tfirsaktar>();
        SessionTest::TearDown();
    }

    void exec(const char *sql, const platform::SqlParams &params = {}) { db().exec(QString::fromUtf8(sql), params); }

    // Each row as one text with its columns joined by "|", a null showing as nothing: a waybill
    // without an invoice number reads "22|0|". The query goes to the database itself, so it shows
    // what was stored and not what a form holds.
    QStringList rows(const char *sql)
    {
        platform::Query q(db(), QString::fromUtf8(sql));
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList columns;
            for (int i = 0; i < q.fieldCount(); ++i)
                columns << q.value(i).toString();
            out << columns.join(u'|');
        }
        return out;
    }

    // The first open window of the given type, or nullptr if there is none, which tests also use
    // to show that nothing was opened. The pointer is borrowed, and the window may delete itself.
    template<typename Window>
    static Window *window()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = dynamic_cast<Window *>(w))
                return found;
        return nullptr;
    }

    std::unique_ptr<Turetimhar> openInvoice8()
    {
        invoicing::SlipFormOpening opening;
        opening.cno = u"04"_s;
        opening.cObjKod = u"0050"_s;
        auto form = std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
        // The steps depend on each other and stop at the first that fails: the form must exist,
        // its list must hold slip 8, and the entry page must then accept that row.
        if (!form || !form->qry().locate(u"FISNO"_s, 8.0) || !form->SayfaGec(form->TabSheet1, false))
            ADD_FAILURE() << "slip 8 is not entered";
        return form;
    }

    /// The pick the invoice's "İrsaliye Aktar" opened.
    Tfirsaktar *pick(Turetimhar &invoice)
    {
        // The click runs inside run() so that a refusal is reported with the last message. With no
        // pick opened the result is nullptr, which the callers assert.
        EXPECT_TRUE(run([&] { invoice.IrsaliyeAktar1Click(); })) << qPrintable(messages.lastText());
        return window<Tfirsaktar>();
    }

    // Leaves the cursor behind the last row. mark() locates its row again, so it can follow
    // directly.
    static QStringList listed(Tfirsaktar &p)
    {
        QStringList numbers;
        platform::Dataset &list = p.irsaliyeler();
        for (list.first(); !list.eof(); list.next())
            numbers << list.fieldByName(u"EVRAKNO"_s).asString();
        return numbers;
    }

    /// Marks the row of waybill `number` `times` times.
    static void mark(Tfirsaktar &p, const QString &number, int times = 1)
    {
        // A failed assertion here ends this helper alone and not the test that called it.
        ASSERT_TRUE(p.irsaliyeler().locate(u"EVRAKNO"_s, number));
        // The double click works on the current row and toggles its mark: once sets OKUNDU to "E",
        // twice brings it back to "H".
        for (int i = 0; i < times; ++i)
            p.DBGrid1DblClick();
    }
};

// "Fatura Geçiş" on a sample sent out makes a sales invoice, stamps the
// waybill and opens the invoice on the slip form.
TEST_P(WaybillInvoicingForm, FaturaGecisOpensTheNewInvoiceOnTheSlipForm)
{
    const core::OpenerCall call{.session = session(),
                                .csorgu = platform::SqlCondition::equals(u"FISNO"_s, 24),
                                .cActivePage = u"1"_s,
                                .extras = {{u"cFisTuru"_s, u"Numune çıkış"_s}}};
    session().registry().part<core::FormOpeners>().open(u"irsaliyeAc"_s, call);
    Tfirsaliye *waybill = window<Tfirsaliye>();
    ASSERT_TRUE(waybill);
    messages.clear();
    // The question must have its answer ready before the item is triggered, as the trigger waits
    // for it.
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { waybill->Faturalastir1->trigger(); })) << qPrintable(messages.lastText());
    // The list holds the question and nothing else, so neither a warning nor a second question
    // came up on the way.
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::InvoiceWaybillQuestion});

    Turetimhar *invoice = window<Turetimhar>();
    ASSERT_TRUE(invoice) << "the invoice is opened";
    const platform::Dataset &h = invoice->document().header;
    const double n = h.fieldByName(u"FISNO"_s).asFloat();
    // Invoice 8 is already stored, so a greater key shows that a new invoice was made and the
    // waybill was not added to the old one.
    EXPECT_GT(n, 8);
    // The waybill's kind is "Numune çıkış", but the invoice made from it is a plain sale.
    EXPECT_EQ(h.fieldByName(u"FISTURU"_s).asString(), u"Satış"_s);
    EXPECT_EQ(h.fieldByName(u"IRSNO"_s).asString(), u"W-24"_s);
    EXPECT_EQ(invoice->document().lines.recordCount(), 1) << "the waybill's line on the invoice";
    EXPECT_EQ(rows("SELECT FATFISNO FROM IRSM WHERE FISNO = 24"), QStringList{QString::number(n)});
    // The line is found by its IFISNO and has the invoice's key in FISNO: it now belongs to the
    // invoice and still names its waybill.
    EXPECT_EQ(rows("SELECT FISNO FROM STOKHAR WHERE IFISNO = 24"), QStringList{QString::number(n)});
    // isVisibleTo asks whether the mark would show if the waybill's window did, so the answer does
    // not depend on that window being on the screen.
    EXPECT_TRUE(waybill->FaturaResim->isVisibleTo(waybill)) << "the waybill shows itself invoiced";
}

// The invoice "Fatura Geçiş" opened takes the next sales number, which the
// waybill names at once; renumbered and saved in its form, the waybill
// shows the number it was saved with, while both are on the screen.
TEST_P(WaybillInvoicingForm, TheWaybillShowsTheNumberItsInvoiceIsSavedWith)
{
    const core::OpenerCall call{.session = session(),
                                .csorgu = platform::SqlCondition::equals(u"FISNO"_s, 24),
                                .cActivePage = u"1"_s,
                                .extras = {{u"cFisTuru"_s, u"Numune çıkış"_s}}};
    session().registry().part<core::FormOpeners>().open(u"irsaliyeAc"_s, call);
    Tfirsaliye *waybill = window<Tfirsaliye>();
    ASSERT_TRUE(waybill);
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { waybill->Faturalastir1->trigger(); })) << qPrintable(messages.lastText());
    // A reference to the header the open waybill form holds. Read again at the end, it shows
    // whether that form followed the change without being opened anew.
    const platform::Dataset &stamped = waybill->document().header;
    EXPECT_EQ(stamped.fieldByName(u"FATURANO"_s).asString(), u"1"_s) << "S8 has no running number";

    Turetimhar *invoice = window<Turetimhar>();
    ASSERT_TRUE(invoice);
    platform::Dataset &h = invoice->document().header;
    EXPECT_EQ(h.fieldByName(u"EVRAKNO"_s).asString(), u"1"_s);
    invoice->btneditClick();
    // Fatal, since the number can be set only while the header is in edit.
    ASSERT_TRUE(h.isEditing()) << qPrintable(messages.lastText());
    h.fieldByName(u"EVRAKNO"_s).setValue(u"F-100"_s);
    invoice->btnpostClick();
    // Leaving the edit state is the sign that the save went through; after a refusal the message
    // would be printed.
    ASSERT_FALSE(h.isEditing()) << qPrintable(messages.lastText());
    // The stored number is checked first and the one on the screen after it, as either could be
    // updated without the other.
    EXPECT_EQ(rows("SELECT FATURANO FROM IRSM WHERE FISNO = 24"), QStringList{u"F-100"_s});
    EXPECT_EQ(stamped.fieldByName(u"FATURANO"_s).asString(), u"F-100"_s) << "the waybill shows it";
    EXPECT_TRUE(waybill->FaturaResim->isVisibleTo(waybill));
}

// The pick of a sales invoice offers the account's sales, consignment and
// sample waybills, never a given return; "Aktar" moves the marked ones'
// lines, counterparts included, and saves the invoice, which stamps them.
TEST_P(WaybillInvoicingForm, ThePickMovesTheMarkedWaybillsAndTheInvoiceSavesThem)
{
    const auto invoice = openInvoice8();
    ASSERT_TRUE(invoice);
    Tfirsaktar *p = pick(*invoice);
    ASSERT_TRUE(p);
    // W-23 has the same account, day and direction and is not invoiced either, so its kind "İade
    // verilen" is what keeps it out.
    EXPECT_EQ(listed(*p), (QStringList{u"W-21"_s, u"W-22"_s, u"W-24"_s}));
    mark(*p, u"W-21"_s);
    // Marked twice, which takes the mark off again, so this waybill must stay behind in the
    // transfer.
    mark(*p, u"W-22"_s, 2);
    // The cursor still stands on W-22, the row mark() located last.
    EXPECT_EQ(p->irsaliyeler().fieldByName(u"OKUNDU"_s).asString(), u"H"_s);
    // The pick deletes itself after a successful transfer, so it is watched and not touched
    // through `p` afterwards.
    const QPointer<Tfirsaktar> alive(p);
    ASSERT_TRUE(run([&] { p->ToolButton3->trigger(); })) << qPrintable(messages.lastText());
    // The deletion is deferred, so it has to be delivered before the pointer can be seen to turn
    // null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive) << "the pick closes";

    // Waybill, invoice and number of lines: "21|8|2" says that both lines of 21, the counterpart
    // among them, now have invoice 8, while the others keep FISNO 0.
    EXPECT_EQ(rows("SELECT IFISNO, FISNO, COUNT(*) FROM STOKHAR WHERE IFISNO <> 0 GROUP BY IFISNO, FISNO ORDER BY IFISNO"),
              (QStringList{u"21|8|2"_s, u"22|0|1"_s, u"23|0|1"_s, u"24|0|1"_s}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = 21 AND REFNOK > 0"), QStringList{u"1"_s})
        << "the counterpart went with its line";
    // The marked waybill gets both the key 8 and the number S8; the three others keep 0 and an
    // empty number.
    EXPECT_EQ(rows("SELECT FISNO, FATFISNO, FATURANO FROM IRSM ORDER BY FISNO"),
              (QStringList{u"21|8|S8"_s, u"22|0|"_s, u"23|0|"_s, u"24|0|"_s}));
    // Its own line and the one from W-21. The counterpart has moved as well but is not shown among
    // the lines.
    EXPECT_EQ(invoice->document().lines.recordCount(), 2);
    // The counterpart must not count: with its 2 pieces the sum would be (1 + 2 + 2) × 4 = 20.
    EXPECT_DOUBLE_EQ(rows("SELECT TOPTUTAR FROM STKFIS WHERE FISNO = 8").value(0).toDouble(), 12) << "(1 + 2) at 4";
    EXPECT_FALSE(invoice->document().header.isEditing());
}

// An invoice save that fails leaves every line on its waybill and the pick
// open; a waybill another invoice took since the list is refused by name.
TEST_P(WaybillInvoicingForm, AFailedSaveOrAWaybillTakenMeanwhileMovesNothing)
{
    const auto invoice = openInvoice8();
    ASSERT_TRUE(invoice);
    Tfirsaktar *p = pick(*invoice);
    ASSERT_TRUE(p);
    mark(*p, u"W-21"_s);
    mark(*p, u"W-22"_s);
    // The invoice's day falls outside the period now.
    session().DonemBitis = QDate(2025, 2, 28);
    messages.clear();
    // The result of run is left aside here, as the messages and the tables tell what happened.
    run([&] { p->ToolButton3->trigger(); });
    EXPECT_FALSE(messages.takeTexts().isEmpty()) << "the save's refusal is told";
    // A line with both keys set is a waybill line on an invoice, so 0 means that the transfer was
    // undone as a whole.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO <> 0 AND FISNO <> 0"), QStringList{u"0"_s});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IRSM WHERE FATFISNO <> 0"), QStringList{u"0"_s});
    EXPECT_EQ(invoice->document().lines.recordCount(), 1) << "the invoice's lines as stored";
    // Fatal, because the rest of the test goes on working with `p`.
    ASSERT_EQ(window<Tfirsaktar>(), p) << "the pick stays";

    // The period is opened again, so that the taken waybill is the one thing left to stop the next
    // attempt.
    session().DonemBitis = QDate(2025, 12, 31);
    // Marking toggles, so these calls set the marks only because the failed save has left the rows
    // unmarked.
    mark(*p, u"W-21"_s);
    mark(*p, u"W-22"_s);
    // Changed in the table while the pick still lists W-22 as free, which is how a transfer in
    // another window would look from here.
    exec("UPDATE IRSM SET FATFISNO = 99 WHERE FISNO = 22");
    messages.clear();
    run([&] { p->ToolButton3->trigger(); });
    EXPECT_EQ(messages.takeTexts(), QStringList{u"W-22"_s + invoicing::messages::PickedWaybillInvoiced});
    // W-21 was free and marked as well, yet it stays too: one refused waybill stops the whole
    // transfer.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO <> 0 AND FISNO <> 0"), QStringList{u"0"_s});
    // W-22 has gone from the list, so the refusal has read it again from the database.
    EXPECT_EQ(listed(*p), (QStringList{u"W-21"_s, u"W-24"_s})) << "listed again";
}

// The transfer reads the invoice's lines again: while the invoice holds a
// line typed and not saved, "İrsaliye Aktar" opens no pick and a pick
// opened before moves nothing; the typed line stays.
TEST_P(WaybillInvoicingForm, AnInvoiceWithChangesNotSavedRefusesThePick)
{
    const auto invoice = openInvoice8();
    ASSERT_TRUE(invoice);
    Tfirsaktar *p = pick(*invoice);
    ASSERT_TRUE(p);
    // Marked while the invoice is still unchanged, so that the later refusal cannot come from an
    // empty selection.
    mark(*p, u"W-21"_s);

    platform::Dataset &lines = invoice->document().lines;
    ASSERT_TRUE(run([&] {
        // The edit button is pressed only if the header is not in edit already.
        if (!invoice->document().header.isEditing())
            invoice->btneditClick();
        lines.append();
        lines.fieldByName(u"STOKKOD"_s).setValue(u"VIDA"_s);
        lines.fieldByName(u"MIKTAR"_s).setValue(7);
        // This posts the line to the invoice's dataset and not to the database, so the invoice
        // itself remains unsaved.
        lines.post();
    })) << qPrintable(messages.lastText());
    ASSERT_EQ(lines.recordCount(), 2);

    messages.clear();
    // run returns true although nothing is moved: the refusal is a message after which the click
    // ends normally.
    ASSERT_TRUE(run([&] { p->ToolButton3->trigger(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::SaveFirst});
    EXPECT_EQ(window<Tfirsaktar>(), p) << "the pick stays";

    // Removed by hand, so that the window search below can find nothing but a newly opened pick.
    delete p;
    ASSERT_TRUE(run([&] { invoice->IrsaliyeAktar1Click(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::SaveFirst});
    EXPECT_EQ(window<Tfirsaktar>(), nullptr) << "no pick";

    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO <> 0 AND FISNO <> 0"), QStringList{u"0"_s});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IRSM WHERE FATFISNO <> 0"), QStringList{u"0"_s});
    EXPECT_EQ(lines.recordCount(), 2) << "the typed line is kept";
    // The refusal must not end the edit, or the typed line could no longer be saved with the
    // invoice.
    EXPECT_TRUE(invoice->document().header.isEditing());
}

// A double click on the grid marks its row, Enter unmarks it, Ctrl+Del
// does nothing; the grid outlives each.
TEST_P(WaybillInvoicingForm, TheGridMarksByDoubleClickAndEnter)
{
    const auto invoice = openInvoice8();
    ASSERT_TRUE(invoice);
    Tfirsaktar *p = pick(*invoice);
    ASSERT_TRUE(p);
    QTableView *view = p->DBGrid1->findChild<QTableView *>();
    ASSERT_TRUE(view);
    // The local name hides the fixture's rows() helper within this test; here it is the pick's own
    // list.
    platform::Dataset &rows = p->irsaliyeler();
    // The signal is sent from the inner table view and not by calling the handler, so the
    // connection between grid and pick is tested with it.
    Q_EMIT view->doubleClicked(view->model()->index(0, 0));
    QApplication::processEvents();
    EXPECT_EQ(rows.fieldByName(u"OKUNDU"_s).asString(), u"E"_s);
    // The view must be the same object as before, since the key events below are sent to it
    // through the old pointer. It is fatal for that reason.
    ASSERT_EQ(p->DBGrid1->findChild<QTableView *>(), view);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key at once, so the mark can be read on the next line without running
    // the event loop.
    QApplication::sendEvent(view, &enter);
    EXPECT_EQ(rows.fieldByName(u"OKUNDU"_s).asString(), u"H"_s);
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(view, &erase);
    // The three rows offered for the account, W-21, W-22 and W-24, are still there after Ctrl+Del.
    EXPECT_EQ(rows.recordCount(), 3);
}

// An account-less invoice opens no pick.
TEST_P(WaybillInvoicingForm, NoAccountNoPick)
{
    messages.clear();
    // The account is a single blank and not an empty text, so a code of blanks has to count as no
    // account. The pick is asked for directly, with no invoice form behind it.
    EXPECT_EQ(invoicing::irsaktarAc(session(), {.cGelYer = u"S"_s, .cKodu = u" "_s, .cFisTuru = u"Satış"_s}), nullptr);
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::NoPickAccount});
}

} // namespace

// Gives the TEST_P cases above their parameters; without it none of them would run.
VEXA_INSTANTIATE_BACKENDS(WaybillInvoicingForm);
