/*
 * Draws the frames and handles of the selected controls and turns mouse and key input into new
 * geometries for them. A press finds the grip and stores the starting geometries, moves apply the
 * drag to the attached controls, and the release reports the end; an arrow key does all of this in
 * one go. The controls are held by guarded pointers and not owned, so one may be deleted while
 * attached. After that, or when a control is moved from outside, refresh brings mask and frames up
 * to date.
 */
#include "framework/screens/selectionhandles.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace vexa::framework {

namespace {

constexpr int HandleSize = 6;
constexpr int MinimumSize = 4;

} // namespace

SelectionHandles::SelectionHandles(QWidget *surface)
    : QWidget(surface)
    , m_surface(surface)
{
    setObjectName(QStringLiteral("StretchHandle1"));
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // over the handles.
    setMouseTracking(true);
    // The layer starts at the surface's origin, so control geometries and mouse positions share
    // one coordinate system and are compared without mapping.
    setGeometry(surface->rect());
    surface->installEventFilter(this);
    hide();
}

SelectionHandles::~SelectionHandles() = default;

void SelectionHandles::attach(QWidget *control)
{
    if (!control || m_controls.contains(control))
        return;
    m_controls << control;
    refresh();
}

void SelectionHandles::detach()
{
    m_controls.clear();
    m_grip = Grip::None;
    refresh();
}

QList<QWidget *> SelectionHandles::controls() const
{
    QList<QWidget *> list;
    for (const QPointer<QWidget> &control : m_controls)
        if (control)
            list << control.data();
    return list;
}

void SelectionHandles::refresh()
{
    // Controls deleted meanwhile have become null pointers; they are dropped here, and a selection
    // left empty hides the layer.
    m_controls.removeAll(QPointer<QWidget>());
    if (m_controls.isEmpty()) {
        hide();
        return;
    }
    updateMask();
    show();
    raise();
    update();
}

bool SelectionHandles::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_surface && event->type() == QEvent::Resize)
        setGeometry(m_surface->rect());
    return QWidget::eventFilter(watched, event);
}

QRect SelectionHandles::handleRect(const QRect &frame, Grip grip) const
{
    const int left = frame.left(), right = frame.right(), top = frame.top(), bottom = frame.bottom();
    const int midX = frame.center().x(), midY = frame.center().y();
    QPoint centre;
    switch (grip) {
    case Grip::TopLeft:
        centre = {left, top};
        break;
    case Grip::Top:
        centre = {midX, top};
        break;
    case Grip::TopRight:
        centre = {right, top};
        break;
    case Grip::Right:
        centre = {right, midY};
        break;
    case Grip::BottomRight:
        centre = {right, bottom};
        break;
    case Grip::Bottom:
        centre = {midX, bottom};
        break;
    case Grip::BottomLeft:
        centre = {left, bottom};
        break;
    case Grip::Left:
        centre = {left, midY};
        break;
    case Grip::None:
    case Grip::Move:
        return QRect();
    }
    // A centre at (10, 10) gives a square from (7, 7), 6 pixels a side, covering 7 to 12 both
    // ways.
    return QRect(centre - QPoint(HandleSize / 2, HandleSize / 2), QSize(HandleSize, HandleSize));
}

SelectionHandles::Grip SelectionHandles::gripAt(const QPoint &pos) const
{
    static const Grip handles[] = {Grip::TopLeft,     Grip::Top,    Grip::TopRight,   Grip::Right,
                                   Grip::BottomRight, Grip::Bottom, Grip::BottomLeft, Grip::Left};
    // The handles of all controls are tried before any inside, so a handle lying over a
    // neighbouring control still sizes and does not move.
    for (QWidget *control : controls()) {
        for (Grip grip : handles)
            if (handleRect(control->geometry(), grip).contains(pos))
                return grip;
    }
    for (QWidget *control : controls())
        if (control->geometry().contains(pos))
            return Grip::Move;
    return Grip::None;
}

int SelectionHandles::snapped(int pixels) const
{
    // Rounds to the nearest grid step, halves away from zero: with a grid of 8, 11 pixels become
    // 8, 12 become 16 and -12 become -16. A grid of 1 or less turns snapping off.
    return m_grid > 1 ? int(std::lround(double(pixels) / m_grid)) * m_grid : pixels;
}

QRect SelectionHandles::dragged(const QRect &start, Grip grip, const QPoint &delta) const
{
    const int dx = snapped(delta.x()), dy = snapped(delta.y());
    if (grip == Grip::Move)
        return start.translated(dx, dy);
    // Here right and bottom lie one past the last pixel, unlike QRect::right(), so right - left is
    // the width. The dragged edge stops MinimumSize short of the opposite one: a control at 10,
    // 100 wide, whose left edge is pulled 200 to the right ends at left 106 with width 4.
    int left = start.left(), top = start.top(), right = start.left() + start.width(),
        bottom = start.top() + start.height();
    if (grip == Grip::TopLeft || grip == Grip::Left || grip == Grip::BottomLeft)
        left = std::min(left + dx, right - MinimumSize);
    if (grip == Grip::TopRight || grip == Grip::Right || grip == Grip::BottomRight)
        right = std::max(right + dx, left + MinimumSize);
    if (grip == Grip::TopLeft || grip == Grip::Top || grip == Grip::TopRight)
        top = std::min(top + dy, bottom - MinimumSize);
    if (grip == Grip::BottomLeft || grip == Grip::Bottom || grip == Grip::BottomRight)
        bottom = std::max(bottom + dy, top + MinimumSize);
    return QRect(left, top, right - left, bottom - top);
}

void SelectionHandles::updateMask()
{
    QRegion region;
    // The 6-pixel margin takes in the handles, which reach at most 3 pixels beyond the control.
    for (QWidget *control : controls())
        region += control->geometry().adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize);
    setMask(region);
}

void SelectionHandles::paintEvent(QPaintEvent *)
{
    static const Grip handles[] = {Grip::TopLeft,     Grip::Top,    Grip::TopRight,   Grip::Right,
                                   Grip::BottomRight, Grip::Bottom, Grip::BottomLeft, Grip::Left};
    QPainter painter(this);
    bool first = true;
    for (QWidget *control : controls()) {
        const QColor colour = first ? Qt::black : Qt::gray;
        painter.setPen(QPen(colour, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the width: for a control at 10,
        // 100 wide, the lines run at 9 and 110, just outside its own pixels.
        painter.drawRect(control->geometry().adjusted(-1, -1, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (Grip grip : handles)
            painter.drawRect(handleRect(control->geometry(), grip));
        first = false;
    }
}

void SelectionHandles::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton && gripAt(pos) != Grip::None) {
        Q_EMIT contextMenuRequested(event->globalPosition().toPoint());
        return;
    }
    m_grip = event->button() == Qt::LeftButton ? gripAt(pos) : Grip::None;
    // The mask's margin between the handles has no grip; an ignored press there goes on to the
    // surface.
    if (m_grip == Grip::None) {
        event->ignore();
        return;
    }
    m_pressed = pos;
    // Each move is computed from the geometries at the press and not from the previous move,
    // otherwise the rounding to the grid would add up.
    m_start.clear();
    for (QWidget *control : controls())
        m_start << control->geometry();
}

void SelectionHandles::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_grip == Grip::None || !(event->buttons() & Qt::LeftButton)) {
        switch (gripAt(pos)) {
        case Grip::TopLeft:
        case Grip::BottomRight:
            setCursor(Qt::SizeFDiagCursor);
            break;
        case Grip::TopRight:
        case Grip::BottomLeft:
            setCursor(Qt::SizeBDiagCursor);
            break;
        case Grip::Top:
        case Grip::Bottom:
            setCursor(Qt::SizeVerCursor);
            break;
        case Grip::Left:
        case Grip::Right:
            setCursor(Qt::SizeHorCursor);
            break;
        case Grip::Move:
            setCursor(Qt::SizeAllCursor);
            break;
        case Grip::None:
            unsetCursor();
            break;
        }
        return;
    }
    const QList<QWidget *> attached = controls();
    for (qsizetype i = 0; i < attached.size() && i < m_start.size(); ++i)
        attached.at(i)->setGeometry(dragged(m_start.at(i), m_grip, pos - m_pressed));
    updateMask();
    update();
}

void SelectionHandles::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_grip == Grip::None || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The signal follows even when the pointer never moved, so a receiver must accept unchanged
    // geometries.
    m_grip = Grip::None;
    Q_EMIT released();
}

void SelectionHandles::keyPressEvent(QKeyEvent *event)
{
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    default:
        event->ignore();
        return;
    }
    // A grid of 0 still gives a step of one pixel. With a grid of 8, Shift+Left on a control 10
    // wide gives max(2, 4), so 4.
    const int pixels = event->modifiers() & Qt::ControlModifier ? 1 : std::max(m_grid, 1);
    step *= pixels;
    for (QWidget *control : controls()) {
        QRect g = control->geometry();
        if (event->modifiers() & Qt::ShiftModifier)
            g.setSize(QSize(std::max(g.width() + step.x(), MinimumSize), std::max(g.height() + step.y(), MinimumSize)));
        else
            g.translate(step);
        control->setGeometry(g);
    }
    updateMask();
    update();
    Q_EMIT released();
}

} // namespace vexa::framework
