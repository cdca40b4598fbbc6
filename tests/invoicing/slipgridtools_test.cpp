/*
 * Drives the tools around the slip window's line grid (keys, side buttons, the description menu,
 * serial entry, price list and copy) and checks what they leave in the line dataset, the header
 * total and the stored rows. The fixture seeds one invoice, and most tests open it with
 * openInvoice8, act on the form or its gridTools(), then compare through order(), field values or
 * SQL. Modal windows block the call that opens them, so a zero-delay timer that handles the window
 * is queued first. Answers to questions are queued before the action that asks for the same
 * reason.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/tools/gridtools.h"
#include "invoicing/slipform/tools/gridtoolsmessages.h"
#include "invoicing/slipform/turetimhar.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillform/tfirsaliye.h"

#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/tfu4list.h"
#include "framework/widgets/dbrichedit.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "stock/serials/tftopluserino.h"
#include "tests/core/sessiontest.h"
#include "tests/invoicing/slipformtest.h"

#include <QAction>
#include <QDialog>
#include <functional>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using invoicing::LineMove;
using invoicing::Turetimhar;
using platform::Dataset;
using vexa::testing::menuAction;
using vexa::testing::openSlip;
using vexa::testing::SlipEditing;

namespace {

/// The sales invoice 8 "A-12" of the customer 120 from depot D1 to D2 with
/// a plate, a service ticket and a note, and three lines of SIRANO 10, 20
/// and 30 (keys 1, 2, 3), the second from an order line and a request.
class SlipGridTools : public vexa::testing::SessionTest
{
protected:
    // Seeds in the order the data depends on: formats, parameters and period first, then depots,
    // customer and stock card, then the slip with its lines. No form may be opened before this
    // ends, because the forms read these settings and rows.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp ends only that function. Without this return the seeding
        // below would run on in a test already marked as skipped.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.CarDec = 2;
        f.BFiyatDec = 4;
        f.StkMikDec = 2;
        setParameter(QStringLiteral("KDV"), QStringLiteral("18"));
        // The period covers 2024 and 2025, so the invoice's date of 10 March 2025 lies inside it.
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2025, 12, 31);
        setParameter(QStringLiteral("STK_DEPO"), QStringLiteral("D1"));
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')");
        exec("INSERT INTO ARAC_OTO (PLAKA) VALUES ('34ABC')");
        grant(QStringLiteral("M_FAT_SATIS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        // The card's six text fields hold six different values, so the description menu test can
        // tell from a line's text which field was copied. SATFIYAT 4 is also the price that a
        // newly typed line is expected to take.
        exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, ACIKLAMA, STOKDETAY, CINSI2, ACIKLAMA2, STOKDETAY2, BIRIM, KDV, SATFIYAT, "
             "SATPCNS) VALUES ('VIDA', 'Vida', 'Kısa', 'Uzun', 'Vida 2', 'Kısa 2', 'Uzun 2', 'ADET', 18, 4, 'TL')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)");
        // The date is bound as a parameter, which the exec() helper cannot do, so this insert goes
        // to the database directly. Binding also avoids a date literal in the syntax of one
        // particular backend.
        db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, GC, FKDV, TARIH, DEPOKOD, DEPOKODK, "
                                 "PLAKA, AFIS, IRSNO, FISACIK, MD) VALUES (8, 'Satış', '120', 'A-12', 'C', 18, :TARIH, 'D1', "
                                 "'D2', '34ABC', 5, 'I-7', 'Not', 'M')"),
                  {{QStringLiteral("TARIH"), QDateTime(QDate(2025, 3, 10), QTime(0, 0))}});
        // Quantities 1, 2 and 3 at a price of 4 make the total 24 that the copy test expects. The
        // lines differ on purpose: only the first has a text in STOKACIK, and only the second
        // lacks a depot and carries SIPHNO and TALEPNO, so tests can see a text replaced, a depot
        // filled in and links dropped.
        exec("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, KDV, DOVKOD, "
             "DEPOKOD, STOKACIK, IFISNO, SIPHNO, TALEPNO, REFNOK) VALUES "
             "(1, 10, 8, 'Satış', 'C', 'VIDA', 'ADET', 1, 1, 4, 18, 'TL', 'D1', 'eski', 0, 0, 0, 0), "
             "(2, 20, 8, 'Satış', 'C', 'VIDA', 'ADET', 1, 2, 4, 18, 'TL', NULL, NULL, 0, 11, 4, 0), "
             "(3, 30, 8, 'Satış', 'C', 'VIDA', 'ADET', 1, 3, 4, 18, 'TL', 'D1', NULL, 0, 0, 0, 0)");
        exec("INSERT INTO SIPM (SIPNO, EVRAKNO, KODU, FISTURU) VALUES (1, 'SP-1', '120', 'Alınan')");
        exec("INSERT INTO SIPH (SIPHNO, SIPNO, MIKTAR) VALUES (11, 1, 100)");
        invoicing::InvoicingModule().registerInto(session().registry());
    }

    // Deletes slip windows still open after the test, such as one that a tool opened and no test
    // variable owns. This comes before the base TearDown, because the windows were built on its
    // session.
    void TearDown() override
    {
        // The windows are first collected as guarded pointers, because deleting one window may
        // destroy another in the list. A QPointer then reads as null, and the loop below skips it
        // instead of deleting it twice.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            windows << window;
        for (const QPointer<QWidget> &window : std::as_const(windows))
            if (window && dynamic_cast<Turetimhar *>(window.data()))
                delete window.data();
        SessionTest::TearDown();
    }

    // The statements contain Turkish letters, so the literal is decoded as UTF-8; reading it as
    // Latin-1 would store different characters and break the comparisons with texts such as
    // "Satış".
    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    // openSlip reports a slip that it cannot find or edit as a non-fatal failure and still returns
    // the form. A non-null result therefore proves that a window exists, not that the slip is
    // being edited.
    std::unique_ptr<Turetimhar> openInvoice8(SlipEditing editing)
    {
        return openSlip(session(), {.cno = QStringLiteral("04"), .cObjKod = QStringLiteral("0050")}, 8, editing);
    }

    /// The keys of the lines in their order, and each one's SIRANO.
    static QList<QPair<int, int>> order(const Dataset &lines)
    {
        // Values are read with valueAt by record number, which runs from 1 to recordCount(), so
        // the cursor is not moved. The move test depends on this, since it checks recNo() right
        // after calling here.
        QList<QPair<int, int>> keys;
        const int refno = lines.fieldByName(QStringLiteral("REFNO")).index();
        const int sirano = lines.fieldByName(QStringLiteral("SIRANO")).index();
        for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
            keys << qMakePair(lines.valueAt(recNo, refno).toInt(), lines.valueAt(recNo, sirano).toInt());
        return keys;
    }

    // Hands the key straight to the form's handler, so the window needs neither focus nor to be
    // shown. What the grid view itself does with a key is not exercised this way; tests that need
    // it use QTest on the view.
    static void press(Turetimhar &form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        bool consumed = false;
        form.DBGrid2KeyDown(event, consumed);
    }
};

using Order = QList<QPair<int, int>>;

// A line moves by Ctrl+Up and Ctrl+Down past its neighbour: the two trade
// their SIRANO, the lines stay in that order with the cursor on the moved
// line; at either end nothing changes. The save stores the new order.
TEST_P(SlipGridTools, ALineMovesPastItsNeighbour)
{
    // Each case starts from the stored order (1, 10), (2, 20), (3, 30). Moving record 2 down
    // trades 20 with 30, so key 3 now holds 20 and stands second, key 2 holds 30 and stands third,
    // and the cursor is expected on record 3. The last two cases press towards the end where the
    // line already is.
    const struct
    {
        int recNo;
        Qt::Key key;
        Order lines;
        int cursor;
    } cases[] = {
        {2, Qt::Key_Down, {{1, 10}, {3, 20}, {2, 30}}, 3},
        {2, Qt::Key_Up, {{2, 10}, {1, 20}, {3, 30}}, 1},
        {1, Qt::Key_Up, {{1, 10}, {2, 20}, {3, 30}}, 1},
        {3, Qt::Key_Down, {{1, 10}, {2, 20}, {3, 30}}, 3},
    };
    for (const auto &c : cases) {
        // The form is opened afresh in every round, and the cancel at the end of the round drops
        // the move, so no case builds on the order left by the one before.
        const auto form = openInvoice8(SlipEditing::Edit);
        ASSERT_TRUE(form);
        Dataset &lines = form->document().lines;
        lines.setRecNo(c.recNo);
        press(*form, c.key, Qt::ControlModifier);
        EXPECT_EQ(order(lines), c.lines) << c.recNo << " " << c.key;
        EXPECT_EQ(lines.recNo(), c.cursor) << c.recNo << " " << c.key;
        // The cursor counts from 1 and the list from 0. In the first case cursor 3 picks element
        // 2, which is key 2, so this proves that the cursor followed the moved line and did not
        // just land on the right number.
        EXPECT_EQ(lines.fieldByName(QStringLiteral("REFNO")).asInteger(), c.lines.at(c.cursor - 1).first);
        // The answer has to be waiting before the cancel, because the question is asked inside
        // that call.
        messages.answer(core::mesajSonucu::Evet);
        ASSERT_TRUE(run([&] { form->btncancelClick(); }));
    }

    // The last part moves a line with the side button instead of the key and saves, so the new
    // order is checked in the database as well.
    const auto form = openInvoice8(SlipEditing::Edit);
    Dataset &lines = form->document().lines;
    lines.setRecNo(2);
    form->gridTools().btnAsagi->click();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("STOKACIK")).asString(), QString()) << "the moved line's own text";
    EXPECT_EQ(lines.fieldByName(QStringLiteral("MIKTAR")).asFloat(), 2);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.takeTexts().join(u'|'));
    EXPECT_EQ(text(QStringLiteral("SELECT SIRANO FROM STOKHAR WHERE REFNO = 2")).toInt(), 30);
    EXPECT_EQ(text(QStringLiteral("SELECT SIRANO FROM STOKHAR WHERE REFNO = 3")).toInt(), 20);
}

// The side buttons work while the slip is edited only; the arrow keys
// re-total the slip, nothing else does until then.
TEST_P(SlipGridTools, TheButtonsFollowTheEditAndTheArrowsRetotal)
{
    const auto form = openInvoice8(SlipEditing::Edit);
    ASSERT_TRUE(form);
    invoicing::SlipGridTools &tools = form->gridTools();
    const QList<QToolButton *> buttons{tools.btnAciklama, tools.btnYukari, tools.btnAsagi, tools.btnSeriNo};
    for (QToolButton *button : buttons)
        EXPECT_TRUE(button->isEnabled()) << qPrintable(button->objectName());
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btncancelClick(); }));
    for (QToolButton *button : buttons)
        EXPECT_FALSE(button->isEnabled()) << qPrintable(button->objectName());
    // Editing is started again because the cancel above ended it, and the total checks below
    // change a line.
    ASSERT_TRUE(run([&] { form->btneditClick(); }));

    Dataset &lines = form->document().lines;
    Dataset &header = form->document().header;
    // The total held now serves as a marker. It is written back before each key, so a key that
    // recalculates replaces it with (11 + 2 + 3) * 4 = 64, while a key that does not leaves it
    // standing.
    const double before = header.fieldByName(QStringLiteral("TOPTUTAR")).asFloat();
    lines.first();
    lines.edit();
    lines.fieldByName(QStringLiteral("MIKTAR")).setValue(11);
    lines.post();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_PageUp}) {
        header.fieldByName(QStringLiteral("TOPTUTAR")).setValue(before);
        press(*form, key);
        // Events are processed before the check so that a re-total queued by the key, rather than
        // done inside the handler, has also run.
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(header.fieldByName(QStringLiteral("TOPTUTAR")).asFloat(), (11 + 2 + 3) * 4) << key;
    }
    // The counter-check: the marker must survive Left even after pending events are processed,
    // which would expose a re-total that only comes late.
    header.fieldByName(QStringLiteral("TOPTUTAR")).setValue(before);
    press(*form, Qt::Key_Left);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(header.fieldByName(QStringLiteral("TOPTUTAR")).asFloat(), before);
}

// Down on the last line and a click below the lines add a line after the
// last; Insert adds one above the current line. Whichever way a line came,
// the save keeps the lines in the order the grid shows them.
TEST_P(SlipGridTools, LinesAreAddedByDownAClickOrInsertAndKeepTheirPlaces)
{
    const auto form = openInvoice8(SlipEditing::Edit);
    ASSERT_TRUE(form);
    // This test needs a shown and active window of a known size: the keys go through the focused
    // view, and the click further down depends on free space below the rows.
    form->resize(1200, 800);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTableView *view = form->DBGrid2->view(form->detailLevel());
    ASSERT_TRUE(view);
    Dataset &lines = form->document().lines;
    // Fills the current line but does not post it, so the following action or the save has to deal
    // with a line still being entered.
    const auto typeLine = [&](double quantity) {
        lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
        lines.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
    };
    view->setFocus();
    // Model rows count from 0 and records from 1, so row 2 is record 3, the last line.
    view->setCurrentIndex(view->model()->index(2, 0));
    ASSERT_EQ(lines.recNo(), 3);
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(lines.recordCount(), 4) << "Down on the last line";
    EXPECT_EQ(lines.state(), Dataset::State::Insert);
    EXPECT_EQ(lines.recNo(), 4);
    // The new line holds nothing typed yet, so this Down must not add a fifth. Only after
    // typeLine(4) may the next action add one.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(lines.recordCount(), 4) << "an untouched new line is not followed by another";
    typeLine(4);

    // The point lies three pixels above the lower edge of the viewport, which in a window 800 high
    // is under the four rows present.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, view->viewport()->height() - 3));
    ASSERT_EQ(lines.recordCount(), 5) << "a click below the lines";
    EXPECT_EQ(lines.recNo(), 5);
    typeLine(5);

    view->setCurrentIndex(view->model()->index(0, 0));
    ASSERT_EQ(lines.recNo(), 1);
    QTest::keyClick(view, Qt::Key_Insert);
    ASSERT_EQ(lines.recordCount(), 6);
    EXPECT_EQ(lines.recNo(), 1) << "Insert adds above the current line";
    typeLine(7);
    form->btnpostClick();
    // This must hold before the rows are compared; after a refused save the query below would just
    // read the old lines.
    ASSERT_FALSE(form->document().header.hasUnsavedRecord());

    // Reads the quantities by SIRANO, which is how the saved order is expressed. Rows with a
    // REFNOK other than zero are left out, and COALESCE lets a null count as zero.
    const auto stored = [this] {
        QList<double> quantities;
        platform::Query q(db(), QStringLiteral("SELECT MIKTAR FROM STOKHAR WHERE FISNO = 8 AND COALESCE(REFNOK, 0) = 0 ORDER BY SIRANO"));
        q.exec();
        while (q.next())
            quantities << q.value(0).toDouble();
        return quantities;
    };
    // Each quantity identifies its line: 7 was inserted above the first, 4 came from Down and 5
    // from the click, with the seeded 1, 2 and 3 between them.
    EXPECT_EQ(stored(), (QList<double>{7, 1, 2, 3, 4, 5}));
    QList<double> shown;
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
        shown << lines.valueAt(recNo, lines.fieldByName(QStringLiteral("MIKTAR")).index()).toDouble();
    EXPECT_EQ(shown, stored()) << "the grid keeps the order it showed";
}

// On a new invoice and a new waybill the first line comes from a click in
// the empty grid; an item typed into its cell and Down add the next line,
// which stays when the arrow's re-total runs, the typed line totalled.
TEST_P(SlipGridTools, OnANewInvoiceOrWaybillAClickAndDownAddTheLines)
{
    grant(QStringLiteral("M_IRS_SATIS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    // Both openers return the base type shared by the two windows, so a single loop body covers
    // invoice and waybill through detail() and master(). The loop takes ownership of each returned
    // window.
    const std::function<framework::Tfmastdet2 *()> opened[] = {
        [this] {
            invoicing::SlipFormOpening opening;
            opening.cno = QStringLiteral("04");
            opening.cObjKod = QStringLiteral("0050");
            opening.lyeni = true;
            return invoicing::furetimharAc(session(), opening);
        },
        [this] {
            invoicing::WaybillFormOpening opening;
            opening.cFisTuru = QStringLiteral("Satış");
            opening.lyeni = true;
            return invoicing::irsaliyeAc(session(), opening);
        },
    };
    for (const auto &open : opened) {
        std::unique_ptr<framework::Tfmastdet2> form(open());
        ASSERT_TRUE(form);
        SCOPED_TRACE(qPrintable(form->objectName()));
        form->resize(1200, 800);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTableView *view = form->DBGrid2->view(form->detailLevel());
        ASSERT_TRUE(view);
        Dataset &lines = form->detail();
        ASSERT_EQ(lines.recordCount(), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        ASSERT_EQ(lines.recordCount(), 1) << "a click in the empty grid";
        EXPECT_EQ(lines.state(), Dataset::State::Insert);

        view->setCurrentIndex(view->model()->index(0, framework::CxGridKolonBul(form->detailLevel(), QStringLiteral("STOKKOD"))));
        // Opens the real cell editor, because the case under test is text still in the editor when
        // Down is pressed. The editor is then found as the focus widget, and the check that it
        // lies inside the viewport keeps the keys from going to some other widget.
        view->edit(view->currentIndex());
        QWidget *cell = QApplication::focusWidget();
        ASSERT_TRUE(cell && view->viewport()->isAncestorOf(cell)) << "the item's cell editor";
        QTest::keyClicks(cell, QStringLiteral("VIDA"));
        QTest::keyClick(cell, Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(lines.recordCount(), 2) << "Down from the typed line";
        EXPECT_EQ(lines.recNo(), 2);
        EXPECT_EQ(lines.state(), Dataset::State::Insert);
        EXPECT_EQ(lines.valueAt(1, lines.fieldByName(QStringLiteral("STOKKOD")).index()).toString(), QStringLiteral("VIDA"));
        // Neither price nor quantity was typed. The amount 4 equals the card's SATFIYAT for one
        // unit, so choosing the item must have filled in the rest of the line.
        EXPECT_DOUBLE_EQ(lines.valueAt(1, lines.fieldByName(QStringLiteral("TUTAR")).index()).toDouble(), 4);
        EXPECT_DOUBLE_EQ(form->master().fieldByName(QStringLiteral("TOPTUTAR")).asFloat(), 4) << "totalled";
        messages.answer(core::mesajSonucu::Evet);
        form->btncancelClick();
    }
}

// Each item of the description menu puts its field of the line's stock
// card into the line's STOKACIK in place of what it held.
TEST_P(SlipGridTools, TheDescriptionMenuReplacesTheLinesText)
{
    const auto form = openInvoice8(SlipEditing::Edit);
    ASSERT_TRUE(form);
    const struct
    {
        const char *item;
        const char *text;
    } items[] = {{"AciklamaCINSI", "Vida"},        {"AciklamaACIKLAMA", "Kısa"},    {"AciklamaSTOKDETAY", "Uzun"},
                 {"AciklamaCINSI2", "Vida 2"},     {"AciklamaACIKLAMA2", "Kısa 2"}, {"AciklamaSTOKDETAY2", "Uzun 2"}};
    Dataset &lines = form->document().lines;
    QMenu *menu = form->gridTools().AciklamaMenu;
    // Ties the table to the menu: an item added to the menu without a case here makes the sizes
    // differ and stops the test.
    ASSERT_EQ(menu->actions().size(), int(std::size(items)));
    for (const auto &i : items) {
        // Each round ends on record 2, so the cursor is put back first. The line then still holds
        // the previous round's text, or "eski" in the first round, and an item that appended
        // instead of replacing would be noticed.
        lines.first();
        QAction *action = menuAction(*menu, i.item);
        ASSERT_TRUE(action);
        action->trigger();
        EXPECT_EQ(lines.fieldByName(QStringLiteral("STOKACIK")).asString(), QString::fromUtf8(i.text)) << i.item;
        lines.setRecNo(2);
        EXPECT_EQ(lines.fieldByName(QStringLiteral("STOKACIK")).asString(), QString()) << "the other lines keep theirs";
    }
}

// The long description is edited in a panel over its cell: entering the
// cell opens it, "Kapat" stores the text in the line and closes it, another
// cell closes it; a cell shows no RTF.
TEST_P(SlipGridTools, TheLongDescriptionIsEditedOverItsCell)
{
    const auto form = openInvoice8(SlipEditing::Edit);
    ASSERT_TRUE(form);
    invoicing::SlipGridTools &tools = form->gridTools();
    framework::GridLevel &level = form->detailLevel();
    QTableView *view = form->DBGrid2->view(level);
    ASSERT_TRUE(view);
    const int description = framework::CxGridKolonBul(level, QStringLiteral("STOKACIK"));
    const int quantity = framework::CxGridKolonBul(level, QStringLiteral("MIKTAR"));
    ASSERT_GE(description, 0);
    // The column must give no editor of its own, so the panel is the only place where this text
    // can be typed.
    EXPECT_EQ(view->itemDelegateForColumn(description)->createEditor(view, {}, view->model()->index(0, description)),
              nullptr);
    view->setCurrentIndex(view->model()->index(1, description));
    QApplication::processEvents();
    EXPECT_FALSE(tools.richpanel->isHidden());
    // The text goes into a rich text editor, so the check below looks for the words inside the
    // stored value and does not depend on formatting around them.
    tools.dbRichEdit->setPlainText(QStringLiteral("Uzun metin"));
    tools.richbuton->click();
    EXPECT_TRUE(tools.richpanel->isHidden());
    Dataset &lines = form->document().lines;
    EXPECT_FALSE(lines.isEditing());
    EXPECT_EQ(lines.recNo(), 2);
    EXPECT_TRUE(lines.fieldByName(QStringLiteral("STOKACIK")).asString().contains(QStringLiteral("Uzun metin")));

    // Opens the panel on the first line, then moves to another column of the same row. The panel
    // must therefore close on a change of cell, not only on a change of line.
    view->setCurrentIndex(view->model()->index(0, description));
    QApplication::processEvents();
    EXPECT_FALSE(tools.richpanel->isHidden());
    view->setCurrentIndex(view->model()->index(0, quantity));
    QApplication::processEvents();
    EXPECT_TRUE(tools.richpanel->isHidden());
}

// Ctrl+N opens the bulk serial entry of the current line, once the line
// has the header's direction, date and depot; on a count slip it warns.
TEST_P(SlipGridTools, CtrlNOpensTheSerialEntryOfTheLine)
{
    const auto form = openInvoice8(SlipEditing::Edit);
    ASSERT_TRUE(form);
    Dataset &lines = form->document().lines;
    lines.setRecNo(2);
    bool opened = false;
    // The timer fires inside the dialog's own event loop, while press() is still waiting, and
    // rejects the dialog so that press() can return.
    QTimer::singleShot(0, qApp, [&] {
        if (auto *dialog = dynamic_cast<stock::Tftopluserino *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    press(*form, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(opened);
    EXPECT_EQ(lines.recNo(), 2);
    EXPECT_FALSE(lines.isEditing()) << "posted before the entry";
    EXPECT_EQ(lines.fieldByName(QStringLiteral("DEPOKOD")).asString(), QStringLiteral("D1"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("DEPOKODK")).asString(), QStringLiteral("D2"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("GC")).asString(), QStringLiteral("C"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("TARIH")).asDateTime().date(), QDate(2025, 3, 10));
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btncancelClick(); }));

    // Invoice 8 is turned into a count slip directly in the database, header and lines alike,
    // after the first form has left editing. It then has to be opened under the code and right of
    // count slips, which is why openInvoice8 does not serve here.
    exec("UPDATE STKFIS SET FISTURU = 'Sayım', GC = 'G' WHERE FISNO = 8");
    exec("UPDATE STOKHAR SET FISTURU = 'Sayım' WHERE FISNO = 8");
    grant(QStringLiteral("M_SAYIM_FISLERI"), {QStringLiteral("UPD")});
    invoicing::SlipFormOpening opening;
    opening.cno = QStringLiteral("13");
    opening.cObjKod = QStringLiteral("0059");
    const auto count = std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
    ASSERT_TRUE(count);
    ASSERT_TRUE(count->qry().locate(QStringLiteral("FISNO"), 8.0) && count->SayfaGec(count->TabSheet1, false));
    ASSERT_TRUE(run([&] { count->btneditClick(); })) << qPrintable(messages.takeTexts().join(u'|'));
    // Drops what opening and editing told, so the final comparison sees just the warning from the
    // button.
    messages.takeTexts();
    opened = false;
    // Closes whichever modal window appears, so an unexpected one cannot hang the test, and
    // records whether it was the serial entry.
    QTimer::singleShot(0, qApp, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            opened = dynamic_cast<stock::Tftopluserino *>(dialog);
            dialog->close();
        }
    });
    count->gridTools().btnSeriNo->click();
    // With no dialog open the timer is still pending. Running it here keeps it from firing later,
    // inside another window or after the variables it refers to are gone.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::CountSlip});
}

// "Stok Fiyat Bilgi" lists the line item's price entries of the slip's side
// under its right and puts the chosen price and currency into the line.
TEST_P(SlipGridTools, APriceEntryOfTheSlipsSideGoesIntoTheLine)
{
    // Only entry 2 fits both the item and a sale: entry 1 has the other FCINS and entry 3 belongs
    // to another item. The prices differ, so 7.5 in the line identifies the entry that was taken.
    exec("INSERT INTO STOKF (STOKFNO, STOKKOD, FCINS, KODU, FIYAT, DOVKOD) VALUES "
         "(1, 'VIDA', 'A', 'A0', 3, 'USD'), (2, 'VIDA', 'S', 'B0', 7.5, 'TL'), (3, 'SOMUN', 'S', 'A1', 9, 'TL')");
    const auto form = openInvoice8(SlipEditing::Edit);
    ASSERT_TRUE(form);
    Dataset &lines = form->document().lines;
    lines.first();
    bool listed = false;
    QTimer::singleShot(0, qApp, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            listed = true;
            dialog->reject();
        }
    });
    form->gridTools().StokFiyatBilgi();
    // Uses up the timer that found no dialog. Left pending, it would fire in the list opened below
    // and reject it.
    QApplication::processEvents();
    EXPECT_FALSE(listed) << "not without the right";

    grant(QStringLiteral("M_STOK_KARTLARI"), {QStringLiteral("STOK_SFIYAT")});
    QTimer::singleShot(0, qApp, [&] {
        auto *list = dynamic_cast<framework::Tfu4list *>(QApplication::activeModalWidget());
        ASSERT_TRUE(list);
        listed = true;
        // Return is pressed without a search text, so the list's current row is taken. This gives
        // 7.5 only if the list was already narrowed to the fitting entry.
        QTest::keyClick(list->aramatext, Qt::Key_Return);
    });
    form->gridTools().StokFiyatBilgi();
    EXPECT_TRUE(listed);
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("FIYAT")).asFloat(), 7.5) << "the item's sales entry";
    EXPECT_EQ(lines.fieldByName(QStringLiteral("DOVKOD")).asString(), QStringLiteral("TL"));
    // The first line now counts 1 * 7.5, the others still 2 * 4 and 3 * 4, which makes 27.5.
    EXPECT_DOUBLE_EQ(form->document().header.fieldByName(QStringLiteral("TOPTUTAR")).asFloat(), 7.5 + 8 + 12)
        << "re-totalled";
}

// "Kopyasını Oluştur" makes and saves a new slip of the same kind with the
// header's values and every line in order, numbered after "A-12-"; the
// copy keeps no order line, request or waybill. An edited slip is saved
// first.
TEST_P(SlipGridTools, ACopyIsANewSlipWithACompletedNumber)
{
    {
        // While the slip is being edited the copy is refused, and the count of 1 shows that
        // nothing was stored. The enclosing block closes this form before the slip is opened again
        // for viewing.
        const auto form = openInvoice8(SlipEditing::Edit);
        ASSERT_TRUE(form);
        messages.takeTexts();
        form->gridTools().KopyasiniOlustur();
        EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::SaveFirst});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS")), 1);
    }
    const auto form = openInvoice8(SlipEditing::View);
    ASSERT_TRUE(form);
    messages.takeTexts();
    ASSERT_TRUE(run([&] { form->gridTools().KopyasiniOlustur(); }));
    EXPECT_TRUE(messages.takeTexts().contains(invoicing::messages::CopyNotSavedYet));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS")), 2) << "the copy is saved";
    // Serves as the tail of the queries below. It picks out the copy as the slip that is not
    // number 8, which is unambiguous because exactly two slips were asserted just above.
    const QString copy = QStringLiteral(" FROM STKFIS WHERE FISNO <> 8");
    const QString number = text(QStringLiteral("SELECT EVRAKNO") + copy);
    // The prefix "A-12-" has five characters, so a longer number proves that something was
    // appended to it.
    EXPECT_TRUE(number.startsWith(QStringLiteral("A-12-")) && number.size() > 5) << qPrintable(number);
    EXPECT_EQ(text(QStringLiteral("SELECT FISTURU") + copy), QStringLiteral("Satış"));
    EXPECT_EQ(text(QStringLiteral("SELECT KODU") + copy), QStringLiteral("120"));
    EXPECT_EQ(text(QStringLiteral("SELECT FISACIK") + copy), QStringLiteral("Not"));
    EXPECT_EQ(text(QStringLiteral("SELECT DEPOKOD") + copy), QStringLiteral("D1"));
    EXPECT_EQ(text(QStringLiteral("SELECT DEPOKODK") + copy), QStringLiteral("D2"));
    EXPECT_EQ(text(QStringLiteral("SELECT PLAKA") + copy), QStringLiteral("34ABC"));
    EXPECT_EQ(text(QStringLiteral("SELECT AFIS") + copy).toDouble(), 5);
    EXPECT_EQ(text(QStringLiteral("SELECT COALESCE(IRSNO, '')") + copy), QString()) << "no waybill";
    // The seed stored no TOPTUTAR, so 24 must have been calculated from the lines: (1 + 2 + 3) *
    // 4.
    EXPECT_DOUBLE_EQ(text(QStringLiteral("SELECT TOPTUTAR") + copy).toDouble(), 24);
    // The keys of the copied lines are not known in advance, so the checks below find a line by
    // its quantity, which is different on each of the three.
    const QString lines =
        QStringLiteral(" FROM STOKHAR WHERE COALESCE(REFNOK, 0) = 0 AND FISNO IN (SELECT FISNO") + copy + u')';
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*)") + lines), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*)") + lines + QStringLiteral(" AND (SIPHNO > 0 OR TALEPNO > 0)")), 0)
        << "no order line or request";
    EXPECT_EQ(text(QStringLiteral("SELECT STOKACIK") + lines + QStringLiteral(" AND MIKTAR = 1")), QStringLiteral("eski"));
    // Only the relative order matters: the copy may number its lines differently from the 10, 20,
    // 30 of the source.
    EXPECT_LT(text(QStringLiteral("SELECT SIRANO") + lines + QStringLiteral(" AND MIKTAR = 1")).toDouble(),
              text(QStringLiteral("SELECT SIRANO") + lines + QStringLiteral(" AND MIKTAR = 3")).toDouble())
        << "the lines in their order";
    EXPECT_EQ(form->document().lines.recNo(), 1) << "the source back on its first line";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 8 AND COALESCE(REFNOK, 0) = 0")), 3)
        << "the source stays";
}

// Test bodies written with TEST_P run only for the parameters of an instantiation, which this line
// supplies.
VEXA_INSTANTIATE_BACKENDS(SlipGridTools);

} // namespace

