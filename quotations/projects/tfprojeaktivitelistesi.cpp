/*
 * Shows two linked grids: the projects that match a filter, and the activities of the project the
 * cursor is on. The filter and the record limit are kept in Private, so the query and the printed
 * report work from the same pair. ProjeListele reads the projects and then calls AktiviteListele;
 * after that, a subscription on the project dataset calls AktiviteListele when the cursor reaches
 * another project. Button and double clicks run through runControlEvent, and the double clicks
 * open other cards through their openers.
 */
#include "quotations/projects/tfprojeaktivitelistesi.h"

#include "quotations/projects/projectactivities.h"
#include "quotations/projects/tftekproje.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/filter/sorguekraniac.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagemodel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::SqlCondition;

// The order of the members matters: they are destroyed in reverse, so the subscription and the
// grid levels are gone before the datasets they were built on.
struct Tfprojeaktivitelistesi::Private
{
    explicit Private(core::Session &session)
        : session(session)
        , projeler(session.DBConn)
        , aktiviteler(session.DBConn)
    {
    }

    core::Session &session;
    platform::QueryDataset projeler;
    platform::QueryDataset aktiviteler;
    std::unique_ptr<framework::GridLevel> projects;
    std::unique_ptr<framework::GridLevel> activities;
    platform::Dataset::Subscription watch;
    SqlCondition where;
    std::optional<int> maxRecords;
    // The PRJNO whose activities the lower grid holds. The starting -1 differs from the 0 that
    // prjno() gives for an empty list, and the first AktiviteListele replaces it.
    double shownProject = -1;

    // Gives 0 for a closed or empty list, so AktiviteListele can run without a check of its own;
    // it then queries for project 0.
    double prjno() const
    {
        return projeler.isActive() && !projeler.isEmpty() ? projeler.fieldByName(u"PRJNO"_s).asFloat() : 0;
    }
};

Tfprojeaktivitelistesi::Tfprojeaktivitelistesi(core::Session &session, const SqlCondition &where,
                                               std::optional<int> maxRecords, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fprojeaktivitelistesi"_s);
    setWindowTitle(u"Proje Aktivite Listesi"_s);
    // The window frees itself on closing, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 650);
    d->where = where;
    d->maxRecords = maxRecords;

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    const auto button = [this, bar](const QString &name, const QString &caption, std::function<void()> handler) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [handler] { framework::runControlEvent(handler); });
        bar->addWidget(b);
        return b;
    };
    btnRapor = button(u"btnRapor"_s, u"Rapor"_s, [this] { btnRaporClick(); });
    btnSorgula = button(u"btnSorgula"_s, u"Sorgula"_s, [this] { btnSorgulaClick(); });
    btnCikis = button(u"btnCikis"_s, u"Çıkış"_s, [this] { close(); });
    bar->addStretch();

    d->projects = std::make_unique<framework::GridLevel>(u"DBGridProje"_s, d->projeler);
    d->activities = std::make_unique<framework::GridLevel>(u"DBGridAktivite"_s, d->aktiviteler);
    DBGridProje = new framework::DataGrid(this);
    DBGridProje->setObjectName(u"DBGridProje"_s);
    layout->addWidget(DBGridProje, 1);
    lblKayitSay = new QLabel(this);
    lblKayitSay->setObjectName(u"lblKayitSay"_s);
    layout->addWidget(lblKayitSay);
    DBGridAktivite = new framework::DataGrid(this);
    DBGridAktivite->setObjectName(u"DBGridAktivite"_s);
    layout->addWidget(DBGridAktivite, 1);

    // The first read needs lblKayitSay, which receives the count, and comes before the
    // subscription below, so the activities are read once on opening and not twice.
    ProjeListele();
    framework::GridListeAyarla(session, d->projects.get(), u"L_TEKPROJE"_s);
    framework::GridListeAyarla(session, d->activities.get(), u"L_GORUSMELER"_s);
    DBGridProje->setLevel(d->projects.get());
    DBGridAktivite->setLevel(d->activities.get());
    // The handler is attached to the view of the grid's level, and grid->level() is dereferenced,
    // so setLevel must have run before.
    const auto onDoubleClick = [this](framework::DataGrid *grid, std::function<void()> handler) {
        if (QTableView *view = grid->view(*grid->level()))
            connect(view, &QTableView::doubleClicked, this, [handler] { framework::runControlEvent(handler); });
    };
    onDoubleClick(DBGridProje, [this] { DBGridProjeDblClick(); });
    onDoubleClick(DBGridAktivite, [this] { DBGridAktiviteDblClick(); });
    // The comparison with shownProject saves a query when an event leaves the same project
    // current. Moving from PRJNO 12 to 15 reads the activities and stores 15; a further event on
    // 15 does nothing.
    d->watch = d->projeler.subscribe([this](const platform::DatasetChange &change) {
        if ((change.kind == platform::DatasetChange::Kind::Scrolled || change.kind == platform::DatasetChange::Kind::Reset)
            && d->prjno() != d->shownProject)
            framework::runControlEvent([this] { AktiviteListele(); });
    });
}

// The grids are child widgets and outlive d, since QWidget's destructor runs after the members are
// destroyed. They therefore let go of their levels here, and the subscription ends first so that
// no dataset event reaches a window being torn down.
Tfprojeaktivitelistesi::~Tfprojeaktivitelistesi()
{
    d->watch = {};
    DBGridProje->setLevel(nullptr);
    DBGridAktivite->setLevel(nullptr);
}

platform::QueryDataset &Tfprojeaktivitelistesi::projeler() const
{
    return d->projeler;
}

platform::QueryDataset &Tfprojeaktivitelistesi::aktiviteler() const
{
    return d->aktiviteler;
}

void Tfprojeaktivitelistesi::ProjeListele()
{
    const framework::SqlStatement statement = projects::activityListProjects(d->session, d->where, d->maxRecords);
    d->projeler.close();
    d->projeler.setSql(statement.sql, statement.params);
    d->projeler.open();
    lblKayitSay->setText(u"Kayıt Sayısı : "_s + QLocale(QLocale::Turkish).toString(qint64(d->projeler.recordCount())));
    if (!d->projeler.isEmpty())
        d->projeler.first();
    // Called outright, because the subscription stays quiet when the new first project has the
    // same number as the one shown before, and its activities would not be read again.
    AktiviteListele();
}

void Tfprojeaktivitelistesi::AktiviteListele()
{
    // Stored once and used for the query too, so the number the subscription compares with is the
    // one that was asked for.
    d->shownProject = d->prjno();
    const framework::SqlStatement statement = projects::projectActivities(d->shownProject);
    d->aktiviteler.close();
    d->aktiviteler.setSql(statement.sql, statement.params);
    d->aktiviteler.open();
}

// The pages are built from the stored filter and limit, not from the grids' rows, so the project
// under the cursor makes no difference. The window title is the default offered in the input box.
void Tfprojeaktivitelistesi::btnRaporClick()
{
    QString title = windowTitle();
    title = framework::u4InputBox(u"Rapor"_s, u"Başlık"_s, title);
    framework::showReportPreview(projects::activityListPages(d->session, title, d->where, d->maxRecords),
                                 framework::PreviewMode::NonModal);
}

// A cancelled dialog leaves the filter, the limit and both grids as they were.
void Tfprojeaktivitelistesi::btnSorgulaClick()
{
    const std::optional<framework::FilterResult> filter = framework::SorguEkraniAc(d->session, u"TEKPROJE"_s, u"Proje"_s);
    if (!filter)
        return;
    d->where = filter->where;
    d->maxRecords = filter->maxRecords;
    ProjeListele();
}

// An empty list makes prjno() 0, so both halves of the test hold and no card opens.
void Tfprojeaktivitelistesi::DBGridProjeDblClick()
{
    if (d->prjno() <= 0 && d->projeler.isEmpty())
        return;
    tekprojeAc(d->session, {.csorgu = SqlCondition::equals(u"PRJNO"_s, d->prjno()), .cActivePage = u"1"_s, .SenderForm = this});
}

// The card is opened by name through the registry. The extras hand it the KODU and PRJNO of the
// upper grid's current project, which the activity row is not asked for.
void Tfprojeaktivitelistesi::DBGridAktiviteDblClick()
{
    const platform::Dataset &list = d->aktiviteler;
    if (!list.isActive() || list.isEmpty())
        return;
    d->session.registry().part<core::FormOpeners>().open(
        u"gorusmeler2Ac"_s,
        {.session = d->session,
         .csorgu = SqlCondition::equals(u"GORUSNO"_s, list.fieldByName(u"GORUSNO"_s).asFloat()),
         .cActivePage = u"1"_s,
         .sender = this,
         .extras = {{u"cKodu"_s, d->projeler.fieldByName(u"KODU"_s).asString()}, {u"nPrjNo"_s, d->prjno()}}});
}

void Tfprojeaktivitelistesi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    framework::paintInContentColour(d->session, *this);
}

// The filter is asked for before the window is built, so cancelling runs no project query.
Tfprojeaktivitelistesi *ProjeAktListeAc(core::Session &session)
{
    const std::optional<framework::FilterResult> filter =
        framework::SorguEkraniAc(session, u"TEKPROJE"_s, u"Proje Aktivite Listesi"_s);
    if (!filter)
        return nullptr;
    auto *list = new Tfprojeaktivitelistesi(session, filter->where, filter->maxRecords);
    framework::openChildWindow(list);
    return list;
}

} // namespace vexa::quotations
