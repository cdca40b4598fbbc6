/*
 * Turns a column title dragged out of the grid's header into a new innermost grouping level. An
 * event filter on the header's viewport notes the title pressed and starts the drag; a drop on the
 * box queues groupBy(), which changes the level's grouping columns, rebuilds the grid and ends in
 * sync(). Since a rebuild replaces the header, sync() has to follow it, to move the filter to the
 * new viewport and refresh the caption.
 */
#include "framework/grid/groupbybox.h"

#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"

#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QStringList>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

// Tags the drags that carry a column index as decimal text. Writing, accepting and reading the
// data all go by this one string, so drags of other content are turned away.
const QString ColumnFormat = u"application/x-vexa-grid-column"_s;

/// A press this near a title's edge resizes the column, it drags nothing.
constexpr int Edge = 5;

} // namespace

GroupByBox::GroupByBox(DataGrid &grid, QWidget *parent)
    : QFrame(parent)
    , m_grid(grid)
    , m_caption(new QLabel(this))
    , m_clear(new QToolButton(this))
{
    setObjectName(u"groupByBox"_s);
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_caption);
    layout->addWidget(m_clear);
    layout->addStretch();
    m_clear->setText(u"✕"_s);
    m_clear->setToolTip(u"Gruplamayı kaldır"_s);
    m_clear->setAutoRaise(true);
    connect(m_clear, &QToolButton::clicked, this, [this] { groupBy(-1); });
    sync();
}

GroupByBox::~GroupByBox() = default;

void GroupByBox::groupBy(int column)
{
    GridLevel *level = m_grid.level();
    if (!level)
        return;
    // A copy, because it is edited below and then compared with the level's own list to see
    // whether anything changed.
    std::vector<int> columns = level->groupColumns();
    if (column < 0 || column >= level->columnCount()) {
        // The grouping columns' values head the groups: their own cells come back.
        for (int old : columns)
            level->column(old).visible = true;
        columns.clear();
    } else if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
        level->column(column).visible = false;
        columns.push_back(column);
    }
    // A column that already groups, or clearing when nothing groups, leaves the lists equal and
    // spares the rebuild. Visibility is set before this point so that the rebuilt views take it
    // up.
    if (columns != level->groupColumns()) {
        level->setGroupColumns(columns);
        m_grid.rebuild();
    }
    sync();
}

void GroupByBox::sync()
{
    GridLevel *level = m_grid.level();
    // Gives the reference below something to bind to when the grid has no level; it has to live as
    // long as that reference.
    const std::vector<int> none;
    const std::vector<int> &columns = level ? level->groupColumns() : none;
    QStringList captions;
    for (int column : columns)
        captions << level->captionOf(column);
    m_caption->setText(columns.empty() ? u"Gruplamak istediğiniz kolonun başlığını buraya sürükleyiniz"_s
                                       : captions.join(u" › "_s));
    m_clear->setVisible(!columns.empty());
    QTableView *view = level ? m_grid.view(*level) : nullptr;
    QWidget *viewport = view ? view->horizontalHeader()->viewport() : nullptr;
    // The filter moves only when the viewport is another one. The old viewport may already be
    // destroyed, in which case the QPointer reads null and there is no filter to remove.
    if (viewport != m_header) {
        if (m_header)
            m_header->removeEventFilter(this);
        m_header = viewport;
        if (viewport)
            viewport->installEventFilter(this);
    }
    // A section index noted on the earlier header may not fit the present columns.
    m_pressed = -1;
}

QMimeData *GroupByBox::columnData(int column)
{
    auto *data = new QMimeData;
    data->setData(ColumnFormat, QByteArray::number(column));
    return data;
}

void GroupByBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers a drop only to a widget that accepted the drag on entry.
    if (event->mimeData()->hasFormat(ColumnFormat))
        event->acceptProposedAction();
}

void GroupByBox::dropEvent(QDropEvent *event)
{
    if (drop(*event->mimeData()))
        event->acceptProposedAction();
}

bool GroupByBox::drop(const QMimeData &data)
{
    bool ok = false;
    // Data without the format comes back as an empty array, which fails to parse, so no separate
    // format check is needed.
    const int column = data.data(ColumnFormat).toInt(&ok);
    if (!ok)
        return false;
    // The header dragged from goes when the grid is built again: not while
    // its drag is still being delivered.
    QMetaObject::invokeMethod(this, [this, column] { groupBy(column); }, Qt::QueuedConnection);
    return true;
}

bool GroupByBox::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_header || watched != m_header.data())
        return QFrame::eventFilter(watched, event);
    // A header being destroyed with its grid's view is no longer one.
    auto *header = qobject_cast<QHeaderView *>(m_header->parentWidget());
    if (!header)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *e = static_cast<QMouseEvent *>(event);
        m_pressed = -1;
        if (e->button() != Qt::LeftButton)
            break;
        const QPoint at = e->position().toPoint();
        const int section = header->logicalIndexAt(at);
        const int x = at.x() - header->sectionViewportPosition(section);
        // With a section 100 wide, presses at x 6 to 94 count; 0 to 5 and 95 upwards are left to
        // resizing. A press beyond the last section gives -1 and notes nothing.
        if (section >= 0 && x > Edge && x < header->sectionSize(section) - Edge)
            m_pressed = section;
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = -1;
        break;
    case QEvent::MouseMove: {
        const auto *e = static_cast<QMouseEvent *>(event);
        // Dragged up out of the header, towards the box.
        if (m_pressed < 0 || !(e->buttons() & Qt::LeftButton) || e->position().y() >= 0)
            break;
        const int column = m_pressed;
        // Cleared before exec(), which runs its own event loop until the drag ends, so that no
        // further move starts a second drag from the same press.
        m_pressed = -1;
        auto *drag = new QDrag(this);
        drag->setMimeData(columnData(column));
        drag->exec(Qt::MoveAction);
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vexa::framework
