/*
 * Edits one dataset in place in a grid, with toolbar buttons shown by the user's rights.
 * setDataSource binds a level and subscribes to its dataset; from then on state changes, whether
 * from a button, the grid or code, arrive in dsourceStateChange, which cancels what the rights
 * forbid and enables the buttons. MasterShow reads the rights, so cmodul must be set before it.
 * Keys are previewed by an application-wide event filter: the grid's handler gets them first, then
 * the form's.
 */
#include "framework/forms/tfmastgrid.h"

#include "framework/forms/formkeys.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/ellipsisdelegate.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/skin/skin.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"

#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

namespace vexa::framework {

using platform::Dataset;

namespace {

const QString Insert = QStringLiteral("INS");
const QString Update = QStringLiteral("UPD");
const QString Delete = QStringLiteral("DEL");

} // namespace

struct TFmastgrid::Private
{
    explicit Private(core::Session &s)
        : session(s)
    {
    }

    core::Session &session;
    // Null until setDataSource and not owned; the helpers below and dsource accept the null.
    GridLevel *level = nullptr;
    Dataset::Subscription subscription;
    /// The state dsourceStateChange last saw, so that opening and closing
    /// (a reset of the dataset) count as state changes too.
    Dataset::State state = Dataset::State::Inactive;
    // Field names are compared without regard to case, both here and in hasEllipsisButton.
    QStringList ellipsisFields;
    EllipsisDelegate *cellEditors = nullptr;
    // Set once the window has been centred, so that showing it again leaves it where the user
    // moved it.
    bool placed = false;

    QTableView *view(const DataGrid &grid) const { return level ? grid.view(*level) : nullptr; }
    // Also answers for column -1, which an invalid index gives when the grid has no current cell.
    bool hasButton(int column) const
    {
        return level && column >= 0 && column < level->columnCount()
               && ellipsisFields.contains(level->column(column).fieldName, Qt::CaseInsensitive);
    }
};

TFmastgrid::TFmastgrid(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("Fmastgrid"));
    resize(800, 500);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = newFormToolBar(this, ToolBarHeight);
    const auto addButton = [this, &session](const char *name, const QString &caption, int image) {
        return addFormButton(ToolBar1, session, name, caption, image, QSize(ButtonWidth, ButtonHeight));
    };
    btnyeni = addButton("btnyeni", QStringLiteral("Ye&ni Kayıt"), 0);
    btniptal = addButton("btniptal", QStringLiteral("İp&tal"), 1);
    btnedit = addButton("btnedit", QStringLiteral("Dü&zelt"), 2);
    btnpost = addButton("btnpost", QStringLiteral("&Kaydet"), 3);
    btncancel = addButton("btncancel", QStringLiteral("&Vazgeç"), 4);
    ToolBar1->addSeparator();
    btnRapor = addButton("btnRapor", QStringLiteral("&Rapor"), 6);
    ToolBar1->addSeparator();
    btnCikis = addButton("btnCikis", QStringLiteral("Çıkış"), 5);
    // Saving and cancelling show once MasterShow finds a right to edit or add.
    btnpost->setVisible(false);
    btncancel->setVisible(false);
    btnRapor->setVisible(false);
    layout->addWidget(ToolBar1);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);
    // Made after the grid, so that it outlives the grid's views.
    d->cellEditors = new EllipsisDelegate([this](int column) { return d->hasButton(column); },
                                          [this](int, QWidget *) { DBGrid1EditButtonClick(); }, this);
    keepCellEditors(*DBGrid1, *d->cellEditors);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    // The handlers are virtual and bound by member pointer, so a button runs the derived form's
    // override where there is one.
    framework::onTriggered(btnyeni, this, &TFmastgrid::btnyeniClick);
    framework::onTriggered(btniptal, this, &TFmastgrid::btniptalClick);
    framework::onTriggered(btnedit, this, &TFmastgrid::btneditClick);
    framework::onTriggered(btnpost, this, &TFmastgrid::btnpostClick);
    framework::onTriggered(btncancel, this, &TFmastgrid::btncancelClick);
    framework::onTriggered(btnCikis, this, &TFmastgrid::btnCikisClick);

    // The form sees every key before its controls.
    qApp->installEventFilter(this);
}

TFmastgrid::~TFmastgrid()
{
    // Done while d still exists, so that no key is previewed by a form whose state is already
    // gone.
    qApp->removeEventFilter(this);
}

core::Session &TFmastgrid::session() const
{
    return d->session;
}

void TFmastgrid::setDataSource(GridLevel &level)
{
    d->level = &level;
    GridViewOptions &options = level.options();
    options.indicator = true;
    options.allowEdit = true;
    options.allowInsert = true;
    options.allowAppend = true;
    options.allowDelete = false;
    // A typed cell starts editing only for a user who may edit (MasterShow):
    // a refused edit would leave the typed value nowhere to go.
    options.autoEdit = false;
    DBGrid1->setLevel(&level);
    // Looked up after setLevel, because the view asked for is the grid's view of this level. The
    // delegate gives its cell editors their ellipsis buttons.
    if (QTableView *view = d->view(*DBGrid1))
        view->setItemDelegate(d->cellEditors);

    Dataset &dataset = level.dataset();
    // Starting from Inactive makes the comparison at the end report a dataset that is already
    // open: one in Browse differs from Inactive, so the handler runs once at binding.
    d->state = Dataset::State::Inactive;
    d->subscription = dataset.subscribe([this, &dataset](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        if ((change.kind == Kind::StateChanged || change.kind == Kind::Reset) && dataset.state() != d->state) {
            // Stored before the handler runs, since the handler may cancel and so change the state
            // again; the nested notification must compare with the state being handled now. A
            // notification that brings no new state is dropped.
            d->state = dataset.state();
            dsourceStateChange();
        }
    });
    if (dataset.state() != d->state) {
        d->state = dataset.state();
        dsourceStateChange();
    }
}

Dataset *TFmastgrid::dsource() const
{
    return d->level ? &d->level->dataset() : nullptr;
}

void TFmastgrid::showEllipsisButton(const QString &fieldName)
{
    // Keeps the list free of duplicates, names differing only in case included.
    if (!hasEllipsisButton(fieldName))
        d->ellipsisFields << fieldName;
}

bool TFmastgrid::hasEllipsisButton(const QString &fieldName) const
{
    return d->ellipsisFields.contains(fieldName, Qt::CaseInsensitive);
}

void TFmastgrid::MasterShow()
{
    paintInContentColour(d->session, *this);
    GridRenkAyarla(d->session, DBGrid1);
    // The three rights are asked for silently, as a missing one only hides a button and is no
    // error for the user.
    const bool update = core::IslemYetkisi(d->session, cmodul, Update, core::Notify::Silent);
    const bool remove = core::IslemYetkisi(d->session, cmodul, Delete, core::Notify::Silent);
    const bool insert = core::IslemYetkisi(d->session, cmodul, Insert, core::Notify::Silent);
    btnedit->setVisible(update);
    btniptal->setVisible(remove);
    btnyeni->setVisible(insert);
    // Either right is enough, since both a changed and a new record have to be saved or given up.
    // With neither, the two buttons stay hidden as the constructor left them.
    if (update || insert) {
        btncancel->setVisible(true);
        btnpost->setVisible(true);
    }
    // Without a bound level this is skipped, so setDataSource has to come before MasterShow;
    // called later, it would also turn autoEdit off again.
    if (d->level)
        d->level->options().autoEdit = update;
}

void TFmastgrid::btnyeniClick()
{
    // The right is not checked here: the Insert state this starts reaches dsourceStateChange,
    // which cancels it for a user without "INS". btneditClick relies on the same check for "UPD".
    if (Dataset *dataset = dsource(); dataset && dataset->isActive())
        dataset->insert();
}

void TFmastgrid::btniptalClick()
{
    Dataset *dataset = dsource();
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return;
    // Deleting starts neither an edit nor an insert, so dsourceStateChange cannot stop it; the
    // right is checked here, before the user is asked.
    if (!core::IslemYetkisi(d->session, cmodul, Delete, core::Notify::Silent))
        return;
    if (core::MesajGoster(QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?"), QStringLiteral("Dikkat"),
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    dataset->deleteRecord();
}

void TFmastgrid::btneditClick()
{
    if (Dataset *dataset = dsource(); dataset && dataset->isActive())
        dataset->edit();
}

void TFmastgrid::btnpostClick()
{
    // Saving while only browsing does nothing, as there is no pending record to post.
    if (Dataset *dataset = dsource(); dataset && dataset->isEditing())
        dataset->post();
}

void TFmastgrid::btncancelClick()
{
    if (Dataset *dataset = dsource(); dataset && dataset->isActive())
        dataset->cancel();
}

void TFmastgrid::btnCikisClick()
{
    close();
}

void TFmastgrid::dsourceStateChange()
{
    Dataset *dataset = dsource();
    if (!dataset)
        return;
    const Dataset::State state = dataset->state();
    if ((state == Dataset::State::Edit && !core::IslemYetkisi(d->session, cmodul, Update, core::Notify::Silent))
        || (state == Dataset::State::Insert && !core::IslemYetkisi(d->session, cmodul, Insert, core::Notify::Silent))) {
        // The buttons are left alone here; they are set when the state the cancel leads to is
        // reported.
        dataset->cancel();
        return;
    }
    if (dataset->isEditing()) {
        btnpost->setEnabled(true);
        btncancel->setEnabled(true);
        btnedit->setEnabled(false);
    } else if (state == Dataset::State::Browse) {
        // Only Browse reverses the buttons. An inactive dataset matches neither branch, so they
        // keep the setting they had.
        btnpost->setEnabled(false);
        btncancel->setEnabled(false);
        btnedit->setEnabled(true);
    }
}

void TFmastgrid::DBGrid1EditButtonClick()
{
}

bool TFmastgrid::DBGrid1KeyDown(QKeyEvent &key)
{
    if (key.key() == Qt::Key_F6 && key.modifiers() == Qt::NoModifier) {
        const QTableView *view = d->view(*DBGrid1);
        // Returning false lets F6 go on to FormKeyPress and then to the grid when the column has
        // no button.
        if (!view || !d->hasButton(view->currentIndex().column()))
            return false;
        DBGrid1EditButtonClick();
        return true;
    }
    // The grid's own delete shortcut never fires here: İp&tal deletes.
    return key.key() == Qt::Key_Delete && key.modifiers() == Qt::ControlModifier;
}

bool TFmastgrid::FormKeyPress(QKeyEvent &key)
{
    return moveOnByKey(*this, key);
}

void TFmastgrid::FormClose(QCloseEvent &event)
{
    Q_UNUSED(event);
    // Qt looks at this attribute after the close event has been handled, so setting it here is
    // early enough. The event is not ignored, so the close goes ahead.
    setAttribute(Qt::WA_DeleteOnClose);
}

bool TFmastgrid::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application and sees the events of other windows too. A null result
    // means the event is no key for this form to preview, and it passes through untouched.
    QKeyEvent *previewed = previewedKey(*this, watched, event);
    if (!previewed)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    QKeyEvent &key = *previewed;
    bool consumed = false;
    const bool ran = runControlEvent([&] {
        // The form's handler runs only if the grid's did not take the key: Ctrl+Delete in the grid
        // never reaches FormKeyPress.
        consumed = (DBGrid1->isAncestorOf(widget) && DBGrid1KeyDown(key)) || FormKeyPress(key);
    });
    // A handler that did not run to its end counts as consumed, so the control does not act on a
    // key whose handling was broken off.
    return consumed || !ran;
}

void TFmastgrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a top-level window is centred; a form hosted inside another keeps its host's placement.
    // On an available area of 1920 by 1040 at the origin, an 800 by 500 form has its centre at
    // (959, 519) and moves to (559, 269).
    if (isWindow() && !d->placed && screen()) {
        d->placed = true;
        move(screen()->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
}

void TFmastgrid::closeEvent(QCloseEvent *event)
{
    FormClose(*event);
}

} // namespace vexa::framework
