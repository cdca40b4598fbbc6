/*
 * Drives whole forms over one small table and checks the widgets, the SQL, the stored rows, the
 * history and the locks they leave. A test sets rights and rows first, opens a form through
 * MasterShow, goes from the list to the entry page with SayfaGec, edits the record's fields and
 * ends with a save, cancel, delete or back. The list (qry) and the record being edited are
 * separate datasets, so tests check both. Answers to message boxes are queued before the click
 * that raises them.
 */
#include "core/registry/registry.h"
#include "framework/definitions/tfkoy.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/filter/tfmfilterfrm.h"
#include "framework/forms/tfbaseformdbm.h"
#include "framework/forms/tform1.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/skin/skin.h"
#include "framework/widgets/datacontrol.h"
#include "framework/widgets/editorfactory.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/transaction.h"
#include "tests/framework/singletabletest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using framework::TfBaseFormDB;
using framework::TfBaseFormDBM;
using platform::Dataset;

namespace {

const QString FisModule = QStringLiteral("M_ORNEKFIS");
using core::mesajSonucu::Evet;
using core::mesajSonucu::Hayir;
using vexa::testing::AllActions;
using vexa::testing::SaveQuestion;
constexpr int Vazgec = core::mesajSonucu::Iptal;

/// A form derived as the cards are: its table, module and screen, and
/// nothing of its own.
class FisForm : public TfBaseFormDBM
{
public:
    explicit FisForm(core::Session &session)
        : TfBaseFormDBM(session)
    {
        setObjectName(QStringLiteral("fOrnekFis"));
    }
    void MasterShow() override
    {
        // Set before the base call, which opens the list from them; cmodul has to be the module
        // the tests grant rights on, or the buttons stay hidden.
        cTblName = QStringLiteral("ORNEKFIS");
        cmodul = FisModule;
        objkod = QStringLiteral("9002");
        TfBaseFormDBM::MasterShow();
    }
};

/// The same form with a lookup field on its buffer: the description of the
/// village its ADI names.
class FisFormWithVillage : public FisForm
{
public:
    explicit FisFormWithVillage(core::Session &session)
        : FisForm(session)
        , koylar(session.DBConn)
    {
        // Replaces the name the FisForm constructor has just set. The YDBLOOKUP row of the lookup
        // test carries this name in MENU_DEFINE, so the two must stay equal.
        setObjectName(QStringLiteral("fOrnekFisKoy"));
        koylar.setSql(QStringLiteral("SELECT KOY, ACIKLAMA FROM KOY"));
    }
    void MasterShow() override
    {
        // Opened ahead of the base call, so the village rows can be read by the time the form sets
        // up its record and lookup fields.
        koylar.open();
        FisForm::MasterShow();
    }
    platform::QueryDataset koylar;

protected:
    // Resolves the dataset name a lookup definition gives in LDOSYA; names other than koylar go on
    // to the base. The form keeps ownership of the dataset returned.
    platform::Dataset *findDataset(const QString &name) override
    {
        return name == QLatin1String("koylar") ? &koylar : FisForm::findDataset(name);
    }
};

/// The card base over the same table, edited in place.
class FisCard : public framework::TForm1
{
public:
    FisCard(core::Session &session, platform::Database &db)
        : TForm1(session)
        , rows(db)
    {
        // Done in the constructor body because rows, a member, is built only after the TForm1
        // base. The table is edited through rows itself, with no separate copy.
        setTable(rows, QStringLiteral("ornekfis"), QStringLiteral("dbo.ORNEKFIS"));
    }
    void MasterShow() override
    {
        cmodul = FisModule;
        objkod = QStringLiteral("9002");
        TForm1::MasterShow();
    }
    platform::QueryDataset rows;
};

// Runs its tests once for each parameter of the instantiation at the end. They start with the rows
// F1, F2 and F3 and full rights on FisModule; a test that needs fewer rights grants again, which
// replaces the earlier set.
class SingleTableForm : public vexa::testing::SingleTableTest
{
protected:
    void SetUp() override
    {
        SingleTableTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it is asked for here
        // before the session is used.
        if (IsSkipped())
            return;
        session().SistemYolu = m_system.path();
        grant(FisModule, AllActions);
    }

    // Builds a form and runs MasterShow, without showing the window. The hook runs between the
    // two, since flags such as lyeni, lsorgu and cFltMaxRec must be set before MasterShow reads
    // them. A caller that passes a lambda has to name the form type, as it can't be deduced from
    // one.
    template<typename Form = FisForm>
    std::unique_ptr<Form> open(const std::function<void(Form &)> &before = {})
    {
        auto form = std::make_unique<Form>(session());
        if (before)
            before(*form);
        form->MasterShow();
        return form;
    }

    static bool onEntryPage(const TfBaseFormDB &form) { return form.PageControl1->currentWidget() == form.TabSheet1; }
    static bool listTabShown(const TfBaseFormDB &form) { return form.PageControl1->isTabVisible(0); }
    // Gives a field of the record under edit, not of the list row; use qry() for what the list
    // shows.
    static platform::Field &field(const TfBaseFormDB &form, const char *name)
    {
        return form.record().fieldByName(QLatin1String(name));
    }
    // Counts the lock rows of all tables and users, so 1 means just the lock of the form under
    // test and 0 that it was released.
    int locks() { return count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")); }

    QTemporaryDir m_system;
};

TEST_P(SingleTableForm, TheListCarriesItsKeyInTheDesignsOrderAndCountsItsRows)
{
    auto form = open();
    const QString sql = form->qry().sql();
    // The design has FISNO, ADI and TUTAR but not the key, which the list needs to find a row
    // again. Looking for the bare text NO would find it inside FISNO and leave the key out.
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT NO,"))) << qPrintable(sql) << ": NO beside FISNO is still added";
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" FROM ORNEKFIS ORDER BY FISNO DESC"))) << qPrintable(sql);
    EXPECT_EQ(form->qry().fieldByName(QStringLiteral("FISNO")).asString(), QStringLiteral("F3"));
    EXPECT_EQ(form->lblKayitSay->text(), QStringLiteral("Kayıt Sayısı : 3"));

    // Another index orders ascending by it, the chosen column first.
    form->indfields->setCurrentIndex(form->indfields2->findText(QStringLiteral("ADI")));
    // indfields2 holds field names at the positions where indfields shows captions, so an index
    // found in one fits the other. The handler is called directly because setCurrentIndex doesn't
    // emit the activated signal of a combo box.
    form->indfieldsSelect();
    EXPECT_TRUE(form->qry().sql().endsWith(QStringLiteral(" ORDER BY ADI"))) << qPrintable(form->qry().sql());
    EXPECT_EQ(form->listLevel().column(0).fieldName, QStringLiteral("ADI"));
    // The order column alone is marked.
    EXPECT_EQ(form->listLevel().column(0).background, framework::toQColor(session().slot<framework::Skin>().GridSecimRengi));
    EXPECT_FALSE(form->listLevel().column(1).background.has_value());

    // The search finds by the start of the chosen column, in Turkish capitals.
    form->edt_ara->setText(QStringLiteral("satır 2"));
    // Setting the text is enough to start the search. Typed and stored text both become SATIR 2 in
    // capitals, so the row with NO 2 is found despite the small s.
    EXPECT_EQ(form->qry().fieldByName(QStringLiteral("NO")).asInteger(), 2);
    // Down in the search box moves the list, the text staying as typed.
    QTest::keyClick(form->edt_ara, Qt::Key_Down);
    // The list is now ascending by ADI, so the row below Satır 2 is Satır 3.
    EXPECT_EQ(form->qry().fieldByName(QStringLiteral("NO")).asInteger(), 3);
    EXPECT_EQ(form->edt_ara->text(), QStringLiteral("satır 2"));

    {
        // Rows 4 to 1234 are 1231 inserts, which with the three from SetUp make 1234, enough to
        // show the dot as thousands separator. One transaction takes them all, and they need the
        // commit to be seen by the next form.
        platform::Transaction bulk(conn());
        for (int no = 4; no <= 1234; ++no)
            insertRow(no, QStringLiteral("F%1").arg(no), QString(), 0);
        bulk.commit();
    }
    auto many = open();
    EXPECT_EQ(many->lblKayitSay->text(), QStringLiteral("Kayıt Sayısı : 1.234"));

    // Filter mode binds the dialog's row limit.
    auto limited = open<FisForm>([](FisForm &f) {
        // With 1234 rows in the table and a limit of 50, the count label must tell the rows
        // fetched, not the rows stored. The limit comes after the ordering, so these are the 50
        // highest by FISNO.
        f.lsorgu = true;
        f.cFltMaxRec = 50;
    });
    EXPECT_TRUE(limited->qry().sql().endsWith(QStringLiteral("ORDER BY FISNO DESC LIMIT :LISTE_SINIRI")));
    EXPECT_EQ(limited->qry().recordCount(), 50);
    EXPECT_EQ(limited->lblKayitSay->text(), QStringLiteral("Kayıt Sayısı : 50"));
}

TEST_P(SingleTableForm, TheIndexListIsAsWideAsItsLongestCaption)
{
    // Changed before the form opens, because the captions are read from the list design at that
    // point.
    conn().exec(QStringLiteral("UPDATE YRAPHARM SET SADI = 'Vade Bazlı İskonto Tutarı' WHERE RKODU = 'L_ORNEKFIS' AND SAHA = 'TUTAR'"));
    auto form = open();
    form->resize(900, 500);
    // Shown so that the layout runs and the widths measured below are the real ones.
    form->show();
    const int caption = form->indfields->fontMetrics().horizontalAdvance(QStringLiteral("Vade Bazlı İskonto Tutarı"));
    EXPECT_GT(form->indfields->width(), caption);
    EXPECT_GE(form->Pnl_ind->width(), 314) << "the design's width is the least";
}

TEST_P(SingleTableForm, RightsShowTheButtonsAndTheActionsMenu)
{
    // With UPD alone, the buttons for a new record and for deleting stay hidden while edit and
    // save appear. The buttons are actions, whose isVisible doesn't depend on the window being
    // shown. The menu is empty since its items ask for rights on M_YTK.
    grant(FisModule, {QStringLiteral("UPD")});
    auto form = open();
    EXPECT_FALSE(form->btnyeni->isVisible());
    EXPECT_FALSE(form->btniptal->isVisible());
    EXPECT_TRUE(form->btnedit->isVisible());
    EXPECT_TRUE(form->btnpost->isVisible());
    EXPECT_TRUE(form->ppMenu->actions().isEmpty());

    grant(FisModule, {});
    // The two menu items follow rights on M_YTK and not on the form's own module, so they appear
    // although every record button is hidden.
    grant(QStringLiteral("M_YTK"), {QStringLiteral("YTK_LOGVIEW"), QStringLiteral("YTK_EKRDIZAYN")});
    auto none = open();
    for (QAction *button : {none->btnyeni, none->btniptal, none->btnedit, none->btnpost, none->btncancel})
        EXPECT_FALSE(button->isVisible()) << qPrintable(button->objectName());
    QStringList items;
    for (QAction *item : none->ppMenu->actions())
        items << item->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Kayıt Geçmişi"), QStringLiteral("Ekran Dizaynı")}));

    // The village table keeps history too; a table that keeps none has no item.
    conn().exec(QStringLiteral("UPDATE YDOSYAL SET LOGDOSYA = 'H' WHERE DOSYA = 'ORNEKFIS'"));
    // A new form is opened because the table's LOGDOSYA setting is read while a form is set up;
    // the rights are the same as before, so only the history item goes.
    auto unlogged = open();
    ASSERT_EQ(unlogged->ppMenu->actions().size(), 1);
    EXPECT_EQ(unlogged->ppMenu->actions().at(0)->text(), QStringLiteral("Ekran Dizaynı"));

    // The history viewer's condition: no revisions, the record's own key, bound.
    none->qry().locate(QStringLiteral("NO"), 2);
    // The list starts on NO 3, so moving to 2 first shows that the condition takes its key from
    // the record opened. The page opens without the UPD right too.
    ASSERT_TRUE(none->SayfaGec(none->TabSheet1, false));
    const platform::SqlCondition history = none->historyCondition();
    EXPECT_TRUE(history.sql().startsWith(QStringLiteral("(LOGTIP <> 'R') AND (NO = :"))) << qPrintable(history.sql());
    ASSERT_EQ(history.params().size(), 1);
    EXPECT_EQ(history.params().at(0).value.toInt(), 2);
}

TEST_P(SingleTableForm, TheListsOutputsAskForTheirRights)
{
    framework::ScriptedDialogs dialogs;
    const QString refused = QStringLiteral("Bu bölüm için yetkiniz yok");
    auto form = open();
    // The rights are asked for at the click. That is why the same form, opened before the grants
    // below, gives other answers after them.
    for (QToolButton *button : {form->SpeedButton1, form->sbExcelExport, form->sbListDiz}) {
        messages.clear();
        button->click();
        EXPECT_EQ(messages.lastText(), refused) << qPrintable(button->objectName());
    }
    // The refusal comes before the title is asked for, so no input box may have been raised.
    EXPECT_TRUE(dialogs.inputs().isEmpty());

    grant(FisModule, {QStringLiteral("R_RAPOR")});
    conn().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_TNM_LISTDIZ', 'E')"));
    messages.clear();
    // An empty optional stands for a cancelled input box; it has to be queued before the click
    // that opens the box.
    dialogs.answerInput(std::nullopt);
    form->SpeedButton1->click();
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs().at(0).caption, QStringLiteral("Rapor"));
    EXPECT_EQ(dialogs.inputs().at(0).prompt, QStringLiteral("Başlık"));
    EXPECT_TRUE(messages.shown().isEmpty()) << "a cancelled title prints nothing";
    // No editor is registered in this test, so with the right granted the button reports that the
    // section isn't available yet.
    form->sbListDiz->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Bu bölüm henüz kullanılamıyor"));
}

TEST_P(SingleTableForm, TheListDesignButtonOpensTheEditorAndTheListFollowsTheStoredLayout)
{
    conn().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_TNM_LISTDIZ', 'E')"));
    auto form = open();
    ASSERT_TRUE(form->qry().sql().endsWith(QStringLiteral(" ORDER BY FISNO DESC"))) << qPrintable(form->qry().sql());
    QList<framework::ListDesignRequest> asked;
    // The editor stores a layout of the name alone, ascending.
    session().registry().part<framework::ListDesignEditor>().opener
        = [&](core::Session &, const framework::ListDesignRequest &r) {
              asked << r;
              conn().exec(QStringLiteral("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, LSIRA) "
                                         "VALUES (1, 'L_ORNEKFIS', '01', 'L', 'M', 'Fişler', 0)"));
              conn().exec(QStringLiteral("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SAHA, SADI, BOY) "
                                         "VALUES (2, 'L_ORNEKFIS', '01', 'L', '', 'ADI', 'Ad', 120)"));
          };
    form->sbListDiz->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(QStringList({asked[0].code, asked[0].number, asked[0].caption}),
              QStringList({"L_ORNEKFIS", "01", form->windowTitle() + " Liste Dizaynı"}));
    EXPECT_EQ(asked[0].sender, form.get());
    EXPECT_TRUE(messages.shown().isEmpty());
    QStringList captions;
    // Hidden columns are passed over, as the level may hold fields the stored layout doesn't show.
    for (int i = 0; i < form->listLevel().columnCount(); ++i)
        if (form->listLevel().column(i).visible)
            captions << form->listLevel().column(i).caption;
    EXPECT_EQ(captions, QStringList{"Ad"});
    EXPECT_TRUE(form->qry().isActive());
    // The form reloads by itself once the opener returns: the order goes from FISNO DESC to ADI,
    // and the three rows are still there.
    EXPECT_TRUE(form->qry().sql().endsWith(QStringLiteral(" FROM ORNEKFIS ORDER BY ADI"))) << qPrintable(form->qry().sql());
    EXPECT_EQ(form->qry().recordCount(), 3);
}

TEST_P(SingleTableForm, TheEntryPageEditsALockedCopyAndBackAsksUntilTheChangesAreSafe)
{
    // Takes the place of the message service until the end of the test and notes each box shown
    // while a transaction is open. The list must stay empty, or a waiting user would hold the
    // database.
    vexa::testing::TransactionWatch watch(messages, conn());
    auto form = open();
    form->qry().locate(QStringLiteral("NO"), 2);
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    EXPECT_EQ(form->dSet.state(), Dataset::State::Edit);
    EXPECT_EQ(locks(), 1);
    // aindex is a list parted by semicolons whose first name is also the object name of the key's
    // editor.
    const QString key = form->aindex.section(QLatin1Char(';'), 0, 0);
    ASSERT_NE(form->findChild<QWidget *>(key), nullptr) << qPrintable(form->aindex);
    EXPECT_FALSE(form->findChild<QWidget *>(key)->isEnabled()) << "a key is typed only for a new record";

    field(*form, "ADI").setValue(QStringLiteral("Değişti"));
    messages.answer(Vazgec);
    // The cancel answer stops the way back: the click doesn't complete, and the page, the edits
    // and the lock stay.
    EXPECT_FALSE(run([&] { form->btnCikisClick(); }));
    EXPECT_TRUE(onEntryPage(*form));

    // The save fails (the row went meanwhile): back keeps the edits and asks again.
    conn().exec(QStringLiteral("DELETE FROM ORNEKFIS WHERE NO = 2"));
    messages.answer(Evet);
    // The user agrees to save, but the update finds no row with NO 2. The form may not leave the
    // page on a failed save, since the typed values exist only in its buffer.
    EXPECT_FALSE(run([&] { form->btnCikisClick(); }));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt işlemi tamamlanamadı")));
    EXPECT_TRUE(onEntryPage(*form));
    EXPECT_EQ(field(*form, "ADI").asString(), QStringLiteral("Değişti"));
    EXPECT_EQ(locks(), 1);

    messages.clear();
    messages.answer(Hayir);
    EXPECT_TRUE(run([&] { form->btnCikisClick(); }));
    ASSERT_EQ(messages.shown().size(), 1) << "no second question when the answer is no";
    EXPECT_EQ(messages.shown().at(0).text, SaveQuestion);
    EXPECT_EQ(messages.shown().at(0).kind, int(core::MesajTipi::EvetHayirIptal));
    EXPECT_FALSE(onEntryPage(*form));
    // Leaving without saving closes the buffer and gives the lock back, so the record can be
    // edited elsewhere.
    EXPECT_FALSE(form->dSet.isActive());
    EXPECT_EQ(locks(), 0);
    EXPECT_TRUE(watch.shownInTransaction.isEmpty()) << qPrintable(watch.shownInTransaction.join(QLatin1Char('|')));
}

TEST_P(SingleTableForm, ASaveAndADeleteReturnToTheList)
{
    vexa::testing::TransactionWatch watch(messages, conn());
    auto form = open();
    form->qry().locate(QStringLiteral("NO"), 2);
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    // 7.25 is exact in binary, so it can be compared for equality after its way through the
    // database.
    field(*form, "TUTAR").setValue(7.25);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT TUTAR FROM ORNEKFIS WHERE NO = 2")).toDouble(), 7.25);
    // The list is read anew after the save and put back on the row by its key; otherwise it would
    // stand on F3, the first in descending order.
    EXPECT_EQ(form->qry().fieldByName(QStringLiteral("NO")).asInteger(), 2) << "the list is back on the saved row";
    EXPECT_EQ(form->qry().fieldByName(QStringLiteral("TUTAR")).asFloat(), 7.25);

    // A new record: its key typed, the design's default applied.
    ASSERT_TRUE(run([&] { form->btnyeniClick(); }));
    EXPECT_EQ(form->dSet.state(), Dataset::State::Insert);
    EXPECT_EQ(field(*form, "ADI").asString(), QStringLiteral("Yeni"));
    EXPECT_TRUE(form->findChild<QWidget *>(form->aindex.section(QLatin1Char(';'), 0, 0))->isEnabled());
    field(*form, "NO").setValue(10);
    // NO is given but FISNO, also required, is still empty, so nothing is written. The same record
    // is completed and saved below, which shows that the refusal keeps it in the buffer.
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Eksik bilgi girdiniz"));
    field(*form, "FISNO").setValue(QStringLiteral("F10"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 10")), QStringLiteral("Yeni"));

    // Queued before the click, because the delete asks for confirmation while it runs.
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { form->btniptalClick(); }));
    EXPECT_EQ(messages.shown().last().text, QStringLiteral("Kayıt silinecek?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 10")), 0);
    EXPECT_FALSE(onEntryPage(*form));
    EXPECT_EQ(form->qry().recordCount(), 3);
    // One entry for each write that succeeded; the refused save leaves none. The update and the
    // delete are logged with the ADI the row had.
    EXPECT_EQ(history(),
              (QStringList{QStringLiteral("U 2 Satır 2"), QStringLiteral("I 10 Yeni"), QStringLiteral("D 10 Yeni")}));
    EXPECT_EQ(locks(), 0);
    EXPECT_TRUE(watch.shownInTransaction.isEmpty()) << qPrintable(watch.shownInTransaction.join(QLatin1Char('|')));
}

TEST_P(SingleTableForm, AChangedKeyRenamesTheRowItWasReadFrom)
{
    // Cards of code trees let a code be changed; the row is found by the
    // code it was read and locked under.
    auto form = open();
    form->qry().locate(QStringLiteral("NO"), 2);
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    // The row must be updated where NO is 2, the value read, and not where it is 20, which matches
    // nothing. The count of 3 below shows that no second row was inserted.
    field(*form, "NO").setValue(20);
    field(*form, "ADI").setValue(QStringLiteral("Yeni adı"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 20")), QStringLiteral("Yeni adı"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS WHERE NO = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKFIS")), 3);
    EXPECT_EQ(history(), QStringList{QStringLiteral("U 2 Satır 2")}) << "the history keeps the row as it was";
    // The lock was taken under the old key, so it has to be released under 2 although the record
    // now says 20.
    EXPECT_EQ(locks(), 0);
}

TEST_P(SingleTableForm, TypedTextsAndBlankRequiredFieldsKeepOrTakeTheFocus)
{
    auto form = open();
    form->show();
    // Qt gives the keyboard focus only to a widget in the active window, so the focus checks need
    // the window active first.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Finds an editor by the field it is bound to, so the test doesn't depend on widget names. The
    // result is null when no widget has the field or the one found isn't a line edit.
    const auto control = [&](const char *name) -> QLineEdit * {
        for (QWidget *w : form->TabSheet1->findChildren<QWidget *>()) {
            const framework::DataControl *data = framework::EditorFactory::dataControl(w);
            if (data && data->link().fieldName() == QLatin1String(name))
                return qobject_cast<QLineEdit *>(w);
        }
        return nullptr;
    };
    ASSERT_TRUE(run([&] { form->btnyeniClick(); }));
    QLineEdit *no = control("NO");
    QLineEdit *tutar = control("TUTAR");
    ASSERT_TRUE(no && tutar && control("FISNO"));

    // Enter on a number the field refuses: the text and the focus stay.
    tutar->setFocus();
    // Selected so that the typed keys replace what is there; the message quotes the text and would
    // differ with a remainder in it.
    tutar->selectAll();
    QTest::keyClicks(tutar, QStringLiteral("abc12x"));
    QTest::keyClick(tutar, Qt::Key_Return);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Tutar alanına girilen \"abc12x\" bir sayı değil"));
    EXPECT_EQ(QApplication::focusWidget(), tutar);
    EXPECT_EQ(tutar->text(), QStringLiteral("abc12x"));
    // The refused text stays in the editor alone; the field keeps its null.
    EXPECT_TRUE(field(*form, "TUTAR").isNull());
    // Esc takes the text back and the form goes on editing; only the next Esc is the form's.
    QTest::keyClick(tutar, Qt::Key_Escape);
    EXPECT_EQ(tutar->text(), QString());
    EXPECT_TRUE(onEntryPage(*form));
    EXPECT_EQ(form->dSet.state(), Dataset::State::Insert);
    // Corrected, it is written and Enter moves on.
    QTest::keyClicks(tutar, QStringLiteral("1.250,5"));
    QTest::keyClick(tutar, Qt::Key_Return);
    EXPECT_EQ(field(*form, "TUTAR").asFloat(), 1250.5);
    EXPECT_NE(QApplication::focusWidget(), tutar);

    // A save missing a required field warns and puts the focus on it.
    no->setFocus();
    // Typed without Enter, so at the click the 10 is still only in the editor; the save has to
    // take it over before it checks the required fields.
    QTest::keyClicks(no, QStringLiteral("10"));
    messages.clear();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Eksik bilgi girdiniz"));
    EXPECT_EQ(QApplication::focusWidget(), control("FISNO"));
    EXPECT_EQ(field(*form, "NO").asInteger(), 10) << "what was typed went in first";

    // Cancelling drops a refused text without a word about it.
    tutar->setFocus();
    QTest::keyClicks(tutar, QStringLiteral("x"));
    QTest::keyClick(tutar, Qt::Key_Return);
    // Makes sure the refusal is in force. Its message is then cleared, so that the one box counted
    // below is the question about cancelling.
    ASSERT_EQ(QApplication::focusWidget(), tutar);
    messages.clear();
    messages.answer(Evet);
    EXPECT_TRUE(run([&] { form->btncancelClick(); }));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).text, QStringLiteral("Vazgeçmek istediğinizden emin misiniz?"));
}

TEST_P(SingleTableForm, NewRecordModeOpensOnANewRowAndClosesWithIt)
{
    grant(FisModule, {QStringLiteral("UPD")});
    // Ownership is released because the form may delete itself on closing, and a unique_ptr would
    // then delete it twice. The QPointer turns null when that happens.
    QPointer<FisForm> refused = open<FisForm>([](FisForm &f) { f.lyeni = true; }).release();
    // Gives queued events a turn, as the form may close only after MasterShow has returned.
    QApplication::processEvents();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Bu bölüm için yetkiniz yok"));
    EXPECT_TRUE(refused.isNull() || !refused->isVisible());
    // Deletes the form if it was merely hidden; on a null pointer delete does nothing.
    delete refused.data();

    grant(FisModule, AllActions);
    QPointer<FisForm> form = open<FisForm>([](FisForm &f) { f.lyeni = true; }).release();
    form->show();
    EXPECT_FALSE(listTabShown(*form));
    EXPECT_TRUE(onEntryPage(*form));
    EXPECT_FALSE(form->btnyeni->isVisible());
    EXPECT_EQ(form->dSet.state(), Dataset::State::Insert);
    EXPECT_EQ(field(*form, "ADI").asString(), QStringLiteral("Yeni"));
    // The defaults are not the user's changes: nothing to confirm.
    messages.clear();
    EXPECT_TRUE(run([&] { form->btncancelClick(); }));
    EXPECT_TRUE(messages.shown().isEmpty());
    QApplication::processEvents();
    EXPECT_TRUE(form.isNull()) << "cancelling the new row closes the form";
}

TEST_P(SingleTableForm, ALookupFieldFollowsItsKeyAndIsNeverWritten)
{
    conn().exec(QStringLiteral("INSERT INTO KOY (KOY, ACIKLAMA) VALUES ('Satır 2', 'İkinci köy'), ('BEYPAZARI', 'Merkez')"));
    // For dSet of the form named in MENU_DEFINE this adds KOYACIKLAMA: the value of ADI is looked
    // up in KOY of koylar and ACIKLAMA is returned. Row 2 has ADI Satır 2, which gives İkinci köy.
    // It is inserted before the form opens, as the definitions are read then.
    conn().exec(QStringLiteral("INSERT INTO YDBLOOKUP (REFNO, MENU_DEFINE, DOSYA, FFIELD, FKEYFIELD, BOY, TIP, LDOSYA, "
                               "LKEYFIELD, LRFIELD, AKTIF) VALUES (1, 'fOrnekFisKoy', 'dSet', 'KOYACIKLAMA', 'ADI', 100, "
                               "'V', 'koylar', 'KOY', 'ACIKLAMA', 'E')"));
    auto form = open<FisFormWithVillage>();
    form->qry().locate(QStringLiteral("NO"), 2);
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    platform::Field &village = field(*form, "KOYACIKLAMA");
    EXPECT_EQ(village.asString(), QStringLiteral("İkinci köy"));
    EXPECT_EQ(village.label(), QStringLiteral("dSetKOYACIKLAMA"));
    EXPECT_FALSE(form->dSet.isModified()) << "filling it is no change of the user's";
    // The lookup follows its key at once, before any save.
    field(*form, "ADI").setValue(QStringLiteral("BEYPAZARI"));
    EXPECT_EQ(village.asString(), QStringLiteral("Merkez"));
    // ORNEKFIS has no column KOYACIKLAMA, so the save succeeds only if the lookup field is left
    // out of the update. The reference village is used again afterwards, so saving may not replace
    // the field object.
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 2")), QStringLiteral("BEYPAZARI"));
    EXPECT_EQ(village.asString(), QStringLiteral("Merkez"));
}

TEST_P(SingleTableForm, TheCardEditsItsTableInPlaceUnderTheSameLock)
{
    auto first = std::make_unique<FisCard>(session(), conn());
    first->MasterShow();
    first->qry().locate(QStringLiteral("NO"), 3);
    ASSERT_TRUE(first->SayfaGec(first->TabSheet1, false));
    EXPECT_EQ(first->rows.fieldByName(QStringLiteral("NO")).asInteger(), 3);
    EXPECT_EQ(first->rows.state(), Dataset::State::Edit);
    EXPECT_EQ(locks(), 1);

    auto second = std::make_unique<FisCard>(session(), conn());
    second->MasterShow();
    second->qry().locate(QStringLiteral("NO"), 3);
    // The page opens for reading although the record is locked: the call succeeds, a message tells
    // of the lock and the table stays in Browse. The lock holds between two forms of one session
    // too.
    ASSERT_TRUE(second->SayfaGec(second->TabSheet1, false));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt şu an kullanımdadır.")));
    EXPECT_EQ(second->rows.state(), Dataset::State::Browse);

    first->rows.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Yerinde"));
    ASSERT_TRUE(run([&] { first->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ADI FROM ORNEKFIS WHERE NO = 3")), QStringLiteral("Yerinde"));
    EXPECT_EQ(history(), QStringList{QStringLiteral("U 3 Satır 3")});
    EXPECT_EQ(locks(), 0);

    // A row deleted since the list was read is refused, never another one edited.
    conn().exec(QStringLiteral("DELETE FROM ORNEKFIS WHERE NO = 1"));
    auto third = std::make_unique<FisCard>(session(), conn());
    third->MasterShow();
    ASSERT_TRUE(third->qry().locate(QStringLiteral("NO"), 3));
    conn().exec(QStringLiteral("DELETE FROM ORNEKFIS WHERE NO = 3"));
    // Drops row 3 from the card's table while the list still shows it. A card that moved without
    // checking the key would end up editing row 2.
    third->rows.refresh();
    messages.clear();
    EXPECT_FALSE(run([&] { third->SayfaGec(third->TabSheet1, false); }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."));
    EXPECT_FALSE(onEntryPage(*third));
    // The list was opened with two rows, so a count of 1 shows that the refusal also read it
    // again.
    EXPECT_EQ(third->qry().recordCount(), 1);
    EXPECT_NE(third->rows.state(), Dataset::State::Edit);

    // A table open before the card stays open after it.
    auto kept = std::make_unique<FisCard>(session(), conn());
    kept->rows.open();
    kept->MasterShow();
    kept->close();
    // A card closes only a table it opened itself; this one was opened by its owner beforehand.
    EXPECT_TRUE(kept->rows.isActive());
}

TEST_P(SingleTableForm, TheVillageCardRunsFromItsOpenerThroughTheFilterToASave)
{
    grant(QStringLiteral("M_KOY"), AllActions);
    conn().exec(QStringLiteral("INSERT INTO KOY (KOY, ACIKLAMA) VALUES ('AKÇAKOCA', 'Sahil'), ('BEYPAZARI', 'Merkez')"));
    // koyAc runs the filter as a modal dialog and returns only when it is done, so the click is
    // queued first and fires inside the dialog's event loop. An ASSERT in the lambda leaves only
    // the lambda.
    QTimer::singleShot(0, qApp, [] {
        auto *filter = dynamic_cast<framework::TfmFilterFrm *>(QApplication::activeModalWidget());
        ASSERT_NE(filter, nullptr);
        filter->ToolButton3->click();
    });
    QPointer<framework::Tfkoy> card = framework::koyAc(session(), {.lsorgu = true});
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(card->qry().recordCount(), 2);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Köy Kodları"));
    ASSERT_TRUE(card->qry().locate(QStringLiteral("KOY"), QStringLiteral("BEYPAZARI")));
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    field(*card, "ACIKLAMA").setValue(QStringLiteral("İlçe merkezi"));
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    // No answer is queued: after the save there is nothing left to ask about.
    ASSERT_TRUE(run([&] { card->btnCikisClick(); }));
    EXPECT_FALSE(onEntryPage(*card));
    EXPECT_EQ(card->qry().fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("İlçe merkezi"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOY_LOG WHERE LOGTIP = 'U'")), 1);
    delete card.data();

    // Cancelled, the filter opens no card; a default code fills a new village.
    QTimer::singleShot(0, qApp, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(framework::koyAc(session(), {.lsorgu = true}), nullptr);
    // Without lsorgu no filter comes up, so no timer is needed here.
    QPointer<framework::Tfkoy> fresh = framework::koyAc(session(), {.lyeni = true, .DefDeger = QStringLiteral("ÇAYKÖY")});
    EXPECT_EQ(field(*fresh, "KOY").asString(), QStringLiteral("ÇAYKÖY"));
    delete fresh.data();
}

// Supplies the parameter values; without an instantiation the TEST_P bodies above would not run.
VEXA_INSTANTIATE_BACKENDS(SingleTableForm);

} // namespace
