/*
 * Runs the window of the pre-quotation worksheet: it turns clicks, keys and edits into calls on
 * one worksheet object, then redraws from that object's state. Opening applies the list design and
 * price captions before the first worksheet loads. Handlers that swap, save, delete or import a
 * worksheet end by showing it again, which also resets what may be edited. Leaving a worksheet
 * first passes through the save offer, and a failed save stops the step that asked. The grid reads
 * the worksheet's own dataset, so line changes need no copying between the two.
 */
#include "quotations/tools/worksheet/tfteklif_hazirlik.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/form/teklifac.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmessages.h"
#include "quotations/tools/worksheet/quotationworksheet.h"
#include "quotations/tools/worksheet/worksheetmessages.h"
#include "quotations/tools/worksheet/worksheetparameters.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formkeys.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/linepanelbutton.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/ellipsisdelegate.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/groupbybox.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "printing/excel/workbookreader.h"
#include "stock/status/tfstokbilgi.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

// One name serves as worksheet column, lookup table key and lookup order, so the STOKKOD button
// and the stock lookup rest on the same spelling.
const QString Stokkod = u"STOKKOD"_s;
const QString ListDesign = u"L_TEKLIFHH2"_s;
// A lower bound: a longer caption widens its button beyond this.
constexpr int ButtonWidth = 66;
constexpr int ButtonHeight = 47;

// Any answer other than Evet counts as no, so a question that is merely dismissed changes nothing.
bool yes(const QString &question, const QString &caption = u"Uyarı"_s)
{
    return core::MesajGoster(question, caption, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet;
}

} // namespace

// Member order matters: the level is built on the worksheet's lines, so the worksheet must be
// declared first and is destroyed after the level.
struct TfTeklif_Hazirlik::Private
{
    explicit Private(core::Session &session)
        : worksheet(session)
        , level(u"cxGrid1DBTableView1"_s, worksheet.lines())
    {
    }

    QuotationWorksheet worksheet;
    framework::GridLevel level;
    framework::GroupByBox *groupBox = nullptr;
    framework::EllipsisDelegate *cellEditors = nullptr;
    platform::Dataset::Subscription counting;
    /// Set by "Çıkış", which offered the save and wrote the number file.
    bool leaving = false;

    // The column may be -1 when the view has no current cell, hence the range check before the
    // level is asked. The field name is compared without case.
    bool hasButton(int column) const
    {
        return column >= 0 && column < level.columnCount()
               && level.column(column).fieldName.compare(Stokkod, Qt::CaseInsensitive) == 0;
    }
    QTableView *view(const framework::DataGrid &grid) const { return grid.view(level); }
};

// Builds the controls and wires them but loads no worksheet; mastershow does that once the window
// is open.
TfTeklif_Hazirlik::TfTeklif_Hazirlik(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fTeklif_Hazirlik"_s);
    setWindowTitle(messages::WorksheetCaption);
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(ToolBar1);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(8, 6, 8, 6);
    header->setSpacing(8);
    header->addWidget(new QLabel(u"Çalışma Adı"_s, this));
    edtAciklama = new QLineEdit(this);
    edtAciklama->setObjectName(u"edtAciklama"_s);
    // The limit comes from the ACIKLAMA field itself, so a typed title cannot outgrow the column
    // it is stored in.
    edtAciklama->setMaxLength(d->worksheet.lines().fieldByName(u"ACIKLAMA"_s).size());
    edtAciklama->setMinimumWidth(320);
    header->addWidget(edtAciklama);
    lblKilit = new QLabel(this);
    lblKilit->setObjectName(u"lblKilit"_s);
    lblKilit->setStyleSheet(u"color: #a00000;"_s);
    header->addWidget(lblKilit, 1);
    layout->addLayout(header);
    // textEdited fires for typing and not for setText, so showing a worksheet does not write its
    // title back as if the user had changed it.
    connect(edtAciklama, &QLineEdit::textEdited, this, [this](const QString &text) { d->worksheet.setTitle(text); });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *page = new QWidget(PageControl1);
    page->setObjectName(u"TabSheet1"_s);
    PageControl1->addTab(page, u"Ürünler"_s);
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    auto *panel = new QWidget(page);
    panel->setObjectName(u"Panel2"_s);
    new QVBoxLayout(panel);
    btnSatirIptal = framework::addLinePanelButton(*panel, u"btnSatirIptal"_s, u"✕"_s, u"Satır iptal"_s);
    btnYukari = framework::addLinePanelButton(*panel, u"btnYukari"_s, u"▲"_s, u"Bir satır yukarı"_s);
    btnAsagi = framework::addLinePanelButton(*panel, u"btnAsagi"_s, u"▼"_s, u"Bir satır aşağı"_s);
    static_cast<QVBoxLayout *>(panel->layout())->addStretch();
    pageLayout->addWidget(panel);
    auto *gridColumn = new QVBoxLayout;
    cxGrid1 = new framework::DataGrid(page);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    d->groupBox = new framework::GroupByBox(*cxGrid1, page);
    gridColumn->addWidget(d->groupBox);
    gridColumn->addWidget(cxGrid1, 1);
    lblKayitSayisi = new QLabel(page);
    lblKayitSayisi->setObjectName(u"lblKayitSayisi"_s);
    gridColumn->addWidget(lblKayitSayisi);
    pageLayout->addLayout(gridColumn, 1);
    layout->addWidget(PageControl1, 1);
    // Made after the grid, so that it outlives the grid's views.
    d->cellEditors = new framework::EllipsisDelegate([this](int column) { return d->hasButton(column); },
                                                     [this](int, QWidget *) { cxGrid1DBTableView1STOKKODButtonClick(); },
                                                     this);
    framework::keepCellEditors(*cxGrid1, *d->cellEditors);

    StokKarti1 = new QAction(u"Stok Kartı"_s, cxGrid1);
    StokKarti1->setObjectName(u"StokKarti1"_s);
    StokKarti1->setShortcut(QKeySequence(Qt::Key_F8));
    // F8 works while the focus is in the grid or one of its children, such as an open cell editor,
    // and not from the title field.
    StokKarti1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    cxGrid1->addAction(StokKarti1);
    cxGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);

    framework::onTriggered(StokKarti1, this, &TfTeklif_Hazirlik::StokKarti1Click);
    framework::connectHandler(btnSatirIptal, &QToolButton::clicked, this, &TfTeklif_Hazirlik::btnSatirIptalClick);
    framework::connectHandler(btnYukari, &QToolButton::clicked, this, &TfTeklif_Hazirlik::btnYukariClick);
    framework::connectHandler(btnAsagi, &QToolButton::clicked, this, &TfTeklif_Hazirlik::btnAsagiClick);
    // Keeps the count right when lines come or go without a full showWorksheet, as after
    // btnSatirIptalClick.
    d->counting = d->worksheet.lines().subscribe([this](const platform::DatasetChange &) {
        lblKayitSayisi->setText(messages::WorksheetCount + QString::number(d->worksheet.lines().recordCount()));
    });
    // The form sees every key before its controls.
    qApp->installEventFilter(this);
}

TfTeklif_Hazirlik::~TfTeklif_Hazirlik()
{
    // The application outlives the form, and the filter uses the grid, so it is removed before
    // anything is taken down.
    qApp->removeEventFilter(this);
    // Ended first, so that no change of the lines during the teardown reaches the callback and its
    // label.
    d->counting.reset();
    // The grid and the group box go before the level they show.
    delete d->groupBox;
    delete cxGrid1;
}

void TfTeklif_Hazirlik::buildToolBar()
{
    ToolBar1 = framework::newFormToolBar(this, 50);
    // Each button as wide as its caption needs.
    const auto add = [this](const char *name, const QString &caption, int image) {
        // The 16 pixels are room beside the text: a caption 80 pixels wide gives a button of 96,
        // while one of 40 gives 56 and is raised to 66.
        const int width = std::max(ButtonWidth, ToolBar1->fontMetrics().horizontalAdvance(caption) + 16);
        return framework::addFormButton(ToolBar1, session(), name, caption, image, QSize(width, ButtonHeight));
    };
    btnyeni = add("btnyeni", u"Yeni Kayıt"_s, 0);
    btniptal = add("btniptal", u"İptal"_s, 1);
    btnpost = add("btnpost", u"Kaydet"_s, 3);
    ToolBar1->addSeparator();
    btnExcelAl = add("btnExcelAl", u"Excel'denVeri Al"_s, 39);
    btnExcelAktar = add("btnExcelAktar", u"Excel'e Aktar"_s, 39);
    btnTeklifOlustur = add("btnTeklifOlustur", u"Teklif Oluştur"_s, 10);
    auto *prices = new QMenu(this);
    prices->setObjectName(u"ppTeklif"_s);
    Fiyat11 = prices->addAction(u"Fiyat 1"_s);
    Fiyat21 = prices->addAction(u"Fiyat 2"_s);
    Fiyat31 = prices->addAction(u"Fiyat 3"_s);
    Fiyat11->setObjectName(u"Fiyat11"_s);
    Fiyat21->setObjectName(u"Fiyat21"_s);
    Fiyat31->setObjectName(u"Fiyat31"_s);
    btnTeklifOlustur->setMenu(prices);
    // A click on the button opens the price menu at once; the button's own action has no handler,
    // so a price must be picked.
    if (auto *button = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(btnTeklifOlustur)))
        button->setPopupMode(QToolButton::InstantPopup);
    btnDiger = add("btnDiger", u"Diğer Çalışmalar"_s, 10);
    btnDizayn = add("btnDizayn", u"Liste Dizaynı"_s, 39);
    ToolBar1->addSeparator();
    btnCikis = add("btnCikis", u"Çıkış"_s, 5);

    framework::onTriggered(btnyeni, this, &TfTeklif_Hazirlik::btnyeniClick);
    framework::onTriggered(btniptal, this, &TfTeklif_Hazirlik::btniptalClick);
    framework::onTriggered(btnpost, this, &TfTeklif_Hazirlik::btnpostClick);
    framework::onTriggered(btnExcelAl, this, &TfTeklif_Hazirlik::btnExcelAlClick);
    framework::onTriggered(btnExcelAktar, this, &TfTeklif_Hazirlik::btnExcelAktarClick);
    framework::onTriggered(btnDiger, this, &TfTeklif_Hazirlik::btnDigerClick);
    framework::onTriggered(btnDizayn, this, &TfTeklif_Hazirlik::btnDizaynClick);
    framework::onTriggered(btnCikis, this, &TfTeklif_Hazirlik::btnCikisClick);
    const struct
    {
        QAction *item;
        WorksheetPrice price;
    } items[] = {{Fiyat11, WorksheetPrice::Fiyat1}, {Fiyat21, WorksheetPrice::Fiyat2}, {Fiyat31, WorksheetPrice::Fiyat3}};
    // The price is captured by value because the table is local and gone by the time an item is
    // triggered.
    for (const auto &item : items)
        connect(item.item, &QAction::triggered, this,
                [this, price = item.price] { framework::runControlEvent([this, price] { Teklif_Aktar(price); }); });
}

QuotationWorksheet &TfTeklif_Hazirlik::worksheet() const
{
    return d->worksheet;
}

framework::GridLevel &TfTeklif_Hazirlik::level() const
{
    return d->level;
}

// The design comes first because it gives the grid its level, which the worksheet opened at the
// end is then shown in.
void TfTeklif_Hazirlik::mastershow()
{
    applyListDesign();
    const QList<QAction *> items{Fiyat11, Fiyat21, Fiyat31};
    for (int i = 0; i < items.size(); ++i) {
        const QString caption = parameters::WorksheetPriceCaptions.at(std::size_t(i)).read(session());
        // A price whose parameter is blank keeps the built-in caption, such as "Fiyat 1".
        if (!caption.isEmpty())
            items.at(i)->setText(caption);
    }
    SorguAc(0);
}

// Used at opening and after the design was edited. It ends in showWorksheet because the options
// and the cell editors must be set again on the grid as rebuilt.
void TfTeklif_Hazirlik::applyListDesign()
{
    framework::CxGridListeAyarla(session(), &d->level, nullptr, ListDesign);
    framework::GridRenkAyarla(session(), &d->level);
    cxGrid1->setLevel(&d->level);
    d->groupBox->sync();
    showWorksheet();
}

void TfTeklif_Hazirlik::SorguAc(double number)
{
    d->worksheet.SorguAc(number);
    showWorksheet();
}

// The one place where the worksheet's state reaches the controls. Call it after any step that may
// change the worksheet shown, its title or its lock, or the buttons keep the earlier state.
void TfTeklif_Hazirlik::showWorksheet()
{
    QuotationWorksheet &w = d->worksheet;
    const bool editable = w.editable();
    framework::GridViewOptions &options = d->level.options();
    options.indicator = true;
    options.allowEdit = editable;
    options.autoEdit = editable;
    // Rows are never added or deleted through the grid itself, even when editable; deleting goes
    // through the line button and its question.
    options.allowInsert = false;
    options.allowAppend = false;
    options.allowDelete = false;
    // The options are set before the rebuild and the view is fetched after it, so the delegate
    // lands on the view now in use.
    cxGrid1->rebuild();
    if (QTableView *view = d->view(*cxGrid1))
        view->setItemDelegate(d->cellEditors);
    edtAciklama->setText(w.title());
    edtAciklama->setReadOnly(!editable);
    lblKilit->setText(editable ? QString() : messages::WorksheetHeldBy + w.holder());
    for (QAction *change : {btniptal, btnpost, btnExcelAl})
        change->setEnabled(editable);
    for (QToolButton *change : {btnSatirIptal, btnYukari, btnAsagi})
        change->setEnabled(editable);
    lblKayitSayisi->setText(messages::WorksheetCount + QString::number(w.lines().recordCount()));
}

// True means the caller may go on: nothing worth saving, a read-only worksheet, or a refused
// offer, in which case the caller may discard the lines. False comes only from a save that was
// accepted and did not succeed.
bool TfTeklif_Hazirlik::offerSave(bool onlyWithChanges)
{
    QuotationWorksheet &w = d->worksheet;
    // With false, one line is enough to ask, even when nothing changed since the last save; with
    // true, a worksheet of 50 unchanged lines is left without a question.
    const bool worth = onlyWithChanges ? w.hasChanges() : !w.lines().isEmpty();
    if (!worth || !w.editable() || !yes(messages::WorksheetSaveOffer))
        return true;
    const bool saved = w.TempKaydet();
    // Shown again after a failed save too, so the controls match whatever state the worksheet was
    // left in.
    showWorksheet();
    return saved;
}

void TfTeklif_Hazirlik::btnyeniClick()
{
    if (!offerSave(false))
        return;
    d->worksheet.newWorksheet();
    showWorksheet();
}

// A successful removal already opens another worksheet, so the display is refreshed whatever the
// result; the worksheet tells the outcome itself.
void TfTeklif_Hazirlik::btniptalClick()
{
    if (!yes(messages::WorksheetDeleteQuestion))
        return;
    d->worksheet.remove();
    showWorksheet();
}

// The result is not needed here, since TempKaydet reports both success and failure to the user.
void TfTeklif_Hazirlik::btnpostClick()
{
    if (!yes(messages::WorksheetSaveQuestion))
        return;
    d->worksheet.TempKaydet();
    showWorksheet();
}

void TfTeklif_Hazirlik::btnExcelAlClick()
{
    const QString path = framework::dialogService().chooseExcelFile(messages::ImportNote);
    if (path.isEmpty())
        return;
    const printing::WorkbookOpening opened
        = printing::openWorkbook(path, printing::readPackageLimits(session().installation()));
    // Thrown before importSheet is reached, so a workbook that cannot be opened leaves the lines
    // as they were.
    if (!opened.sheet)
        throw platform::UserError(opened.error);
    d->worksheet.importSheet(*opened.sheet, parameters::WorksheetImportLayout.read(session()));
    showWorksheet();
}

void TfTeklif_Hazirlik::btnExcelAktarClick()
{
    framework::ExportCxGridToXls(session(), d->level);
}

void TfTeklif_Hazirlik::btnDigerClick()
{
    framework::LookupRequest request;
    request.table = u"TEKLIFHH"_s;
    request.keyField = u"FISNO"_s;
    // The title is the same on every line of a worksheet, so grouping by both columns gives one
    // row per worksheet instead of one per line.
    request.selectText = u"SELECT FISNO, ACIKLAMA FROM TEKLIFHH GROUP BY FISNO, ACIKLAMA ORDER BY FISNO"_s;
    request.caption = messages::WorksheetOthersCaption;
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    if (!chosen || chosen->isEmpty())
        return;
    bool ok = false;
    const double number = chosen->first().toDouble(&ok);
    // The choice is checked before the save is offered: "12" goes on to the offer, while text that
    // is no number, or 0, ends here without a question.
    if (!ok || number <= 0 || !offerSave(false))
        return;
    d->worksheet.newWorksheet();
    SorguAc(number);
}

// The design is applied again only when the editor reports true; otherwise the grid is left
// untouched.
void TfTeklif_Hazirlik::btnDizaynClick()
{
    if (framework::ListeDizaynAc(session(), ListDesign, windowTitle(), this))
        applyListDesign();
}

// The order counts: a new worksheet gets its number in the save, so the number file is written
// after it. The leaving flag is set last, just before close, so that closeEvent does not offer the
// save a second time.
void TfTeklif_Hazirlik::btnCikisClick()
{
    if (!offerSave(true))
        return;
    d->worksheet.FisNoTxtSave();
    d->leaving = true;
    close();
}

void TfTeklif_Hazirlik::btnSatirIptalClick()
{
    // The empty check stands first, so no question is asked when there is no line to delete.
    if (d->worksheet.lines().isEmpty()
        || !yes(messages::WorksheetLineDeleteQuestion, messages::WorksheetLineDeleteCaption))
        return;
    d->worksheet.deleteLine();
}

// On the first line nothing moves; the false that KayitTasi returns needs no message.
void TfTeklif_Hazirlik::btnYukariClick()
{
    d->worksheet.KayitTasi(invoicing::LineMove::tyYukari);
}

void TfTeklif_Hazirlik::btnAsagiClick()
{
    d->worksheet.KayitTasi(invoicing::LineMove::tyAsagi);
}

void TfTeklif_Hazirlik::Teklif_Aktar(WorksheetPrice price)
{
    platform::MemoryDataset &lines = d->worksheet.lines();
    // A cell edit still open is posted first, so the quotation gets the values the user sees in
    // the current line.
    if (lines.isEditing())
        lines.post();
    QuotationOpening opening;
    opening.lyeni = true;
    opening.dTarih = session().Bugun;
    opening.SenderForm = this;
    opening.cFisTuru = messages::Given;
    Tfteklif *quotation = teklifAc(session(), opening);
    // Without a quotation window there is no document to fill, and the worksheet stays as it is.
    if (!quotation)
        return;
    // The namespace is spelled out because this method has the same name and would hide the free
    // function that does the transfer.
    quotations::Teklif_Aktar(session(), lines, price, quotation->document());
}

// Changes nothing, so it works on a read-only worksheet too and needs no editable check.
void TfTeklif_Hazirlik::StokKarti1Click()
{
    const platform::MemoryDataset &lines = d->worksheet.lines();
    if (lines.isEmpty())
        return;
    stock::stokbilgiAc(session(), {.cStokKod = lines.fieldByName(Stokkod).asString()});
}

void TfTeklif_Hazirlik::cxGrid1DBTableView1STOKKODButtonClick()
{
    QuotationWorksheet &w = d->worksheet;
    // Tested before the lookup opens, so the user is not asked to pick a stock that could not be
    // written.
    if (w.lines().isEmpty() || !w.editable())
        return;
    framework::LookupRequest request;
    request.table = u"STOK"_s;
    request.order = Stokkod;
    request.keyField = Stokkod;
    request.searchText = w.lines().fieldByName(Stokkod).asString();
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    // A cancelled lookup or a blank code keeps the line's present stock.
    if (!chosen || chosen->isEmpty() || chosen->first().trimmed().isEmpty())
        return;
    w.edtcolumn_exit(Stokkod, chosen->first());
}

// Installed on the whole application, so it is called for other windows' events as well;
// previewedKey gives null for what is not this form's concern, and such events pass on untouched.
bool TfTeklif_Hazirlik::eventFilter(QObject *watched, QEvent *event)
{
    QKeyEvent *key = framework::previewedKey(*this, watched, event);
    if (!key)
        return false;
    const bool inGrid = cxGrid1->isAncestorOf(static_cast<QWidget *>(watched));
    bool consumed = false;
    const bool ran = framework::runControlEvent([&] {
        // F6 on a column without the button is not taken here and falls through to moveOnByKey
        // like any other key.
        if (inGrid && key->key() == Qt::Key_F6 && key->modifiers() == Qt::NoModifier) {
            const QTableView *view = d->view(*cxGrid1);
            if (view && d->hasButton(view->currentIndex().column())) {
                cxGrid1DBTableView1STOKKODButtonClick();
                consumed = true;
                return;
            }
        }
        consumed = framework::moveOnByKey(*this, *key);
    });
    // A key whose handling was broken off is swallowed as well, so the control under it does not
    // act on it afterwards.
    return consumed || !ran;
}

// Reached from close() and from the window frame alike. The number file is written by
// btnCikisClick and not here.
void TfTeklif_Hazirlik::closeEvent(QCloseEvent *event)
{
    // Nothing typed is lost: the save is offered for changes not saved.
    if (!d->leaving && !framework::runControlEvent([this] {
            // The abort makes runControlEvent return false, which turns a failed save into a
            // refused close; any other failure in the offer keeps the window open the same way.
            if (!offerSave(true))
                throw platform::Abort();
        })) {
        event->ignore();
        return;
    }
    // Set only once the close is certain; the form then deletes itself, so a pointer from
    // Teklif_HazirlikAc must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

TfTeklif_Hazirlik *Teklif_HazirlikAc(core::Session &session)
{
    auto *form = new TfTeklif_Hazirlik(session);
    framework::openChildWindow(form);
    // Loading follows the opening of the window, so messages or errors from it appear with the
    // form already in place.
    form->mastershow();
    return form;
}

void registerWorksheet(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"Teklif_HazirlikAc"_s, &Teklif_HazirlikAc);
}

} // namespace vexa::quotations
