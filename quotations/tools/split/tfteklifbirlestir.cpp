/*
 * Collects quotations in a QuotationMerge and shows them in a grid until they are merged. The
 * merge object holds the choice; the grid's rows are a query built from it, so handlers that
 * change the choice call refresh to run the statement again. FormShow has to come before them,
 * since it sets up the columns and the field list that statement takes. Building the grid can
 * bring a new view, so refresh ends in bindView, which moves the key filter and the double-click
 * connection over.
 */
#include "quotations/tools/split/tfteklifbirlestir.h"

#include "quotations/tools/split/quotationmerge.h"
#include "quotations/tools/split/tfteklifayir.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/formclasses.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/lookups/listedensec.h"
#include "framework/skin/skin.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString Layout = u"L_TEKLIF"_s;
const QString RemoveQuestion = u"Seçili teklifi listeden çıkarmak istediğinize emin misiniz?"_s;

} // namespace

// The order of the members matters: level is built on rows, so rows must be constructed before it
// and destroyed after it. The view belongs to the grid; the QPointer turns null when the grid
// deletes it, so bindView never touches a dead view.
struct TfTeklifBirlestir::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , merge(s)
        , rows(s.DBConn)
        , level(u"cxGrid1DBTableView1"_s, rows)
    {
    }

    core::Session &session;
    QuotationMerge merge;
    platform::QueryDataset rows;
    framework::GridLevel level;
    QPointer<QTableView> view;
    QMetaObject::Connection rowOpen;
};

TfTeklifBirlestir::TfTeklifBirlestir(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fTeklifBirlestir"_s);
    setWindowTitle(u"Teklif Birleştir"_s);
    resize(980, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize wide(190, 47);
    const QSize narrow(86, 47);
    tbEkle = framework::addFormButton(ToolBar1, session, "tbEkle", u"Teklif Ekle (F6)"_s, 1, wide);
    tbCikar = framework::addFormButton(ToolBar1, session, "tbCikar", u"Teklif Çıkar (DEL)"_s, 2, wide);
    tbUstBilgi = framework::addFormButton(ToolBar1, session, "tbUstBilgi", u"Üst bilgilerin alınacağı teklif (F5)"_s, 3,
                                          QSize(250, 47));
    ToolBar1->addSeparator();
    tbBirlestir = framework::addFormButton(ToolBar1, session, "tbBirlestir", u"Birleştir"_s, 26, narrow);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", u"Çıkış"_s, 0, narrow);
    framework::onTriggered(tbEkle, this, &TfTeklifBirlestir::tbEkleClick);
    framework::onTriggered(tbCikar, this, &TfTeklifBirlestir::tbCikarClick);
    framework::onTriggered(tbUstBilgi, this, &TfTeklifBirlestir::tbUstBilgiClick);
    framework::onTriggered(tbBirlestir, this, &TfTeklifBirlestir::tbBirlestirClick);
    connect(tbCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);
    // F6 adds wherever the focus is in the window.
    tbEkle->setShortcut(QKeySequence(Qt::Key_F6));
    tbEkle->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The window needs the action itself: WidgetWithChildrenShortcut covers the widgets the action
    // was added to and their children, so with the toolbar alone F6 would not work from the grid.
    addAction(tbEkle);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
}

TfTeklifBirlestir::~TfTeklifBirlestir()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

QuotationMerge &TfTeklifBirlestir::merge() const
{
    return d->merge;
}

platform::QueryDataset &TfTeklifBirlestir::quotations() const
{
    return d->rows;
}

framework::GridLevel &TfTeklifBirlestir::level() const
{
    return d->level;
}

void TfTeklifBirlestir::FormShow()
{
    framework::paintInContentColour(d->session, *this);
    framework::GridLevel &l = d->level;
    // Old columns are cleared first so that a repeated call does not add to them. The layout must
    // be applied before refresh, because cFields goes into the statement.
    l.clearColumns();
    cFields = framework::CxGridListeAyarla(d->session, &l, nullptr, Layout).columnList;
    l.options() = framework::GridViewOptions{};
    for (int c = 0; c < l.columnCount(); ++c)
        l.column(c).readOnly = true;
    const QColor highlight = framework::toQColor(d->session.slot<framework::Skin>().VurguRengi);
    // Evaluated per row against the merge's present header source, so a new source needs only a
    // redraw. The highlight colour is copied here and changes only with another FormShow. A row
    // gets no colours of its own when the statement yields no FISNO field.
    l.rowColours = [this, highlight](int recNo) -> std::optional<framework::GridLevel::RowColours> {
        const platform::Field *key = d->rows.findField(u"FISNO"_s);
        if (!key || d->rows.valueAt(recNo, key->index()).toDouble() != d->merge.nDefMasterFisNo())
            return std::nullopt;
        return framework::GridLevel::RowColours{highlight, QColor(Qt::black)};
    };
    framework::GridRenkAyarla(d->session, cxGrid1);
    refresh(-1);
}

// A negative `fisno` means no row to look for. The dataset is closed before its SQL is replaced,
// and the cursor is placed before the grid is rebuilt. The first call attaches the level; later
// calls find it attached and only rebuild.
void TfTeklifBirlestir::refresh(double fisno)
{
    const framework::SqlStatement statement = d->merge.gridStatement(cFields);
    d->rows.close();
    d->rows.setSql(statement.sql, statement.params);
    framework::openListQuery(d->rows);
    framework::FormatAyarlaUni(d->rows, d->session);
    if (fisno >= 0)
        d->rows.locate(u"FISNO"_s, fisno);
    if (cxGrid1->level())
        cxGrid1->rebuild();
    else
        cxGrid1->setLevel(&d->level);
    bindView();
}

void TfTeklifBirlestir::bindView()
{
    QTableView *view = cxGrid1->view(d->level);
    // With the same view nothing is done, as a second connection would open the quotation twice on
    // one double click. For a new view the old connection and filter are taken off first.
    if (!view || view == d->view)
        return;
    disconnect(d->rowOpen);
    if (d->view)
        d->view->removeEventFilter(this);
    d->view = view;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->installEventFilter(this);
    // Queued: the quotation's form must not open inside the view's own click.
    d->rowOpen = connect(view, &QAbstractItemView::doubleClicked, this,
                         [this] { framework::runControlEvent([this] { cxGrid1DBTableView1DblClick(); }); },
                         Qt::QueuedConnection);
}

// Gives -1 when the query is not open or has no rows; the handlers take a negative key as "no
// current quotation" and return.
double TfTeklifBirlestir::currentKey() const
{
    if (!d->rows.isActive() || d->rows.isEmpty())
        return -1;
    return d->rows.fieldByName(u"FISNO"_s).asFloat();
}

void TfTeklifBirlestir::tbEkleClick()
{
    framework::LookupRequest request;
    request.table = u"TEKLIF"_s;
    request.keyField = u"FISNO"_s;
    request.order = u"FISNO"_s;
    const framework::LookupResult chosen = framework::ListedenSec(d->session, request);
    if (!chosen || chosen->isEmpty() || chosen->first().trimmed().isEmpty())
        return;
    bool number = false;
    const double fisno = chosen->first().trimmed().replace(u',', u'.').toDouble(&number);
    if (!number || !d->merge.add(fisno))
        return;
    refresh(fisno);
}

void TfTeklifBirlestir::tbCikarClick()
{
    const double fisno = currentKey();
    if (fisno < 0)
        return;
    if (core::MesajGoster(RemoveQuestion, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    d->merge.remove(fisno);
    // The removed row cannot be located again, so no key is asked for.
    refresh(-1);
}

void TfTeklifBirlestir::tbUstBilgiClick()
{
    const double fisno = currentKey();
    if (fisno < 0)
        return;
    d->merge.setHeaderSource(fisno);
    // The reading keeps the cursor on the same quotation and redraws the rows, which moves the
    // highlight to it.
    refresh(fisno);
}

void TfTeklifBirlestir::tbBirlestirClick()
{
    // The key is taken before refresh closes the rows, so the cursor returns to its quotation. The
    // list is read again before the merge starts, and `this` goes along as the merge's argument.
    refresh(currentKey());
    d->merge.merge(this);
}

void TfTeklifBirlestir::cxGrid1DBTableView1DblClick()
{
    const double fisno = currentKey();
    if (fisno < 0)
        return;
    const platform::SqlCondition ofQuotation = platform::SqlCondition::equals(u"FISNO"_s, fisno);
    const core::OpenerCall call{.session = d->session,
                                .csorgu = ofQuotation,
                                .cActivePage = u"1"_s,
                                .sender = this,
                                .extras = {{u"cFisTuru"_s, core::DegerAl(d->session, u"TEKLIF"_s, u"FISTURU"_s, ofQuotation)}}};
    d->session.registry().part<core::FormOpeners>().open(u"teklifAc"_s, call);
}

void TfTeklifBirlestir::cxGrid1DBTableView1KeyDown(QKeyEvent &key, bool &consumed)
{
    // The keypad flag is ignored so that the keypad's Enter and Del work like the main ones; with
    // Ctrl, Shift or Alt held the key is left to the view.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return;
    switch (key.key()) {
    case Qt::Key_Delete:
        tbCikarClick();
        consumed = true;
        break;
    case Qt::Key_F5:
        tbUstBilgiClick();
        consumed = true;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cxGrid1DBTableView1DblClick();
        consumed = true;
        break;
    default:
        break;
    }
}

bool TfTeklifBirlestir::eventFilter(QObject *watched, QEvent *event)
{
    // The kind first: the view's events come here while it is destroyed
    // too, when it is no longer a table view to compare with.
    if (event->type() == QEvent::KeyPress && watched == d->view) {
        bool consumed = false;
        framework::runControlEvent([&] { cxGrid1DBTableView1KeyDown(*static_cast<QKeyEvent *>(event), consumed); });
        // Returning true keeps the view from handling the key as well; keys not consumed go on to
        // it.
        if (consumed)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void registerSplitAndMerge(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"TeklifAyirAc"_s, &TeklifAyirAc);
    registry.part<framework::FormClasses>().registerClass(u"TfTeklifBirlestir"_s, [](core::Session &session) {
        // The unique_ptr frees the form if FormShow throws; only a form that is fully set up is
        // released to the caller.
        auto form = std::make_unique<TfTeklifBirlestir>(session);
        form->FormShow();
        return form.release();
    });
}

} // namespace vexa::quotations
