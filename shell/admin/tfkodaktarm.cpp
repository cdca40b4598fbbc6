/*
 * Shows the kinds of code as rows of a grid and opens Tfkodaktar on the chosen one. The grid and
 * m_targets run in parallel: row n shows the caption of m_targets[n]. FormShow fills both in the
 * same order and btnTamamClick relies on it, so a sorted or filtered grid would rename the wrong
 * kind.
 */
#include "shell/admin/tfkodaktarm.h"

#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "shell/admin/tfkodaktar.h"

#include <QAction>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::shell {

Tfkodaktarm::Tfkodaktarm(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("fkodaktarm"));
    setWindowTitle(QStringLiteral("Kod Değiştirme"));
    resize(420, 560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    btnTamam = framework::addFormButton(ToolBar1, session, "btnTamam", QStringLiteral("Tamam"), 44, QSize(90, 52));
    btnCikis = framework::addFormButton(ToolBar1, session, "btnCikis", QStringLiteral("Çıkış"), 0, QSize(90, 52));
    connect(btnTamam, &QAction::triggered, this, [this] { framework::runControlEvent([this] { btnTamamClick(); }); });
    connect(btnCikis, &QAction::triggered, this, &QDialog::accept);
    layout->addWidget(ToolBar1);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(1);
    // The fixed header row has no caption.
    StringGrid1->setHorizontalHeaderLabels({QString()});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { framework::runControlEvent([this] { btnTamamClick(); }); });
    layout->addWidget(StringGrid1, 1);
}

Tfkodaktarm::~Tfkodaktarm() = default;

void Tfkodaktarm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filled on the first show only, so a later one keeps the selected row.
    if (m_shown)
        return;
    m_shown = true;
    framework::runControlEvent([this] { FormShow(); });
}

void Tfkodaktarm::resizeEvent(QResizeEvent *event)
{
    // The constructor calls resize() before the grid exists. That is harmless because Qt holds
    // back the resize event of a hidden widget until it is shown.
    QDialog::resizeEvent(event);
    // Leaves 25 pixels of the grid free: a width of 420 gives a column of 395. qMax keeps a very
    // narrow grid from asking for a negative width.
    StringGrid1->setColumnWidth(0, qMax(0, StringGrid1->width() - 25));
}

void Tfkodaktarm::FormShow()
{
    framework::paintInContentColour(m_session, *this);
    framework::StringGridRenkAyarla(m_session, StringGrid1);
    m_targets = fixedRenameTargets(m_session.KullaniciKodu);
    // A default target has an empty table, which makes this row a divider that btnTamamClick
    // ignores.
    m_targets.append(RenameTarget{});
    m_targets.append(codeListRenameTargets(m_session.DBConn));
    // The rows must exist before setItem, which does not place items outside the grid. The grid
    // then owns the items.
    StringGrid1->setRowCount(int(m_targets.size()));
    for (int row = 0; row < m_targets.size(); ++row)
        StringGrid1->setItem(row, 0, new QTableWidgetItem(m_targets[row].caption));
    StringGrid1->setCurrentCell(0, 0);
    StringGrid1->setFocus();
}

void Tfkodaktarm::btnTamamClick()
{
    const int row = StringGrid1->currentRow();
    // Without a current cell the row is -1.
    if (row < 0 || row >= m_targets.size() || m_targets[row].table.isEmpty())
        return;
    Tfkodaktar dialog(m_session, this);
    dialog.target = m_targets[row];
    // Both flags follow from the table name and must be set before exec(), whose first show reads
    // them. Any other table leaves both false.
    dialog.FlSemt = dialog.target.table == QLatin1String("SEMT");
    dialog.FlIlce = dialog.target.table == QLatin1String("ILCE");
    dialog.exec();
}

} // namespace vexa::shell
