/*
 * Lets the user tick lines of one order and preview, print or export just those. Ticks live only
 * in the SEC field of the open qry dataset. Each output first calls SorguAc_Sec, which collects
 * the ticked keys and loads those lines into qrySec; preview and print also load the order's
 * header and account card through Sorguac_S, then FormBas has pages() lay the report out. The
 * constructor only builds the controls, so mastershow must run before the window has settings,
 * columns or lines.
 */
#include "orders/selectiveprint/tfsiparis_secimli.h"

#include "orders/outputs/outputparameters.h"
#include "orders/selectiveprint/selectivelines.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/documents/formlayoutfiles.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/windowhost.h"
#include "framework/frameworkparameters.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/report/reportpreview.h"
#include "framework/report/reportprinting.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"
#include "printing/designs/tfrapharm_lst.h"
#include "printing/formprint/formlayout.h"
#include "printing/formprint/layoutpdf.h"
#include "printing/printingmessages.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::orders {

using namespace Qt::StringLiterals;

namespace {

// One list design serves both grids and is the one tbListeDizaynClick opens, so the Excel output
// has the designed columns of the list on screen.
const QString ListLayout = u"L_SIPDET8"_s;
const QString ShippedLayout = u"sip_form.vfl"_s;
const QString Tick = u"SEC"_s;
const QString Ticked = u"E"_s;
const QString NotTicked = u"H"_s;

QToolButton *toolButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

SelectiveOpening SelectiveOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(SelectiveOpening{.cFisTip = a.text(u"cFisTip"_s), .nFisNo = a.number<double>(u"nFisNo"_s)});
}

// Holds the datasets and the two grid levels over them: lines shows qry, with every line of the
// order, and ticked shows qrySec. The datasets are declared first because the levels are built on
// them and must be destroyed before them.
struct Tfsiparis_secimli::Private
{
    explicit Private(core::Session &session)
        : session(session)
        , qry(session.DBConn)
        , qrySec(session.DBConn)
        , qSipm(session.DBConn)
        , qKart(session.DBConn)
        , lines(u"cxView1"_s, qry)
        , ticked(u"cxView2"_s, qrySec)
    {
    }

    core::Session &session;
    platform::QueryDataset qry;
    platform::QueryDataset qrySec;
    platform::QueryDataset qSipm;
    platform::QueryDataset qKart;
    framework::GridLevel lines;
    framework::GridLevel ticked;

    // The display formats are applied after every opening, since they are set on the fields of the
    // result just opened.
    void open(platform::QueryDataset &set, const framework::SqlStatement &statement)
    {
        set.close();
        set.setSql(statement.sql, statement.params);
        set.open();
        framework::FormatAyarlaUni(set, session);
    }
};

// Builds the controls and connects them; no query runs here. The type is trimmed and put in upper
// case because mastershow compares it exactly: " s" becomes "S".
Tfsiparis_secimli::Tfsiparis_secimli(core::Session &session, const SelectiveOpening &opening, QWidget *parent)
    : QWidget(parent)
    , cFisTip(opening.cFisTip.trimmed().toUpper())
    , nFisNo(opening.nFisNo)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fsiparis_secimli"_s);
    setWindowTitle(u"Sipariş Kalemleri Seçimli Form Basımı"_s);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    tbIzle = toolButton(u"Önizleme"_s, "tbIzle", this);
    tbyazdir = toolButton(u"Yazdır"_s, "tbyazdir", this);
    tbExcel = toolButton(u"Excel"_s, "tbExcel", this);
    ToolButton2 = toolButton(u"T.Seç"_s, "ToolButton2", this);
    ToolButton1 = toolButton(u"T.Kaldır"_s, "ToolButton1", this);
    tbRapDizayn = toolButton(u"Form Dizaynı"_s, "tbRapDizayn", this);
    tbListeDizayn = toolButton(u"Liste Dizaynı"_s, "tbListeDizayn", this);
    ToolButton8 = toolButton(u"Çıkış"_s, "ToolButton8", this);
    for (QToolButton *b : {tbIzle, tbyazdir, tbExcel, ToolButton2, ToolButton1, tbRapDizayn, tbListeDizayn, ToolButton8})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);

    auto *file = new QHBoxLayout;
    file->addWidget(new QLabel(u"Form Dizayn Dosyası"_s, this));
    edFName = new QLineEdit(this);
    edFName->setObjectName(u"edFName"_s);
    file->addWidget(edFName, 1);
    SpeedButton1 = toolButton(u"Şablon Seç"_s, "SpeedButton1", this);
    file->addWidget(SpeedButton1);
    layout->addLayout(file);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
    // The ticked lines as "Excel" writes them; never shown.
    cxGrid2 = new framework::DataGrid(this);
    cxGrid2->setObjectName(u"cxGrid2"_s);
    cxGrid2->hide();

    // Clicks go through runControlEvent rather than straight to the handler: pages() can throw,
    // and Qt does not support an exception leaving a slot. The handler is captured by value
    // because the parameter is gone by the time of the click.
    const auto on = [this](QToolButton *button, void (Tfsiparis_secimli::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { framework::runControlEvent([&] { (this->*handler)(); }); });
    };
    on(tbIzle, &Tfsiparis_secimli::tbIzleClick);
    on(tbyazdir, &Tfsiparis_secimli::tbyazdirClick);
    on(tbExcel, &Tfsiparis_secimli::tbExcelClick);
    on(ToolButton2, &Tfsiparis_secimli::ToolButton2Click);
    on(ToolButton1, &Tfsiparis_secimli::ToolButton1Click);
    on(tbRapDizayn, &Tfsiparis_secimli::tbRapDizaynClick);
    on(tbListeDizayn, &Tfsiparis_secimli::tbListeDizaynClick);
    on(SpeedButton1, &Tfsiparis_secimli::SpeedButton1Click);
    connect(ToolButton8, &QToolButton::clicked, this, &QWidget::close);
}

// As child widgets the grids would otherwise be deleted by the QWidget destructor, which runs only
// after d and its datasets are destroyed.
Tfsiparis_secimli::~Tfsiparis_secimli()
{
    // The grids show the window's datasets, which go first.
    delete cxGrid1;
    delete cxGrid2;
}

platform::QueryDataset &Tfsiparis_secimli::qry() const
{
    return d->qry;
}

platform::QueryDataset &Tfsiparis_secimli::qrySec() const
{
    return d->qrySec;
}

platform::QueryDataset &Tfsiparis_secimli::qSipm() const
{
    return d->qSipm;
}

platform::QueryDataset &Tfsiparis_secimli::qKart() const
{
    return d->qKart;
}

// Reads the settings, then builds the columns, then loads the lines. cStokSql has to be set before
// SorguAc, which puts it into the query.
void Tfsiparis_secimli::mastershow()
{
    core::Session &s = d->session;
    cPath = framework::parameters::TemplateFolder.read(s);
    cStokSql.clear();
    // For another type no stock columns are added and the file box stays empty, so pages() refuses
    // until a layout is chosen.
    if (cFisTip == u"S"_s) {
        cStokSql = parameters::SelectiveStockColumns.read(s);
        const QString layout = parameters::SelectiveLayout.read(s);
        edFName->setText(layout.isEmpty() ? ShippedLayout : layout);
    }
    // The right is asked silently: without it the button is hidden and no message appears.
    tbRapDizayn->setVisible(core::IslemYetkisi(s, u"M_YTK"_s, u"YTK_PDFDIZAYN"_s, core::Notify::Silent));
    showLists();
    SorguAc();
}

// Rebuilds the columns of both levels from the stored list design. It can be called again after
// the design changes, because it clears the columns first and leaves the datasets' records alone.
void Tfsiparis_secimli::showLists()
{
    for (framework::GridLevel *level : {&d->lines, &d->ticked}) {
        level->clearColumns();
        framework::CxGridListeAyarla(d->session, level, nullptr, ListLayout);
        level->options().allowAppend = false;
        level->options().allowInsert = false;
        level->options().allowDelete = false;
        // Cells cannot be edited in the grid, not even the tick, which changes only through TmpSec
        // and TopluSec.
        level->options().allowEdit = false;
    }
    // The tick first; the design's columns after it.
    std::vector<framework::GridColumn> designed;
    // The columns are copied out before clearColumns drops them. A tick column in the design is
    // skipped, whatever its case, so that it does not appear twice: SEC, STOKKOD, MIKTAR ends as
    // the 45-wide Seçim column, then STOKKOD, MIKTAR.
    for (int i = 0; i < d->lines.columnCount(); ++i)
        if (d->lines.column(i).fieldName.compare(Tick, Qt::CaseInsensitive) != 0)
            designed.push_back(d->lines.column(i));
    d->lines.clearColumns();
    d->lines.addColumn(Tick, u"Seçim"_s, 45);
    // addColumn makes the column under its field name; the assignment then puts back the whole
    // design, such as caption and width.
    for (const framework::GridColumn &column : designed)
        d->lines.addColumn(column.fieldName) = column;
    cxGrid1->setLevel(&d->lines);
    cxGrid2->setLevel(&d->ticked);
    if (QTableView *view = cxGrid1->view(d->lines)) {
        view->installEventFilter(this);
        connect(view, &QTableView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { cxView1DblClick(); }); });
    }
}

// The statement returns SEC as the constant "H", so opening the list again clears all ticks.
void Tfsiparis_secimli::SorguAc()
{
    d->open(d->qry, selectiveLines(d->session, cStokSql, nFisNo));
}

void Tfsiparis_secimli::SorguAc_Sec()
{
    QList<double> keys;
    const platform::Field &tick = d->qry.fieldByName(Tick);
    const platform::Field &key = d->qry.fieldByName(u"SIPHNO"_s);
    for (int r = 1; r <= d->qry.recordCount(); ++r)
        if (d->qry.valueTextAt(r, tick.index()) == Ticked)
            keys << d->qry.floatAt(r, key.index());
    d->open(d->qrySec, selectiveLines(d->session, cStokSql, nFisNo, keys));
}

// The header has to be loaded first because its KODU is the key of the account card. KODU is read
// only when the order was found.
void Tfsiparis_secimli::Sorguac_S()
{
    d->qSipm.close();
    d->qSipm.setSql(u"SELECT * FROM SIPM WHERE SIPNO = :SIPNO"_s, {{u"SIPNO"_s, nFisNo}});
    d->qSipm.open();
    framework::FormatAyarlaUni(d->qSipm, d->session);
    const QString kodu = d->qSipm.isEmpty() ? QString() : d->qSipm.fieldByName(u"KODU"_s).asString();
    d->qKart.close();
    d->qKart.setSql(u"SELECT * FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, kodu}});
    d->qKart.open();
}

// Lays out the report over what is already loaded, so SorguAc_Sec and Sorguac_S must both have run
// since the last change of ticks; it opens no dataset itself.
platform::report::PageModel Tfsiparis_secimli::pages()
{
    // The layout by its bare name: the template folder's, else the program's.
    const QString name = QFileInfo(edFName->text().trimmed()).fileName();
    // Any folder typed in the box is dropped: "forms/sip_form.vfl" is looked up as "sip_form.vfl".
    // An empty box is treated like a layout that was not found.
    const QString path = name.isEmpty() ? QString() : framework::findFormLayout(d->session, name);
    if (path.isEmpty())
        throw platform::UserError(printing::messages::LayoutNotFound);
    platform::report::Report report;
    report.name = windowTitle();
    report.dataset = &d->qrySec;
    printing::addCurrencyTotals(d->session, report, u"TUTAR"_s, false);
    printing::loadFormLayout(path, report, {});
    printing::setRecordValues(report, &d->qSipm, &d->qKart);
    return platform::report::layoutReport(report);
}

// 1 prints after the printer dialog; any other value shows the preview. The pages are laid out
// before either, so a missing layout is reported before the user is asked for a printer.
void Tfsiparis_secimli::FormBas(int nFormBas)
{
    const platform::report::PageModel laidOut = pages();
    if (nFormBas == 1) {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        // Cancelling the dialog prints nothing and is not an error.
        if (dialog.exec() == QDialog::Accepted)
            framework::printReport(laidOut, printer);
        return;
    }
    framework::showReportPreview(laidOut, framework::PreviewMode::NonModal, this);
}

// Both loads are repeated on every click, so the output follows the ticks of the moment and the
// header as now stored.
void Tfsiparis_secimli::tbIzleClick()
{
    SorguAc_Sec();
    Sorguac_S();
    FormBas(0);
}

void Tfsiparis_secimli::tbyazdirClick()
{
    SorguAc_Sec();
    Sorguac_S();
    FormBas(1);
}

// Writes the ticked level, the one behind the hidden cxGrid2. The header and the account card are
// not part of the list, so Sorguac_S is not needed.
void Tfsiparis_secimli::tbExcelClick()
{
    SorguAc_Sec();
    framework::ExportCxGridToXls(d->session, d->ticked);
}

// Turns the tick of the current line around; double click and the space bar both end here. Any
// value other than "E" counts as not ticked and becomes "E". Without a current line there is
// nothing to do.
void Tfsiparis_secimli::TmpSec()
{
    platform::QueryDataset &lines = d->qry;
    if (!lines.isActive() || lines.isEmpty())
        return;
    platform::Field &tick = lines.fieldByName(Tick);
    lines.setFollowingValue(lines.recNo(), tick, tick.asString() == Ticked ? NotTicked : Ticked);
}

// Gives every line the same tick by record number, without moving the current line. An empty list
// simply runs no pass of the loop.
void Tfsiparis_secimli::TopluSec(const QString &cSec)
{
    platform::QueryDataset &lines = d->qry;
    if (!lines.isActive())
        return;
    platform::Field &tick = lines.fieldByName(Tick);
    for (int r = 1; r <= lines.recordCount(); ++r)
        lines.setFollowingValue(r, tick, cSec);
}

void Tfsiparis_secimli::ToolButton2Click()
{
    TopluSec(Ticked);
}

void Tfsiparis_secimli::ToolButton1Click()
{
    TopluSec(NotTicked);
}

void Tfsiparis_secimli::cxView1DblClick()
{
    TmpSec();
}

// Finds the layout by the same rule as pages(), so the file opened is the one a print would use;
// here a missing one is told by a warning instead of an exception.
void Tfsiparis_secimli::tbRapDizaynClick()
{
    const QString name = QFileInfo(edFName->text().trimmed()).fileName();
    const QString path = name.isEmpty() ? QString() : framework::findFormLayout(d->session, name);
    if (path.isEmpty()) {
        core::UyariGoster(printing::messages::DesignLayoutNotFound);
        return;
    }
    const QFileInfo info(path);
    framework::DosyaAc(info.absolutePath(), info.fileName());
}

// The columns are rebuilt however the editor was closed. SorguAc is not called, so the lines and
// their ticks are kept.
void Tfsiparis_secimli::tbListeDizaynClick()
{
    if (!core::MenuYetkisi(d->session, u"M_TNM_LISTDIZ"_s, core::Notify::Show))
        return;
    printing::Tfrapharm_lst editor(d->session, this);
    editor.cCaption = windowTitle();
    editor.Rkodu = ListLayout;
    editor.Rapno = u"01"_s;
    editor.Secdiz = u"L"_s;
    editor.exec();
    showLists();
}

void Tfsiparis_secimli::SpeedButton1Click()
{
    const QString chosen = framework::dialogService().openFileName(
        {.caption = u"Şablon Seç"_s,
         .directory = QDir(cPath).filePath(edFName->text().trimmed()),
         .filter = u"Form Dizaynları (*.vfl)"_s});
    // Only the file name is kept, because pages() looks the layout up by name. A cancelled dialog
    // returns an empty name and leaves the box as it was.
    if (!chosen.isEmpty())
        edFName->setText(QFileInfo(chosen).fileName());
}

// Installed on the view of cxGrid1 by showLists. Returning true consumes the space key, so the
// table does not act on it as well; all other events go on as usual.
bool Tfsiparis_secimli::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        framework::runControlEvent([this] { TmpSec(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The constructor leaves the window without data, so mastershow has to follow for the lines to
// appear.
Tfsiparis_secimli *siparis_secimliAc(core::Session &session, const SelectiveOpening &opening)
{
    auto *form = new Tfsiparis_secimli(session, opening);
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

// The form is opened by this text, so the text must stay the same even if the function is renamed.
void registerSelectivePrint(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"siparis_secimliAc"_s, &siparis_secimliAc);
}

} // namespace vexa::orders
