/*
 * Browses the YOKOD table in one grid on two levels, first the group rows and then the lists of a
 * chosen group. Both levels go through showRows, which closes the query, swaps its SQL and hands
 * the level to the grid again, while SecGrup decides how the two button handlers act. The buttons,
 * a double-click in the grid and the Enter and Escape keys all end in those same two handlers, run
 * through runControlEvent. The query and the grid level live in Private and have to outlive the
 * grid that shows them.
 */
#include "shell/admin/tfyokodm.h"

#include "core/session/session.h"
#include "framework/codelists/tfozelkod.h"
#include "framework/forms/formtoolbar.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridcolumn.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/listquery.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::shell {

namespace {

// The SIRA value that marks a group row: the group query asks for rows equal to it, the list query
// for rows that differ from it.
const QString GroupRow = QStringLiteral("00");
const QString GroupsCaption = QStringLiteral("Özel Kod Grupları");
constexpr int ExitImage = 0;
constexpr int BackImage = 34;

/// Lists of this module open their card with the brand default "B".
const QString BrandModule = QStringLiteral("92");

QString text(const platform::Dataset &rows, const char *field)
{
    return rows.fieldByName(QLatin1String(field)).asString();
}

} // namespace

struct Tfyokodm::Private
{
    explicit Private(core::Session &s)
        : rows(s.DBConn)
        , level(QStringLiteral("DBGrid1DBTableView1"), rows)
    {
    }

    // Must stay declared before level, which is built on these rows: members are constructed in
    // declaration order and destroyed in reverse.
    platform::QueryDataset rows;
    framework::GridLevel level;
};

// Builds the toolbar, the grid and its column but reads no rows; the query first runs in FormShow.
Tfyokodm::Tfyokodm(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fyokodm"));
    setWindowTitle(GroupsCaption);
    resize(420, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    ToolButton2 = framework::addFormButton(ToolBar1, session, "ToolButton2", QStringLiteral("        &Aç        "), 44,
                                           QSize(90, 52));
    ToolButton3 = framework::addFormButton(ToolBar1, session, "ToolButton3", QStringLiteral("Çıkış "), ExitImage,
                                           QSize(90, 52));
    connect(ToolButton2, &QAction::triggered, this,
            [this] { framework::runControlEvent([this] { ToolButton2Click(); }); });
    connect(ToolButton3, &QAction::triggered, this,
            [this] { framework::runControlEvent([this] { ToolButton3Click(); }); });
    layout->addWidget(ToolBar1);

    DBGrid1 = new framework::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);
    // The one column serves both levels, and showRows rewrites its caption through column(0).
    d->level.addColumn(QStringLiteral("ACIKLAMA"), GroupsCaption);
    d->level.options() = framework::GridViewOptions{};
}

Tfyokodm::~Tfyokodm()
{
    // The grid goes before the level and the rows it shows.
    delete DBGrid1;
}

platform::QueryDataset &Tfyokodm::yokod() const
{
    return d->rows;
}

void Tfyokodm::FormShow()
{
    TfBaseForm::FormShow();
    framework::GridRenkAyarla(session(), &d->level);
    SecGrup.clear();
    SecGrupAciklama.clear();
    showRows(QString(), GroupsCaption);
}

// A group's own row carries the same GRUP as its lists, so the list query also needs SIRA <> "00"
// to keep that row from showing up among them.
void Tfyokodm::showRows(const QString &group, const QString &caption)
{
    d->rows.close();
    if (group.isEmpty())
        d->rows.setSql(QStringLiteral("SELECT * FROM YOKOD WHERE SIRA = :SIRA ORDER BY ACIKLAMA"),
                       {{QStringLiteral("SIRA"), GroupRow}});
    else
        d->rows.setSql(QStringLiteral("SELECT * FROM YOKOD WHERE SIRA <> :SIRA AND GRUP = :GRUP ORDER BY ACIKLAMA"),
                       {{QStringLiteral("SIRA"), GroupRow}, {QStringLiteral("GRUP"), group}});
    framework::openListQuery(d->rows);
    // Set before setLevel, so the caption is in place when the grid is built from the level.
    d->level.column(0).caption = caption;
    setWindowTitle(caption);
    DBGrid1->setLevel(&d->level);
    // Fetched again after setLevel, because the selection settings and the double-click connection
    // belong to a view that the rebuild replaces.
    if (QTableView *view = DBGrid1->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->horizontalHeader()->setStretchLastSection(true);
        // Opening a group rebuilds the grid, this view with it: not while
        // the view is still handling its double-click.
        connect(
            view, &QAbstractItemView::doubleClicked, this,
            [this] { framework::runControlEvent([this] { ToolButton2Click(); }); }, Qt::QueuedConnection);
        view->setFocus();
    }
}

void Tfyokodm::ToolButton2Click()
{
    platform::QueryDataset &rows = d->rows;
    if (SecGrup.trimmed().isEmpty()) {
        if (!rows.isActive() || rows.isEmpty())
            return;
        // Both values are copied out before showRows closes the dataset they come from. Once
        // SecGrup is filled, the next click takes the list branch below.
        SecGrup = text(rows, "GRUP");
        SecGrupAciklama = text(rows, "ACIKLAMA");
        showRows(SecGrup, QStringLiteral("Özel Kodlar [ ") + SecGrupAciklama + QStringLiteral(" ]"));
        ToolButton3->setText(QStringLiteral("Geri"));
        ToolButton3->setIconText(QStringLiteral("Geri"));
        ToolButton3->setIcon(session().slot<framework::Skin>().icon24(BackImage));
        return;
    }
    // A group without lists opens the card on no list: it shows no codes.
    const bool hasRow = rows.isActive() && !rows.isEmpty();
    const QString list = hasRow ? text(rows, "FALAN") : QString();
    // The brand depends on the trimmed MODUL: a row with "92 " gives "B", a row with another
    // module gives an empty brand.
    const QString brand = hasRow && text(rows, "MODUL").trimmed() == BrandModule ? QStringLiteral("B") : QString();
    framework::ozelkodAc(session(), {.fistipi = list, .cMarvekMarkaDef = brand});
}

void Tfyokodm::ToolButton3Click()
{
    if (SecGrup.trimmed().isEmpty()) {
        d->rows.close();
        close();
        return;
    }
    const QString group = SecGrup;
    showRows(QString(), GroupsCaption);
    // Puts the cursor back on the group just left; this has to follow showRows, which closes and
    // reopens the rows and so loses the old position.
    d->rows.locate(QStringLiteral("GRUP"), group,
                   platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
    SecGrup.clear();
    SecGrupAciklama.clear();
    ToolButton3->setText(QStringLiteral("Çıkış"));
    ToolButton3->setIconText(QStringLiteral("Çıkış"));
    ToolButton3->setIcon(session().slot<framework::Skin>().icon24(ExitImage));
}

void Tfyokodm::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape are used up here and do not reach the base class. Escape therefore steps
    // back from a group's lists first and closes the window only from the groups.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        framework::runControlEvent([this] { ToolButton2Click(); });
        return;
    case Qt::Key_Escape:
        framework::runControlEvent([this] { ToolButton3Click(); });
        return;
    default:
        TfBaseForm::keyPressEvent(event);
    }
}

} // namespace vexa::shell
