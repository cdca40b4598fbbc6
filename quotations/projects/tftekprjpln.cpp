/*
 * Edits a workforce plan whose one set of rows feeds two grids side by side: read-only project
 * columns on the left, an editable column for each day on the right. Since both levels sit on the
 * same dataset, they share the current project, and a subscription refreshes the three progress
 * bars from it. Sorgula loads a period and rebuilds the columns; it detaches the grids and the
 * subscription first and attaches them again afterwards. Applying a new period and closing the
 * window both go through offerSave, so edits are not dropped without a question.
 */
#include "quotations/projects/tftekprjpln.h"

#include "quotations/projects/projectmessages.h"
#include "quotations/projects/projectsummary.h"
#include "quotations/projects/tftekproje.h"
#include "quotations/projects/workforceplan.h"

#include "core/calendar/calendar.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/export/cxgridexport.h"
#include "framework/filter/sorguekraniac.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::SqlCondition;

// The plan is declared before the levels and the subscription, so it is destroyed after them and
// its rows outlive what was built on them.
struct TfTekprjpln::Private
{
    Private(core::Session &session)
        : session(session)
        , plan(session)
    {
    }

    core::Session &session;
    WorkforcePlan plan;
    std::unique_ptr<framework::GridLevel> projects;
    std::unique_ptr<framework::GridLevel> days;
    platform::Dataset::Subscription watch;

    // Gives the field of the current row as a number, or 0 when there is no row, which lets
    // callers treat "no project" and "no value" alike. The cast is there to reach rows() from a
    // const method; the rows are just read.
    double current(const QString &field) const
    {
        const platform::Dataset &rows = const_cast<WorkforcePlan &>(plan).rows();
        return rows.isActive() && !rows.isEmpty() ? rows.fieldByName(field).asFloat() : 0;
    }

    /// The day columns of the loaded period: caption the date and weekday,
    /// 38 pixels, summed; a day the calendar marks in the highlight colour.
    void dayColumns(framework::GridLevel &level)
    {
        // Cleared first, because the method runs again for each loaded period and would otherwise
        // add the new days behind the old ones.
        level.clearColumns();
        const QLocale turkish(QLocale::Turkish);
        const QColor highlight = QPalette().color(QPalette::Highlight);
        for (const QDate &day : plan.days()) {
            framework::GridColumn &c = level.addColumn(planDayField(day),
                                                       turkish.toString(day, QLocale::ShortFormat) + u" "_s
                                                           + turkish.dayName(day.dayOfWeek()),
                                                       38);
            c.footer = framework::SummaryKind::Sum;
            c.groupFooter = framework::SummaryKind::Sum;
            if (core::IsGunuMu(session, day))
                c.background = highlight;
        }
    }
};

TfTekprjpln::TfTekprjpln(core::Session &session, const SqlCondition &where, std::optional<int> maxRecords,
                         QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fTekprjpln"_s);
    setWindowTitle(u"Proje İşgücü Planlama"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1200, 650);
    // The filter has to be in the plan before the Sorgula call at the end of the constructor loads
    // it.
    d->plan.setFilter(where, maxRecords);

    auto *layout = new QVBoxLayout(this);
    auto *tools = new QToolBar(this);
    tools->setObjectName(u"ToolBar1"_s);
    layout->addWidget(tools);
    // A toolbar action is also added to the window, because a WidgetWithChildrenShortcut shortcut
    // works within the widgets that own the action. As the window shows its own actions as the
    // context menu, the toolbar's actions appear there too, ahead of the three added later.
    const auto action = [this](QWidget *on, const QString &name, const QString &caption, const QKeySequence &key,
                               std::function<void()> handler) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        on->addAction(a);
        if (on != this)
            addAction(a);
        connect(a, &QAction::triggered, this, [handler] { framework::runControlEvent(handler); });
        return a;
    };
    btnKaydet = action(tools, u"btnKaydet"_s, u"Kaydet"_s, {}, [this] { btnKaydetClick(); });
    btnExcel = action(tools, u"btnExcel"_s, u"Excel"_s, {}, [this] { btnExcelClick(); });
    btnCikis = action(tools, u"btnCikis"_s, u"Çıkış"_s, {}, [this] { btnCikisClick(); });

    auto *period = new QGroupBox(u"İzleme Aralığı"_s, this);
    auto *row = new QHBoxLayout(period);
    dtBas = new QDateEdit(period);
    dtBas->setObjectName(u"dtBas"_s);
    dtBit = new QDateEdit(period);
    dtBit->setObjectName(u"dtBit"_s);
    for (QDateEdit *edit : {dtBas, dtBit}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"dd.MM.yyyy"_s);
        row->addWidget(edit);
    }
    btnUygula = new QPushButton(u"Uygula"_s, period);
    btnUygula->setObjectName(u"btnUygula"_s);
    connect(btnUygula, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnUygulaClick(); }); });
    row->addWidget(btnUygula);
    row->addSpacing(20);
    // The range of 0 to 100 matches the limits to which showProgress clamps its values.
    const auto bar = [&](const QString &name, const QString &caption) {
        row->addWidget(new QLabel(caption, period));
        auto *b = new QProgressBar(period);
        b->setObjectName(name);
        b->setRange(0, 100);
        b->setFixedWidth(140);
        row->addWidget(b);
        return b;
    };
    pbTamamlanma = bar(u"pbTamamlanma"_s, u"P.Tamamlanma%"_s);
    pbCalisma = bar(u"pbCalisma"_s, u"Çalışma Süresi/Tah.Çal.Süre"_s);
    pbPlanlanan = bar(u"pbPlanlanan"_s, u"Planlanan.Süre/Tah.Çal.Süre"_s);
    row->addStretch();
    layout->addWidget(period);

    platform::MemoryDataset &rows = d->plan.rows();
    d->projects = std::make_unique<framework::GridLevel>(u"gridProje"_s, rows);
    d->days = std::make_unique<framework::GridLevel>(u"gridGun"_s, rows);
    // Both levels share the rows, but editing is switched on for the days; Sorgula marks the
    // project columns read-only.
    d->days->options().allowEdit = true;
    d->days->options().autoEdit = true;
    auto *split = new QSplitter(this);
    gridProje = new framework::DataGrid(split);
    gridProje->setObjectName(u"gridProje"_s);
    gridGun = new framework::DataGrid(split);
    gridGun->setObjectName(u"gridGun"_s);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    setContextMenuPolicy(Qt::ActionsContextMenu);
    CariKart1 = action(this, u"CariKart1"_s, u"Cari Kart"_s, QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); });
    ProjeBilgileri1 = action(this, u"ProjeBilgileri1"_s, u"Proje Bilgileri"_s, QKeySequence(Qt::Key_F7),
                             [this] { ProjeBilgileri1Click(); });
    ProjeOzet1 = action(this, u"ProjeOzet1"_s, u"Proje Özet"_s, {}, [this] { ProjeOzet1Click(); });

    // Sorgula takes its period from these boxes, so they are filled first. With Bugun on 1 March,
    // the first period runs from 1 to 16 March.
    dtBas->setDate(session.Bugun);
    dtBit->setDate(session.Bugun.addDays(15));
    Sorgula();
}

// The grids are children that QWidget destroys after d, so they give up their levels while these
// still exist; the subscription ends before that, as its handler uses the progress bars and d.
TfTekprjpln::~TfTekprjpln()
{
    d->watch = {};
    gridProje->setLevel(nullptr);
    gridGun->setLevel(nullptr);
}

WorkforcePlan &TfTekprjpln::plan() const
{
    return d->plan;
}

// A refused period returns before anything is detached, so the loaded plan, its columns and the
// bars stay as they were while the boxes keep the refused dates.
void TfTekprjpln::Sorgula()
{
    const QDate from = dtBas->date();
    const QDate to = dtBit->date();
    if (const QString refusal = planPeriodRefusal(from, to); !refusal.isEmpty()) {
        core::UyariGoster(refusal);
        return;
    }
    // The day fields depend on the period. The grids and the subscription are released before the
    // load and return once the columns match the new fields, so none of them works with columns of
    // the former period.
    d->watch = {};
    gridProje->setLevel(nullptr);
    gridGun->setLevel(nullptr);
    d->plan.load(from, to);
    d->projects->clearColumns();
    framework::GridListeAyarla(d->session, d->projects.get(), u"L_TEKPROJEPLN"_s);
    // The layout has just been built anew, so the flag must be set again after each load.
    for (int i = 0; i < d->projects->columnCount(); ++i)
        d->projects->column(i).readOnly = true;
    d->dayColumns(*d->days);
    gridProje->setLevel(d->projects.get());
    gridGun->setLevel(d->days.get());
    d->watch = d->plan.rows().subscribe([this](const platform::DatasetChange &change) {
        if (change.kind == platform::DatasetChange::Kind::Scrolled || change.kind == platform::DatasetChange::Kind::Reset)
            showProgress();
    });
    // The subscription was off during the load, so the bars are set once by hand for the first
    // current project.
    showProgress();
}

void TfTekprjpln::showProgress()
{
    // The value is clamped and then cut to a whole number: 66.7 shows as 66, 135.5 as 100 and -3
    // as 0. Clamping matters because QProgressBar ignores a value outside its range and would keep
    // the last project's figure.
    const auto set = [](QProgressBar *bar, double value) { bar->setValue(int(std::clamp(value, 0.0, 100.0))); };
    set(pbTamamlanma, d->current(u"ISYUZDE"_s));
    set(pbCalisma, d->current(u"XPRJTCORAN"_s));
    set(pbPlanlanan, d->current(u"XPRJPCORAN"_s));
}

// The question appears just for a changed plan. Any answer but Evet leaves the changes unsaved,
// and the caller carries on with its load or its closing.
void TfTekprjpln::offerSave()
{
    if (d->plan.changed()
        && core::MesajGoster(messages::AskSaveChanges, u"Dikkat"_s, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet)
        btnKaydetClick();
}

void TfTekprjpln::btnUygulaClick()
{
    // Asked before Sorgula, because loading replaces the rows that hold the edits.
    offerSave();
    Sorgula();
}

void TfTekprjpln::btnKaydetClick()
{
    d->plan.save(dtBas->date(), dtBit->date());
}

// A temporary level joins the project columns and the day columns in one sheet, so the levels on
// the screen stay untouched.
void TfTekprjpln::btnExcelClick()
{
    // The grid of the projects' columns and the days now in the period.
    framework::GridLevel sheet(u"gridExcel"_s, d->plan.rows());
    framework::GridListeAyarla(d->session, &sheet, u"L_TEKPROJEPLN"_s);
    framework::GridLevel days(u"gridGun"_s, d->plan.rows());
    d->dayColumns(days);
    for (int i = 0; i < days.columnCount(); ++i) {
        const framework::GridColumn &day = days.column(i);
        // A day's field name is one leading character followed by the date, so skipping it leaves,
        // for example, 20240305, read as 5 March 2024.
        const QDate date = QDate::fromString(day.fieldName.mid(1), u"yyyyMMdd"_s);
        // The boxes may have changed since the last load. With 1 to 16 March loaded and the end
        // box now on 10 March, the sheet gets 1 to 10 March; days that were not loaded cannot be
        // added this way.
        if (date >= dtBas->date() && date <= dtBit->date())
            sheet.addColumn(day.fieldName, day.caption, day.width) = day;
    }
    framework::ExportCxGridToXls(d->session, sheet);
}

void TfTekprjpln::btnCikisClick()
{
    close();
}

void TfTekprjpln::closeEvent(QCloseEvent *event)
{
    // The question sits here and not in btnCikisClick, so that closing by the window frame asks as
    // well. The event is passed on after either answer.
    framework::runControlEvent([this] { offerSave(); });
    QWidget::closeEvent(event);
}

void TfTekprjpln::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    framework::paintInContentColour(d->session, *this);
}

void TfTekprjpln::CariKart1Click()
{
    // Without a current row or a KODU field there is nothing to open the card with.
    const platform::Dataset &rows = d->plan.rows();
    if (!rows.isActive() || rows.isEmpty() || !rows.findField(u"KODU"_s))
        return;
    d->session.registry().part<core::FormOpeners>().open(
        u"carikart2Ac"_s, {.session = d->session,
                           .csorgu = SqlCondition::equals(u"KODU"_s, rows.fieldByName(u"KODU"_s).asString()),
                           .cActivePage = u"1"_s,
                           .sender = this,
                           .extras = {{u"cCKP"_s, u"K"_s}}});
}

void TfTekprjpln::ProjeBilgileri1Click()
{
    // current() gives 0 when there is no row, so this one test also covers an empty plan.
    if (d->current(u"PRJNO"_s) <= 0)
        return;
    tekprojeAc(d->session, {.csorgu = SqlCondition::equals(u"PRJNO"_s, d->current(u"PRJNO"_s)), .cActivePage = u"1"_s});
}

void TfTekprjpln::ProjeOzet1Click()
{
    if (d->current(u"PRJNO"_s) > 0)
        showProjectSummary(d->session, d->current(u"PRJNO"_s));
}

// Cancelling the filter returns before a window exists. The board deletes itself on closing, so
// the returned pointer is good until then.
TfTekprjpln *TekprjplnAc(core::Session &session)
{
    const std::optional<framework::FilterResult> filter =
        framework::SorguEkraniAc(session, u"TEKPROJE"_s, u"Proje İşgücü Planlama"_s);
    if (!filter)
        return nullptr;
    auto *board = new TfTekprjpln(session, filter->where, filter->maxRecords);
    framework::openChildWindow(board);
    return board;
}

} // namespace vexa::quotations
