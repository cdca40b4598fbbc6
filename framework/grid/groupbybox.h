#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QMimeData;
class QToolButton;

namespace vexa::framework {

class DataGrid;

/// The strip over a grid where the user groups its rows: a column's title
/// dragged up out of the header onto it groups the top level by that
/// column, within the groups of the columns dropped before it; the column
/// leaves the rows (its values head the groups). The box names the grouping
/// columns, outermost first; "✕" beside them ends the grouping and shows
/// the columns again. The grid must outlive the box.
class GroupByBox : public QFrame
{
public:
    explicit GroupByBox(DataGrid &grid, QWidget *parent = nullptr);
    ~GroupByBox() override;

    /// Groups the top level by `column` as its innermost grouping level (a
    /// column grouping already changes nothing; -1: no grouping) and shows it.
    void groupBy(int column);
    /// Takes up the grid as it is now: its views built again (the header
    /// dragged from is a new one) and the level's grouping, which a change
    /// of its columns has ended or a window has set.
    void sync();

    /// What a column's title carries when it is dragged.
    static QMimeData *columnData(int column);
    /// What a drop on the box does: a column's title groups by it once the
    /// drop's events are through; false for anything else.
    bool drop(const QMimeData &data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DataGrid &m_grid;
    QLabel *m_caption;
    QToolButton *m_clear;
    /// The header's viewport the titles are dragged from, and the title a
    /// press there began on.
    QPointer<QWidget> m_header;
    int m_pressed = -1;
};

} // namespace vexa::framework
