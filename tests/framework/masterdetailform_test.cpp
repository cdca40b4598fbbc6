/*
 * Drives master-detail document forms through their button handlers and keys, then compares the
 * form's datasets with the tables, the history and the locks in the database. The form classes at
 * the top wire a header and a lines dataset to a base in their constructor and name the module and
 * screen in MasterShow, so a form is constructed, shown through MasterShow and only then used. A
 * test usually goes open(), enter(), a change to the datasets, then a save, cancel or delete.
 * Answers to questions are queued in the fixture's messages before the handler that asks them,
 * because the handler runs to its end in one call.
 */
#include "framework/forms/tfbaseformdbmd2.h"
#include "framework/forms/tfmastdet2.h"
#include "framework/forms/tfmastdet2i.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/transaction.h"
#include "framework/skin/skin.h"
#include "tests/framework/documenttest.h"
#include "tests/framework/singletabletest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using framework::TfBaseFormDBMD;
using platform::Dataset;
using State = platform::Dataset::State;

namespace {

// The forms' module and the fixture's grant share this one constant, so the rights given in SetUp
// are those of the module the forms open under.
const QString Module = QStringLiteral("M_ORNEKBELGE");
using vexa::testing::AllActions;
using vexa::testing::SaveQuestion;
// Asked by btncancelClick when something has changed; leaving by the back button or closing asks
// SaveQuestion instead.
const QString CancelQuestion = QStringLiteral("Vazgeçmek istediğinizden emin misiniz?");
// Two paths end in this text: entering a deleted document whose header is edited in place, and
// saving one whose header is held in memory.
const QString Gone = QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir.");
// The line table, the column tying a line to its header, and the column numbering the lines.
// OwnLines passes no such declaration, which changes where its history table's name comes from.
const framework::LineTable Lines{QStringLiteral("ORNEKBELGEH"), {QStringLiteral("BELGENO")}, QStringLiteral("SIRANO")};
using core::mesajSonucu::Evet;
using core::mesajSonucu::Hayir;

/// A document form as the document forms are derived: its header in
/// memory, its lines declared, its table, key, module and screen, and no
/// SQL of its own.
template<typename Base>
class Document : public Base
{
public:
    // The detail's name is a parameter apart from Lines so that a test can give a name that
    // differs from the table's and see which of the two the history follows.
    explicit Document(core::Session &session, const QString &detailName = QStringLiteral("ornekbelgeh"))
        : Base(session)
    {
        this->setObjectName(QStringLiteral("fOrnekBelge"));
        this->setMaster(belge, QStringLiteral("ornekbelge"));
        this->setDetail(satirlar, detailName, Lines);
        this->showEllipsisButton(QStringLiteral("MALZEME"));
    }
    // The table, key, module and screen code are assigned before the base's MasterShow runs; keep
    // that order, since the base call is where the form is set up from them.
    void MasterShow() override
    {
        this->cTblName = QStringLiteral("ORNEKBELGE");
        this->cPKey = QStringList{QStringLiteral("BELGENO")};
        this->cmodul = Module;
        this->objkod = QStringLiteral("9003");
        Base::MasterShow();
    }

    // Both datasets are members, so they are built after Base but before the constructor's body,
    // where setMaster and setDetail take them.
    platform::MemoryDataset belge;
    platform::MemoryDataset satirlar;
};

// The form open() makes when no type is given.
class BelgeForm final : public Document<framework::Tfmastdet2>
{
public:
    using Document::Document;
    // Counts instead of doing anything, so a test can tell that F6 reached the handler and, in a
    // browsed document, that it did not.
    void DBGrid2EditButtonClick() override { ++clicks; }
    int clicks = 0;
};

/// The two grid table view bases record what their "..." buttons pass.
template<typename Base>
class ButtonSenders final : public Document<Base>
{
public:
    using Document<Base>::Document;
    // Keeps the sender because the two bases pass different objects: Tfmastdet2i the cell editor,
    // TfBaseFormDBMD2 the table view. The index is 0 because the MALZEME column's button is its
    // first.
    void cxGrid1DBTableView1ButtonClick(const QString &, QObject *sender, int buttonIndex) override
    {
        senders << sender;
        EXPECT_EQ(buttonIndex, 0);
    }
    QList<QObject *> senders;
};

/// The same document with its header edited in place on its table.
class BelgeKart final : public framework::Tfmastdet2
{
public:
    // The header is a query on the session's connection, so it needs that connection in the
    // initializer list, and setMaster gets the table's name as a third argument.
    explicit BelgeKart(core::Session &session)
        : Tfmastdet2(session)
        , belge(session.DBConn)
    {
        setObjectName(QStringLiteral("fOrnekBelgeKart"));
        setMaster(belge, QStringLiteral("ornekbelge"), QStringLiteral("dbo.ORNEKBELGE"));
        setDetail(satirlar, QStringLiteral("ornekbelgeh"), Lines);
    }
    // Unlike Document, this sets neither cTblName nor cPKey; a test below expects cTblName to read
    // ORNEKBELGE after the base call all the same.
    void MasterShow() override
    {
        cmodul = Module;
        objkod = QStringLiteral("9003");
        Tfmastdet2::MasterShow();
    }

    platform::QueryDataset belge;
    platform::MemoryDataset satirlar;
};

/// A form whose detail is its own business.
class OwnLines final : public framework::Tfmastdet2
{
public:
    // Without a LineTable the detail has only its own name to go by, so "satirlar" gives the
    // history table SATIRLAR_LOG.
    explicit OwnLines(core::Session &session)
        : Tfmastdet2(session)
    {
        setMaster(belge, QStringLiteral("ornekbelge"));
        setDetail(satirlar, QStringLiteral("satirlar"));
    }
    void MasterShow() override
    {
        cTblName = QStringLiteral("ORNEKBELGE");
        cmodul = Module;
        Tfmastdet2::MasterShow();
    }

    platform::MemoryDataset belge;
    platform::MemoryDataset satirlar;
};

// Fills the current row, which must already be in insert or edit state, and leaves posting to the
// caller. BELGENO is not set here: tying a line to its header is the form's work, as the first
// test shows by finding the lines under document 5.
void setLine(Dataset &lines, int sirano, const QString &malzeme, double miktar)
{
    lines.fieldByName(QStringLiteral("SIRANO")).setValue(sirano);
    lines.fieldByName(QStringLiteral("MALZEME")).setValue(malzeme);
    lines.fieldByName(QStringLiteral("MIKTAR")).setValue(miktar);
}

// Each test runs once per database backend. The documents E1, E2 and E3 (BELGENO 1 to 3) come from
// the base fixture with two lines each, and the counts expected below rest on that.
class MasterDetailForm : public vexa::testing::DocumentTest
{
protected:
    // A skip in the base's SetUp only returns from that function, so it has to be asked about here
    // before the session is used.
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (IsSkipped())
            return;
        // The system path points at a temporary directory that lives as long as the fixture and is
        // removed with it.
        session().SistemYolu = m_system.path();
        // The grid colours the program derives at start-up.
        framework::RenkleriAyarla(session().slot<framework::Skin>());
        // Must come before a test opens a form, since the forms run under this module's rights.
        grant(Module, AllActions);
    }

    // Builds a form and runs its MasterShow but does not put it on the screen; tests that depend
    // on keyboard focus call show() and wait for the window themselves. The caller owns the
    // result.
    template<typename Form = BelgeForm>
    std::unique_ptr<Form> open()
    {
        auto form = std::make_unique<Form>(session());
        form->MasterShow();
        return form;
    }

    /// Shows document `evrakno` of the list on the entry page.
    static void enter(TfBaseFormDBMD &form, const QString &evrakno)
    {
        // A failed ASSERT returns from enter() only and the calling test goes on, so later
        // failures in a test may stem from here.
        ASSERT_TRUE(form.qry().locate(QStringLiteral("EVRAKNO"), evrakno));
        ASSERT_TRUE(form.SayfaGec(form.TabSheet1, false));
    }

    static bool onEntryPage(const TfBaseFormDBMD &form) { return form.PageControl1->currentWidget() == form.TabSheet1; }
    static QString field(const Dataset &data, const char *name) { return data.fieldByName(QLatin1String(name)).asString(); }
    // Finds the column by field name, so the tests do not depend on the order of the columns in
    // the design.
    static QModelIndex cell(const TfBaseFormDBMD &form, QTableView &view, int row, const char *field)
    {
        return view.model()->index(row, form.detailLevel().findColumn(QLatin1String(field)));
    }

    QTemporaryDir m_system;
};

// Two saves: a new document in the form's own transaction, then an edit of it inside a transaction
// opened by the test, which is rolled back to show that the form committed nothing on its own.
TEST_P(MasterDetailForm, ANewDocumentsLinesAreWrittenInsideItsHeadersTransaction)
{
    // Created before the form so that it covers the whole test: it collects messages shown while a
    // transaction is open, and the last line expects none. A message box there would hold the
    // transaction open until the user answers.
    vexa::testing::TransactionWatch watch(messages, conn());
    auto form = open();
    EXPECT_EQ(form->qry().recordCount(), 3);
    ASSERT_TRUE(run([&] { form->btnyeniClick(); }));
    EXPECT_TRUE(onEntryPage(*form));
    EXPECT_EQ(form->belge.state(), State::Insert);
    EXPECT_EQ(field(form->belge, "ACIKLAMA"), QStringLiteral("Yeni"));
    EXPECT_TRUE(form->satirlar.isEmpty());
    EXPECT_TRUE(form->SpeedButton1->isEnabled());

    // Out of line order, the last one still being typed.
    form->belge.fieldByName(QStringLiteral("BELGENO")).setValue(5);
    form->belge.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("E5"));
    for (int sirano : {3, 1, 2}) {
        form->satirlar.append();
        setLine(form->satirlar, sirano, QStringLiteral("M%1").arg(sirano), sirano * 1.5);
        if (sirano != 2)
            form->satirlar.post();
    }
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(lines(5), (QStringList{QStringLiteral("1 M1 1.5"), QStringLiteral("2 M2 3"), QStringLiteral("3 M3 4.5")}));
    // A history entry reads as the letter of the action (I, U or D), the document and the line
    // number.
    EXPECT_EQ(history(), (QStringList{QStringLiteral("I 5 1"), QStringLiteral("I 5 2"), QStringLiteral("I 5 3")}))
        << "the header's history row carries the lines written before it";
    EXPECT_EQ(form->belge.state(), State::Browse);
    EXPECT_FALSE(form->SpeedButton1->isEnabled());
    EXPECT_EQ(locks(), 0);
    form->resize(900, 500);
    form->show();
    // The name differs by backend, so the second run does not overwrite the picture of the first.
    vexa::testing::saveScreenshot(*form, QStringLiteral("document-%1").arg(isPostgres() ? "pg" : "sqlite"));

    // Saved inside a caller's transaction, the lines are the caller's to keep.
    ASSERT_TRUE(run([&] { form->btneditClick(); }));
    ASSERT_TRUE(form->satirlar.locate(QStringLiteral("SIRANO"), 1));
    form->satirlar.edit();
    form->satirlar.fieldByName(QStringLiteral("MIKTAR")).setValue(9);
    {
        // Opened around the save only. A depth of 1 afterwards means the form ended its own level
        // and left this one open.
        platform::Transaction caller(conn());
        ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
        EXPECT_EQ(conn().transactionDepth(), 1);
        EXPECT_EQ(lines(5).value(0), QStringLiteral("1 M1 9"));
        caller.rollback();
    }
    // The rollback takes the 9 back to 1.5, and the history stays at the three rows of the first
    // save.
    EXPECT_EQ(lines(5).value(0), QStringLiteral("1 M1 1.5"));
    EXPECT_EQ(history().size(), 3);
    EXPECT_TRUE(watch.shownInTransaction.isEmpty()) << qPrintable(watch.shownInTransaction.join(QLatin1Char('|')));
}

TEST_P(MasterDetailForm, AFailingLineLeavesTheHeaderAndEveryLineAsTheyWere)
{
    vexa::testing::TransactionWatch watch(messages, conn());
    auto form = open();
    enter(*form, QStringLiteral("E1"));
    EXPECT_EQ(form->belge.state(), State::Edit);
    EXPECT_EQ(form->satirlar.recordCount(), 2);
    EXPECT_EQ(locks(), 1);

    form->belge.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Değişti"));
    // The last of the two lines is number 2. Its 5 is posted to the memory dataset only, so the
    // table must still say 2 after the failed save.
    form->satirlar.last();
    form->satirlar.edit();
    form->satirlar.fieldByName(QStringLiteral("MIKTAR")).setValue(5);
    form->satirlar.post();
    // The third line takes the second's number: its insert fails.
    form->satirlar.append();
    setLine(form->satirlar, 2, QStringLiteral("Aynı sıra"), 4);
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    // Only the fixed heading is compared; what follows it is left open because an error's text
    // differs between databases.
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt işlemi tamamlanamadı\r\n\r\n")))
        << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ACIKLAMA FROM ORNEKBELGE WHERE BELGENO = 1")), QStringLiteral("Belge 1"));
    EXPECT_EQ(lines(1), (QStringList{QStringLiteral("1 A1 1.5"), QStringLiteral("2 B1 2")}));
    EXPECT_TRUE(history().isEmpty());
    // The document edits on, as the user left it, under its lock.
    EXPECT_EQ(form->belge.state(), State::Edit);
    EXPECT_EQ(field(form->belge, "ACIKLAMA"), QStringLiteral("Değişti"));
    // Two loaded lines and the refused one: the failed save dropped nothing.
    EXPECT_EQ(form->satirlar.recordCount(), 3);
    EXPECT_EQ(locks(), 1);

    form->satirlar.last();
    form->satirlar.edit();
    form->satirlar.fieldByName(QStringLiteral("SIRANO")).setValue(3);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ACIKLAMA FROM ORNEKBELGE WHERE BELGENO = 1")), QStringLiteral("Değişti"));
    EXPECT_EQ(lines(1),
              (QStringList{QStringLiteral("1 A1 1.5"), QStringLiteral("2 B1 5"), QStringLiteral("3 Aynı sıra 4")}));
    // Only the two lines that were in the table before the save get an entry; the new third line
    // does not, and the failed attempt left none behind.
    EXPECT_EQ(history(), (QStringList{QStringLiteral("U 1 1"), QStringLiteral("U 1 2")})) << "the lines as they were";
    EXPECT_EQ(locks(), 0);
    EXPECT_TRUE(watch.shownInTransaction.isEmpty()) << qPrintable(watch.shownInTransaction.join(QLatin1Char('|')));
}

// The first window holds the lock, so the second opens the same document in browse state. Each way
// of changing a line is then tried on the second window: key, button and dataset.
TEST_P(MasterDetailForm, WhileTheHeaderIsBrowsedTheLinesAreReadOnly)
{
    auto first = open();
    enter(*first, QStringLiteral("E1"));
    EXPECT_TRUE(first->SpeedButton1->isEnabled());
    EXPECT_TRUE(first->detailLevel().options().allowEdit);

    // A second window of the same user is told who holds the document.
    auto second = open();
    messages.clear();
    enter(*second, QStringLiteral("E1"));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt şu an kullanımdadır."))) << qPrintable(messages.lastText());
    EXPECT_EQ(second->belge.state(), State::Browse);
    EXPECT_EQ(second->satirlar.recordCount(), 2) << "shown, read-only";
    EXPECT_FALSE(second->SpeedButton1->isEnabled());
    const framework::GridViewOptions &options = second->detailLevel().options();
    EXPECT_FALSE(options.allowEdit || options.autoEdit || options.allowInsert || options.allowAppend);
    QTableView *view = second->DBGrid2->view(second->detailLevel());
    ASSERT_NE(view, nullptr);
    // The key and the button do nothing and raise no error, whereas the dataset calls below throw
    // Abort. The count of 2 at the end covers all of them.
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    second->SpeedButton1Click();
    EXPECT_THROW(second->satirlar.edit(), platform::Abort);
    EXPECT_THROW(second->satirlar.append(), platform::Abort);
    EXPECT_THROW(second->satirlar.deleteRecord(), platform::Abort);
    EXPECT_EQ(second->satirlar.recordCount(), 2);
    EXPECT_EQ(second->satirlar.state(), State::Browse);

    // The window that edits deletes a line from the keyboard, asking nothing.
    messages.clear();
    // The same key on the window in edit state takes the line out of its memory dataset, going
    // from 2 to 1.
    QTest::keyClick(first->DBGrid2->view(first->detailLevel()), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(first->satirlar.recordCount(), 1);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(lines(1).size(), 2) << "the table changes at the save";
}

// Shows that the save writes only what changed. Had it written the header too, the form's older
// ACIKLAMA would overwrite the text set by the direct UPDATE.
TEST_P(MasterDetailForm, ALinesOnlyChangeWritesNoHeaderUpdateButItsHistoryAndTheLines)
{
    auto form = open();
    enter(*form, QStringLiteral("E2"));
    // Meanwhile another window changes the header.
    conn().exec(QStringLiteral("UPDATE ORNEKBELGE SET ACIKLAMA = 'Başkası' WHERE BELGENO = 2"));
    form->satirlar.first();
    form->satirlar.edit();
    form->satirlar.fieldByName(QStringLiteral("MIKTAR")).setValue(7);
    form->satirlar.post();
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ACIKLAMA FROM ORNEKBELGE WHERE BELGENO = 2")), QStringLiteral("Başkası"));
    EXPECT_EQ(lines(2), (QStringList{QStringLiteral("1 A2 7"), QStringLiteral("2 B2 2")}));
    EXPECT_EQ(history(), (QStringList{QStringLiteral("U 2 1"), QStringLiteral("U 2 2")}));
    // The history row takes the header from the table at the time of the save, not from the form's
    // older copy.
    EXPECT_EQ(rows(QStringLiteral("SELECT ACIKLAMA FROM ORNEKBELGE_LOG")), QStringList{QStringLiteral("Başkası")});
    // The line's history holds the amount before the save, 1.5, while the table now has 7.
    EXPECT_EQ(rows(QStringLiteral("SELECT MIKTAR FROM ORNEKBELGEH_LOG WHERE SIRANO = 1")), QStringList{QStringLiteral("1.5")});
}

// Deleting a line leaves the header dataset untouched, so the question appears only if the form
// counts changes in the lines as well.
TEST_P(MasterDetailForm, LineChangesCountWhenCancellingGoingBackAndClosing)
{
    // The outcome is checked through a QPointer because the form may no longer exist by then:
    // closing it deletes it.
    struct Case
    {
        const char *name;
        std::function<void(BelgeForm &)> handler;
        QString question;
        int answer;
        /// What is left of the form afterwards.
        std::function<void(const QPointer<BelgeForm> &)> then;
    };
    // Evet confirms the cancelling, and Hayir leaves without saving. All three cases must
    // therefore end with two lines in the table and no lock.
    const QList<Case> cases = {
        {"cancel", [](BelgeForm &f) { f.btncancelClick(); }, CancelQuestion, Evet,
         [](const QPointer<BelgeForm> &f) {
             EXPECT_TRUE(onEntryPage(*f));
             EXPECT_EQ(f->belge.state(), State::Browse);
             EXPECT_EQ(f->satirlar.recordCount(), 2) << "the lines as the document has them";
         }},
        {"back", [](BelgeForm &f) { f.btnCikisClick(); }, SaveQuestion, Hayir,
         [](const QPointer<BelgeForm> &f) { EXPECT_FALSE(onEntryPage(*f)); }},
        {"close", [](BelgeForm &f) { f.close(); }, SaveQuestion, Hayir,
         [](const QPointer<BelgeForm> &f) { EXPECT_TRUE(f.isNull()); }},
    };
    for (const Case &c : cases) {
        // Released from the unique_ptr because the "close" case has the form delete itself; a
        // unique_ptr would delete it a second time.
        QPointer<BelgeForm> form = open().release();
        enter(*form, QStringLiteral("E1"));
        messages.clear();
        // Takes out the current line, from 2 to 1, as the unsaved change each case starts with.
        ASSERT_TRUE(run([&] { form->SpeedButton1Click(); })) << c.name;
        EXPECT_EQ(form->satirlar.recordCount(), 1) << c.name;
        // Queued before the handler runs, since the question is asked and answered inside it.
        messages.answer(c.answer);
        EXPECT_TRUE(run([&] { c.handler(*form); })) << c.name;
        ASSERT_FALSE(messages.shown().isEmpty()) << c.name;
        EXPECT_EQ(messages.shown().first().text, c.question) << c.name;
        EXPECT_EQ(messages.shown().size(), 1) << c.name;
        EXPECT_EQ(lines(1).size(), 2) << c.name;
        EXPECT_EQ(locks(), 0) << c.name;
        // A deleteLater() is not carried out by itself here, because control has not returned to
        // an event loop. Sending these events now lets the check below see a null pointer after
        // closing.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.then(form);
        // Does nothing when the form has already deleted itself, as the pointer is then null.
        delete form.data();
    }
}

// A successful delete of E2 first, then one of E3 made to fail by dropping the lines' history
// table. The second relies on counts left by the first.
TEST_P(MasterDetailForm, DeletingADocumentWritesItsHeadersAndLinesHistory)
{
    vexa::testing::TransactionWatch watch(messages, conn());
    auto form = open();
    enter(*form, QStringLiteral("E2"));
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { form->btniptalClick(); }));
    EXPECT_EQ(messages.shown().value(0).text, QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKBELGE WHERE BELGENO = 2")), 0);
    EXPECT_TRUE(lines(2).isEmpty());
    EXPECT_EQ(history(), (QStringList{QStringLiteral("D 2 1"), QStringLiteral("D 2 2")}));
    EXPECT_FALSE(onEntryPage(*form));
    EXPECT_EQ(form->qry().recordCount(), 2);
    EXPECT_EQ(locks(), 0);

    // A delete that fails undoes all of it and says why.
    conn().exec(QStringLiteral("DROP TABLE ORNEKBELGEH_LOG"));
    // E3 is still in the list, which holds two documents after E2 went.
    enter(*form, QStringLiteral("E3"));
    messages.clear();
    messages.answer(Evet);
    run([&] { form->btniptalClick(); });
    const QString failed = QStringLiteral("İptal işlemi tamamlanamadı\r\n\r\n");
    EXPECT_TRUE(messages.lastText().startsWith(failed)) << qPrintable(messages.lastText());
    // Something must follow the heading, so that the user learns the reason.
    EXPECT_GT(messages.lastText().size(), failed.size());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKBELGE WHERE BELGENO = 3")), 1);
    EXPECT_EQ(lines(3).size(), 2);
    // The one row is from deleting E2. A second would mean that E3's header history outlived the
    // failed delete.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKBELGE_LOG")), 1);
    EXPECT_TRUE(watch.shownInTransaction.isEmpty()) << qPrintable(watch.shownInTransaction.join(QLatin1Char('|')));
}

// The two kinds of header find out at different times: one edited in place when the entry page is
// opened, one in memory only at the save. Neither may bring the document back.
TEST_P(MasterDetailForm, ADocumentDeletedSinceTheListWasReadIsNeverWritten)
{
    // Edited in place: refused, and the list read again.
    auto card = open<BelgeKart>();
    // The list stands on E2 before the rows are deleted behind its back, so it still offers a
    // document that is gone.
    ASSERT_TRUE(card->qry().locate(QStringLiteral("EVRAKNO"), QStringLiteral("E2")));
    conn().exec(QStringLiteral("DELETE FROM ORNEKBELGEH WHERE BELGENO = 2"));
    conn().exec(QStringLiteral("DELETE FROM ORNEKBELGE WHERE BELGENO = 2"));
    messages.clear();
    EXPECT_FALSE(run([&] { card->SayfaGec(card->TabSheet1, false); }));
    EXPECT_EQ(messages.lastText(), Gone);
    EXPECT_FALSE(onEntryPage(*card));
    // Down from 3 to 2: the refusal also refreshed the list.
    EXPECT_EQ(card->qry().recordCount(), 2);
    EXPECT_NE(card->belge.state(), State::Edit);
    EXPECT_EQ(locks(), 0);

    // In memory: an empty row, which takes no lock and which no save writes.
    vexa::testing::TransactionWatch watch(messages, conn());
    auto form = open();
    ASSERT_TRUE(form->qry().locate(QStringLiteral("EVRAKNO"), QStringLiteral("E3")));
    conn().exec(QStringLiteral("DELETE FROM ORNEKBELGEH WHERE BELGENO = 3"));
    conn().exec(QStringLiteral("DELETE FROM ORNEKBELGE WHERE BELGENO = 3"));
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    // The header still has one row, but with empty fields, so the page opens without an error.
    EXPECT_EQ(form->belge.recordCount(), 1);
    EXPECT_TRUE(form->belge.fieldByName(QStringLiteral("EVRAKNO")).isNull());
    EXPECT_TRUE(form->satirlar.isEmpty());
    EXPECT_EQ(locks(), 0);
    // Typing a header value and a line gives the save something to write, so the refusal below is
    // not just a save with nothing to do.
    form->belge.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("E3"));
    form->satirlar.append();
    setLine(form->satirlar, 1, QStringLiteral("Yetim"), 1);
    messages.clear();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), Gone);
    // E2 and E3 are gone, which leaves E1 and its two lines. A higher count would mean the save
    // had inserted the header or the orphan line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKBELGE")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKBELGEH")), 2);
    EXPECT_TRUE(watch.shownInTransaction.isEmpty()) << qPrintable(watch.shownInTransaction.join(QLatin1Char('|')));
}

// The list is ordered by EVRAKNO, so saving E3 ends on E2 and saving E2 on E1. E1 has no row
// before it and stays where it is.
TEST_P(MasterDetailForm, AfterASaveTheListStandsOnTheRowBeforeTheSavedDocument)
{
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("E3"), QStringLiteral("E2")},
        {QStringLiteral("E2"), QStringLiteral("E1")},
        {QStringLiteral("E1"), QStringLiteral("E1")},
    };
    for (const auto &[saved, after] : cases) {
        auto form = open();
        enter(*form, saved);
        form->belge.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Kaydedildi"));
        ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
        EXPECT_EQ(form->qry().fieldByName(QStringLiteral("EVRAKNO")).asString(), after) << qPrintable(saved);
    }
}

// Names derived from the master and detail names: the list's SQL, its key, the two history tables
// and the menu entry.
TEST_P(MasterDetailForm, TheMastersNameNamesTheListItsDesignAndTheHistories)
{
    grant(QStringLiteral("M_YTK"), {QStringLiteral("YTK_LOGVIEW")});
    auto form = open();
    const QString sql = form->qry().sql();
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT BELGENO,"))) << qPrintable(sql);
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" FROM ORNEKBELGE ORDER BY EVRAKNO"))) << qPrintable(sql);
    EXPECT_EQ(form->listLevel().columnCount(), 2);
    // A semicolon follows the key column even when there is only one.
    EXPECT_EQ(form->apkey(), QStringLiteral("BELGENO;"));
    EXPECT_EQ(form->historyTable(), QStringLiteral("ORNEKBELGE_LOG"));
    EXPECT_EQ(form->detailHistoryTable(), QStringLiteral("ORNEKBELGEH_LOG"));
    ASSERT_EQ(form->PpMenuMD->actions().size(), 1);
    EXPECT_EQ(form->PpMenuMD->actions().at(0)->text(), QStringLiteral("Kayıt Geçmişi"));
    EXPECT_EQ(form->SpeedButton2->toolTip(), QStringLiteral("Rapor"));
    EXPECT_EQ(form->SpeedButton1->toolTip(), QStringLiteral("Satır iptal"));

    auto card = open<BelgeKart>();
    EXPECT_EQ(card->cTblName, QStringLiteral("ORNEKBELGE"));
    EXPECT_TRUE(card->qry().sql().endsWith(QStringLiteral(" FROM ORNEKBELGE ORDER BY EVRAKNO"))) << qPrintable(card->qry().sql());

    // A detail named apart from its line table keeps the table's history;
    // one the form writes itself goes by its own name.
    auto renamed = std::make_unique<BelgeForm>(session(), QStringLiteral("ornekbelgehu"));
    // The table in Lines wins over the name "ornekbelgehu". MasterShow has not run on this form or
    // the next, so the name is known from the constructor on.
    EXPECT_EQ(renamed->detailHistoryTable(), QStringLiteral("ORNEKBELGEH_LOG"));
    EXPECT_EQ(OwnLines(session()).detailHistoryTable(), QStringLiteral("SATIRLAR_LOG"));
}

// Each key is tried first on a document in edit state and then, after cancelling, on the same one
// browsed, where the counts and values must not move.
TEST_P(MasterDetailForm, TheDataGridsKeysWorkOnEditedLinesOnly)
{
    auto form = open();
    form->show();
    form->activateWindow();
    // Qt reports a focus widget only for the active window, so the focus checks below need this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    enter(*form, QStringLiteral("E1"));
    QTableView *view = form->DBGrid2->view(form->detailLevel());
    ASSERT_NE(view, nullptr);

    // Page Down in a header field goes to the lines.
    QWidget *header = nullptr;
    for (QWidget *w : form->TabGiris1->findChildren<QWidget *>()) {
        // Matches the end of the object name only, so the test does not depend on the prefix the
        // form gives its editors.
        if (w->objectName().endsWith(QLatin1String("_EVRAKNO")))
            header = w;
    }
    ASSERT_NE(header, nullptr);
    header->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), header);
    QTest::keyClick(header, Qt::Key_PageDown);
    EXPECT_EQ(QApplication::focusWidget(), view);

    // F6 on a number column opens the calculator on the line's value.
    view->setCurrentIndex(cell(*form, *view, 0, "MIKTAR"));
    bool calculated = false;
    // Queued before F6 is sent, because the key click does not return while the calculator is
    // open; the timer fires in the dialog's own event loop.
    QTimer::singleShot(0, qApp, [&] {
        QWidget *calculator = QApplication::activeModalWidget();
        ASSERT_NE(calculator, nullptr);
        EXPECT_EQ(calculator->windowTitle(), QStringLiteral("Hesap Makinesi"));
        QTest::keyClicks(calculator, QStringLiteral("12*2"));
        QTest::keyClick(calculator, Qt::Key_Return);
        calculated = true;
    });
    QTest::keyClick(view, Qt::Key_F6);
    // An ASSERT that fails in the lambda leaves only the lambda, so this flag is what shows that
    // it ran to its end.
    EXPECT_TRUE(calculated);
    EXPECT_EQ(form->satirlar.state(), State::Edit);
    // 12*2 replaces the 1.5 the line had, and the line is left in edit state, not posted.
    EXPECT_EQ(form->satirlar.fieldByName(QStringLiteral("MIKTAR")).asFloat(), 24.0);

    // F6 on a column with a "..." button runs the grid's edit-button handler.
    view->setCurrentIndex(cell(*form, *view, 0, "MALZEME"));
    QTest::keyClick(view, Qt::Key_F6);
    EXPECT_EQ(form->clicks, 1);

    // In a browsed document none of them does anything.
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { form->btncancelClick(); }));
    EXPECT_EQ(messages.lastText(), CancelQuestion) << "the line's change counts";
    EXPECT_EQ(form->belge.state(), State::Browse);
    EXPECT_EQ(form->satirlar.fieldByName(QStringLiteral("MIKTAR")).asFloat(), 1.5) << "the lines as the document has them";
    view->setCurrentIndex(cell(*form, *view, 0, "MIKTAR"));
    bool opened = false;
    // No dialog is expected here. If one does open, it is closed so that the test fails instead of
    // hanging.
    QTimer::singleShot(0, qApp, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            opened = true;
            dialog->close();
        }
    });
    QTest::keyClick(view, Qt::Key_F6);
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    view->setCurrentIndex(cell(*form, *view, 0, "MALZEME"));
    QTest::keyClick(view, Qt::Key_F6);
    // With no dialog there was no event loop to fire the timer. It has to run before opened is
    // read, and before that variable, which it holds by reference, goes out of scope.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(form->satirlar.recordCount(), 2);
}

// Runs the same steps on two bases that share the grid's names but differ in what they pass as the
// sender of a button click.
TEST_P(MasterDetailForm, TheGridTableViewsKeysGoToEditableColumnsAndTheirButtons)
{
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<TfBaseFormDBMD>(core::Session &)> make;
        // Also tells which form type was made; the casts to read senders depend on it, so a new
        // case must keep the two in step.
        bool viewIsSender;
        QString document;
    };
    using Tfmastdet2iForm = ButtonSenders<framework::Tfmastdet2i>;
    using TeklifForm = ButtonSenders<framework::TfBaseFormDBMD2>;
    const QList<Case> cases = {
        {"Tfmastdet2i", [](core::Session &s) { return std::make_unique<Tfmastdet2iForm>(s); }, false, QStringLiteral("E1")},
        {"TfBaseFormDBMD2", [](core::Session &s) { return std::make_unique<TeklifForm>(s); }, true, QStringLiteral("E2")},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TfBaseFormDBMD> form = c.make(session());
        form->MasterShow();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        enter(*form, c.document);
        auto *grid = form->findChild<framework::DataGrid *>(QStringLiteral("cxGrid1"));
        ASSERT_NE(grid, nullptr) << c.name;
        QTableView *view = grid->view(form->detailLevel());
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(view->objectName(), QStringLiteral("cxGrid1DBTableView1"));
        form->detail().fieldByName(QStringLiteral("BELGENO")).setReadOnly(true);

        // Enter goes to the next editable column to the right, else the first.
        const int first = form->detailLevel().findColumn(QStringLiteral("BELGENO"));
        const int malzeme = form->detailLevel().findColumn(QStringLiteral("MALZEME"));
        view->setCurrentIndex(cell(*form, *view, 0, "SIRANO"));
        QTest::keyClick(view, Qt::Key_Return);
        // MALZEME is the next column to the right of SIRANO that can be edited.
        EXPECT_EQ(view->currentIndex().column(), malzeme) << c.name;
        view->setCurrentIndex(cell(*form, *view, 0, "MIKTAR"));
        QTest::keyClick(view, Qt::Key_Return);
        // Nothing to the right of MIKTAR can be edited, so the cursor wraps to BELGENO's column,
        // although its field was made read-only above.
        EXPECT_EQ(view->currentIndex().column(), first) << c.name;
        // A column the form holds read-only is passed over like a read-only field.
        form->detailLevel().column(malzeme).readOnly = true;
        view->setCurrentIndex(cell(*form, *view, 0, "SIRANO"));
        QTest::keyClick(view, Qt::Key_Return);
        // With MALZEME held read-only, Enter from SIRANO passes over it to MIKTAR.
        EXPECT_EQ(view->currentIndex().column(), form->detailLevel().findColumn(QStringLiteral("MIKTAR"))) << c.name;
        // Taken back because the next step opens an editor in this column.
        form->detailLevel().column(malzeme).readOnly = false;

        // In a cell editor F6 runs its column's button click; Ctrl+Del deletes the line.
        view->setCurrentIndex(cell(*form, *view, 0, "MALZEME"));
        view->edit(view->currentIndex());
        // A view's cell editors are children of its viewport, not of the view itself.
        auto *editor = view->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr) << c.name;
        QTest::keyClick(editor, Qt::Key_F6);
        const QList<QObject *> senders = c.viewIsSender ? static_cast<TeklifForm &>(*form).senders
                                                        : static_cast<Tfmastdet2iForm &>(*form).senders;
        ASSERT_EQ(senders.size(), 1) << c.name;
        EXPECT_EQ(senders.at(0), c.viewIsSender ? static_cast<QObject *>(view) : editor) << c.name;
        QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
        // Sent to the editor, Ctrl+Del takes the lines from 2 to 1. Sent to the view just below,
        // the same key is ignored, unlike in DBGrid2, where it deletes.
        EXPECT_EQ(form->detail().recordCount(), 1) << c.name;
        // Delete in the view deletes nothing.
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(form->detail().recordCount(), 1) << c.name;
    }
}

// Text that is refused on Enter must keep the editor open, and Esc must then drop it without
// touching the line or leaving the page.
TEST_P(MasterDetailForm, EscInALinesCellEditorEndsTheCellsEditOnlyAndTheNextEscIsTheForms)
{
    auto form = std::make_unique<ButtonSenders<framework::Tfmastdet2i>>(session());
    form->MasterShow();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    enter(*form, QStringLiteral("E1"));
    QTableView *view = form->findChild<framework::DataGrid *>(QStringLiteral("cxGrid1"))->view(form->detailLevel());
    ASSERT_NE(view, nullptr);
    const QModelIndex miktar = cell(*form, *view, 0, "MIKTAR");
    view->setCurrentIndex(miktar);
    view->edit(miktar);
    // Opening the editor moves the focus into it, so the focus widget is the editor itself.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Selects the old amount so that the typed text replaces it. The letters get through because
    // the text is checked only when the cell is left.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("abc12x"));

    // Enter moves on to the next column, unless the text is refused.
    QTest::keyClick(editor, Qt::Key_Return);
    // Only the end is compared, since the sentence starts with the name of the field.
    EXPECT_TRUE(messages.lastText().endsWith(QStringLiteral("alanına girilen \"abc12x\" bir sayı değil")))
        << qPrintable(messages.lastText());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("abc12x"));
    EXPECT_EQ(view->currentIndex(), miktar);

    // Clears the refusal so that the check after Esc sees only messages that Esc itself caused.
    messages.clear();
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), view) << "the cell's edit ended";
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(onEntryPage(*form)) << "and the form went on";
    EXPECT_EQ(form->belge.state(), State::Edit);
    // The refused text never reached the line, so it does not count as a change and the second Esc
    // asks nothing.
    EXPECT_EQ(form->satirlar.fieldByName(QStringLiteral("MIKTAR")).asFloat(), 1.5);

    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(onEntryPage(*form)) << "the second Esc is the form's: nothing changed, so back to the list";
}

// Supplies the backends as parameters; without it none of the TEST_P bodies above would run.
VEXA_INSTANTIATE_BACKENDS(MasterDetailForm);

} // namespace
