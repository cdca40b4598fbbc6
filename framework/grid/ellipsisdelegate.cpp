/*
 * Adds a button to the line editors of chosen grid columns and keeps such a delegate on the grid's
 * top view. keepCellEditors sets the delegate on the present view and leaves a CellEditorKeeper
 * behind, which sets it again on each later one.
 */
#include "framework/grid/ellipsisdelegate.h"

#include "framework/grid/datagrid.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/editbutton.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

namespace vexa::framework {

namespace {

/// Gives each view a grid builds for its top level the cell editors, as the
/// view is polished (before it shows).
class CellEditorKeeper final : public QObject
{
public:
    // As a child of the delegate the keeper dies with it, and its destructor takes the filter off
    // the application.
    CellEditorKeeper(DataGrid &grid, QStyledItemDelegate &cellEditors)
        : QObject(&cellEditors)
        , m_grid(&grid)
        , m_cellEditors(cellEditors)
    {
        qApp->installEventFilter(this);
    }
    ~CellEditorKeeper() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the events of every widget, so it checks the cheap event type first. The
        // grid pointer turns null when the grid is destroyed.
        if (event->type() == QEvent::Polish && m_grid && m_grid->level())
            if (QTableView *view = m_grid->view(*m_grid->level()); view == watched)
                view->setItemDelegate(&m_cellEditors);
        return false;
    }

private:
    QPointer<DataGrid> m_grid;
    QStyledItemDelegate &m_cellEditors;
};

} // namespace

void keepCellEditors(DataGrid &grid, QStyledItemDelegate &cellEditors)
{
    if (grid.level())
        if (QTableView *view = grid.view(*grid.level()))
            view->setItemDelegate(&cellEditors);
    // Held by no variable: the delegate owns it as its QObject parent.
    new CellEditorKeeper(grid, cellEditors);
}

EllipsisDelegate::EllipsisDelegate(HasButton hasButton, Click click, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_hasButton(std::move(hasButton))
    , m_click(std::move(click))
{
}

QWidget *EllipsisDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    const int column = index.column();
    // Editors that are not line edits are returned as the base class made them.
    if (line && m_hasButton(column)) {
        auto *button = new EditButton(*line);
        button->setObjectName(QStringLiteral("ellipsis"));
        // The lambda holds its own copy of the callback, and the connection ends with the editor,
        // so line is valid whenever it runs.
        connect(button, &QToolButton::clicked, line, [click = m_click, column, line] { runControlEvent([&] { click(column, line); }); });
    }
    return editor;
}

} // namespace vexa::framework
