/*
 * Drives the waybill form as a user would: it is opened through a menu code, a named opener or a
 * direct call, its buttons and menu items are triggered, and the outcome is read from the form,
 * the collected messages and the database. The fixture stores one customer, one item and the
 * rights before each test, and registers the module so that menu codes and openers can be found.
 * Answers to modal dialogs and questions are prepared before the call that raises them, because
 * that call does not return until it is answered. Edits go through the form's own document, so
 * posting the form is what carries them to the tables.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/slipform/tools/tfuretimhar_kur.h"
#include "invoicing/slipform/turetimhar.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "invoicing/waybills/waybillkinds.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "stock/costcalculator/tfstokmaliyet.h"
#include "stock/serials/tftopluserino.h"
#include "tests/core/sessiontest.h"
#include "tests/framework/dialogstest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using invoicing::Tfirsaliye;
using invoicing::WaybillFormOpening;
using platform::Dataset;

namespace {

// Kind names such as "Satış" hold letters outside ASCII, so the bytes are read as UTF-8 to compare
// equal to the names the form and the tables use.
QString named(const char *text)
{
    return QString::fromUtf8(text);
}

/// The customer 120 and the item VIDA; every waybill kind's right with
/// new, change and delete.
class WaybillForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base set-up ends only that function, so this one has to leave by
        // itself before it touches the session or the database.
        if (IsSkipped())
            return;
        // Taken by reference, so the assignments below change the session's own formats and not a
        // copy.
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.CarDec = 2;
        // The same rate as the item's KDV below, so a total comes out alike whichever of the two
        // it is taken from.
        setParameter(QStringLiteral("KDV"), QStringLiteral("18"));
        setParameter(QStringLiteral("STK_DEPO"), QStringLiteral("D1"));
        // The period is the whole year around the session's day, so a document dated today falls
        // inside it on whatever day the tests run.
        session().DonemBaslangic = QDate(session().Bugun.year(), 1, 1);
        session().DonemBitis = QDate(session().Bugun.year(), 12, 31);
        db().exec(QStringLiteral("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')"));
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')"));
        // The price 4 and the rate 18 are the figures behind the totals checked later: 5 pieces
        // give 20, and 23.6 with the tax.
        db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES "
                                 "('VIDA', 'Vida', 'ADET', 18, 4, 'TL')"));
        db().exec(QStringLiteral("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)"));
        // A grant replaces the actions given earlier on the same right, so a test that adds one
        // action has to name these three again if it still needs them.
        for (const invoicing::WaybillKind &kind : invoicing::waybillKinds())
            grant(kind.right, {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        // Fills the registry that openFromMenu and the opener "irsaliyeAc" are looked up in.
        invoicing::InvoicingModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // Takes away forms that no test owns any more, such as one left behind by a failed
        // assertion. It comes before the base tear-down because the forms were opened on that
        // session.
        vexa::testing::deleteWindows<Tfirsaliye>();
        SessionTest::TearDown();
    }

    // Opens the form directly, without menu or filter dialog, on the list of `kind` or, with
    // `yeni`, on a new waybill. The caller owns the form, which is destroyed at the end of the
    // test body, ahead of TearDown.
    std::unique_ptr<Tfirsaliye> open(const QString &kind, bool yeni = false)
    {
        WaybillFormOpening opening;
        opening.cFisTuru = kind;
        opening.lyeni = yeni;
        return std::unique_ptr<Tfirsaliye>(invoicing::irsaliyeAc(session(), opening));
    }

    /// Menu code `code` run as the menu runs it, its filter dialog accepted
    /// or cancelled; the waybill form it opened, or nullptr.
    Tfirsaliye *openFromMenu(const QString &code, bool filterAccepted)
    {
        const core::MenuEntry *entry = session().registry().part<core::MenuEntries>().find(code);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and nullptr is returned by hand.
        if (!entry) {
            ADD_FAILURE() << qPrintable(code) << " is no menu code";
            return nullptr;
        }
        // The query flag of the menu entry is one bit among its flags; it becomes the plain yes or
        // no that the opener reads.
        core::OpenerCall call{.session = session(), .lsorgu = (entry->flags & core::MenuEntry::Query) != 0};
        // Text arguments alone are carried over as named extras; an argument of another kind is
        // passed by.
        for (const core::MenuArgument &argument : entry->arguments)
            if (argument.kind == core::MenuArgument::Kind::Text)
                call.extras.insert(QString::fromUtf8(argument.name), QString::fromUtf8(argument.text));
        bool asked = false;
        // The filter dialog is modal and holds up open() below, so its answer is queued first. The
        // zero timer fires as soon as the dialog's event loop runs, while the locals captured by
        // reference still exist.
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            asked = true;
            if (filterAccepted)
                dialog->accept();
            else
                dialog->reject();
        });
        session().registry().part<core::FormOpeners>().open(QString::fromUtf8(entry->target), call);
        EXPECT_TRUE(asked) << qPrintable(code) << ": the filter dialog comes first";
        // The form is searched among the top-level windows, and the first match is returned. A
        // caller must therefore have destroyed the form of an earlier call, or it could get that
        // one back.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Tfirsaliye *>(window))
                return form;
        return nullptr;
    }

    // The document numbers in list order. The walk moves the form's own list cursor and leaves it
    // behind the last row, so a caller that needs a current row has to locate it afterwards.
    static QStringList listed(Tfirsaliye &form)
    {
        QStringList numbers;
        Dataset &list = form.qry();
        for (list.first(); !list.eof(); list.next())
            numbers << list.fieldByName(QStringLiteral("EVRAKNO")).asString();
        return numbers;
    }
};

// Each menu code lists the waybills of its kind and starts new ones of it,
// guarded by the kind's right, in the kind's direction; a cancelled filter
// opens nothing.
TEST_P(WaybillForm, EachMenuCodeOpensItsKindUnderItsRightAndDirection)
{
    int key = 0;
    // One waybill for each kind, with the keys 1, 2, 3 and so on. Its EVRAKNO is the kind's menu
    // code, so the number seen in a list tells which kind the row belongs to.
    for (const invoicing::WaybillKind &kind : invoicing::waybillKinds())
        db().exec(QStringLiteral("INSERT INTO IRSM (FISNO, FISTURU, EVRAKNO) VALUES (:FISNO, :FISTURU, :EVRAKNO)"),
                  {{QStringLiteral("FISNO"), ++key}, {QStringLiteral("FISTURU"), kind.name},
                   {QStringLiteral("EVRAKNO"), kind.menuCode}});
    EXPECT_EQ(openFromMenu(QStringLiteral("1202"), false), nullptr) << "a cancelled filter opens nothing";
    for (const invoicing::WaybillKind &kind : invoicing::waybillKinds()) {
        SCOPED_TRACE(kind.menuCode.toStdString());
        // Owned for one pass of the loop. The form is gone before the next menu code is opened, so
        // the window search cannot find it again.
        const std::unique_ptr<Tfirsaliye> form(openFromMenu(kind.menuCode, true));
        ASSERT_TRUE(form);
        EXPECT_EQ(form->cmodul, kind.right);
        EXPECT_EQ(form->cFisTuru, kind.name);
        // Every kind has a row in the table, so a list of exactly one number shows that the form
        // filtered by its kind.
        EXPECT_EQ(listed(*form), QStringList{kind.menuCode});
        form->btnyeniClick();
        const Dataset &header = form->document().header;
        EXPECT_EQ(header.fieldByName(QStringLiteral("FISTURU")).asString(), kind.name);
        // The direction of the new header is compared with the letter the kind itself gives, so a
        // kind added to the table is covered without a change here.
        EXPECT_EQ(header.fieldByName(QStringLiteral("GC")).asString(), kind.gcLetter());
    }

    // Another kind's name, as a conversion passes it, has the general right.
    grant(QStringLiteral("M_IRSALIYE"), {QStringLiteral("INS"), QStringLiteral("UPD")});
    // Opened by name and not through a menu code. The form takes the right M_IRSALIYE and the
    // direction C here.
    const auto transfer = open(QStringLiteral("Depo Transfer"), true);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->cmodul, QStringLiteral("M_IRSALIYE"));
    EXPECT_EQ(transfer->document().header.fieldByName(QStringLiteral("GC")).asString(), QStringLiteral("C"));
    EXPECT_EQ(transfer->document().header.fieldByName(QStringLiteral("FISTURU")).asString(), QStringLiteral("Depo Transfer"));
}

// The items of the invoicing, the copy, the received-return order and the
// subtotal follow their actions on the kind's right; the copy into a
// consignment entry shows on consignment issues only, for a user who may
// enter consignments.
TEST_P(WaybillForm, TheKindsRightHidesMenuItems)
{
    // Each row pairs the granted actions with the items that must show. In the fifth row the
    // waybill's own right has UPD alone and the consignment entry has INS: the copy is hidden, yet
    // the consignment item shows. In the fourth row it is the reverse, so the copy shows and the
    // consignment item does not.
    const struct
    {
        const char *kind;
        const char *actions;
        // The actions granted on M_IRS_KONSGIR, the right of the consignment entry, as opposed to
        // `actions` on the kind's own right.
        const char *consignmentIn;
        bool invoicing, copy, consignment, returnOrder, subtotal;
    } cases[] = {
        {"Satış", "INS,IRSALIYE_FATURA_GECIS,IRSALIYE_SIP1_GECIS,ARATUTAR_DEG", "INS", true, true, false, true, true},
        {"Satış", "UPD", "INS", false, false, false, false, false},
        {"Konsinye çıkış", "INS", "INS", false, true, true, false, false},
        {"Konsinye çıkış", "INS,IRSALIYE_FATURA_GECIS", "UPD", true, true, false, false, false},
        {"Konsinye çıkış", "UPD", "INS", false, false, true, false, false},
        {"Alış", "INS,ARATUTAR_DEG", "INS", false, true, false, false, true},
    };
    // The lists are split at the comma and not trimmed, so a blank after a comma would become part
    // of the action's name and match nothing.
    const auto actions = [](const char *list) { return QString::fromLatin1(list).split(u','); };
    for (const auto &c : cases) {
        const QString kind = named(c.kind);
        SCOPED_TRACE(c.kind + std::string(" ") + c.actions + " / " + c.consignmentIn);
        const QString right = invoicing::waybillRight(kind);
        // Both grants come before the form is opened, so its menu is checked as it stands on
        // opening. They replace what the set-up or the row before has given.
        grant(right, actions(c.actions));
        grant(QStringLiteral("M_IRS_KONSGIR"), actions(c.consignmentIn));
        const auto form = open(kind);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->Faturalastir1->isVisible(), c.invoicing);
        EXPECT_EQ(form->irsaliyeKopyala1->isVisible(), c.copy);
        EXPECT_EQ(form->irsaliyeKopyala1->shortcut().isEmpty(), !c.copy) << "F3 goes with the item";
        EXPECT_EQ(form->KonsinyeGirisGec1->isVisible(), c.consignment);
        EXPECT_EQ(form->iadeAlmSipari1->isVisible(), c.returnOrder);
        EXPECT_EQ(form->AraToplamDeiim1->isVisible(), c.subtotal);
        // Puts the set-up's three actions back on the kind's right. M_IRS_KONSGIR needs no such
        // step, as each row sets it anew before opening its form.
        grant(right, {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    }
}

// The cost and rate items are the slip form's tools: the costs are for a
// sale only, once the right allows them; the rate item opens the rate
// dialog.
TEST_P(WaybillForm, TheCostAndRateItemsAreTheSlipsTools)
{
    // A purchase is used so that the refusal for a document that is no sale can be reached once
    // the right is there.
    const auto purchase = open(named("Alış"), true);
    ASSERT_TRUE(purchase);
    // Empties the collected messages, so that the check after the trigger sees what the trigger
    // itself has told.
    messages.takeTexts();
    // The set-up grants no STOK_MALIYETLST, so the item must do nothing and say nothing.
    purchase->Maliyetler1->trigger();
    EXPECT_TRUE(messages.takeTexts().isEmpty()) << "without the right, silently";
    // The three actions of the set-up are repeated because the grant replaces the list;
    // STOK_MALIYETLST is the one added.
    for (const invoicing::WaybillKind &kind : invoicing::waybillKinds())
        if (kind.name == named("Alış"))
            grant(kind.right, {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL"),
                               QStringLiteral("STOK_MALIYETLST")});
    // The same form is used and not opened again, so the right must be looked up when the item is
    // triggered and not once at opening. Now the kind of the document is what stops it.
    purchase->Maliyetler1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::NotASale});

    bool opened = false;
    // The watcher is set up before the trigger and kept in `guard`, so it is in place when the
    // dialog appears. It notes the opening and rejects the dialog, which ends it without an entry.
    auto guard = vexa::testing::whenOpen<invoicing::Tfuretimhar_kur>([&](invoicing::Tfuretimhar_kur &dialog) {
        opened = true;
        dialog.reject();
    });
    purchase->KurGncelle1->trigger();
    EXPECT_TRUE(opened);
}

// A sale's costs open the calculator on the waybill's lines under the
// plain title, once the kind's right allows it.
TEST_P(WaybillForm, ASalesCostsOpenTheCalculator)
{
    // Gathers all open calculators and not just the first, so that a second one opened by mistake
    // would be counted.
    const auto calculators = [] {
        QList<stock::Tfstokmaliyet *> found;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *calculator = dynamic_cast<stock::Tfstokmaliyet *>(window))
                found << calculator;
        return found;
    };
    const auto sale = open(named("Satış"), true);
    ASSERT_TRUE(sale);
    sale->Maliyetler1->trigger();
    EXPECT_TRUE(calculators().isEmpty()) << "without the right, silently";
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    for (const invoicing::WaybillKind &kind : invoicing::waybillKinds())
        if (kind.name == named("Satış"))
            grant(kind.right, {QStringLiteral("INS"), QStringLiteral("STOK_MALIYETLST")});
    // Triggered again on the same form, now with STOK_MALIYETLST on the right of "Satış".
    sale->Maliyetler1->trigger();
    const QList<stock::Tfstokmaliyet *> opened = calculators();
    // Fatal, because first() below must not be called on an empty list.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->windowTitle(), QStringLiteral("Stok Maliyet"));
    EXPECT_EQ(opened.first()->terms.cGelYer, QStringLiteral("irsaliye"));
    // The calculator is a window of its own that TearDown does not collect. It is deleted here,
    // before the waybill whose lines it was opened on goes out of scope.
    delete opened.first();
}

// An invoiced waybill is drawn in IFATRENK with black text in the list and
// shows its mark on the entry page; another neither.
TEST_P(WaybillForm, AnInvoicedWaybillShowsItsMarkAndItsListColour)
{
    // The number holds red in its lowest byte: 255 is 0x0000FF, which gives red 255 and green and
    // blue 0. It is set before the form opens.
    setParameter(QStringLiteral("IFATRENK"), QStringLiteral("255"));
    // Waybill 1 carries the invoice key 700 and waybill 2 carries 0. No invoice 700 is stored, so
    // the colour and the mark rest on the waybill's own row.
    db().exec(QStringLiteral("INSERT INTO IRSM (FISNO, FISTURU, KODU, EVRAKNO, FATFISNO, FATURANO) VALUES "
                             "(1, :K, '120', 'I-1', 700, 'F-1'), (2, :K, '120', 'I-2', 0, NULL)"),
              {{QStringLiteral("K"), named("Satış")}});
    const auto form = open(named("Satış"));
    ASSERT_TRUE(form);
    const framework::GridLevel &list = form->listLevel();
    // The colouring is a callable that a grid level may lack, so its presence is asserted before
    // it is called.
    ASSERT_TRUE(list.rowColours);
    Dataset &rows = form->qry();
    // Record numbers start at 1. The key is read by record number, so each row is compared with
    // the colour asked for the same number.
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
        const bool invoiced = rows.valueAt(recNo, rows.fieldByName(QStringLiteral("FISNO")).index()).toInt() == 1;
        const auto colours = list.rowColours(recNo);
        // A row without a colour of its own gives an empty optional. The check is fatal because
        // the optional is dereferenced below for an invoiced row.
        ASSERT_EQ(colours.has_value(), invoiced) << recNo;
        if (invoiced) {
            EXPECT_EQ(colours->background, QColor(255, 0, 0)) << "red in the lowest byte";
            EXPECT_EQ(colours->text, QColor(Qt::black));
        }
    }
    // Each pair is a waybill's key and whether its mark shows on entry. Every pass opens a fresh
    // form, so the change made to the header at its end does not reach the next one.
    for (const auto &[fisno, marked] : {std::pair{1, true}, std::pair{2, false}}) {
        SCOPED_TRACE(fisno);
        const auto entry = open(named("Satış"));
        ASSERT_TRUE(entry->qry().locate(QStringLiteral("FISNO"), fisno));
        ASSERT_TRUE(entry->SayfaGec(entry->TabSheet1, false));
        // isHidden tells whether the mark itself was hidden. isVisible would also depend on the
        // window and the page around it being shown.
        EXPECT_EQ(!entry->FaturaResim->isHidden(), marked);
        // The mark follows the invoice's key as it changes.
        entry->document().header.fieldByName(QStringLiteral("FATFISNO")).setValue(marked ? 0 : 800);
        // The header was changed in memory alone: from 700 to 0 the mark goes, from 0 to 800 it
        // comes, without a save or a reload.
        EXPECT_EQ(!entry->FaturaResim->isHidden(), !marked);
    }
}

// A new sales waybill with two lines is stored with its lines under its
// key in IFISNO, FISNO waiting for the invoice.
TEST_P(WaybillForm, ANewWaybillIsStoredWithItsLines)
{
    const auto form = open(named("Satış"), true);
    ASSERT_TRUE(form);
    invoicing::StockDocument &doc = form->document();
    doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    // The price is not typed, so the lines have to take the 4 from the item: 2 × 4 + 3 × 4 = 20,
    // and with 18 percent tax 23.6, the GENTOP expected below.
    for (int quantity : {2, 3}) {
        doc.lines.append();
        doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
        doc.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
        doc.lines.post();
    }
    // The totals are worked out again after the last line and before the post, since GENTOP is
    // stored with the header.
    doc.retotal();
    form->btnpostClick();
    // Read after the post, so it is the key the waybill was stored under; the queries below use it
    // to find the header and the lines.
    const double fisno = doc.header.fieldByName(QStringLiteral("FISNO")).asFloat();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM IRSM WHERE FISNO = :F"), {{QStringLiteral("F"), fisno}}).toInt(), 1);
    // The sum 2 + 3 = 5 shows both lines under the waybill's key, and the condition FISNO = 0
    // shows that neither belongs to an invoice yet.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(MIKTAR) FROM STOKHAR WHERE IFISNO = :F AND FISNO = 0"),
                          {{QStringLiteral("F"), fisno}})
                  .toDouble(),
              5);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT GENTOP FROM IRSM WHERE FISNO = :F"), {{QStringLiteral("F"), fisno}})
                         .toDouble(),
                     23.6);
}

// A stored waybill shows its own lines only: not a counterpart line, not
// another waybill's, not an invoice's line of the same key. Ctrl+N gives
// the line the header's direction, date and depot before the serial entry;
// a changed quantity is stored on its line.
TEST_P(WaybillForm, AStoredWaybillShowsAndEditsItsOwnLines)
{
    // Two waybills of the same customer, day and depot, so that the key alone tells their lines
    // apart. FATFISNO 0 means not invoiced.
    db().exec(QStringLiteral("INSERT INTO IRSM (FISNO, FISTURU, KODU, EVRAKNO, GC, TARIH, DEPOKOD, DEPOKODK, FATFISNO) "
                             "VALUES (5, :K, '120', 'I-5', 'C', :T, 'D1', NULL, 0), (6, :K, '120', 'I-6', 'C', :T, 'D1', "
                             "NULL, 0)"),
              {{QStringLiteral("K"), named("Satış")}, {QStringLiteral("T"), QDateTime(session().Bugun, QTime(0, 0))}});
    db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, SIRANO, IFISNO, FISNO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, "
                             "MIKTAR, FIYAT, KDV, DOVKOD, DEPOKOD, REFNOK) VALUES "
                             "(1, 10, 5, 0, :K, NULL, 'VIDA', 'ADET', 1, 1, 4, 18, 'TL', NULL, 0), "
                             "(2, 20, 5, 0, :K, 'C', 'VIDA', 'ADET', 1, 2, 4, 18, 'TL', 'D1', NULL), "
                             "(3, 30, 5, 0, :K, 'G', 'VIDA', 'ADET', 1, 1, 4, 18, 'TL', 'D1', 1), "
                             "(4, 10, 6, 0, :K, 'C', 'VIDA', 'ADET', 1, 7, 4, 18, 'TL', 'D1', 0), "
                             "(5, 10, 5, 0, :K, 'C', 'VIDA', 'ADET', 1, 9, 4, 18, 'TL', 'D1', 0)"),
              {{QStringLiteral("K"), named("Satış")}});
    db().exec(QStringLiteral("UPDATE STOKHAR SET IFISNO = 0, FISNO = 5 WHERE REFNO = 5"));
    // Collects the line keys by record number, which works on a const dataset and keeps the order
    // in which the form holds the lines.
    const auto ownLines = [](const Dataset &lines) {
        QList<int> keys;
        for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
            keys << lines.valueAt(recNo, lines.fieldByName(QStringLiteral("REFNO")).index()).toInt();
        return keys;
    };
    // Opened on the one waybill, as another window opens it.
    const core::OpenerCall call{.session = session(),
                                .csorgu = platform::SqlCondition::equals(QStringLiteral("FISNO"), 5),
                                .cActivePage = QStringLiteral("1"),
                                .extras = {{QStringLiteral("cFisTuru"), named("Satış")}}};
    // The call carries the condition, the page and the kind, so the form arrives on the entry page
    // without a row being picked in a list.
    session().registry().part<core::FormOpeners>().open(QStringLiteral("irsaliyeAc"), call);
    std::unique_ptr<Tfirsaliye> one;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = dynamic_cast<Tfirsaliye *>(window))
            one.reset(found);
    ASSERT_TRUE(one);
    EXPECT_EQ(ownLines(one->document().lines), (QList<int>{1, 2})) << "loaded without the list";
    // Cancelled before the second form edits the same waybill, as the lock of the first would
    // otherwise still be held.
    ASSERT_TRUE(run([&] { one->btncancelClick(); })) << "the waybill's lock is released";
    one.reset();

    // Entered from the list.
    const auto form = open(named("Satış"));
    ASSERT_TRUE(form);
    // Waybill 6 is in the same list, so the row has to be chosen before the page is changed;
    // SayfaGec enters the current one.
    ASSERT_TRUE(form->qry().locate(QStringLiteral("FISNO"), 5));
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    Dataset &lines = form->document().lines;
    EXPECT_EQ(ownLines(lines), (QList<int>{1, 2}));

    ASSERT_TRUE(run([&] { form->btneditClick(); })) << qPrintable(messages.takeTexts().join(u'|'));
    ASSERT_TRUE(lines.locate(QStringLiteral("REFNO"), 1));
    bool opened = false;
    // Queued ahead of the key press, because the serial dialog is modal. Whatever dialog appears
    // is closed, so a wrong one fails the check on `opened` and does not leave the test waiting.
    QTimer::singleShot(0, qApp, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            opened = dynamic_cast<stock::Tftopluserino *>(dialog);
            dialog->close();
        }
    });
    QKeyEvent ctrlN(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    bool consumed = false;
    // The handler is called directly, so the test does not depend on the grid having the keyboard
    // focus.
    form->DBGrid2KeyDown(ctrlN, consumed);
    EXPECT_TRUE(opened);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("GC")).asString(), QStringLiteral("C"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("DEPOKOD")).asString(), QStringLiteral("D1"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("TARIH")).asDateTime().date(), session().Bugun);
    // The values must flow from the header to the line; a copy in the other direction would have
    // emptied the header's GC.
    EXPECT_EQ(form->document().header.fieldByName(QStringLiteral("GC")).asString(), QStringLiteral("C"));

    lines.edit();
    lines.fieldByName(QStringLiteral("MIKTAR")).setValue(4);
    lines.post();
    // The quantity went from 1 to 4, so the totals are worked out again before the form is posted.
    form->document().retotal();
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.takeTexts().join(u'|'));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MIKTAR FROM STOKHAR WHERE REFNO = 1")).toInt(), 4);
    // The line keeps the waybill's key; a save that wrote it under FISNO would make it an
    // invoice's line.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IFISNO FROM STOKHAR WHERE REFNO = 1")).toInt(), 5);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MIKTAR FROM STOKHAR WHERE REFNO = 4")).toInt(), 7) << "the other waybill's";
    // Saved through the waybill's own pipeline.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT KAYNAK FROM STOKHAR WHERE REFNO = 1")).toString(), QStringLiteral("I"));
    // Just the beginning is checked: the account code 120 and an underscore, with whatever follows
    // left open.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT TAKIPREFNO FROM IRSM WHERE FISNO = 5")).toString().startsWith(u"120_"));

    // Invoiced, it refuses its deletion; once the invoice is gone the
    // deletion takes its lines and leaves the other waybill's.
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU) VALUES (70, :K)"), {{QStringLiteral("K"), named("Satış")}});
    // Written straight to the table while the form still holds a header with FATFISNO 0. The
    // refusal therefore has to come from what the database says at the time of the deletion.
    db().exec(QStringLiteral("UPDATE IRSM SET FATFISNO = 70 WHERE FISNO = 5"));
    messages.clear();
    // The yes to the deletion question is laid ready before the press. A second one is needed for
    // the second attempt.
    messages.answer(core::mesajSonucu::Evet);
    // run returns false when the click is broken off by a refusal, which is what is expected here.
    EXPECT_FALSE(run([&] { form->btniptalClick(); }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("İrsaliye faturalaştırılmış iptal edilemez"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM YKILIT"), 0) << "the refusal releases the lock";
    // The waybill still carries the key 70 and just the invoice row goes. The deletion that
    // follows succeeds, so what blocks it is an invoice that exists and not the number alone.
    db().exec(QStringLiteral("DELETE FROM STKFIS WHERE FISNO = 70"));
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count("SELECT COUNT(*) FROM IRSM WHERE FISNO = 5"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = 5"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = 6"), 1);
}

// Closing tells the window that opened the form, once; a close the user
// takes back at the save question tells it nothing and keeps the form.
TEST_P(WaybillForm, ClosingTellsTheWindowThatOpenedIt)
{
    // Stands in for the window that opens the form. It is declared before the form is opened,
    // because the form holds its address until it closes.
    struct Sender : QWidget, invoicing::SlipFormSender
    {
        // A count and not a flag, so that being told twice would fail the check.
        int told = 0;
        void slipFormClosed() override { ++told; }
    } sender;
    WaybillFormOpening opening;
    opening.cFisTuru = named("Satış");
    opening.lyeni = true;
    opening.SenderForm = &sender;
    // The form deletes itself once closed, so an owning pointer would delete it a second time.
    // QPointer just watches it and turns null when it goes.
    const QPointer<Tfirsaliye> form = invoicing::irsaliyeAc(session(), opening);
    ASSERT_TRUE(form);
    // A typed account leaves the new waybill with unsaved changes, which is what makes closing
    // ask.
    form->document().header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    messages.answer(core::mesajSonucu::Iptal);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(sender.told, 0);
    // The answer no closes the form without saving, so both the notice to the sender and the empty
    // table can be checked.
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_TRUE(form->close());
    // Deletion after a close is deferred to the event loop, which does not run inside the test
    // body, so the pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form) << "the form frees itself";
    EXPECT_EQ(sender.told, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM IRSM")).toInt(), 0) << "not saved";
}

// Tests written with TEST_P do not run by themselves; this supplies the parameters each of them is
// run with.
VEXA_INSTANTIATE_BACKENDS(WaybillForm);

} // namespace
