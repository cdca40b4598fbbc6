/*
 * Lists the source records behind one voucher and opens the chosen one in its own form. The
 * constructor finds the list belonging to the source letter, runs its query with the voucher
 * number bound, and builds the visible columns from the list's layout. A double click positions
 * the dataset on the clicked row, lets sourceRecordOpening() work out the target, and passes that
 * to the registered opener. Grid, level and dataset refer to one another without shared ownership,
 * so the order of teardown matters.
 */
#include "ledger/reports/tfmhentegrefisler.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "ledger/reports/sourcerecords.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

// Members are destroyed in reverse order, so the level goes before the rows it was built on. Keep
// rows declared first.
struct TfmhEntegreFisler::Private
{
    explicit Private(platform::Database &db)
        : rows(db)
    {
    }

    platform::QueryDataset rows;
    std::unique_ptr<framework::GridLevel> level;
};

TfmhEntegreFisler::TfmhEntegreFisler(core::Session &session, const QString &kaynak, double fisNo, QWidget *parent)
    : TfBaseForm(session, parent)
    , cKaynak(kaynak.trimmed())
    , FISNO(fisNo)
    , d(std::make_unique<Private>(session.DBConn))
{
    setObjectName(u"fmhEntegreFisler"_s);
    setWindowTitle(u"Entegrasyon Fişleri"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", u"Çıkış"_s, 0, QSize(75, 47));
    connect(tbCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
    framework::paintInContentColour(session, *this);
    framework::GridRenkAyarla(session, cxGrid1);

    // Without a list for the letter the window keeps its general title and an empty grid. The
    // dataset is then never opened, which cxGrid1DblClick() checks through isActive().
    const SourceList *list = sourceList(cKaynak);
    if (!list)
        return;
    setWindowTitle(list->caption);
    d->rows.setSql(list->sql, {{u"MHFISNO"_s, fisNo}});
    d->rows.open();
    framework::FormatAyarlaUni(d->rows, session);
    // This pass follows FormatAyarlaUni(), so the date-only format is the last one set on the
    // DateTime fields. It changes the display, not the stored value.
    for (int i = 0; i < d->rows.fieldCount(); ++i)
        if (d->rows.field(i).type() == platform::FieldType::DateTime)
            d->rows.field(i).setDisplayFormat(u"dd.MM.yyyy"_s);

    // The layout's columns that the letter's query gives.
    d->level = std::make_unique<framework::GridLevel>(u"cxGrid1DBTableView1"_s, d->rows);
    // A scratch level receives the full layout and is dropped when the constructor ends. If the
    // layout names fields A, B and C and the query returns only A and C, the grid gets A and C, in
    // layout order.
    framework::GridLevel design(u"design"_s, d->rows);
    framework::CxGridListeAyarla(session, &design, nullptr, list->layout);
    for (int i = 0; i < design.columnCount(); ++i)
        if (d->rows.findField(design.column(i).fieldName))
            d->level->addColumn(design.column(i).fieldName, design.column(i).caption, design.column(i).width);
    framework::GridViewOptions readOnly;
    readOnly.allowEdit = false;
    d->level->options() = readOnly;
    cxGrid1->setLevel(d->level.get());
    if (QTableView *view = cxGrid1->view(*d->level))
        connect(view, &QTableView::doubleClicked, this,
                [this](const QModelIndex &index) { framework::runControlEvent([this, index] { cxGrid1DblClick(index.row()); }); });
}

// Left to Qt, the grid would be deleted as a child widget in the base destructor, after d and
// everything it holds had already gone.
TfmhEntegreFisler::~TfmhEntegreFisler()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::QueryDataset &TfmhEntegreFisler::qry() const
{
    return d->rows;
}

void TfmhEntegreFisler::cxGrid1DblClick(int row)
{
    if (!d->rows.isActive() || row < 0 || row >= d->rows.recordCount())
        return;
    // Grid rows count from 0 and record numbers from 1, so the first row is record 1.
    d->rows.setRecNo(row + 1);
    // CFISNO is optional in a letter's query, and 0 is passed when it is absent; REFNO is fetched
    // by name with no such fallback.
    const platform::Field *cFisNo = d->rows.findField(u"CFISNO"_s);
    const std::optional<SourceRecordOpening> opening =
        sourceRecordOpening(session().DBConn, cKaynak, d->rows.fieldByName(u"REFNO"_s).asFloat(),
                            cFisNo ? cFisNo->asFloat() : 0);
    const core::FormOpeners &openers = session().registry().part<core::FormOpeners>();
    // A record with no known target, or one whose opener is not registered, leaves the double
    // click without effect.
    if (!opening || !openers.hasOpener(opening->opener))
        return;
    openers.open(opening->opener, core::OpenerCall{.session = session(),
                                                   .csorgu = opening->csorgu,
                                                   .cActivePage = opening->cActivePage,
                                                   .sender = this,
                                                   .extras = opening->extras});
}

TfmhEntegreFisler *mhEntegreFislerAc(core::Session &session, const QString &cKaynak, double fisNo)
{
    auto *form = new TfmhEntegreFisler(session, cKaynak, fisNo);
    framework::openChildWindow(form);
    return form;
}

} // namespace vexa::ledger
