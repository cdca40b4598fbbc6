/*
 * Runs a modal picker in which quantities are typed into a grid of stock rows and then handed to a
 * document. The product pick owns the rows and the list design, the grid level turns them into
 * columns and groups, and the grid shows that level. Typed quantities stay with the pick until the
 * dialog is accepted; the opening function at the end then transfers them to the sink. The level
 * has to be off the grid while its columns are rebuilt and before it is destroyed.
 */
#include "stock/lines/tfteklifstoksecim.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/desktop/formpositions.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/groupbybox.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "stock/lines/documentlinesink.h"
#include "stock/status/tfstokbilgi.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

// Outermost group first: this order decides the nesting, whatever order the design gives the
// columns.
const QStringList GroupColumns{u"SGRUP1"_s, u"OK1"_s, u"OK2"_s};

} // namespace

// The level is built over the pick's list, so the pick must stay declared before it: members are
// initialised in this order and destroyed in reverse.
struct TfTeklifStokSecim::Private
{
    Private(core::Session &session, PickSender sender)
        : session(session)
        , sender(sender)
        , pick(session, sender)
        , level(u"cxGrid1DBTableView1"_s, pick.list())
    {
    }

    core::Session &session;
    PickSender sender;
    ProductPick pick;
    framework::GridLevel level;
    bool shown = false;
};

TfTeklifStokSecim::TfTeklifStokSecim(core::Session &session, PickSender FSenderFormA, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(session, FSenderFormA))
{
    setObjectName(u"fTeklifStokSecim"_s);
    setWindowTitle(u"Ürün Seçim Ekranı"_s);
    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    const auto button = [this, toolbar](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // In a QDialog push buttons are auto-default unless told otherwise, and Enter in a search
        // field would then press one of them, such as "Aktar".
        b->setAutoDefault(false);
        toolbar->addWidget(b);
        return b;
    };
    btnAktar = button(u"Aktar"_s, "btnAktar");
    btnGrupAc = button(u"Grupları Aç"_s, "btnGrupAc");
    btnGrupKapat = button(u" Grupları Kapat "_s, "btnGrupKapat");
    btnListDiz = button(u"Liste Dizaynı"_s, "btnListDiz");
    btnCikis = button(u"Çıkış"_s, "btnCikis");
    toolbar->addStretch();
    layout->addLayout(toolbar);
    auto *search = new QHBoxLayout;
    edtStokAra = new QLineEdit(this);
    edtStokAra->setObjectName(u"edtStokAra"_s);
    edtGrupAra = new QLineEdit(this);
    edtGrupAra->setObjectName(u"edtGrupAra"_s);
    search->addWidget(new QLabel(u"Stok Kod ara"_s, this));
    search->addWidget(edtStokAra);
    search->addWidget(new QLabel(u"Grup Kod ara"_s, this));
    search->addWidget(edtGrupAra);
    search->addStretch();
    layout->addLayout(search);

    framework::GridViewOptions &options = d->level.options();
    options.autoEdit = true;
    options.indicator = true;
    options.allowEdit = true;
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    groupBox = new framework::GroupByBox(*cxGrid1, this);
    layout->addWidget(groupBox);
    layout->addWidget(cxGrid1, 1);
    lblKayit = new QLabel(this);
    lblKayit->setObjectName(u"lblKayit"_s);
    layout->addWidget(lblKayit);
    resize(900, 620);

    auto *stockStatus = new QAction(u"Stok Bilgi"_s, this);
    stockStatus->setObjectName(u"StokBilgi1"_s);
    stockStatus->setShortcut(QKeySequence(Qt::Key_F8));
    stockStatus->setShortcutContext(Qt::WindowShortcut);
    // The window holds the action so that F8 works wherever the focus is; the grid holds the same
    // action so that its context menu lists it.
    addAction(stockStatus);
    cxGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    cxGrid1->addAction(stockStatus);

    // Adapts a handler without arguments to signals that carry some (the checked flag, the changed
    // text) and runs it inside runControlEvent.
    const auto run = [this](void (TfTeklifStokSecim::*handler)()) {
        return [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); };
    };
    connect(btnAktar, &QPushButton::clicked, this, run(&TfTeklifStokSecim::btnAktarClick));
    connect(btnGrupAc, &QPushButton::clicked, this, run(&TfTeklifStokSecim::btnGrupAcClick));
    connect(btnGrupKapat, &QPushButton::clicked, this, run(&TfTeklifStokSecim::btnGrupKapatClick));
    connect(btnListDiz, &QPushButton::clicked, this, run(&TfTeklifStokSecim::btnListDizClick));
    connect(btnCikis, &QPushButton::clicked, this, run(&TfTeklifStokSecim::btnCikisClick));
    connect(stockStatus, &QAction::triggered, this, run(&TfTeklifStokSecim::StokBilgi1Click));
    connect(edtStokAra, &QLineEdit::textChanged, this, run(&TfTeklifStokSecim::edtStokAraChange));
    connect(edtGrupAra, &QLineEdit::textChanged, this, run(&TfTeklifStokSecim::edtGrupAraChange));
    // A kept quantity reads the list again once the grid has let go of the
    // row it wrote.
    d->pick.quantityStored = [this] {
        // The dialog is the timer's context object, so a read still pending when the dialog is
        // destroyed is dropped instead of running on a dead object.
        QTimer::singleShot(0, this, [this] { framework::runControlEvent([this] { SorguAc(); }); });
    };
    // Columns, rows and the collapsed state are ready before the grid gets the level; the group
    // box is synced last, when the grid has its groups.
    buildColumns();
    SorguAc();
    d->level.setGroupsExpanded(false);
    cxGrid1->setLevel(&d->level);
    groupBox->sync();
}

TfTeklifStokSecim::~TfTeklifStokSecim()
{
    // The level dies with the members, before the QDialog base deletes its child widgets, so the
    // grid would otherwise still point at a destroyed level.
    cxGrid1->setLevel(nullptr);
}

ProductPick &TfTeklifStokSecim::pick() const
{
    return d->pick;
}

void TfTeklifStokSecim::buildColumns()
{
    platform::Dataset &rows = d->pick.list();
    framework::FormatAyarlaUni(rows, d->session);
    rows.fieldByName(u"TMIKTAR"_s).setDisplayFormat(framework::numberFormat(d->session.slot<core::Formats>().StkMikDec));
    framework::GridLevel &level = d->level;
    level.clearColumns();
    const framework::ListLayout &layout = d->pick.layout();
    bool quantity = false;
    for (const framework::ListColumn &c : layout.columns)
        quantity = quantity || c.field.compare(u"TMIKTAR"_s, Qt::CaseInsensitive) == 0;
    // A design that leaves the quantity out still gets it, as the first column, because it is the
    // one column that takes typing.
    if (!quantity)
        level.addColumn(u"TMIKTAR"_s, u"Miktar"_s, 70);
    for (const framework::ListColumn &c : layout.columns) {
        const QString field = c.field.toUpper();
        // A design may name a column the list does not have; it is skipped.
        if (!d->pick.list().findField(field))
            continue;
        framework::GridColumn &column = level.addColumn(field, c.caption, c.width);
        column.readOnly = field != QLatin1String("TMIKTAR");
    }
    // Without a design the list's own fields become read-only columns in field order. TMIKTAR is
    // left out here because it was already added above.
    if (layout.columns.isEmpty())
        for (int i = 0; i < d->pick.list().fieldCount(); ++i)
            if (const QString name = d->pick.list().field(i).name(); name != QLatin1String("TMIKTAR"))
                level.addColumn(name).readOnly = true;
    // The stock's groups that the design shows are the grouping levels, in
    // their order, and leave the rows.
    std::vector<int> groups;
    // A group column missing from the level is passed over: with SGRUP1 and OK2 shown but not OK1,
    // the rows are grouped two levels deep, OK2 inside SGRUP1.
    for (const QString &group : GroupColumns)
        if (const int column = level.findColumn(group); column >= 0) {
            level.column(column).visible = false;
            groups.push_back(column);
        }
    level.setGroupColumns(groups);
}

void TfTeklifStokSecim::SorguAc()
{
    d->pick.SorguAc();
    lblKayit->setText(u"Kayıt Sayısı : "_s + QString::number(d->pick.list().recordCount()));
}

void TfTeklifStokSecim::btnAktarClick()
{
    // A quantity still in edit is posted first, so that it is part of the list when the caller
    // transfers it after the dialog closes.
    if (d->pick.list().isEditing())
        d->pick.list().post();
    accept();
}

void TfTeklifStokSecim::btnGrupAcClick()
{
    d->level.setGroupsExpanded(true);
    cxGrid1->rebuild();
}

void TfTeklifStokSecim::btnGrupKapatClick()
{
    d->level.setGroupsExpanded(false);
    cxGrid1->rebuild();
}

void TfTeklifStokSecim::btnListDizClick()
{
    if (!framework::ListeDizaynAc(d->session, pickDesign(d->sender), windowTitle() + u" Liste Dizaynı"_s, this))
        return;
    // The grid lets go of the level before its columns are cleared and gets it back after the new
    // read. A cancelled design editor returns above and leaves everything as it was.
    cxGrid1->setLevel(nullptr);
    d->pick.readDesign();
    buildColumns();
    SorguAc();
    cxGrid1->setLevel(&d->level);
    groupBox->sync();
}

void TfTeklifStokSecim::btnCikisClick()
{
    reject();
}

void TfTeklifStokSecim::StokBilgi1Click()
{
    const platform::Dataset &rows = d->pick.list();
    if (rows.isActive() && !rows.isEmpty())
        stokbilgiAc(d->session, {.cStokKod = rows.fieldByName(u"STOKKOD"_s).asString()});
}

void TfTeklifStokSecim::edtStokAraChange()
{
    d->pick.search(u"STOKKOD"_s, edtStokAra->text());
}

void TfTeklifStokSecim::edtGrupAraChange()
{
    d->pick.search(u"SGRUP1"_s, edtGrupAra->text());
}

void TfTeklifStokSecim::showEvent(QShowEvent *event)
{
    // The stored position is applied on the first show alone; hiding and showing the dialog again
    // keeps where the user moved it. The top edge is then set to 10, whatever was stored.
    if (!std::exchange(d->shown, true))
        framework::runControlEvent([this] {
            framework::FormPozisyonOku(d->session, *this, QString());
            move(x(), 10);
        });
    QDialog::showEvent(event);
}

void TfTeklifStokSecim::done(int result)
{
    // Accept, reject and closing the window end in done, so the position is stored on each of
    // these ways out. It is read before the base call hides the dialog.
    framework::runControlEvent(
        [this] { framework::FormPozisyonYaz(d->session, objectName(), QString(), y(), x(), width(), height()); });
    QDialog::done(result);
}

void TeklifStokSecimAc(core::Session &session, PickSender sender, DocumentLineSink &sink, QWidget *parent,
                       const std::function<bool()> &ready)
{
    TfTeklifStokSecim picker(session, sender, parent);
    // The order matters: `ready` is not called after a cancel, and the picker must still be alive
    // for the transfer because it owns the list.
    if (picker.exec() == QDialog::Accepted && (!ready || ready()))
        picker.pick().transfer(sink);
}

} // namespace vexa::stock
