/*
 * Shows filtered quotations in an upper grid and the lines and activities of the current one in
 * two lower grids. The opener asks for the filter first and then calls load, which reads the
 * quotations; after that, cursor moves in the quotations reach refreshDetails through a
 * subscription. currentKey supplies the FISNO that the detail queries and the double click and new
 * activity handlers work with, and 0 stands for no quotation. The last filter is kept so that the
 * report can read the same quotations again.
 */
#include "quotations/analyses/activitylistwindow.h"

#include "quotations/analyses/activitylist.h"
#include "quotations/analyses/activitylistpages.h"
#include "quotations/form/teklifac.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/filter/sorguekraniac.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/sqlcondition.h"
#include "platform/report/pagemodel.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::SqlCondition;

// The datasets are declared before the levels built on them. Members are destroyed in reverse
// order, so the levels go first; keep this order when adding members.
struct TfTeklifAktListe::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , quotations(s.DBConn)
        , lines(s.DBConn)
        , activities(s.DBConn)
        , quotationLevel(u"cxGrid1DBTableView1"_s, quotations)
        , lineLevel(u"cxGrid2DBTableView1"_s, lines)
        , activityLevel(u"cxGrid3DBTableView1"_s, activities)
    {
    }

    core::Session &session;
    platform::QueryDataset quotations;
    platform::QueryDataset lines;
    platform::QueryDataset activities;
    framework::GridLevel quotationLevel;
    framework::GridLevel lineLevel;
    framework::GridLevel activityLevel;
    SqlCondition where;
    int maxRecords = 0;
    // The key whose details are in the lower grids. The start value -1 differs from the 0 that
    // currentKey gives for an empty list, so even an empty list gets its first refresh.
    double shownKey = -1;
    platform::Dataset::Subscription moves;
    // The two double click connections are kept so that onDoubleClick can drop the old one before
    // it makes a new one.
    QMetaObject::Connection quotationOpen;
    QMetaObject::Connection activityOpen;

    // The same dataset is reused for one statement after another, so it is closed before its SQL
    // is replaced. The display formats are applied again after each opening.
    void open(platform::QueryDataset &rows, const framework::SqlStatement &statement)
    {
        rows.close();
        rows.setSql(statement.sql, statement.params);
        framework::openListQuery(rows);
        framework::FormatAyarlaUni(rows, session);
    }

    // Goes through the registered opener by name, so this window does not depend on the activity
    // form's class. Double click and new activity both end here and differ only in the call's
    // arguments.
    void open(core::OpenerCall call) const
    {
        session.registry().part<core::FormOpeners>().open(u"gorusmeler2Ac"_s, call);
    }
};

namespace {

// A grid gets its level the first time it has data to show. Later calls keep that level and only
// rebuild the grid.
void showIn(framework::DataGrid *grid, framework::GridLevel &level)
{
    if (grid->level())
        grid->rebuild();
    else
        grid->setLevel(&level);
}

} // namespace

// Builds the window without reading any quotations. The grids have no level until load and
// refreshDetails call showIn.
TfTeklifAktListe::TfTeklifAktListe(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fTeklifAktListe"_s);
    setWindowTitle(u"Teklif Aktivite Listesi"_s);
    resize(1000, 620);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize size(96, 47);
    tbRapor = framework::addFormButton(ToolBar1, session, "tbRapor", u"Rapor"_s, 10, size);
    tbSorgula = framework::addFormButton(ToolBar1, session, "tbSorgula", u"Sorgula"_s, 3, size);
    tbYeniAktivite = framework::addFormButton(ToolBar1, session, "tbYeniAktivite", u"Yeni Aktivite"_s, 1, QSize(120, 47));
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", u"Çıkış"_s, 0, size);
    framework::onTriggered(tbRapor, this, &TfTeklifAktListe::tbRaporClick);
    framework::onTriggered(tbSorgula, this, &TfTeklifAktListe::tbSorgulaClick);
    framework::onTriggered(tbYeniAktivite, this, &TfTeklifAktListe::tbYeniAktiviteClick);
    connect(tbCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);

    auto *split = new QSplitter(Qt::Vertical, this);
    auto *top = new QWidget(split);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new framework::DataGrid(top);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    topLayout->addWidget(cxGrid1, 1);
    lblKayitSayisi = new QLabel(top);
    lblKayitSayisi->setObjectName(u"lblKayitSayisi"_s);
    topLayout->addWidget(lblKayitSayisi);
    auto *bottom = new QSplitter(Qt::Horizontal, split);
    cxGrid2 = new framework::DataGrid(bottom);
    cxGrid2->setObjectName(u"cxGrid2"_s);
    cxGrid3 = new framework::DataGrid(bottom);
    cxGrid3->setObjectName(u"cxGrid3"_s);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    framework::CxGridListeAyarla(session, &d->quotationLevel, nullptr, u"L_TEKLIF"_s);
    framework::CxGridListeAyarla(session, &d->lineLevel, nullptr, u"L_TEKHARAKT"_s);
    framework::CxGridListeAyarla(session, &d->activityLevel, nullptr, u"L_GORUSMELER"_s);
    // Runs after the list layouts are applied, because it sets read-only on the columns the levels
    // have at this point.
    for (framework::GridLevel *level : {&d->quotationLevel, &d->lineLevel, &d->activityLevel}) {
        level->options() = framework::GridViewOptions{};
        for (int c = 0; c < level->columnCount(); ++c)
            level->column(c).readOnly = true;
    }
    // Both a move to another row and a reset of the whole set can change the current quotation;
    // other kinds of change leave the details as they are.
    d->moves = d->quotations.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        if (change.kind == Kind::Scrolled || change.kind == Kind::Reset)
            refreshDetails();
    });
    framework::paintInContentColour(session, *this);
}

TfTeklifAktListe::~TfTeklifAktListe()
{
    // The subscription ends first, so that nothing during the teardown can call refreshDetails on
    // grids already deleted. The grids are deleted by hand because QWidget would delete its
    // children only after d, with the levels and datasets, is gone.
    d->moves.reset();
    // The grids go before the levels and the rows they show.
    delete cxGrid1;
    delete cxGrid2;
    delete cxGrid3;
}

platform::QueryDataset &TfTeklifAktListe::quotations() const
{
    return d->quotations;
}

platform::QueryDataset &TfTeklifAktListe::lines() const
{
    return d->lines;
}

platform::QueryDataset &TfTeklifAktListe::activities() const
{
    return d->activities;
}

// Used for the first filter and for each later one.
void TfTeklifAktListe::load(const framework::FilterResult &filter)
{
    d->where = filter.where;
    d->maxRecords = filter.maxRecords;
    // Forgets the shown key, so the details are read again even if the new list starts on the same
    // quotation as before.
    d->shownKey = -1;
    d->open(d->quotations, activityQuotationsStatement(d->where, d->maxRecords));
    showIn(cxGrid1, d->quotationLevel);
    lblKayitSayisi->setText(u"Kayıt Sayısı : "_s + QString::number(d->quotations.recordCount()));
    // Connected only after showIn, because the view belongs to the level the grid shows.
    onDoubleClick(cxGrid1->view(d->quotationLevel), d->quotationOpen, &TfTeklifAktListe::cxGrid1DblClick);
    // If opening the quotations has already refreshed the details through the subscription, this
    // call finds the key unchanged and returns at once.
    refreshDetails();
}

void TfTeklifAktListe::onDoubleClick(QTableView *view, QMetaObject::Connection &connection, void (TfTeklifAktListe::*handler)())
{
    // Without this, each new query would add a connection and one double click would run the
    // handler several times. Disconnecting a default-made connection, as on the first call, does
    // no harm.
    disconnect(connection);
    if (!view)
        return;
    // Queued: the window it opens must not open inside the view's own click.
    connection = connect(view, &QAbstractItemView::doubleClicked, this,
                         [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); },
                         Qt::QueuedConnection);
}

// Gives 0 for a closed or empty list. The handlers treat 0 as nothing to open, and the activity
// statement returns no rows for it.
double TfTeklifAktListe::currentKey() const
{
    const platform::QueryDataset &q = d->quotations;
    if (!q.isActive() || q.isEmpty())
        return 0;
    return q.fieldByName(u"FISNO"_s).asFloat();
}

void TfTeklifAktListe::refreshDetails()
{
    const double key = currentKey();
    // Notifications that leave the cursor on the same quotation end here, which saves two queries
    // and keeps the user's place in the lower grids.
    if (key == d->shownKey && d->lines.isActive())
        return;
    // Set before the datasets are opened, so a further call for the same key can already recognise
    // it once the lines are active.
    d->shownKey = key;
    d->open(d->lines, quotationLinesStatement(key));
    d->open(d->activities, quotationActivitiesStatement(key));
    showIn(cxGrid2, d->lineLevel);
    showIn(cxGrid3, d->activityLevel);
    onDoubleClick(cxGrid3->view(d->activityLevel), d->activityOpen, &TfTeklifAktListe::cxGrid3DblClick);
}

void TfTeklifAktListe::cxGrid1DblClick()
{
    const double key = currentKey();
    if (key <= 0)
        return;
    teklifAc(d->session, {.csorgu = SqlCondition::equals(u"FISNO"_s, key),
                          .cActivePage = u"1"_s,
                          .cFisTuru = d->quotations.fieldByName(u"FISTURU"_s).asString()});
}

// Activities are listed only for a quotation key above 0, so when this grid has a row the
// quotations have a current one too, and its KODU can be read.
void TfTeklifAktListe::cxGrid3DblClick()
{
    const platform::QueryDataset &a = d->activities;
    if (!a.isActive() || a.isEmpty())
        return;
    d->open({.session = d->session,
             .csorgu = SqlCondition::equals(u"GORUSNO"_s, a.fieldByName(u"GORUSNO"_s).asFloat()),
             .cActivePage = u"1"_s,
             .extras = {{u"cKodu"_s, d->quotations.fieldByName(u"KODU"_s).asString()}, {u"nTeklifNo"_s, currentKey()}}});
}

// The new activity gets the quotation's account, number and follow-up reference as extras. Without
// a current quotation there is nothing to attach it to, so nothing opens.
void TfTeklifAktListe::tbYeniAktiviteClick()
{
    const double key = currentKey();
    if (key <= 0)
        return;
    d->open({.session = d->session,
             .lyeni = true,
             .extras = {{u"cKodu"_s, d->quotations.fieldByName(u"KODU"_s).asString()},
                        {u"nTeklifNo"_s, key},
                        {u"cTakipRefno"_s, d->quotations.fieldByName(u"TAKIPREFNO"_s).asString()}}});
}

void TfTeklifAktListe::tbSorgulaClick()
{
    const std::optional<framework::FilterResult> filter = framework::SorguEkraniAc(d->session, u"TEKLIF"_s, u"Teklif"_s);
    // A cancelled dialog leaves the present list and its filter in place.
    if (filter)
        load(*filter);
}

void TfTeklifAktListe::tbRaporClick()
{
    QString title = windowTitle();
    // An empty answer ends the command before anything is read.
    if (framework::u4InputBox(u"Rapor"_s, u"Başlık"_s, title).isEmpty())
        return;
    // The report walks its own dataset. Walking the window's would move its cursor, and each move
    // would reload the lower grids through the subscription. Reading again with the kept filter
    // also prints the data as it is now.
    platform::QueryDataset rows(d->session.DBConn);
    d->open(rows, activityQuotationsStatement(d->where, d->maxRecords));
    framework::showReportPreview(activityListPages(d->session, rows, title, platform::civilNow()),
                                 framework::PreviewMode::NonModal);
}

void TfTeklifAktListe::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window and goes no further; other keys get the default handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

TfTeklifAktListe *TeklifAktListeAc(core::Session &session)
{
    const std::optional<framework::FilterResult> filter =
        framework::SorguEkraniAc(session, u"TEKLIF"_s, u"Teklif Aktivite Listesi"_s);
    // The filter is asked for before the window is created, so a cancelled dialog leaves nothing
    // to clean up.
    if (!filter)
        return nullptr;
    auto *form = new TfTeklifAktListe(session);
    framework::openChildWindow(form);
    form->load(*filter);
    return form;
}

void registerActivityList(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"TeklifAktListeAc"_s, &TeklifAktListeAc);
}

} // namespace vexa::quotations
