#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace vexa::framework {

class DataGrid;

/// The cell editors of a grid whose columns may carry the lookup edits'
/// "..." button (EditButton): the line edit of such a column gets the
/// button, and clicking it runs `click` with the column and the editor,
/// through the event dispatcher.
class EllipsisDelegate : public QStyledItemDelegate
{
public:
    using HasButton = std::function<bool(int column)>;
    using Click = std::function<void(int column, QWidget *editor)>;

    EllipsisDelegate(HasButton hasButton, Click click, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    HasButton m_hasButton;
    Click m_click;
};

/// Makes `cellEditors` the delegate of the view `grid` shows for its top
/// level, now and whenever the grid builds that view anew (a grouping, a
/// list design applied again), for as long as the delegate lives.
void keepCellEditors(DataGrid &grid, QStyledItemDelegate &cellEditors);

} // namespace vexa::framework
