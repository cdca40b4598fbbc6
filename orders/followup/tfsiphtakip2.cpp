/*
 * Turns the chosen order lines into a new order or waybill, after the user has set a date, an
 * account and the quantities. The opening function creates the window, hands it the list to
 * refresh and loads the lines into an in-memory dataset, which the grid shows through one level.
 * Saving posts a pending edit, runs the shared check and then branches on the transfer kind that
 * was fixed at construction. Both branches open a new document form and fill its document from the
 * same dataset. The waybill branch also posts the form and reloads the lines, while the order
 * branch leaves its form open.
 */
#include "orders/followup/tfsiphtakip2.h"

#include "orders/documents/siparisac.h"
#include "orders/documents/tfsiparis.h"
#include "orders/followup/ordertransfer.h"
#include "orders/followup/tfsiphtakip.h"

#include "core/session/session.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/gridreport.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/gridcolors.h"
#include "framework/widgets/tadateedit.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "platform/abort.h"
#include "platform/data/memorydataset.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

// Used both to build the grid and to open the design editor, so a change made in the editor
// applies to the layout this window loads.
const QString TransferLayout = u"L_SIPDET4"_s;
const QString LayoutCaption = u"Sipariş İşlemleri (İrsaliye/Sipariş Geçiş)"_s;

/// The quantity to transfer, drawn in red.
class RedTextDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->palette.setColor(QPalette::Text, Qt::red);
        // A selected row is painted with HighlightedText instead of Text, so both roles are set to
        // keep the quantity red under the selection.
        option->palette.setColor(QPalette::HighlightedText, Qt::red);
    }
};

} // namespace

// The level is built on the rows, so the rows must be declared first: members are constructed in
// declaration order and destroyed in reverse, and the level therefore never outlives its data.
struct Tfsiphtakip2::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , level(u"cxGrid1DBTableView1"_s, rows)
    {
    }

    core::Session &session;
    platform::MemoryDataset rows;
    framework::GridLevel level;
    // Turns null by itself when the list window is destroyed, which closeEvent relies on, since
    // either window may be closed first.
    QPointer<Tfsiphtakip> list;
    /// The chosen lines, read again once a waybill holds them.
    QList<double> lines;
};

// Builds the controls only; no lines are read and the grid has no level until SorguAc runs.
Tfsiphtakip2::Tfsiphtakip2(core::Session &session, TransferKind kind, QWidget *parent)
    : QWidget(parent)
    , nIslem(kind)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fsiphtakip2"_s);
    resize(900, 500);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    PngBitBtn1 = framework::addFormButton(ToolBar1, session, "PngBitBtn1", u"Kaydet"_s, 3, button);
    tbRapor = framework::addFormButton(ToolBar1, session, "tbRapor", u"Rapor"_s, 10, button);
    tbExcel = framework::addFormButton(ToolBar1, session, "tbExcel", u"Excel"_s, 39, button);
    tbListeDizayn = framework::addFormButton(ToolBar1, session, "tbListeDizayn", u"Liste Dizaynı"_s, 39, button);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", u"Çıkış"_s, 0, button);
    framework::onTriggered(PngBitBtn1, this, &Tfsiphtakip2::PngBitBtn1Click);
    framework::onTriggered(tbRapor, this, &Tfsiphtakip2::tbRaporClick);
    framework::onTriggered(tbExcel, this, &Tfsiphtakip2::tbExcelClick);
    framework::onTriggered(tbListeDizayn, this, &Tfsiphtakip2::tbListeDizaynClick);
    connect(tbCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);

    auto *target = new QFormLayout;
    target->setContentsMargins(10, 6, 10, 6);
    aDateEdit1 = new framework::TaDateEdit(this);
    aDateEdit1->setObjectName(u"aDateEdit1"_s);
    aDateEdit1->setMaximumWidth(120);
    target->addRow(u"Tarih"_s, aDateEdit1);
    edtBayi = new framework::TaComboEdit(session, this);
    edtBayi->setObjectName(u"edtBayi"_s);
    edtBayi->setXlTable(u"KART"_s);
    edtBayi->setXlKey(u"KODU"_s);
    edtBayi->setXlOrder(u"KODU"_s);
    edtBayi->setXlFilter(u"CKP IN ('K','B','T','E')"_s);
    edtBayi->setMaximumWidth(200);
    target->addRow(u"C.H.Kodu"_s, edtBayi);
    layout->addLayout(target);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
}

// Left to QWidget, the child grid would be deleted only after the members, d included, were gone.
// Deleting it here also takes it out of the parent's child list, so it isn't deleted twice.
Tfsiphtakip2::~Tfsiphtakip2()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::MemoryDataset &Tfsiphtakip2::tmpSip() const
{
    return d->rows;
}

framework::GridLevel &Tfsiphtakip2::cxGrid1DBTableView1() const
{
    return d->level;
}

void Tfsiphtakip2::SorguAc(const QList<double> &lines)
{
    framework::paintInContentColour(d->session, *this);
    framework::GridRenkAyarla(d->session, cxGrid1);
    // Detaches the grid while the rows are replaced; applyLayout attaches the level again
    // afterwards.
    cxGrid1->setLevel(nullptr);
    d->lines = lines;
    readTransferLines(d->session, lines, nIslem, d->rows);
    applyLayout();
}

// Runs after each read and after a design change. The level gets its columns first, then the edit
// options and read-only flags, and only then goes to the grid, because the delegate needs the view
// that the grid holds for it.
void Tfsiphtakip2::applyLayout()
{
    framework::CxGridListeAyarla(d->session, &d->level, nullptr, TransferLayout);
    framework::GridViewOptions options;
    options.allowEdit = true;
    options.autoEdit = true;
    d->level.options() = options;
    // Editing is on for the whole view, so each column other than MIKTAR2 is locked one by one;
    // the comparison ignores case.
    for (int i = 0; i < d->level.columnCount(); ++i)
        d->level.column(i).readOnly = d->level.column(i).fieldName.compare(u"MIKTAR2"_s, Qt::CaseInsensitive) != 0;
    cxGrid1->setLevel(&d->level);
    // A design may lack the column, which gives a negative index, while 0 is a valid first column.
    // The view doesn't own its delegates, so the delegate is parented to the view and dies with
    // it.
    if (QTableView *view = cxGrid1->view(d->level))
        if (const int column = d->level.findColumn(u"MIKTAR2"_s); column >= 0)
            view->setItemDelegateForColumn(column, new RedTextDelegate(view));
}

void Tfsiphtakip2::PngBitBtn1Click()
{
    platform::MemoryDataset &rows = d->rows;
    if (!rows.isActive() || rows.isEmpty())
        return;
    // A quantity still being typed belongs to an open edit; posting it first lets the check and
    // the transfer see the new value.
    if (rows.isEditing())
        rows.post();
    if (!checkTransfer(d->session, {edtBayi->text(), aDateEdit1->date()}, rows, this))
        return;
    // The two order kinds differ only in the second type passed on, empty or "T", and the two
    // waybill kinds only in "Satış" or "Alış".
    switch (nIslem) {
    case TransferKind::GivenOrder: Siparis_Ekle(QString()); break;
    case TransferKind::SalesWaybill: Irsaliye_Ekle(u"Satış"_s); break;
    case TransferKind::PurchaseWaybill: Irsaliye_Ekle(u"Alış"_s); break;
    case TransferKind::GivenImportOrder: Siparis_Ekle(u"T"_s); break;
    }
}

void Tfsiphtakip2::Siparis_Ekle(const QString &cFisTuru2)
{
    const TransferTarget target{edtBayi->text(), aDateEdit1->date()};
    Tfsiparis *order =
        siparisAc(d->session, {.lyeni = true, .SenderForm = this, .cFisTuru = u"Verilen"_s, .cFisTuru2 = cFisTuru2});
    // Without an order form there is nothing to fill, and the lines stay as they are.
    if (!order)
        return;
    // A refused line has been told; the order keeps the lines before it.
    try {
        addGivenOrderLines(d->session, order->document(), d->rows, target);
    } catch (const platform::Abort &) {
    }
}

// The reload at the end also runs after a refused line or when no line was added, so quantities
// typed in the grid are replaced by freshly read ones. Only a waybill form that didn't open leaves
// them untouched.
void Tfsiphtakip2::Irsaliye_Ekle(const QString &cFisTuru)
{
    const TransferTarget target{edtBayi->text(), aDateEdit1->date()};
    invoicing::Tfirsaliye *waybill = invoicing::irsaliyeAc(d->session, {.lyeni = true, .SenderForm = this, .cFisTuru = cFisTuru});
    if (!waybill)
        return;
    // A refused line stops the transfer, told; the waybill stays on the
    // screen unsaved.
    try {
        // Posting needs at least one added line. If the third of five lines is refused, the
        // exception skips the post as well, so a partly filled waybill is never saved from here.
        if (addWaybillLines(d->session, waybill->document(), d->rows, cFisTuru, target) > 0)
            waybill->btnpostClick();
    } catch (const platform::Abort &) {
    }
    // What the waybill delivered is no longer open, so a second "Kaydet"
    // makes no second waybill of it.
    SorguAc(d->lines);
}

void Tfsiphtakip2::tbRaporClick()
{
    framework::PrintCxGridReport(d->level, windowTitle(), QString());
}

void Tfsiphtakip2::tbExcelClick()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void Tfsiphtakip2::tbListeDizaynClick()
{
    // Lays out the grid again only when the editor reports true, and doesn't read the lines again.
    if (framework::ListeDizaynAc(d->session, TransferLayout, LayoutCaption, this))
        applyLayout();
}

void Tfsiphtakip2::closeEvent(QCloseEvent *event)
{
    // The base handler goes first so that the accepted state is settled before the list is
    // refreshed.
    QWidget::closeEvent(event);
    if (!event->isAccepted() || !d->list)
        return;
    // The list's re-read never stops the close.
    try {
        // An exception must not leave a Qt event handler, so a failed refresh ends here and the
        // list keeps whatever state it reached.
        d->list->refreshList();
    } catch (const std::exception &) {
    }
}

// A null list is allowed and simply means no refresh on close. The date starts as session.Bugun,
// and the lines are read last, once the window is open.
Tfsiphtakip2 *siphtakip2Ac(core::Session &session, TransferKind kind, const QString &caption, const QList<double> &lines,
                           Tfsiphtakip *list)
{
    auto *form = new Tfsiphtakip2(session, kind);
    form->setWindowTitle(caption);
    form->d->list = list;
    framework::openChildWindow(form);
    form->aDateEdit1->setDate(session.Bugun);
    form->SorguAc(lines);
    return form;
}

} // namespace vexa::orders
