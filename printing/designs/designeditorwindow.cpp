/*
 * Builds the common frame of the design editors and routes its actions to the virtual methods of
 * the derived window. Toolbar clicks and the keys caught by an application-wide event filter end
 * in those methods, while notices from the master's record switch the buttons. A derived window
 * calls followMaster() before adding editors and showRows() once its rows are open. Its destructor
 * calls destroyControls() first, while the datasets behind the controls still exist.
 */
#include "printing/designs/designeditorwindow.h"

#include "core/session/session.h"
#include "framework/forms/formkeys.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/ellipsisdelegate.h"
#include "framework/grid/gridlevel.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbcombobox.h"
#include "framework/widgets/dbedit.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/querydataset.h"
#include "printing/designs/designmaster.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::printing {

using namespace Qt::StringLiterals;

// The level and the master are borrowed pointers; the widgets belong to the window through Qt's
// parent links.
struct DesignEditorWindow::Private
{
    QHash<QString, QAction *> buttons;
    QWidget *panelHost = nullptr;
    QGridLayout *panel = nullptr;
    QVBoxLayout *rowButtons = nullptr;
    // Null until showRows() is called, which is why view() and the delegate's first callback test
    // it.
    framework::GridLevel *level = nullptr;
    QStringList lookupFields;
    framework::EllipsisDelegate *cellEditors = nullptr;
    DesignMaster *master = nullptr;
    // Editors of RAPNO, whose read-only state followMaster() updates along with the buttons.
    QList<framework::DbEdit *> numberEdits;
    platform::Dataset::Subscription masterNotices;
    // Set by the first done(), so that closeEditor() is started only once.
    bool closed = false;

    QTableView *view(const framework::DataGrid &grid) const { return level ? grid.view(*level) : nullptr; }
};

DesignEditorWindow::DesignEditorWindow(core::Session &session, const QString &name, const QString &caption,
                                       const QList<std::tuple<const char *, QString, int>> &extraButtons,
                                       QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , d(std::make_unique<Private>())
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const auto add = [this, &session](const char *buttonName, const QString &text, int image) {
        // Each button is also stored under its name, which is how button() finds the extra ones.
        // Those are not connected here; the derived window has to do that.
        QAction *action = framework::addFormButton(ToolBar1, session, buttonName, text, image, QSize(66, 47));
        d->buttons.insert(QLatin1String(buttonName), action);
        return action;
    };
    btnyeni = add("btnyeni", u"Yeni Kayıt"_s, 0);
    btniptal = add("btniptal", u"İptal"_s, 1);
    btnedit = add("btnedit", u"Düzelt"_s, 2);
    btnpost = add("btnpost", u"Kaydet"_s, 3);
    btncancel = add("btncancel", u"Vazgeç"_s, 4);
    ToolBar1->addSeparator();
    for (const auto &[buttonName, text, image] : extraButtons)
        add(buttonName, text, image);
    ToolBar1->addSeparator();
    btnCikis = add("btnCikis", u"Çıkış"_s, 5);
    const auto bind = [this](QAction *action, void (DesignEditorWindow::*handler)()) {
        // Calling through the member pointer still dispatches virtually, so a click reaches the
        // derived window's override although the connection is made in the base constructor.
        connect(action, &QAction::triggered, this, [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
    };
    bind(btnyeni, &DesignEditorWindow::btnyeniClick);
    bind(btniptal, &DesignEditorWindow::btniptalClick);
    bind(btnedit, &DesignEditorWindow::btneditClick);
    bind(btnpost, &DesignEditorWindow::btnpostClick);
    bind(btncancel, &DesignEditorWindow::btncancelClick);
    bind(btnCikis, &DesignEditorWindow::btnCikisClick);
    layout->addWidget(ToolBar1);

    d->panelHost = new QWidget(this);
    d->panelHost->setObjectName(u"Panel1"_s);
    d->panel = new QGridLayout(d->panelHost);
    layout->addWidget(d->panelHost);

    auto *rows = new QHBoxLayout;
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    rows->addWidget(cxGrid1, 1);
    d->rowButtons = new QVBoxLayout;
    // This stretch stays the last item of the column; addRowButton() inserts before it to keep the
    // buttons at the top.
    d->rowButtons->addStretch();
    rows->addLayout(d->rowButtons);
    layout->addLayout(rows, 1);
    // Made after the grid, so that it outlives the grid's views.
    d->cellEditors = new framework::EllipsisDelegate(
        [this](int column) {
            return d->level && column >= 0 && column < d->level->columnCount()
                   && d->lookupFields.contains(d->level->column(column).fieldName, Qt::CaseInsensitive);
        },
        [this](int column, QWidget *editor) { rowLookup(d->level->column(column).fieldName, editor); }, this);
    framework::keepCellEditors(*cxGrid1, *d->cellEditors);

    framework::paintInContentColour(session, *this);
    // Installed on the application because key presses go to the focused child, such as an open
    // cell editor, and not to the window itself.
    qApp->installEventFilter(this);
}

// Repeats the derived destructor's call without harm: the pointers are null by then and the
// subscription is already reset.
DesignEditorWindow::~DesignEditorWindow()
{
    destroyControls();
}

// The filter and the subscription go first, so neither a key nor a record notice can reach
// controls that are being deleted. The panel's layout and editors die with `panelHost`, so panel()
// and the add methods for the panel must not be used afterwards.
void DesignEditorWindow::destroyControls()
{
    qApp->removeEventFilter(this);
    d->masterNotices.reset();
    delete cxGrid1;
    cxGrid1 = nullptr;
    delete d->panelHost;
    d->panelHost = nullptr;
    d->numberEdits.clear();
}

QAction *DesignEditorWindow::button(const char *name) const
{
    return d->buttons.value(QLatin1String(name));
}

QGridLayout &DesignEditorWindow::panel() const
{
    return *d->panel;
}

// The master is kept by pointer and its record is captured by reference in the notice handler, so
// both have to stay alive while the window uses them.
void DesignEditorWindow::followMaster(DesignMaster &master)
{
    d->master = &master;
    platform::QueryDataset &record = master.record();
    const auto follow = [this, &record] {
        const bool editing = record.isEditing();
        btnpost->setEnabled(editing);
        btncancel->setEnabled(editing);
        btnedit->setEnabled(!editing);
        // Stricter than the buttons: editing an existing master enables "Kaydet" but leaves its
        // number locked.
        for (framework::DbEdit *number : std::as_const(d->numberEdits))
            number->link().setReadOnly(record.state() != platform::Dataset::State::Insert);
    };
    d->masterNotices = record.subscribe([follow](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        // Other kinds of change, whatever they carry, leave the buttons as they are.
        if (change.kind == Kind::StateChanged || change.kind == Kind::Reset)
            follow();
    });
    // Sets the starting state, since the subscription only reports later changes.
    follow();
}

framework::DbEdit *DesignEditorWindow::addEdit(int row, int column, const QString &label, const char *name,
                                               const QString &field, int digits)
{
    auto *edit = new framework::DbEdit(d->panelHost);
    edit->setObjectName(QLatin1String(name));
    if (digits > 0)
        edit->setMaxLength(digits);
    edit->link().bind(&d->master->record(), field);
    // The editor is created after followMaster() has run its first update, so it takes its
    // read-only state from the record here and joins the list for later changes. The field name
    // must match exactly, including case.
    if (field == u"RAPNO"_s) {
        d->numberEdits << edit;
        edit->link().setReadOnly(d->master->record().state() != platform::Dataset::State::Insert);
    }
    addControl(row, column, label, edit);
    return edit;
}

framework::DbComboBox *DesignEditorWindow::addChoice(int row, int column, const QString &label, const char *name,
                                                     const QString &field, const QStringList &texts,
                                                     const QStringList &values)
{
    auto *choice = new framework::DbComboBox(d->panelHost);
    choice->setObjectName(QLatin1String(name));
    choice->link().bind(&d->master->record(), field);
    choice->setItems(texts, values);
    addControl(row, column, label, choice);
    return choice;
}

// Each panel column takes two layout columns, label then control: column 0 uses 0 and 1, column 1
// uses 2 and 3. Reparenting to the panel makes a derived window's own widget go away with it in
// destroyControls().
void DesignEditorWindow::addControl(int row, int column, const QString &label, QWidget *control)
{
    control->setParent(d->panelHost);
    d->panel->addWidget(new QLabel(label, d->panelHost), row, column * 2);
    d->panel->addWidget(control, row, column * 2 + 1);
}

QToolButton *DesignEditorWindow::addRowButton(const char *name, const QString &hint, int glyph)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(m_session.slot<framework::Skin>().icon16(glyph));
    // With only the stretch present the count is 1 and the button goes to index 0; the next one
    // goes to index 1. Buttons therefore stand in the order they were added.
    d->rowButtons->insertWidget(d->rowButtons->count() - 1, button);
    return button;
}

// The level is not owned and must remain valid while shown. The delegate's callbacks read the
// level and the lookup fields when they run, so calling this again redirects them without a new
// delegate.
void DesignEditorWindow::showRows(framework::GridLevel &level, const QStringList &lookupFields)
{
    d->level = &level;
    d->lookupFields = lookupFields;
    framework::GridViewOptions &options = level.options();
    options.indicator = true;
    options.allowEdit = true;
    options.autoEdit = true;
    options.allowInsert = true;
    options.allowAppend = true;
    // Ctrl+Delete asks the editor's own question.
    options.allowDelete = false;
    framework::GridRenkAyarla(m_session, &level);
    cxGrid1->setLevel(&level);
    // The view is fetched after the level is set and gets the delegate on each call. Qt views do
    // not take ownership of a delegate, so the window remains its owner.
    if (QTableView *view = d->view(*cxGrid1))
        view->setItemDelegate(d->cellEditors);
}

void DesignEditorWindow::btnCikisClick()
{
    accept();
}

// QDialog's accept() and reject() both end here, which covers "Çıkış", Esc and the title bar. The
// flag is set before closeEditor() runs, so a nested close cannot start it a second time.
void DesignEditorWindow::done(int result)
{
    if (!d->closed) {
        d->closed = true;
        framework::runControlEvent([this] { closeEditor(); });
    }
    QDialog::done(result);
}

bool DesignEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The grid pointer is null once destroyControls() has run, and no key is handled from then on.
    if (!cxGrid1)
        return false;
    QKeyEvent *key = framework::previewedKey(*this, watched, event);
    if (!key)
        return false;
    // An open cell editor receives the keys itself, so the grid's descendants count as the grid.
    const bool inGrid = watched == cxGrid1 || cxGrid1->isAncestorOf(static_cast<QWidget *>(watched));
    // Tested before the grid keys, so Esc closes the window from inside a cell too. It goes
    // through btnCikisClick() and gives the accepted result, where QDialog's own Esc would reject.
    if (key->key() == Qt::Key_Escape) {
        framework::runControlEvent([this] { btnCikisClick(); });
        return true;
    }
    // Modifiers are compared exactly: Ctrl+Shift+Delete is passed on.
    if (inGrid && key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
        framework::runControlEvent([this] { rowDelete(); });
        return true;
    }
    if (inGrid && key->key() == Qt::Key_F6 && key->modifiers() == Qt::NoModifier) {
        const QTableView *view = d->view(*cxGrid1);
        // Without a view or a current cell the column is -1, and the test below returns before it
        // touches the level. In a column without a lookup, F6 is likewise left to the focused
        // control.
        const int column = view ? view->currentIndex().column() : -1;
        if (column < 0 || column >= d->level->columnCount()
            || !d->lookupFields.contains(d->level->column(column).fieldName, Qt::CaseInsensitive))
            return false;
        framework::runControlEvent([this, column] { rowLookup(d->level->column(column).fieldName, nullptr); });
        return true;
    }
    return false;
}

} // namespace vexa::printing
