/*
 * Shows the parameters of PARL in two steps, the groups first and then the settings of the chosen
 * group, on two pages of which one is visible at a time. The list button, a double-click or Enter
 * leads from a group to its settings; the exit button or Escape leads back, and from the groups it
 * closes the window. Each page has its own dataset and grid level, and the settings query takes
 * its group from the current row of the groups dataset. Closing the window loads the session's
 * settings again.
 */
#include "shell/admin/tfparl2.h"

#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "core/settings/settingsload.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"
#include "shell/admin/parametervalue.h"
#include "shell/admin/tfparl3.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::shell {

using platform::SqlCondition;

namespace {

// PARSIRA of the rows that name a group. The groups query asks for this value and the settings
// query excludes it, so one table serves both lists.
const QString GroupRow = QStringLiteral("00");
constexpr int GroupsWidth = 500;
constexpr int SettingsWidth = 650;
constexpr int ExitImage = 0;
constexpr int BackImage = 34;

QString field(const platform::Dataset &rows, const char *name)
{
    return rows.fieldByName(QLatin1String(name)).asString();
}

/// The credentials of outside services are installation settings, never
/// PARL rows; a firm that still holds such a row from older times does not
/// show it.
SqlCondition withoutCredentials()
{
    QVariantList keys;
    for (const QString &key : core::InstallationSettings::serviceCredentialKeys())
        keys << key;
    return !SqlCondition::in(QStringLiteral("PARKOD"), keys);
}

} // namespace

struct TfParl2::Private
{
    explicit Private(core::Session &s)
        : groups(s.DBConn)
        , settings(s.DBConn)
        , groupsLevel(QStringLiteral("cxGridDBTableView1"), groups)
        , settingsLevel(QStringLiteral("cxGrid1DBTableView1"), settings)
    {
    }

    // The levels are constructed on these datasets, so the datasets are declared first: they are
    // then built before the levels and destroyed after them.
    platform::QueryDataset groups;
    platform::QueryDataset settings;
    framework::GridLevel groupsLevel;
    framework::GridLevel settingsLevel;
    QWidget *groupsMargin = nullptr;
    QWidget *settingsMargin = nullptr;
};

TfParl2::TfParl2(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fParl2"));
    setWindowTitle(QStringLiteral("Parametreler"));
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    tbListe = framework::addFormButton(ToolBar1, session, "tbListe", QStringLiteral("      Liste      "), 44,
                                       QSize(90, 52));
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("Çıkış"), ExitImage, QSize(90, 52));
    connect(tbListe, &QAction::triggered, this, [this] { framework::runControlEvent([this] { tbListeClick(); }); });
    connect(tbCikis, &QAction::triggered, this, [this] { framework::runControlEvent([this] { tbCikisClick(); }); });
    layout->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    // A page centres its grid between a margin sized on opening and a stretch.
    const auto page = [this](const char *name, const QString &title, QWidget *&margin) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QLatin1String(name));
        auto *row = new QHBoxLayout(sheet);
        margin = new QWidget(sheet);
        row->addWidget(margin);
        PageControl1->addTab(sheet, title);
        // The margin widget goes back through the reference parameter, because mastershow still
        // has to set its width; the caller fills the returned row.
        return std::pair{sheet, row};
    };

    auto [groupsPage, groupsRow] = page("cxTabSheet1", QStringLiteral("Parametre Grupları"), d->groupsMargin);
    cxTabSheet1 = groupsPage;
    auto *groupsColumn = new QVBoxLayout;
    auto *searchRow = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("Aranacak metin"), cxTabSheet1);
    cxTextEdit1 = new QLineEdit(cxTabSheet1);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    searchLabel->setBuddy(cxTextEdit1);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(cxTextEdit1, 1);
    groupsColumn->addLayout(searchRow);
    cxGrid2 = new framework::DataGrid(cxTabSheet1);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    groupsColumn->addWidget(cxGrid2, 1);
    auto *groupsBox = new QWidget(cxTabSheet1);
    groupsBox->setLayout(groupsColumn);
    // The same constant goes into the margin calculation in mastershow; with another limit here
    // the box would no longer be centred.
    groupsBox->setMaximumWidth(GroupsWidth);
    groupsColumn->setContentsMargins(0, 0, 0, 0);
    groupsRow->addWidget(groupsBox, 1);
    groupsRow->addStretch(0);

    auto [settingsPage, settingsRow] = page("cxTabSheet2", QStringLiteral("Parametre Detaylar"), d->settingsMargin);
    cxTabSheet2 = settingsPage;
    cxGrid1 = new framework::DataGrid(cxTabSheet2);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setMaximumWidth(SettingsWidth);
    settingsRow->addWidget(cxGrid1, 1);
    settingsRow->addStretch(0);

    // textEdited reports only what the user types, not text set by code, and every keystroke runs
    // the query again.
    connect(cxTextEdit1, &QLineEdit::textEdited, this,
            [this](const QString &text) { framework::runControlEvent([this, text] { sorguac(text); }); });
}

// Left to QWidget, the child widgets would be deleted only after d is gone, and with it the levels
// and datasets, so the tab widget is deleted by hand while d still exists.
TfParl2::~TfParl2()
{
    // The grids go before the levels and the rows they show.
    delete PageControl1;
}

platform::QueryDataset &TfParl2::qryParl() const
{
    return d->groups;
}

platform::QueryDataset &TfParl2::qryParl2() const
{
    return d->settings;
}

framework::GridLevel &TfParl2::groupsLevel() const
{
    return d->groupsLevel;
}

framework::GridLevel &TfParl2::settingsLevel() const
{
    return d->settingsLevel;
}

bool TfParl2::onSettingsPage() const
{
    return PageControl1->currentWidget() == cxTabSheet2;
}

// Prepares the window for use and has to run once after construction, before it is shown: it picks
// the first page, binds each grid to its level and loads the groups.
void TfParl2::mastershow()
{
    core::Session &s = session();
    showPage(cxTabSheet1);
    // Half of the width left over goes to the left margin. At the constructor's width of 900 that
    // is (900 - 500) / 2 = 200 for the groups and (900 - 650) / 2 = 125 for the settings. A window
    // narrower than its list gets 0 instead of a negative width. The margins are not recalculated
    // when the window is resized.
    d->groupsMargin->setFixedWidth(qMax(0, qRound((width() - GroupsWidth) / 2.0)));
    d->settingsMargin->setFixedWidth(qMax(0, qRound((width() - SettingsWidth) / 2.0)));

    // The layouts are applied before the options are replaced below; in the reverse order, options
    // set by a layout would remain in force.
    framework::CxGridListeAyarla(s, &d->groupsLevel, nullptr, QStringLiteral("L_PARL2"));
    framework::CxGridListeAyarla(s, &d->settingsLevel, nullptr, QStringLiteral("L_PARL22"));
    // Lists to read: no editing, inserting or deleting, no filtering or sorting.
    d->groupsLevel.options() = framework::GridViewOptions{};
    d->settingsLevel.options() = framework::GridViewOptions{};
    cxGrid2->setLevel(&d->groupsLevel);
    cxGrid1->setLevel(&d->settingsLevel);
    QTableView *groupsView = cxGrid2->view(d->groupsLevel);
    QTableView *settingsView = cxGrid1->view(d->settingsLevel);
    for (QTableView *view : {groupsView, settingsView}) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSortingEnabled(false);
    }
    groupsView->horizontalHeader()->hide();
    connect(groupsView, &QAbstractItemView::doubleClicked, this,
            [this] { framework::runControlEvent([this] { tbListeClick(); }); });
    connect(settingsView, &QAbstractItemView::doubleClicked, this,
            [this] { framework::runControlEvent([this] { editSetting(); }); });

    sorguac(QString());
    groupsView->setFocus();
}

// Reads the groups again, narrowed to names that contain the filter; a filter of blanks alone
// counts as none. The row that was current is looked up again by name, so typing in the search
// field does not lose the selection as long as that group is still listed.
void TfParl2::sorguac(const QString &cxFilter)
{
    // The name has to be read before the dataset is closed. On the first call nothing is open yet
    // and it stays empty, which skips the search at the end.
    QString current;
    if (d->groups.isActive() && !d->groups.isEmpty())
        current = field(d->groups, "PARADI");
    SqlCondition condition = SqlCondition::equals(QStringLiteral("PARSIRA"), GroupRow);
    if (!cxFilter.trimmed().isEmpty())
        condition = condition && SqlCondition::contains(QStringLiteral("PARADI"), cxFilter);
    d->groups.close();
    d->groups.setSql(QStringLiteral("SELECT PARGRP, PARADI, PARKOD FROM PARL") + condition.where()
                         + QStringLiteral(" ORDER BY PARADI"),
                     condition.params());
    framework::openListQuery(d->groups);
    if (!current.isEmpty())
        d->groups.locate(QStringLiteral("PARADI"), current,
                         platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
}

// Reads the settings of the current group: the rows that share its PARGRP, without the group's own
// naming row, in PARSIRA order. The groups dataset must therefore still stand on the chosen row
// when this is called.
void TfParl2::sorguac2()
{
    const QString group = d->groups.isActive() && !d->groups.isEmpty() ? field(d->groups, "PARGRP") : QString();
    const SqlCondition condition = !SqlCondition::equals(QStringLiteral("PARSIRA"), GroupRow)
                                   && SqlCondition::equals(QStringLiteral("PARGRP"), group) && withoutCredentials();
    d->settings.close();
    d->settings.setSql(QStringLiteral("SELECT * FROM PARL") + condition.where() + QStringLiteral(" ORDER BY PARSIRA"),
                       condition.params());
    framework::openListQuery(d->settings);
}

// Turns the one exit button into "Geri" and back again. A tool bar button displays the action's
// icon text, which stops following the text once it has been set separately, so both are set.
void TfParl2::setExitCaption(const QString &caption, int image)
{
    tbCikis->setText(caption);
    tbCikis->setIconText(caption);
    tbCikis->setIcon(session().slot<framework::Skin>().icon24(image));
}

// Hides the tabs of the other pages, so the user cannot switch by clicking a tab and skip the
// query and button changes that belong to a switch. The page must be one of PageControl1's; for
// another widget indexOf gives -1 and no tab would stay visible.
void TfParl2::showPage(QWidget *page)
{
    const int shown = PageControl1->indexOf(page);
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->tabBar()->setTabVisible(i, i == shown);
    PageControl1->setCurrentIndex(shown);
}

void TfParl2::tbListeClick()
{
    // Besides the button, Enter and a double-click on a group end up here, so disabling the button
    // alone would not stop a second call.
    if (onSettingsPage())
        return;
    setExitCaption(QStringLiteral("Geri"), BackImage);
    showPage(cxTabSheet2);
    tbListe->setEnabled(false);
    sorguac2();
    // With the focus in the settings grid, the arrow keys move through the settings and the user
    // can go on without the mouse.
    if (QTableView *view = cxGrid1->view(d->settingsLevel))
        view->setFocus();
}

// Goes back one step: from the settings to the groups, and from the groups out of the window.
void TfParl2::tbCikisClick()
{
    if (!onSettingsPage()) {
        close();
        return;
    }
    setExitCaption(QStringLiteral("Çıkış"), ExitImage);
    showPage(cxTabSheet1);
    tbListe->setEnabled(true);
    // The search text is still in its field, so the groups come back with the same filter and the
    // group just visited is selected again.
    sorguac(cxTextEdit1->text());
    if (QTableView *view = cxGrid2->view(d->groupsLevel))
        view->setFocus();
}

// Opens the editor for the current setting, on the settings page only. A setting whose PARTIP and
// PARPAR lead to no editor is passed over without a message.
void TfParl2::editSetting()
{
    platform::QueryDataset &rows = d->settings;
    if (!onSettingsPage() || !rows.isActive() || rows.isEmpty())
        return;
    const QString kind = field(rows, "PARTIP");
    if (parameterEditor(kind, field(rows, "PARPAR")) == ParameterEditor::None)
        return;
    // Cleared before each edit, so that a true value from an earlier one cannot cause a reload;
    // after Parl3Ac returns, only a flag set during this edit leads to reading the list again.
    lRefresh = false;
    // Copied now because sorguac2 closes the dataset; the key is needed afterwards to return to
    // the edited row.
    const QString key = field(rows, "PARKOD");
    Parl3Ac(session(), this, field(rows, "PARADI"), key, field(rows, "PARDATA"), kind, field(rows, "PARDATADET"),
            field(rows, "PARPAR"), rows.fieldByName(QStringLiteral("PARBOY")).value().toInt());
    if (!lRefresh)
        return;
    sorguac2();
    rows.locate(QStringLiteral("PARKOD"), key,
                platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
}

// Enter goes one step deeper and Escape one step back, matching the double-click and the exit
// button. Both return without calling the base class, so its own handling of these keys does not
// run.
void TfParl2::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        framework::runControlEvent([this] { onSettingsPage() ? editSetting() : tbListeClick(); });
        return;
    case Qt::Key_Escape:
        framework::runControlEvent([this] { tbCikisClick(); });
        return;
    default:
        TfBaseForm::keyPressEvent(event);
    }
}

// The reload runs on every close, whether or not a setting was edited, and before the base class
// handles the event.
void TfParl2::closeEvent(QCloseEvent *event)
{
    // A changed decimal or currency setting holds for the whole session from now on.
    framework::runControlEvent([this] {
        core::AyarlariYukle(session());
        core::DovizTablosuYaz(session());
    });
    TfBaseForm::closeEvent(event);
}

TfParl2 *parl2Ac(core::Session &session)
{
    auto *window = new TfParl2(session);
    // Runs while the window still has its constructor size, so the margins are worked out from
    // that and not from a size it gets when opened.
    window->mastershow();
    framework::openChildWindow(window);
    return window;
}

} // namespace vexa::shell
