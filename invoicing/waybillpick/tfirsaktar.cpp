/*
 * Lists the waybills of one account and transfers the marked ones to an invoice. The opener
 * refuses a blank account, then MasterShow reads the rows and builds the grid. A double click or
 * Enter marks rows in the memory dataset, which the list, its colours and the transfer all share.
 * The transfer is done either by the invoice form that opened the window or here in a transaction;
 * success closes the window, failure reads the list again.
 */
#include "invoicing/waybillpick/tfirsaktar.h"

#include "invoicing/invoicingmessages.h"
#include "invoicing/slipform/turetimhar.h"
#include "invoicing/waybillpick/waybillpick.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/skin/skin.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "framework/widgets/tadateedit.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

/// The caller that saves itself after the transfer: the invoice form.
const QString FromInvoice = u"S"_s;

} // namespace

WaybillPickOpening WaybillPickOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // The caller's argument is called cTip although the field is cGelYer; it later decides who
    // carries out the transfer.
    return a.checked(WaybillPickOpening{.cGelYer = a.text(u"cTip"_s),
                                        .cKodu = a.text(u"cKodu"_s),
                                        .cFisTuru = a.text(u"cFisTuru"_s),
                                        .nFisNo = a.number<double>(u"nFisNo"_s),
                                        .SenderForm = call.sender});
}

struct Tfirsaktar::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , level(u"DBGrid1"_s, rows)
    {
    }

    core::Session &session;
    // Declared before the level, which is built over it and so must also be destroyed before it.
    platform::MemoryDataset rows;
    framework::GridLevel level;
    // Becomes null by itself when the grid destroys the view, so later comparisons never meet a
    // dangling pointer.
    QPointer<QTableView> view;
    // Kept so that bindView can drop the old double-click link before it makes a new one.
    QMetaObject::Connection rowMark;
};

// Builds the controls only. No waybill is read and the grid has no level until MasterShow runs.
Tfirsaktar::Tfirsaktar(core::Session &session, const WaybillPickOpening &opening, QWidget *parent)
    : QWidget(parent)
    , cGelYer(opening.cGelYer)
    , cKodu(opening.cKodu)
    , cFisTuru(opening.cFisTuru)
    , nFisNo(opening.nFisNo)
    , SenderForm(opening.SenderForm)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"firsaktar"_s);
    setWindowTitle(u"İrsaliye Aktar"_s);
    resize(900, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    ToolButton3 = framework::addFormButton(ToolBar1, session, "ToolButton3", u"Aktar"_s, 26, button);
    ToolBar1->addSeparator();
    ToolButton4 = framework::addFormButton(ToolBar1, session, "ToolButton4", u"Çıkış"_s, 0, button);
    framework::onTriggered(ToolButton3, this, &Tfirsaktar::ToolButton3Click);
    framework::onTriggered(ToolButton4, this, &Tfirsaktar::ToolButton4Click);
    layout->addWidget(ToolBar1);

    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    Label1 = new QLabel(u"İrsaliyeTarihi"_s, panel);
    Tarih1 = new framework::TaDateEdit(panel);
    Tarih1->setObjectName(u"Tarih1"_s);
    Tarih2 = new framework::TaDateEdit(panel);
    Tarih2->setObjectName(u"Tarih2"_s);
    BitBtn2 = new QPushButton(u"Liste"_s, panel);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Tarih1, Tarih2, BitBtn2})
        row->addWidget(w);
    row->addStretch(1);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { BitBtn2Click(); }); });
    layout->addWidget(panel);

    DBGrid1 = new framework::DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    layout->addWidget(DBGrid1, 1);
}

Tfirsaktar::~Tfirsaktar()
{
    // The grid goes before the level and the rows it shows.
    delete DBGrid1;
}

platform::MemoryDataset &Tfirsaktar::irsaliyeler() const
{
    return d->rows;
}

framework::GridLevel &Tfirsaktar::level() const
{
    return d->level;
}

void Tfirsaktar::MasterShow()
{
    framework::paintInContentColour(d->session, *this);
    // The grid has no level yet, so this first read fills the rows and skips the rebuild; setLevel
    // and bindView below finish the job.
    Sorguac();
    framework::GridLevel &l = d->level;
    l.clearColumns();
    l.addColumn(u"FISNO"_s, u"Fiş No"_s, 70);
    l.addColumn(u"KODU"_s, u"Müşt.Kodu"_s, 90);
    l.addColumn(u"TARIH"_s, u"Tarih"_s, 80);
    l.addColumn(u"EVRAKNO"_s, u"Evrak No"_s, 100);
    l.addColumn(u"OK1"_s, u"Özel Kod"_s, 80);
    l.addColumn(u"ACIKLAMA"_s, u"Açıklama"_s, 200);
    l.addColumn(u"GENTOP"_s, u"Tutar"_s, 90);
    l.addColumn(u"DOVKOD"_s, u"P.Cinsi"_s, 60);
    l.addColumn(u"GENTOPC"_s, u"Ch.Gen.Toplam"_s, 90);
    // Rows are only marked here, never typed into.
    for (int c = 0; c < l.columnCount(); ++c)
        l.column(c).readOnly = true;
    const QColor marked = framework::toQColor(d->session.slot<framework::Skin>().OzelRenk8);
    // A row whose OKUNDU holds "E" is painted in the marked colour with black text. Any other
    // value, or a dataset without that column, keeps the normal colours.
    l.rowColours = [this, marked](int recNo) -> std::optional<framework::GridLevel::RowColours> {
        const platform::Field *mark = d->rows.findField(u"OKUNDU"_s);
        if (!mark || d->rows.valueAt(recNo, mark->index()).toString() != u"E"_s)
            return std::nullopt;
        return framework::GridLevel::RowColours{marked, QColor(Qt::black)};
    };
    DBGrid1->setLevel(&l);
    bindView();
}

// Ties the keys and the double click to the grid's current view. It runs after each rebuild, which
// may have produced a new view. An unchanged view returns early, as linking it again would run the
// double-click handler twice for one click.
void Tfirsaktar::bindView()
{
    framework::GridRenkAyarla(d->session, DBGrid1);
    QTableView *view = DBGrid1->view(d->level);
    if (!view || view == d->view)
        return;
    disconnect(d->rowMark);
    // The old view may already be destroyed, in which case the pointer is null and there is no
    // filter to remove.
    if (d->view)
        d->view->removeEventFilter(this);
    d->view = view;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->installEventFilter(this);
    // Queued: the mark must not run inside the view's own click handling.
    d->rowMark = connect(view, &QAbstractItemView::doubleClicked, this,
                         [this] { framework::runControlEvent([this] { DBGrid1DblClick(); }); }, Qt::QueuedConnection);
}

// Reads the list anew with the dates now in the two date boxes. Once the grid has its level it is
// also rebuilt and its view bound again, because the old view may not survive the rebuild.
void Tfirsaktar::Sorguac()
{
    readPickableWaybills(d->session, d->rows,
                         {.account = cKodu, .invoiceKind = cFisTuru, .from = Tarih1->date(), .to = Tarih2->date()});
    framework::FormatAyarlaUni(d->rows, d->session);
    if (DBGrid1->level()) {
        DBGrid1->rebuild();
        bindView();
    }
}

void Tfirsaktar::BitBtn2Click()
{
    Sorguac();
}

void Tfirsaktar::DBGrid1DblClick()
{
    irssecim(d->rows);
}

void Tfirsaktar::DBGrid1KeyDown(QKeyEvent &key, bool &consumed)
{
    // Ctrl+Delete is swallowed without doing anything, so the grid's own handling never sees it.
    // Enter, on either part of the keyboard, acts as a double click.
    if (key.key() == Qt::Key_Delete && key.modifiers().testFlag(Qt::ControlModifier)) {
        consumed = true;
    } else if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        DBGrid1DblClick();
        consumed = true;
    }
}

bool Tfirsaktar::eventFilter(QObject *watched, QEvent *event)
{
    // The kind first: the view's events come here while it is destroyed
    // too, when it is no longer a table view to compare with.
    if (event->type() == QEvent::KeyPress && watched == d->view) {
        bool consumed = false;
        framework::runControlEvent([&] { DBGrid1KeyDown(*static_cast<QKeyEvent *>(event), consumed); });
        // Returning true keeps the key from the view; other keys continue on their normal way.
        if (consumed)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tfirsaktar::ToolButton3Click()
{
    // With nothing marked there is nothing to transfer, and the button then just closes the
    // window.
    const QList<double> waybills = markedWaybills(d->rows);
    if (waybills.isEmpty()) {
        close();
        return;
    }
    // Gives null when the caller is not the invoice form, when the sender has been destroyed, or
    // when it is another kind of window; the lines are then moved by the branch with the
    // transaction.
    auto *invoice = cGelYer == FromInvoice ? dynamic_cast<Turetimhar *>(SenderForm.data()) : nullptr;
    bool moved = false;
    if (invoice) {
        // The invoice form takes the lines and saves itself, so no transaction is opened here. Its
        // answer decides whether the window closes.
        moved = invoice->takeWaybills(waybills);
    } else {
        try {
            // Covers all the marked waybills at once. A UserError leaves the block before the
            // commit, so moved stays false and its text is shown; other exceptions pass on to the
            // caller.
            platform::Transaction transaction(d->session.DBConn);
            moveWaybillLines(d->session, nFisNo, waybills);
            transaction.commit();
            moved = true;
        } catch (const platform::UserError &e) {
            core::UyariGoster(e.text());
        }
    }
    // After a failure the window stays open with the list read again, so the user goes on from
    // what the database now holds.
    if (moved)
        close();
    else
        Sorguac();
}

void Tfirsaktar::ToolButton4Click()
{
    close();
}

Tfirsaktar *irsaktarAc(core::Session &session, const WaybillPickOpening &opening)
{
    // Blanks alone count as no account, so "  " is refused like an empty text. The caller then
    // gets nullptr and no window is created.
    if (opening.cKodu.trimmed().isEmpty()) {
        core::UyariGoster(messages::NoPickAccount);
        return nullptr;
    }
    auto *window = new Tfirsaktar(session, opening);
    framework::openChildWindow(window);
    // Comes after the window has been placed in its host, and is what first fills the list.
    window->MasterShow();
    return window;
}

void registerWaybillPick(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"irsaktarAc"_s, &irsaktarAc);
}

} // namespace vexa::invoicing
