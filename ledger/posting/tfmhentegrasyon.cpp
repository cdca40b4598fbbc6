/*
 * Drives a posting batch from a window: the user sets dates and options, lists the records of one
 * kind, selects among them and starts the run. PostingBatch holds the state, and the controls and
 * three memory datasets mirror it, so the handlers change the batch first and then redraw from it.
 * btnlisteleClick passes the options on and locks them, btnfisolusturClick runs the batch and
 * shows its log, and JvImgBtn1Click starts over. Grid row numbers serve as indexes into the
 * batch's lists, so the datasets must keep the batch's order.
 */
#include "ledger/posting/tfmhentegrasyon.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/posting/postingbatch.h"
#include "ledger/posting/postingkinds.h"
#include "ledger/posting/postingtexts.h"
#include "ledger/reports/sourcerecords.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/sqlcondition.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

/// The type of a list column by its first value that is not null.
platform::FieldType fieldTypeOf(const PostingList &list, int column)
{
    // The first value found decides and later ones are not compared: a column holding null, null,
    // 12.5 becomes Float. A column of nulls, or a list without rows, falls through to Text.
    for (const PostingList::Row &r : list.rows) {
        const QVariant &v = r.values.at(column);
        if (v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::Double:
            return platform::FieldType::Float;
        case QMetaType::Int:
        case QMetaType::LongLong:
            return platform::FieldType::Integer;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return platform::FieldType::DateTime;
        default:
            return platform::FieldType::Text;
        }
    }
    return platform::FieldType::Text;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setMinimumWidth(180);
    return box;
}

} // namespace

// Members are built in the order they are declared and destroyed in reverse, so the datasets must
// stay above the grid levels that are constructed on them.
struct TfmhEntegrasyon::Private
{
    Private(core::Session &session, int nIslem)
        : batch(session, nIslem)
        , list(u"cxGrid1DBTableView1"_s, qchM)
        , warnings(u"cxGridUyariDBTableView1"_s, tmpUyari)
        , messages(u"cxGridMesajDBTableView1"_s, tmpMesaj)
    {
    }

    PostingBatch batch;
    platform::MemoryDataset qchM;
    platform::MemoryDataset tmpUyari;
    platform::MemoryDataset tmpMesaj;
    framework::GridLevel list;
    framework::GridLevel warnings;
    framework::GridLevel messages;
};

TfmhEntegrasyon::TfmhEntegrasyon(core::Session &session, int nIslem, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session, nIslem))
{
    setObjectName(u"fmhEntegrasyon"_s);
    setWindowTitle(u"Muhasebe Entegrasyon"_s);
    // The window deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 700);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbTumunuSec = framework::addFormButton(ToolBar1, session, "tbTumunuSec", u"Tümünü Seç"_s, 44, button);
    tbTumunuKaldir = framework::addFormButton(ToolBar1, session, "tbTumunuKaldir", u"Tümünü Kaldır"_s, 45, button);
    tbExcelListe = framework::addFormButton(ToolBar1, session, "tbExcelListe", u"Excel (Liste)"_s, 39, button);
    tbExcelUyari = framework::addFormButton(ToolBar1, session, "tbExcelUyari", u"Excel (Uyarı)"_s, 39, button);
    tbExcelMesaj = framework::addFormButton(ToolBar1, session, "tbExcelMesaj", u"Excel (Mesaj)"_s, 39, button);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", u"Çıkış"_s, 0, button);
    connect(tbTumunuSec, &QAction::triggered, this, [this] { framework::runControlEvent([this] { TopluSec(u"E"_s); }); });
    connect(tbTumunuKaldir, &QAction::triggered, this, [this] { framework::runControlEvent([this] { TopluSec(u"H"_s); }); });
    // Inside the lambda the plain name would mean the constructor's parameter, which is not
    // captured; this->session() reaches the form's own accessor.
    connect(tbExcelListe, &QAction::triggered, this, [this] { framework::runControlEvent([this] { framework::ExportCxGridToXls(this->session(), d->list); }); });
    connect(tbExcelUyari, &QAction::triggered, this, [this] { framework::runControlEvent([this] { framework::ExportCxGridToXls(this->session(), d->warnings); }); });
    connect(tbExcelMesaj, &QAction::triggered, this, [this] { framework::runControlEvent([this] { framework::ExportCxGridToXls(this->session(), d->messages); }); });
    connect(tbCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);

    auto *top = new QGridLayout;
    top->setContentsMargins(10, 6, 10, 6);
    auto *title = new QLabel(u"Entegrasyona Girecek İşlem"_s, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lblIslem = new QLabel(this);
    lblIslem->setObjectName(u"lblIslem"_s);
    lblIslem->setFont(bold);
    top->addWidget(title, 0, 0);
    top->addWidget(lblIslem, 0, 1, 1, 3);
    dtTarih1 = new framework::TaDateEdit(this);
    dtTarih1->setObjectName(u"dtTarih1"_s);
    dtTarih2 = new framework::TaDateEdit(this);
    dtTarih2->setObjectName(u"dtTarih2"_s);
    top->addWidget(new QLabel(u"Başlangıç Tarihi"_s, this), 1, 0);
    top->addWidget(dtTarih1, 1, 1);
    top->addWidget(new QLabel(u"Bitiş Tarihi"_s, this), 2, 0);
    top->addWidget(dtTarih2, 2, 1);
    // The item lists come from PostingBatch because the batch stores the chosen positions as plain
    // indexes; mastershow and readOptions pass them on without any mapping.
    cmbGrup = combo(this, "cmbGrup", PostingBatch::periodItems());
    cmbSatir = combo(this, "cmbSatir", PostingBatch::mergeItems());
    cmbDoviz = combo(this, "cmbDoviz", PostingBatch::currencyItems());
    top->addWidget(new QLabel(u"Muhasebeleştirme Periyodu"_s, this), 1, 2);
    top->addWidget(cmbGrup, 1, 3);
    top->addWidget(new QLabel(u"Fiş Satır Birleştirme"_s, this), 2, 2);
    top->addWidget(cmbSatir, 2, 3);
    top->addWidget(new QLabel(u"Döviz Gruplaması Yapılsınmı?"_s, this), 3, 2);
    top->addWidget(cmbDoviz, 3, 3);
    top->addWidget(new QLabel(u"Hayır ise; Fiş satır birleştirmede döviz değeri yerine TL değeri baz alınır,"_s, this), 4, 2, 1, 3);
    top->addWidget(new QLabel(u"Evet ise döviz kodu ve kur dikkate alınarak gruplanır"_s, this), 5, 2, 1, 3);
    btnlistele = new QPushButton(u"Listele"_s, this);
    btnlistele->setObjectName(u"btnlistele"_s);
    btnfisolustur = new QPushButton(u"Muhasebe Fişlerini Oluştur"_s, this);
    btnfisolustur->setObjectName(u"btnfisolustur"_s);
    JvImgBtn1 = new QPushButton(u"Yeni Sorgu"_s, this);
    JvImgBtn1->setObjectName(u"JvImgBtn1"_s);
    top->addWidget(btnlistele, 1, 4);
    top->addWidget(btnfisolustur, 2, 4);
    top->addWidget(JvImgBtn1, 3, 4);
    top->setColumnStretch(5, 1);
    connect(btnlistele, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnlisteleClick(); }); });
    connect(btnfisolustur, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnfisolusturClick(); }); });
    connect(JvImgBtn1, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { JvImgBtn1Click(); }); });
    layout->addLayout(top);

    auto *split = new QSplitter(Qt::Vertical, this);
    cxGrid1 = new framework::DataGrid(split);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    auto *bottom = new QSplitter(Qt::Horizontal, split);
    gridUyari = new framework::DataGrid(bottom);
    gridUyari->setObjectName(u"gridUyari"_s);
    gridMesaj = new framework::DataGrid(bottom);
    gridMesaj->setObjectName(u"gridMesaj"_s);
    split->setSizes({400, 250});
    layout->addWidget(split, 1);

    // showLog fills these datasets by position, so UYARI must stay field 0 and REFNO field 1.
    d->tmpUyari.addField(u"UYARI"_s, platform::FieldType::Text, 200);
    d->tmpUyari.addField(u"REFNO"_s, platform::FieldType::Float, 0);
    d->tmpUyari.open();
    d->tmpMesaj.addField(u"UYARI"_s, platform::FieldType::Text, 200);
    d->tmpMesaj.open();
    d->warnings.addColumn(u"UYARI"_s, u"Uyarı"_s, 420);
    d->warnings.addColumn(u"REFNO"_s, u"RefNo"_s, 80);
    d->messages.addColumn(u"UYARI"_s, u"Mesajlar"_s, 300);
    // Nothing is typed into the grids. The selection changes through listDblClick and TopluSec,
    // which tell the batch as well as the dataset.
    framework::GridViewOptions readOnly;
    readOnly.allowEdit = false;
    d->warnings.options() = readOnly;
    d->messages.options() = readOnly;
    d->list.options() = readOnly;
    // The columns of the two log grids are fixed, so their levels are set once here. cxGrid1 gets
    // its level in showList, since its columns depend on the listed records.
    gridUyari->setLevel(&d->warnings);
    gridMesaj->setLevel(&d->messages);
    if (QTableView *view = gridUyari->view(d->warnings))
        connect(view, &QTableView::doubleClicked, this,
                [this](const QModelIndex &index) { framework::runControlEvent([this, index] { warningDblClick(index.row()); }); });
}

// Left to Qt, the child widgets would be deleted by the QWidget base destructor, which runs after
// the member d is already gone.
TfmhEntegrasyon::~TfmhEntegrasyon()
{
    // The grids go before the levels and the rows they show.
    delete cxGrid1;
    delete gridUyari;
    delete gridMesaj;
}

PostingBatch &TfmhEntegrasyon::batch() const
{
    return d->batch;
}

// Copies the batch's values into the controls, the reverse of readOptions. It also unlocks the
// options, so it suits a form whose batch has not been listed yet.
void TfmhEntegrasyon::mastershow()
{
    framework::paintInContentColour(session(), *this);
    framework::GridRenkAyarla(session(), cxGrid1);
    framework::GridRenkAyarla(session(), gridUyari);
    framework::GridRenkAyarla(session(), gridMesaj);
    const PostingBatch &b = d->batch;
    lblIslem->setText(b.kind().caption);
    dtTarih1->setDate(b.from);
    dtTarih2->setDate(b.to);
    cmbGrup->setCurrentIndex(b.periodIndex);
    cmbSatir->setCurrentIndex(b.mergeIndex);
    cmbDoviz->setCurrentIndex(b.currencyIndex);
    lockOptions(false);
}

void TfmhEntegrasyon::lockOptions(bool locked)
{
    // A braced list in a range-for needs one common element type, hence the casts to QWidget. The
    // buttons are not in the list and stay usable while the options are locked.
    for (QWidget *w : {static_cast<QWidget *>(dtTarih1), static_cast<QWidget *>(dtTarih2), static_cast<QWidget *>(cmbGrup),
                       static_cast<QWidget *>(cmbSatir), static_cast<QWidget *>(cmbDoviz)})
        w->setEnabled(!locked);
}

// Called just before listing, so between listings the batch keeps the options its list was made
// with, not whatever the controls show.
void TfmhEntegrasyon::readOptions()
{
    PostingBatch &b = d->batch;
    b.from = dtTarih1->date();
    b.to = dtTarih2->date();
    b.periodIndex = cmbGrup->currentIndex();
    b.mergeIndex = cmbSatir->currentIndex();
    b.currencyIndex = cmbDoviz->currentIndex();
}

void TfmhEntegrasyon::btnlisteleClick()
{
    readOptions();
    // When list() returns false, the grid and the locks stay as they were.
    if (!d->batch.list())
        return;
    showList();
    lockOptions(true);
}

// Rebuilds the list grid from the batch in three steps: the dataset's fields and rows, the
// columns, then the grid's level. It also serves to empty the grid when the batch no longer holds
// a list.
void TfmhEntegrasyon::showList()
{
    platform::MemoryDataset &rows = d->qchM;
    // The grid lets go of the level first, because the fields and columns beneath it are about to
    // be removed.
    cxGrid1->setLevel(nullptr);
    {
        // The hold ends with this block, before the columns are built and the grid is given its
        // level again.
        const platform::HeldControls held(rows);
        rows.close();
        rows.clearFields();
        const PostingList &list = d->batch.records();
        if (d->batch.listed()) {
            rows.addField(u"SEC"_s, platform::FieldType::Text, 1);
            rows.addField(u"XGRUP"_s, platform::FieldType::Float, 0);
            rows.addField(u"BELGENO"_s, platform::FieldType::Text, 60);
            // Three fixed fields come first, so list column i is field 3 + i; column 2 of the
            // list, for example, is field 5. The fill loop below counts the same way.
            for (int i = 0; i < list.columns.size(); ++i)
                rows.addField(list.columns[i], fieldTypeOf(list, i));
            rows.open();
            for (const PostingList::Row &r : list.rows) {
                rows.append();
                rows.field(0).setValue(r.SEC ? u"E"_s : u"H"_s);
                // A record without a group leaves the field unset, so it does not look like one of
                // group 0.
                if (r.XGRUP)
                    rows.field(1).setValue(double(*r.XGRUP));
                rows.field(2).setValue(r.BELGENO);
                for (int i = 0; i < list.columns.size(); ++i)
                    rows.field(3 + i).setValue(r.values.value(i));
                rows.post();
            }
            rows.first();
        }
    }
    d->list.clearColumns();
    // Without a listed batch the dataset was closed above and not reopened; the grid then stays
    // without a level.
    if (!rows.isActive())
        return;
    // A throwaway level takes the layout of the record kind, and its columns are then copied one
    // by one. This lets Seçim and Grup stand first with fixed captions, whatever the layout says.
    framework::GridLevel design(u"design"_s, rows);
    framework::CxGridListeAyarla(session(), &design, nullptr, d->batch.kind().layout);
    d->list.addColumn(u"SEC"_s, u"Seçim"_s, 50);
    d->list.addColumn(u"XGRUP"_s, u"Grup"_s, 50);
    // SEC and XGRUP were added above, so a layout that names them too, in any letter case, must
    // not bring them in a second time.
    for (int i = 0; i < design.columnCount(); ++i)
        if (design.column(i).fieldName.compare(u"XGRUP"_s, Qt::CaseInsensitive) != 0
            && design.column(i).fieldName.compare(u"SEC"_s, Qt::CaseInsensitive) != 0)
            d->list.addColumn(design.column(i).fieldName, design.column(i).caption, design.column(i).width);
    framework::GridViewOptions readOnly;
    readOnly.allowEdit = false;
    d->list.options() = readOnly;
    // Set last, when the fields, rows and columns are complete; the view asked for below belongs
    // to this level.
    cxGrid1->setLevel(&d->list);
    if (QTableView *view = cxGrid1->view(d->list))
        connect(view, &QTableView::doubleClicked, this,
                [this](const QModelIndex &index) { framework::runControlEvent([this, index] { listDblClick(index.row()); }); });
}

// Shows the whole log of the batch, not just what was added since the last call.
void TfmhEntegrasyon::showLog()
{
    const platform::HeldControls heldWarnings(d->tmpUyari);
    const platform::HeldControls heldMessages(d->tmpMesaj);
    // Closed and reopened before filling, since the loop appends every warning again. Rows left
    // from an earlier call would shift the row numbers that warningDblClick uses as indexes into
    // the log.
    d->tmpUyari.close();
    d->tmpUyari.open();
    for (const PostingWarning &w : d->batch.log.warnings()) {
        d->tmpUyari.append();
        d->tmpUyari.field(0).setValue(w.UYARI);
        d->tmpUyari.field(1).setValue(w.REFNO);
        d->tmpUyari.post();
    }
    d->tmpMesaj.close();
    d->tmpMesaj.open();
    for (const QString &m : d->batch.log.messages()) {
        d->tmpMesaj.append();
        d->tmpMesaj.field(0).setValue(m);
        d->tmpMesaj.post();
    }
}

void TfmhEntegrasyon::listDblClick(int row)
{
    if (!d->batch.listed() || row < 0 || row >= d->batch.records().rows.size())
        return;
    // The batch turns the selection over and the new mark is read back from it, so the grid shows
    // what the run will see.
    d->batch.toggle(row);
    // Rows count from 0 and record numbers from 1: grid row 0 is batch row 0 and record 1.
    d->qchM.setRecNo(row + 1);
    d->qchM.edit();
    d->qchM.field(0).setValue(d->batch.records().rows[row].SEC ? u"E"_s : u"H"_s);
    d->qchM.post();
}

// The batch selects for "E" and deselects for any other text, while cSec itself is written into
// the rows. Callers should therefore pass just "E" or "H".
void TfmhEntegrasyon::TopluSec(const QString &cSec)
{
    if (!d->batch.listed())
        return;
    d->batch.selectAll(cSec == u"E");
    // The loop moves the dataset's cursor through every record, so the current one is remembered
    // and restored afterwards.
    const int current = d->qchM.recNo();
    {
        const platform::HeldControls held(d->qchM);
        for (int r = 1; r <= d->qchM.recordCount(); ++r) {
            d->qchM.setRecNo(r);
            d->qchM.edit();
            d->qchM.field(0).setValue(cSec);
            d->qchM.post();
        }
        // With one record the cursor already stands on it, and with none there is nothing to
        // return to.
        if (d->qchM.recordCount() >= 2)
            d->qchM.setRecNo(current);
    }
}

void TfmhEntegrasyon::btnfisolusturClick()
{
    if (!d->batch.listed())
        return;
    const bool wasListed = d->batch.listed();
    d->batch.run();
    // A run can end the listing, and the list grid is then emptied. The options stay locked until
    // JvImgBtn1Click or mastershow frees them.
    if (wasListed && !d->batch.listed())
        showList();
    // Shown whatever the outcome, since the reasons for a failed run are found in the log.
    showLog();
}

// The dates and options keep their values and are merely unlocked. The warning and message grids
// are not refilled here, so they still show the last run.
void TfmhEntegrasyon::JvImgBtn1Click()
{
    d->batch.newQuery();
    showList();
    lockOptions(false);
}

void TfmhEntegrasyon::warningDblClick(int row)
{
    const QList<PostingWarning> &warnings = d->batch.log.warnings();
    // A REFNO of 0 means that the warning belongs to no single record; VoucherAssembly, for
    // instance, passes 0 with its closing warning when a write fails.
    if (row < 0 || row >= warnings.size() || warnings[row].REFNO == 0)
        return;
    // A warning names one record of the kind; the transfers' vouchers and
    // the invoices open nothing from it.
    const PostingKind &kind = d->batch.kind();
    if (kind.rule == PostingRule::AccountTransfers || kind.rule == PostingRule::Invoices)
        return;
    const std::optional<SourceRecordOpening> opening = sourceRecordOpening(session().DBConn, kind.kaynak, warnings[row].REFNO, 0);
    const core::FormOpeners &openers = session().registry().part<core::FormOpeners>();
    // Nothing happens when no opening is found for the record or when no form is registered under
    // the opener's name.
    if (!opening || !openers.hasOpener(opening->opener))
        return;
    openers.open(opening->opener,
                 core::OpenerCall{.session = session(), .csorgu = opening->csorgu, .sender = this, .extras = opening->extras});
}

PostingBatchOpening PostingBatchOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(PostingBatchOpening{.nIslem = a.number<int>(u"nIslem"_s)});
}

TfmhEntegrasyon *mhEntegrasyonAc(core::Session &session, const PostingBatchOpening &opening)
{
    const int nIslem = opening.nIslem;
    // Checked before the form is built, so a kind that is not listed gets the notice and no
    // window. Callers must be ready for a null result.
    if (!postingKindListed(nIslem)) {
        core::notYetAvailable();
        return nullptr;
    }
    auto *form = new TfmhEntegrasyon(session, nIslem);
    // The form is placed in its window before mastershow fills and colours it.
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

} // namespace vexa::ledger
