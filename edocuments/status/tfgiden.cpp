/*
 * Runs one list window for several kinds of document: the `OutgoingKind` gives the texts, table,
 * columns and layout, and a single dataset feeds the grid, the memo and the actions. Listing
 * builds a statement from the filter, reopens the dataset and ties the memo and the grid to it
 * again. The status refresh copies the keys of the listed rows, hands them to updateStatuses and
 * lists anew, so fresh events appear. The constructor leaves the dates and the grid's level unset,
 * so mastershow has to follow it.
 */
#include "edocuments/status/tfgiden.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "edocuments/services/servicemessages.h"
#include "edocuments/services/transfersession.h"
#include "edocuments/status/outgoingkind.h"
#include "edocuments/status/statusmessages.h"
#include "edocuments/status/statusupdate.h"
#include "framework/export/waitcursor.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbmemo.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

const QString Verdict = u"XACIKLAMA4"_s;

} // namespace

struct TfGiden::Private
{
    Private(core::Session &session, const OutgoingKind &kind)
        : kind(kind)
        , qStkFis(session.DBConn)
        , level(u"cxGrid1DBTableView1"_s, qStkFis)
    {
    }

    // Kept by reference, so the kind must outlive the window; the openers below pass the ones
    // OutgoingKind's static functions return.
    const OutgoingKind &kind;
    platform::QueryDataset qStkFis;
    // Declared after `qStkFis` because it is constructed on it: members are built in this order
    // and destroyed in reverse, so the level goes before its dataset.
    framework::GridLevel level;
    framework::DataGrid *grid = nullptr;
    framework::TaDateEdit *start = nullptr;
    framework::TaDateEdit *end = nullptr;
    framework::TaComboEdit *account = nullptr;
    framework::DbMemo *memo = nullptr;
};

TfGiden::TfGiden(core::Session &session, const OutgoingKind &kind, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session, kind))
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    resize(1100, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(86, 47);
    const auto add = [&](const char *name, const QString &caption, int image, std::function<void()> handler) {
        QAction *action = framework::addFormButton(ToolBar1, session, name, caption, image, button);
        // The handler is captured by value, since the connection outlives this call of `add`.
        connect(action, &QAction::triggered, this, [handler] { framework::runControlEvent(handler); });
        return action;
    };
    tbListele = add("tbListele", kind.listCaption, 0, [this] { fatura_listele(); });
    tbGuncelle = add("tbGuncelle", u"Durum Güncelle"_s, 3, [this] { durum_guncelle(); });
    tbDurum = add("tbDurum", u"Durum Listele"_s, 5, [this] { durum_listele(); });
    // Stays null for a kind without a list design, so whoever uses the action must test it first.
    tbListeDizayn = nullptr;
    if (kind.listDesign)
        tbListeDizayn = add("tbListeDizayn", u"Liste Dizaynı"_s, 4, [this] { ListeDizayni(); });
    tbCikis = add("tbCikis", u"Çıkış"_s, 6, [this] { close(); });
    layout->addWidget(ToolBar1);

    auto *filter = new QGridLayout;
    filter->setContentsMargins(10, 6, 10, 6);
    filter->addWidget(new QLabel(u"Başlangıç Tarihi"_s, this), 0, 0);
    d->start = new framework::TaDateEdit(this);
    d->start->setObjectName(u"BaslangicTarihi"_s);
    filter->addWidget(d->start, 0, 1);
    filter->addWidget(new QLabel(u"Bitiş Tarihi"_s, this), 1, 0);
    d->end = new framework::TaDateEdit(this);
    d->end->setObjectName(u"BitisTarihi"_s);
    filter->addWidget(d->end, 1, 1);
    filter->addWidget(new QLabel(u"Cari Kodu"_s, this), 2, 0);
    d->account = new framework::TaComboEdit(session, this);
    d->account->setObjectName(u"CariKodu"_s);
    d->account->setXlTable(u"KART"_s);
    d->account->setXlKey(u"KODU"_s);
    d->account->setXlOrder(u"KODU"_s);
    filter->addWidget(d->account, 2, 1);
    d->memo = new framework::DbMemo(this);
    d->memo->setObjectName(u"cxDBMemo1"_s);
    d->memo->link().setReadOnly(true);
    d->memo->setFixedHeight(80);
    // Spans the three filter rows, and its column takes the spare width, so the description widens
    // with the window while the inputs keep their size.
    filter->addWidget(d->memo, 0, 2, 3, 1);
    filter->setColumnStretch(2, 1);
    layout->addLayout(filter);

    d->grid = new framework::DataGrid(this);
    d->grid->setObjectName(u"cxGrid1"_s);
    layout->addWidget(d->grid, 1);

    // Rejected and accepted documents stand out, when the layout shows
    // their verdict.
    d->level.rowColours = [this](int recNo) -> std::optional<framework::GridLevel::RowColours> {
        // The field is missing when the dataset does not carry it, the column when the layout
        // leaves it out; in both cases the row keeps its usual colours.
        const platform::Field *verdict = d->qStkFis.findField(Verdict);
        if (!verdict || d->level.findColumn(Verdict, framework::GridLevel::NameMatch::IgnoreCase) < 0)
            return std::nullopt;
        // Read by record number, because the row being painted need not be the current one.
        const QString text = d->qStkFis.valueAt(recNo, verdict->index()).toString();
        if (text.startsWith(d->kind.rejectedPrefix))
            return framework::GridLevel::RowColours{framework::toQColor(this->session().slot<framework::Skin>().OzelRenk3),
                                                    QColor(Qt::black)};
        // An empty prefix begins any text, so without the first test a kind that has no accepted
        // prefix would paint all its remaining rows green.
        if (!d->kind.acceptedPrefix.isEmpty() && text.startsWith(d->kind.acceptedPrefix))
            return framework::GridLevel::RowColours{QColor(0, 128, 0), QColor(Qt::white)};
        return std::nullopt;
    };
}

TfGiden::~TfGiden()
{
    // The memo is a child widget and is deleted by the base class after `d` is gone, so it has to
    // let go of the dataset while that still exists.
    d->memo->link().bind(nullptr, QString());
}

const OutgoingKind &TfGiden::kind() const
{
    return d->kind;
}

platform::QueryDataset &TfGiden::qStkFis() const
{
    return d->qStkFis;
}

framework::GridLevel &TfGiden::listLevel() const
{
    return d->level;
}

framework::DataGrid *TfGiden::grid() const
{
    return d->grid;
}

framework::TaDateEdit *TfGiden::BaslangicTarihi() const
{
    return d->start;
}

framework::TaDateEdit *TfGiden::BitisTarihi() const
{
    return d->end;
}

framework::TaComboEdit *TfGiden::CariKodu() const
{
    return d->account;
}

framework::DbMemo *TfGiden::memo() const
{
    return d->memo;
}

void TfGiden::mastershow()
{
    const QDate today = QDate::currentDate();
    // The period runs from the first to the last day of the month, whose length comes from the
    // calendar: in a leap year's February, from the 1st to the 29th.
    d->start->setDate(QDate(today.year(), today.month(), 1));
    d->end->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    applyLayout();
}

void TfGiden::applyLayout()
{
    // This runs at opening and again after a design change, so the columns of the earlier layout
    // go first.
    d->level.clearColumns();
    framework::GridListeAyarla(session(), &d->level, d->kind.layout);
    framework::GridViewOptions &options = d->level.options();
    // Set after the layout has been applied, so that the list stays read-only whatever options the
    // layout brought.
    options.allowEdit = false;
    options.allowAppend = false;
    options.allowInsert = false;
    options.allowDelete = false;
    showList();
}

void TfGiden::showList()
{
    // Each build of the grid makes its view anew.
    d->grid->setLevel(&d->level);
    // The double click belongs to the view, so it is connected again here; otherwise it would stop
    // working after the next listing.
    if (QTableView *view = d->grid->view(d->level))
        connect(view, &QTableView::doubleClicked, this, [this] { framework::runControlEvent([this] { durum_listele(); }); });
}

void TfGiden::fatura_listele()
{
    const OutgoingListStatement statement =
        outgoingListStatement(d->kind, d->start->date(), d->end->date(), d->account->text());
    // The memo is released before the dataset closes and gets a new statement, and is bound again
    // once the dataset is open and has its fields.
    d->memo->link().bind(nullptr, QString());
    d->qStkFis.close();
    d->qStkFis.setSql(statement.sql, statement.params);
    d->qStkFis.open();
    framework::FormatAyarlaUni(d->qStkFis, session());
    d->memo->link().bind(&d->qStkFis, u"XACIKLAMA2"_s);
    showList();
}

void TfGiden::durum_guncelle()
{
    platform::QueryDataset &list = d->qStkFis;
    if (!list.isActive())
        return;
    {
        // The cursor is held by an optional because not all kinds ask for it. The block ends its
        // life before the closing message, which would otherwise wait for the user under a busy
        // cursor.
        std::optional<framework::WaitCursor> busy;
        if (d->kind.waitCursor)
            busy.emplace();
        const std::optional<services::TransferSession> transfer = services::TransferSession::open(session().installation());
        if (!transfer) {
            // The block has not ended yet here, so the cursor is dropped by hand before the
            // warning.
            busy.reset();
            core::UyariGoster(services::messages::NoConnection);
            return;
        }
        QList<SentDocument> documents;
        // The column positions are looked up once, ahead of the loop over the rows.
        const int fisno = list.fieldByName(u"FISNO"_s).index();
        const int uuid = list.fieldByName(d->kind.uuidColumn).index();
        const int code = list.fieldByName(u"XONAYKOD"_s).index();
        // Records count from 1, so a list of three rows is read as 1, 2 and 3. The values are
        // copied, so the update works without the dataset.
        for (int r = 1; r <= list.recordCount(); ++r)
            documents << SentDocument{list.valueAt(r, fisno).toDouble(), list.valueAt(r, uuid).toString(),
                                      list.valueAt(r, code).toString()};
        // The count of logged rows is not used: the message below also appears when nothing
        // changed. A fault thrown here skips both the message and the new listing, so rows logged
        // before it show at the next listing.
        updateStatuses(session(), d->kind, *transfer, documents);
    }
    core::MesajGoster(messages::StatusesUpdated, u"Bilgi"_s, core::MesajTipi::Tamam);
    // The filter is read again, so dates or an account edited since the last listing take effect
    // here, although the update covered the rows listed before.
    fatura_listele();
}

void TfGiden::durum_listele()
{
    platform::QueryDataset &list = d->qStkFis;
    // An empty list has no current row to take `FISNO` from.
    if (!list.isActive() || list.isEmpty())
        return;
    framework::LookupRequest request;
    request.table = u"KAYITONAYEF"_s;
    request.keyField = u"REFNO"_s;
    request.order = u"REFNO"_s;
    // The event table is shared by the document tables, so `FISNO` is matched together with the
    // table's name in `DOSYA`.
    request.condition = platform::SqlCondition::equals(u"DOSYA"_s, d->kind.table)
                        && platform::SqlCondition::equals(u"FISNO"_s, list.fieldByName(u"FISNO"_s).asFloat());
    // What the user picks there is not used.
    framework::ListedenSec(session(), request);
}

void TfGiden::ListeDizayni()
{
    if (framework::ListeDizaynAc(session(), d->kind.layout, windowTitle() + u" Liste Dizaynı"_s, this)) {
        applyLayout();
        // Listing again is limited to a list already read; before that, the new layout is shown
        // without running a query the user has not asked for.
        if (d->qStkFis.isActive())
            fatura_listele();
    }
}

namespace {

TfGiden *openOutgoing(core::Session &session, const OutgoingKind &kind)
{
    auto *form = new TfGiden(session, kind);
    framework::openChildWindow(form);
    // The form is placed in its window first, then gets its dates and layout; the caller receives
    // it with no list read yet.
    form->mastershow();
    return form;
}

} // namespace

TfGiden *EFGidenAc(core::Session &session)
{
    return openOutgoing(session, OutgoingKind::invoices());
}

TfGiden *EIGidenAc(core::Session &session)
{
    return openOutgoing(session, OutgoingKind::waybills());
}

} // namespace vexa::edocuments
