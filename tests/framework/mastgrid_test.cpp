/*
 * Tests the toolbar rights, key handling, colours and closing of a grid form bound to an in-memory
 * dataset of three exchange rates. A test normally calls openForm, which stores the rights in
 * YETKIH, builds the form, sets its module, binds the grid level and runs MasterShow, in that
 * order. It then acts through toolbar actions, key clicks or the dataset itself, and checks the
 * dataset's state, the buttons and the messages collected by the session fixture. Dataset, level
 * and messages belong to the fixture, so loops over several cases must put them back between
 * turns.
 */
#include "framework/forms/tfmastgrid.h"

#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/skin/skin.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vexa;
using framework::TFmastgrid;
using platform::Dataset;
using platform::FieldType;

namespace {

// Used both for the YETKIH rows that grant writes and for the form's cmodul. The two must agree,
// or the form would look up rights under a module that has none.
const QString RatesModule = QStringLiteral("M_KURLAR");

/// A derived form that counts the runs of its grid's edit-button handler.
class RateForm : public TFmastgrid
{
public:
    using TFmastgrid::TFmastgrid;

    void DBGrid1EditButtonClick() override { ++editButtonRuns; }

    int editButtonRuns = 0;
};

/// Three exchange rates in memory, shown by a grid form of module M_KURLAR
/// to user "7", who holds the rights a test grants.
class Mastgrid : public vexa::testing::SessionTest
{
protected:
    // The fields are added before fillRates opens the dataset, and their order matters: fillRates
    // writes them by index, and the grid columns added below follow the same order, so column 0 is
    // KOD, 1 is ADI and 2 is KUR.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before more is set up.
        if (IsSkipped())
            return;
        rates.addField(QStringLiteral("KOD"), FieldType::Text, 3);
        rates.addField(QStringLiteral("ADI"), FieldType::Text, 20);
        rates.addField(QStringLiteral("KUR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.0000"));
        fillRates();
        level.addColumn(QStringLiteral("KOD"), QStringLiteral("Döviz"), 60);
        level.addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 160);
        level.addColumn(QStringLiteral("KUR"), QStringLiteral("Kur"), 90);
    }

    // Puts the dataset back to the same three records. Closing and reopening drops what an earlier
    // case left behind, so a loop that deletes records can call this on each turn and count from 3
    // again.
    void fillRates()
    {
        rates.close();
        rates.open();
        for (const auto &[code, name, rate] : {std::tuple{"USD", "ABD Doları", 32.1045}, {"EUR", "Euro", 34.9012},
                                               {"GBP", "İngiliz Sterlini", 40.7733}}) {
            rates.append();
            // The codes are plain ASCII, but the names hold Turkish letters such as İ, so these
            // two need different conversions from char pointers.
            rates.field(0).setValue(QLatin1String(code));
            rates.field(1).setValue(QString::fromUtf8(name));
            rates.field(2).setValue(rate);
            rates.post();
        }
        // Appending leaves the cursor on the last record, GBP. The tests expect to start on USD.
        rates.first();
    }

    // Replaces the rights rather than adding to them: the table is emptied first, so a right from
    // an earlier case can't leak into the next. An empty list leaves the user with no rights at
    // all.
    void grant(const QStringList &actions)
    {
        db().exec(QStringLiteral("DELETE FROM YETKIH"));
        for (const QString &action : actions)
            db().exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) "
                                     "VALUES ('7', :MODUL, :YETKIKODU, 'E')"),
                      {{QStringLiteral("MODUL"), RatesModule}, {QStringLiteral("YETKIKODU"), action}});
    }

    /// The form as its opener leaves it: bound, its module set, MasterShow run.
    std::unique_ptr<RateForm> openForm(const QStringList &actions)
    {
        // The rights are in the table before the form exists, so whichever step of the opening
        // reads them finds the new ones.
        grant(actions);
        auto form = std::make_unique<RateForm>(session());
        form->cmodul = RatesModule;
        form->setDataSource(level);
        form->MasterShow();
        return form;
    }

    /// Shows the form as the active window, the focus in its grid.
    QTableView *showWithGridFocused(TFmastgrid &form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        // Keyboard focus takes effect only in an active window, so the grid gets it after the
        // wait. Without this, focusWidget() could return null in the tests that send keys to it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        QTableView *view = form.DBGrid1->view(level);
        view->setFocus();
        return view;
    }

    // Gives the object names in toolbar order, so a comparison with a list checks the order of the
    // buttons as well as which are shown.
    static QStringList visibleButtons(const TFmastgrid &form)
    {
        QStringList names;
        for (const QAction *button : form.ToolBar1->actions()) {
            if (button->isVisible() && !button->isSeparator())
                names << button->objectName();
        }
        return names;
    }

    // Declared before the level, which is built on it. Members are destroyed in reverse order, so
    // the dataset also outlives the level.
    platform::MemoryDataset rates;
    framework::GridLevel level{QStringLiteral("Kurlar"), rates};
};

// Opens one form per set of rights and compares the whole list of visible buttons. The exit button
// stays in each case, even with no rights.
TEST_P(Mastgrid, TheRightsOfTheModuleChooseTheButtons)
{
    struct Case
    {
        QStringList rights;
        QStringList buttons;
    };
    // Saving and cancelling come with either UPD or INS, since both an edit and a new record need
    // them. DEL alone brings just the delete button, as there is then nothing to save.
    const Case cases[] = {
        {{}, {"btnCikis"}},
        {{"UPD"}, {"btnedit", "btnpost", "btncancel", "btnCikis"}},
        {{"INS"}, {"btnyeni", "btnpost", "btncancel", "btnCikis"}},
        {{"DEL"}, {"btniptal", "btnCikis"}},
        {{"UPD", "INS", "DEL"}, {"btnyeni", "btniptal", "btnedit", "btnpost", "btncancel", "btnCikis"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights.join(QLatin1Char(',')).toStdString());
        const std::unique_ptr<RateForm> form = openForm(c.rights);
        EXPECT_EQ(visibleButtons(*form), c.buttons);
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << "the rights are read without messages";
}

// Tries eight ways of starting an edit or a new record under three sets of rights. Without the
// matching right the dataset must be back in Browse once the start returns, with no message. The
// rates aren't refilled between starts, so each turn has to undo its own change.
TEST_P(Mastgrid, EditingAndNewRecordsWithoutTheirRightAreCancelledSilently)
{
    struct Case
    {
        const char *name;
        // Tells which of the two expected states in Rights applies to this start.
        bool inserts;
        std::function<void(TFmastgrid &)> start;
    };
    // Makes a start that presses the given key. The view is looked up when the start runs, because
    // each set of rights has a new form. The last row is chosen first, index 3 - 1 = 2, as Down
    // should add a record only from there.
    const auto gridKey = [this](Qt::Key key) {
        return [this, key](TFmastgrid &form) {
            QTableView *view = form.DBGrid1->view(level);
            view->setCurrentIndex(view->model()->index(rates.recordCount() - 1, 0));
            QTest::keyClick(view, key);
        };
    };
    // Writes through the grid's model, the way a cell editor hands over its text, without opening
    // an editor. Index (0, 1) is the ADI cell of USD.
    const auto typeIntoCell = [this](TFmastgrid &form) {
        QAbstractItemModel *model = form.DBGrid1->view(level)->model();
        model->setData(model->index(0, 1), QStringLiteral("Yeni ad"));
    };
    const Case starts[] = {
        {"edit", false, [this](TFmastgrid &) { rates.edit(); }},
        {"Dü&zelt", false, [](TFmastgrid &form) { form.btnedit->trigger(); }},
        {"a typed cell", false, typeIntoCell},
        {"insert", true, [this](TFmastgrid &) { rates.insert(); }},
        {"append", true, [this](TFmastgrid &) { rates.append(); }},
        {"Ye&ni Kayıt", true, [](TFmastgrid &form) { form.btnyeni->trigger(); }},
        {"the grid's Insert key", true, gridKey(Qt::Key_Insert)},
        {"Down on the grid's last row", true, gridKey(Qt::Key_Down)},
    };
    struct Rights
    {
        QStringList held;
        Dataset::State afterEdit;
        Dataset::State afterInsert;
    };
    // UPD and INS don't imply each other: with UPD alone an insert falls back to Browse, and with
    // INS alone an edit does.
    const Rights rights[] = {
        {{"UPD"}, Dataset::State::Edit, Dataset::State::Browse},
        {{"INS"}, Dataset::State::Browse, Dataset::State::Insert},
        {{}, Dataset::State::Browse, Dataset::State::Browse},
    };
    // The new record's defaults run only for a record that stays.
    int defaults = 0;
    // The counter is captured by reference so that each start can set it back to 0 and count its
    // own runs.
    rates.events().onNewRecord = [&defaults](Dataset &dataset) {
        ++defaults;
        dataset.fieldByName(QStringLiteral("KOD")).setValue(QStringLiteral("TRY"));
    };
    for (const Rights &r : rights) {
        const std::unique_ptr<RateForm> form = openForm(r.held);
        for (const Case &start : starts) {
            SCOPED_TRACE(QStringLiteral("%1 with %2")
                             .arg(QString::fromUtf8(start.name), r.held.join(QLatin1Char(',')))
                             .toStdString());
            defaults = 0;
            start.start(*form);
            // For example, btnyeni with UPD held takes afterInsert, which is Browse, so 3 records
            // and no run of the defaults are expected. With INS held it is Insert, with 4 records
            // and one run.
            const Dataset::State expected = start.inserts ? r.afterInsert : r.afterEdit;
            EXPECT_EQ(rates.state(), expected);
            // A record being inserted already counts before it is posted, hence 4.
            EXPECT_EQ(rates.recordCount(), expected == Dataset::State::Insert ? 4 : 3);
            EXPECT_EQ(defaults, expected == Dataset::State::Insert ? 1 : 0);
            // A hidden button is a disabled one as well.
            EXPECT_EQ(form->btnpost->isEnabled(), form->btnpost->isVisible() && rates.isEditing());
            EXPECT_EQ(form->btncancel->isEnabled(), form->btncancel->isVisible() && rates.isEditing());
            EXPECT_EQ(form->btnedit->isEnabled(), form->btnedit->isVisible() && !rates.isEditing());
            EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
            // Ends the edit or drops the new record, so the next start finds three records in
            // Browse. The checks below show that the buttons follow this change too.
            rates.cancel();
            EXPECT_FALSE(form->btnpost->isEnabled());
            EXPECT_EQ(form->btnedit->isEnabled(), form->btnedit->isVisible());
            // The first record's ADI is the cell the typed start changes, so this proves the text
            // was taken back.
            EXPECT_EQ(rates.valueAt(1, 1).toString(), QStringLiteral("ABD Doları"));
            // Inserting and the grid keys move the cursor. The next start should begin on USD
            // again.
            rates.first();
        }
    }
}

// Runs one form through an edit that is cancelled and a new record that is saved, then through a
// save with nothing to save. The steps build on each other: the cancelled edit must leave 3
// records for the count of 4 to hold.
TEST_P(Mastgrid, SavingAndCancellingFollowTheButtons)
{
    const std::unique_ptr<RateForm> form = openForm({"UPD", "INS"});
    EXPECT_FALSE(form->btnpost->isEnabled()) << "the bound dataset's state counts from the start";

    form->btnedit->trigger();
    rates.fieldByName(QStringLiteral("KUR")).setValue(33.0);
    form->btncancel->trigger();
    // The edit set 33.0 on the first record, so seeing 32.1045 again means the cancel restored the
    // stored value. An exact comparison works because the number comes back without any
    // arithmetic.
    EXPECT_EQ(rates.fieldByName(QStringLiteral("KUR")).asFloat(), 32.1045);

    form->btnyeni->trigger();
    rates.fieldByName(QStringLiteral("KOD")).setValue(QStringLiteral("CHF"));
    form->btnpost->trigger();
    EXPECT_EQ(rates.state(), Dataset::State::Browse);
    EXPECT_EQ(rates.recordCount(), 4);
    EXPECT_TRUE(rates.locate(QStringLiteral("KOD"), QStringLiteral("CHF")));

    EXPECT_FALSE(form->btnpost->isEnabled());
    // Called directly because triggering a disabled action does nothing in Qt. This way the
    // handler itself has to cope with a dataset that isn't being edited.
    form->btnpostClick();
    EXPECT_TRUE(messages.shown().isEmpty()) << "saving while browsing does nothing";
}

// Each case refills the rates and opens a new form, then triggers the delete on the second record.
// The right is checked before the question: without DEL the scripted yes is never asked for and
// the record stays.
TEST_P(Mastgrid, IptalDeletesWithTheRightAfterTheUsersYes)
{
    struct Case
    {
        const char *name;
        QStringList rights;
        int answer;
        bool asked;
        bool deleted;
    };
    const Case cases[] = {
        {"Evet", {"DEL"}, core::mesajSonucu::Evet, true, true},
        {"Hayır", {"DEL"}, core::mesajSonucu::Hayir, true, false},
        {"without DEL", {"UPD", "INS"}, core::mesajSonucu::Evet, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fillRates();
        const std::unique_ptr<RateForm> form = openForm(c.rights);
        // The fixture's messages live through the whole loop, so the question of the case before
        // would spoil the count of 1 below.
        messages.clear();
        // The answer has to be scripted before the trigger, since the question is asked and
        // answered while the handler runs.
        messages.answer(c.answer);
        // Record numbers start at 1, so this is EUR, the record looked for at the end.
        rates.setRecNo(2);
        form->btniptal->trigger();
        if (c.asked) {
            // Stops the test when no question came, as the lines below read the first message.
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?"));
            EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Dikkat"));
            EXPECT_EQ(messages.shown()[0].kind, int(core::MesajTipi::EvetHayir));
        } else {
            EXPECT_TRUE(messages.shown().isEmpty());
        }
        EXPECT_EQ(rates.recordCount(), c.deleted ? 2 : 3);
        // The count alone wouldn't show which record went. EUR must be missing after a yes and
        // still there otherwise.
        EXPECT_EQ(rates.locate(QStringLiteral("KOD"), QStringLiteral("EUR")), !c.deleted);
    }
}

// The form holds all three rights, so a missing right can't be what keeps the record.
TEST_P(Mastgrid, CtrlDeleteInTheGridDeletesNothing)
{
    const std::unique_ptr<RateForm> form = openForm({"UPD", "INS", "DEL"});
    // Even a grid told to delete on Ctrl+Delete does not.
    level.options().allowDelete = true;
    // With the confirmation off, a deletion would go through at once and show in the record count,
    // rather than wait behind a question.
    level.options().confirmDelete = false;
    QTableView *view = showWithGridFocused(*form);
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rates.recordCount(), 3);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Follows Enter through three places: the grid's cells, an open cell editor and the line edits of
// an added page. The current column carries over from one part to the next, so the order of the
// steps matters.
TEST_P(Mastgrid, EnterMovesTheGridsColumnAndElsewhereTheFocus)
{
    const std::unique_ptr<RateForm> form = openForm({"UPD"});
    auto *page = new QWidget;
    auto *first = new QLineEdit(page);
    auto *second = new QLineEdit(page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(first);
    layout->addWidget(second);
    // The tab widget takes over the page and its line edits, so the form frees them.
    form->PageControl1->addTab(page, QStringLiteral("Notlar"));
    QTableView *view = showWithGridFocused(*form);
    rates.setRecNo(2);

    QStringList columns;
    for (int i = 0; i < 4; ++i) {
        // The key goes to whatever has the focus at that moment, so a focus that strayed from the
        // grid would show as a wrong column.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        columns << QString::number(view->currentIndex().column());
    }
    // The view starts in column 0 of three, so four presses give 1, 2, back to 0, then 1. The wrap
    // stays in the same row, which the record number below confirms.
    EXPECT_EQ(columns.join(QLatin1Char(' ')), QStringLiteral("1 2 0 1")) << "from the last column back to the first";
    EXPECT_EQ(rates.recNo(), 2);

    // A cell being edited is written as Enter moves on.
    rates.edit();
    // The loop ended in column 1, so the editor opens on ADI of the second record.
    view->edit(view->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("Avrupa Para Birimi"));
    // The keypad's Enter is a different key from Return in Qt, so it is tried here as well. It
    // moves from column 1 to 2 and commits the text on the way.
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(view->currentIndex().column(), 2);
    EXPECT_EQ(rates.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Avrupa Para Birimi"));
    // Drops the edit that was opened above, so the focus checks below start with the dataset in
    // Browse.
    rates.cancel();

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second);
    // Ctrl+B goes the other way, from the second field back to the first.
    QTest::keyClick(second, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Counts handler runs across F6 in the grid, F6 in an open editor and a click on the button
// itself. The counter isn't reset, so the expected values climb from 0 to 3.
TEST_P(Mastgrid, F6AndTheEllipsisButtonRunTheEditButtonHandler)
{
    const std::unique_ptr<RateForm> form = openForm({"UPD"});
    // The field is named in lower case although the column is ADI, so the match must ignore case.
    form->showEllipsisButton(QStringLiteral("adi"));
    QTableView *view = showWithGridFocused(*form);

    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_F6);
    EXPECT_EQ(form->editButtonRuns, 0) << "KOD has no ellipsis button";

    view->setCurrentIndex(view->model()->index(0, 1));
    QTest::keyClick(view, Qt::Key_F6);
    EXPECT_EQ(form->editButtonRuns, 1);

    view->edit(view->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_F6);
    EXPECT_EQ(form->editButtonRuns, 2) << "F6 typed into the cell editor";
    // The button is a child of the cell's editor, so it can be found only while the cell is being
    // edited.
    auto *button = editor->findChild<QToolButton *>(QStringLiteral("ellipsis"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("..."));
    button->click();
    EXPECT_EQ(form->editButtonRuns, 3);

    // A rebuilt grid's cells keep their buttons.
    form->DBGrid1->rebuild();
    QCoreApplication::processEvents();
    // The view is fetched again because the pointer held so far may not survive a rebuild.
    view = form->DBGrid1->view(level);
    // Column 2 is KUR. Checking it first shows that the rebuild doesn't hand the button to cells
    // that never had one.
    view->setCurrentIndex(view->model()->index(1, 2));
    view->edit(view->currentIndex());
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->findChild<QToolButton *>(QStringLiteral("ellipsis"))) << "KUR has none";
    view->setCurrentIndex(view->model()->index(1, 1));
    view->edit(view->currentIndex());
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->findChild<QToolButton *>(QStringLiteral("ellipsis")));
}

// Builds the form by hand instead of through openForm, for two reasons: the skin colour must be
// set before the form is created, and the form deletes itself when closed.
TEST_P(Mastgrid, ShowsInTheContentColourWithThePlatformsToolbarAndFreesItselfOnClose)
{
    session().slot<framework::Skin>().IcerikRengi = 0x3060C0;
    grant({"UPD", "INS"});
    // A unique_ptr would delete the form a second time. QPointer turns null when the object dies,
    // which is what the last check reads.
    QPointer<RateForm> form = new RateForm(session());
    form->cmodul = RatesModule;
    form->setDataSource(level);
    form->MasterShow();
    form->show();

    const QColor content = framework::toQColor(0x3060C0);
    EXPECT_EQ(form->palette().color(QPalette::Window), content);
    EXPECT_TRUE(form->autoFillBackground());
    EXPECT_EQ(form->DBGrid1->view(level)->palette().color(QPalette::Base), content);
    // Qt passes a parent's palette down to its children, so the toolbar would take the content
    // colour unless the form prevents it. The next check pins it to the application's own toolbar
    // colour.
    EXPECT_NE(form->ToolBar1->palette().color(QPalette::Window), content);
    EXPECT_EQ(form->ToolBar1->palette().color(QPalette::Window),
              QApplication::palette(form->ToolBar1).color(QPalette::Window));
    EXPECT_EQ(form->ToolBar1->height(), TFmastgrid::ToolBarHeight);
    auto *button = qobject_cast<QToolButton *>(form->ToolBar1->widgetForAction(form->btnpost));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->size(), QSize(TFmastgrid::ButtonWidth, TFmastgrid::ButtonHeight));
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(button->text(), QStringLiteral("&Kaydet"));
    EXPECT_EQ(form->PageControl1->count(), 0);

    form->btnCikis->trigger();
    // A deletion asked for with deleteLater waits for the event loop, which isn't running here, so
    // the pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// A TEST_P suite runs no tests until it is instantiated.
VEXA_INSTANTIATE_BACKENDS(Mastgrid);

} // namespace
