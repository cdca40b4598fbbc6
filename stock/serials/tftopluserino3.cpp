/*
 * A modal picker runs a query supplied by the bulk entry, shows its serials in a grid and hands
 * back the chosen ones as strings. The first show lists at once, and the button or Enter lists
 * again with the current text. The grid's columns and view are set up after the first successful
 * open and reused from then on, so the handlers must cope with a view that is still null. The
 * choice lives only in the view's selection, which is mapped back to dataset records when it is
 * read.
 */
#include "stock/serials/tftopluserino3.h"

#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "stock/serials/bulkserials.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::stock {

struct Tftopluserino3::Private
{
    Private(core::Session &session, const BulkSerialEntry &entry)
        : session(session)
        , entry(entry)
        , list(session.DBConn)
        , level(u"cxGrid1DBTableView1"_s, list)
    {
    }

    // Held by reference, as is the entry: both must outlive the dialog, since every listing uses
    // the entry again.
    core::Session &session;
    const BulkSerialEntry &entry;
    // Must stay declared before `level`, which is constructed over it; members are built in this
    // order and destroyed in reverse.
    platform::QueryDataset list;
    framework::GridLevel level;
    // Null until a first listing has opened and the grid has given its view.
    QTableView *view = nullptr;
};

Tftopluserino3::Tftopluserino3(core::Session &session, const BulkSerialEntry &entry, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(session, entry))
{
    setObjectName(u"ftopluserino3"_s);
    setWindowTitle(u"Çoklu Seri No Seçim"_s);
    setModal(true);
    resize(480, 460);
    framework::paintInContentColour(session, *this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    btnTamam = framework::addFormButton(ToolBar1, session, "btnTamam", u"Tamam"_s, 2, QSize(80, 47));
    btnCikis = framework::addFormButton(ToolBar1, session, "btnCikis", u"Çıkış"_s, 6, QSize(80, 47));
    connect(btnTamam, &QAction::triggered, this, &QDialog::accept);
    connect(btnCikis, &QAction::triggered, this, &QDialog::reject);
    layout->addWidget(ToolBar1);

    auto *filter = new QHBoxLayout;
    filter->setContentsMargins(10, 8, 10, 8);
    filter->addWidget(new QLabel(u"Seri No :"_s, this));
    edtSeriNo = new QLineEdit(this);
    edtSeriNo->setObjectName(u"edtSeriNo"_s);
    filter->addWidget(edtSeriNo, 1);
    filter->addWidget(new QLabel(u"(İçinde geçenler listelenir)"_s, this));
    auto *listele = new QPushButton(u"Listele"_s, this);
    listele->setObjectName(u"btnListele"_s);
    // Buttons in a QDialog are auto-default otherwise, and Enter in the serial edit would then
    // press one of them as well as emit returnPressed.
    listele->setAutoDefault(false);
    connect(listele, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { ListeleClick(); }); });
    connect(edtSeriNo, &QLineEdit::returnPressed, this, [this] { framework::runControlEvent([this] { ListeleClick(); }); });
    filter->addWidget(listele);
    layout->addLayout(filter);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 4, 10, 8);
    auto *all = new QPushButton(u"Tümünü Seç"_s, this);
    all->setObjectName(u"btnTumunuSec"_s);
    all->setAutoDefault(false);
    connect(all, &QPushButton::clicked, this, [this] { TumunuSecClick(); });
    auto *none = new QPushButton(u"Tüm.Kaldır"_s, this);
    none->setObjectName(u"btnTumunuKaldir"_s);
    none->setAutoDefault(false);
    connect(none, &QPushButton::clicked, this, [this] { TumunuKaldirClick(); });
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    layout->addLayout(buttons);
}

Tftopluserino3::~Tftopluserino3() = default;

void Tftopluserino3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Lists only while no list is open, so showing the dialog again keeps the rows and the
    // selection, and a listing that did not open is tried again.
    if (!d->list.isActive())
        framework::runControlEvent([this] { ListeleClick(); });
}

void Tftopluserino3::ListeleClick()
{
    // Built before the old list is closed: if this throws, the rows on screen stay open.
    const SerialListStatement statement = d->entry.serialsInStock(edtSeriNo->text());
    d->list.close();
    d->list.setSql(statement.sql, statement.params);
    d->list.open();
    // No columns yet marks the first run. The layout is applied after open(), and later runs keep
    // the same columns and view.
    if (d->level.columnCount() == 0) {
        framework::GridListeAyarla(d->session, &d->level, u"L_TMPSERINO"_s);
        cxGrid1->setLevel(&d->level);
        d->view = cxGrid1->view(d->level);
        if (d->view) {
            d->view->setSelectionMode(QAbstractItemView::MultiSelection);
            d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
        }
    }
    // A new list starts with nothing chosen, its current row included.
    if (d->view)
        d->view->clearSelection();
}

void Tftopluserino3::TumunuSecClick()
{
    if (d->view)
        d->view->selectAll();
}

void Tftopluserino3::TumunuKaldirClick()
{
    if (d->view)
        d->view->clearSelection();
}

QStringList Tftopluserino3::selectedSerials() const
{
    QStringList serials;
    if (!d->view || !d->list.isActive())
        return serials;
    // The selection model does not promise row order, so the rows are sorted to return the serials
    // as listed. Choosing rows 4, 0, 2 gives 0, 2, 4.
    QList<int> rows;
    for (const QModelIndex &index : d->view->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    const int column = d->list.fieldByName(u"SERINO"_s).index();
    // View rows count from 0 but valueAt() counts records from 1, so view row 0 reads record 1.
    for (const int row : rows)
        serials << d->list.valueAt(row + 1, column).toString();
    return serials;
}

QStringList topluserino3Ac(core::Session &session, const BulkSerialEntry &entry, QWidget *parent)
{
    // The selection is read after exec() returns but while the dialog still exists. An empty
    // result means either a cancel or "Tamam" with nothing selected; the caller cannot tell them
    // apart.
    Tftopluserino3 dialog(session, entry, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedSerials() : QStringList();
}

} // namespace vexa::stock
