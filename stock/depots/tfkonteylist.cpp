/*
 * Shows the containers in a modal dialog and hands the chosen one back as text. konteylistAc
 * builds the dialog, loads the rows through FormShow and then runs it. ContainerPickList holds the
 * rows, the grid level shows them, and the choice is read from the dataset's current record into
 * cKonteyNo. The dialog must be loaded before it is run, since the constructor prepares the grid
 * without reading any data.
 */
#include "stock/depots/tfkonteylist.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/formtoolbar.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/report/gridreport.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "stock/depots/containerpicks.h"

#include <QAction>
#include <QCheckBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

// The fields must match the column names of ContainerPickList's rows. The captions hold Turkish
// letters and are therefore read as UTF-8, the field names as Latin-1.
const struct
{
    const char *field;
    const char *caption;
    int width;
} Columns[] = {{"KONTEYNO", "Konteyner", 100}, {"STOKKOD", "Stok Kod", 100},       {"TARIH", "Tarih", 80},
               {"SATMUS", "Müşteri Kod", 80},  {"MUSADI", "Adı", 180},             {"GIREN", "Kont.Miktarı", 85},
               {"DSATIS", "Kont.Satış", 85},   {"CIKAN", "Üret.Çıkan", 85},        {"KALAN", "Kont.Bakiye", 85}};

} // namespace

struct Tfkonteylist::Private
{
    // The members are initialised in the order of their declaration, and level takes the rows of
    // list; list must therefore stay declared before level. On destruction the order reverses, so
    // the level goes before its rows.
    explicit Private(core::Session &s)
        : session(s)
        , list(s.slot<core::Formats>().StkMikDec)
        , level(u"DBGrid1DBTableView1"_s, list.rows())
    {
    }

    core::Session &session;
    ContainerPickList list;
    framework::GridLevel level;
};

Tfkonteylist::Tfkonteylist(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fkonteylist"_s);
    setWindowTitle(u"Konteyner Listesi"_s);
    resize(900, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    ToolButton3 = framework::addFormButton(ToolBar1, session, "ToolButton3", u"Konteyner Liste"_s, 10, button);
    ToolButton7 = framework::addFormButton(ToolBar1, session, "ToolButton7", u"Tamam"_s, 2, button);
    ToolBar1->addSeparator();
    btnCikis = framework::addFormButton(ToolBar1, session, "btnCikis", u"Çıkış"_s, 0, button);
    ToolBar1->addSeparator();
    CheckBox1 = new QCheckBox(u"Bakiyesizler"_s, ToolBar1);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    ToolBar1->addWidget(CheckBox1);
    layout->addWidget(ToolBar1);
    framework::onTriggered(ToolButton3, this, &Tfkonteylist::ToolButton3Click);
    framework::onTriggered(ToolButton7, this, &Tfkonteylist::ToolButton7Click);
    framework::onTriggered(btnCikis, this, &Tfkonteylist::btnCikisClick);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { framework::runControlEvent([this] { CheckBox1Click(); }); });

    for (const auto &c : Columns)
        d->level.addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
    framework::MiktarFormatAyarla(d->list.rows(), session);
    DBGrid1 = new framework::DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    layout->addWidget(DBGrid1, 1);
    framework::GridRenkAyarla(session, DBGrid1);
    DBGrid1->setLevel(&d->level);
    // Asked for after setLevel, once the grid knows the level. Without a view for it, the double
    // click stays unconnected and "Tamam" remains the way to choose.
    if (QTableView *view = DBGrid1->view(d->level))
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { DBGrid1DblClick(); }); });
}

// The body runs before d is destroyed. Left to the parent's clean-up of its children, the grid
// would outlive d, because the QDialog base is destroyed after the members.
Tfkonteylist::~Tfkonteylist()
{
    // The grid goes before the level and the rows it shows.
    delete DBGrid1;
}

ContainerPickList &Tfkonteylist::list() const
{
    return d->list;
}

framework::GridLevel &Tfkonteylist::level() const
{
    return d->level;
}

// Not called by the constructor: whoever creates the dialog calls it before showing the list, as
// konteylistAc does.
void Tfkonteylist::FormShow()
{
    d->list.load(d->session.DBConn);
}

void Tfkonteylist::CheckBox1Click()
{
    // No database is passed, so the switch works on the containers that FormShow has loaded.
    d->list.setWithZeroBalances(CheckBox1->isChecked());
}

void Tfkonteylist::DBGrid1DblClick()
{
    ToolButton7Click();
}

void Tfkonteylist::ToolButton3Click()
{
    framework::PrintGridReport(d->level, windowTitle(), QString());
}

// Takes the dataset's current record. cKonteyNo is set before accept(), so the caller finds it
// once exec() returns. On an empty list the dialog stays open.
void Tfkonteylist::ToolButton7Click()
{
    const platform::MemoryDataset &rows = d->list.rows();
    if (rows.isEmpty())
        return;
    cKonteyNo = rows.fieldByName(u"KONTEYNO"_s).asString();
    accept();
}

void Tfkonteylist::btnCikisClick()
{
    reject();
}

// The dialog lives on the stack and exec() blocks until it closes; the chosen text is copied out
// before the dialog is destroyed.
QString konteylistAc(core::Session &session, QWidget *parent)
{
    Tfkonteylist dialog(session, parent);
    dialog.FormShow();
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.cKonteyNo;
}

} // namespace vexa::stock
