/*
 * Lists the help folder's PDF names in a grid over an in-memory dataset and opens the one that is
 * double-clicked. YardimDosyalariAc opens the window first and calls MasterShow after it, because
 * MasterShow centres the list by the window's width. MasterShow then fills the dataset and only
 * afterwards gives the grid its level.
 */
#include "shell/desktop/tfyardimdosyalari.h"

#include "framework/desktop/desktoproutines.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "shell/desktop/helpfiles.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace vexa::shell {

namespace {

constexpr int NameLength = 500;

} // namespace

// `level` is built on `files`, so `files` must stay declared first: it is then created earlier and
// destroyed later.
struct TfYardimDosyalari::Private
{
    platform::MemoryDataset files;
    framework::GridLevel level{QStringLiteral("cxGrid1DBTableView1"), files};
};

TfYardimDosyalari::TfYardimDosyalari(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("fYardimDosyalari"));
    setWindowTitle(QStringLiteral("Yardım Dosyaları"));
    resize(900, 560);
    d->files.addField(QStringLiteral("ACIKLAMA"), platform::FieldType::Text, NameLength);
    d->level.addColumn(QStringLiteral("ACIKLAMA"), QStringLiteral("Dosya Adı"), ListWidth - 20);

    auto *row = new QHBoxLayout(this);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    row->addWidget(Panel3);
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setMaximumWidth(ListWidth);
    row->addWidget(cxGrid1, 1);
    row->addStretch(0);
}

// Left to QWidget, the grid would be deleted only after `d`, since members are destroyed before
// the base class.
TfYardimDosyalari::~TfYardimDosyalari()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::MemoryDataset &TfYardimDosyalari::dbYardim() const
{
    return d->files;
}

void TfYardimDosyalari::MasterShow()
{
    cYardimPath = yardimPath(session());
    // In a window 900 wide the panel gets (900 - 500) / 2 = 200; in one narrower than the list it
    // gets 0 instead of a negative width.
    Panel3->setFixedWidth(qMax(0, qRound((width() - ListWidth) / 2.0)));
    d->files.close();
    d->files.open();
    YardimAllFiles(cYardimPath);
    // Appending leaves the last name current, so the list is put back to its first.
    d->files.first();
    cxGrid1->setLevel(&d->level);
    if (QTableView *view = cxGrid1->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->horizontalHeader()->setStretchLastSection(true);
        // Meant to run once for a form: connecting the same view again would open the file twice
        // for one double click.
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { cxGrid1DBTableView1DblClick(); }); });
    }
}

void TfYardimDosyalari::YardimAllFiles(const QString &folder)
{
    // The qualifier picks the free function that reads the folder; the plain name would find this
    // method.
    for (const QString &name : shell::YardimAllFiles(folder)) {
        d->files.append();
        d->files.fieldByName(QStringLiteral("ACIKLAMA")).setValue(name);
        d->files.post();
    }
}

void TfYardimDosyalari::cxGrid1DBTableView1DblClick()
{
    if (d->files.isEmpty())
        return;
    const QString name = d->files.fieldByName(QStringLiteral("ACIKLAMA")).asString();
    // The names date from when the list was filled, so the file is looked for again at the click;
    // if it has gone, nothing happens.
    if (QFileInfo::exists(QDir(cYardimPath).filePath(name)))
        framework::DosyaAc(cYardimPath, name);
}

void TfYardimDosyalari::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window and is not passed on to the base form.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfBaseForm::keyPressEvent(event);
}

TfYardimDosyalari *YardimDosyalariAc(core::Session &session)
{
    auto *form = new TfYardimDosyalari(session);
    framework::openChildWindow(form);
    form->MasterShow();
    return form;
}

} // namespace vexa::shell
