/*
 * Gives board panels their mouse and focus behaviour. A strip drags its panel and the frame's
 * border resizes it; both remember the press and reckon in global positions, because the widget
 * itself moves under the pointer. The application's focusChanged signal drives m_entered, which
 * picks the strips' colour, and a strip handed to followFocus is recoloured with the others from
 * then on.
 */
#include "framework/boards/boardpanelframe.h"

#include "framework/skin/windowscolor.h"

#include <QApplication>
#include <QMouseEvent>

namespace vexa::framework {

namespace {

Qt::CursorShape cursorOf(BorderZone zone)
{
    switch (zone) {
    case BorderZone::Left:
    case BorderZone::Right:
        return Qt::SizeHorCursor;
    case BorderZone::Top:
    case BorderZone::Bottom:
        return Qt::SizeVerCursor;
    case BorderZone::TopLeft:
    case BorderZone::BottomRight:
        return Qt::SizeFDiagCursor;
    case BorderZone::TopRight:
    case BorderZone::BottomLeft:
        return Qt::SizeBDiagCursor;
    case BorderZone::Inside:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

BoardStrip::BoardStrip(BoardPanelFrame &panel, Qt::Alignment alignment)
    : QLabel(&panel)
    , m_panel(panel)
{
    setFixedHeight(BoardPanelFrame::StripHeight);
    setAlignment(alignment | Qt::AlignVCenter);
    setAutoFillBackground(true);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void BoardStrip::mousePressEvent(QMouseEvent *event)
{
    // Any button drags the panel by its strip.
    m_dragging = true;
    // The grab is the pointer's global position less the panel's place in its parent, and it stays
    // fixed through the drag. A press at (500, 300) on a panel at (100, 50) gives (400, 250);
    // moving to (510, 300) then puts the panel at (110, 50).
    m_grab = event->globalPosition().toPoint() - m_panel.pos();
    // Accepting keeps the press from passing on to the frame, whose own handler could start a
    // resize.
    event->accept();
}

void BoardStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        m_panel.move(event->globalPosition().toPoint() - m_grab);
    event->accept();
}

void BoardStrip::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}

BoardPanelFrame::BoardPanelFrame(int cursorMargin, QWidget *parent)
    : QFrame(parent)
    , m_caption(new BoardStrip(*this, Qt::AlignLeft))
    , m_cursorMargin(cursorMargin)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(BevelWidth);
    setAutoFillBackground(true);
    setMinimumSize(100, 50);
    // Without tracking, move events come only while a button is down, and the sizing cursor could
    // not show on hovering.
    setMouseTracking(true);
    m_caption->setObjectName(QStringLiteral("FEkipCaptionPanel"));
    followFocus(m_caption);
    connect(qApp, &QApplication::focusChanged, this, &BoardPanelFrame::focusMoved);
    hide();
}

BoardPanelFrame::~BoardPanelFrame() = default;

QString BoardPanelFrame::EkipCaption() const
{
    return m_caption->text();
}

void BoardPanelFrame::setEkipCaption(const QString &caption)
{
    m_caption->setText(caption);
}

void BoardPanelFrame::followFocus(BoardStrip *strip)
{
    m_strips << strip;
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, toQColor(m_entered ? FocusStripColour : StripColour));
    palette.setColor(QPalette::WindowText, Qt::white);
    strip->setPalette(palette);
}

void BoardPanelFrame::paintStrips(quint32 colour)
{
    for (BoardStrip *strip : std::as_const(m_strips)) {
        QPalette palette = strip->palette();
        palette.setColor(QPalette::Window, toQColor(colour));
        strip->setPalette(palette);
    }
}

void BoardPanelFrame::focusMoved(QWidget *, QWidget *to)
{
    // isAncestorOf is false for the panel itself, so the focus must be on something within it. A
    // null target, as when the application loses the focus, counts as leaving.
    const bool inside = to && isAncestorOf(to);
    // The focus moving between two controls of the same panel changes nothing, so panelEntered
    // runs once per entry.
    if (inside == m_entered)
        return;
    m_entered = inside;
    paintStrips(inside ? FocusStripColour : StripColour);
    if (!inside)
        return;
    raise();
    panelEntered();
}

void BoardPanelFrame::mousePressEvent(QMouseEvent *event)
{
    const BorderZone zone = borderZoneAt(event->position().toPoint(), size(), BevelWidth);
    if (event->button() != Qt::LeftButton || zone == BorderZone::Inside) {
        QFrame::mousePressEvent(event);
        return;
    }
    // A zone other than Inside marks a resize in progress until the button is released.
    m_resizing = zone;
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressGeometry = geometry();
    event->accept();
}

void BoardPanelFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (m_resizing == BorderZone::Inside) {
        setCursor(cursorOf(borderZoneAt(event->position().toPoint(), size(), m_cursorMargin)));
        QFrame::mouseMoveEvent(event);
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
    // Starting from the geometry at the press, not the present one, keeps the limits below from
    // adding up over many moves.
    QRect r = m_pressGeometry;
    const auto has = [this](std::initializer_list<BorderZone> zones) {
        return std::find(zones.begin(), zones.end(), m_resizing) != zones.end();
    };
    // The right edge stays put and the left stops at the minimum width: with right 299 and minimum
    // 100, left is at most 200. A corner zone appears in two of these four tests.
    if (has({BorderZone::Left, BorderZone::TopLeft, BorderZone::BottomLeft}))
        r.setLeft(std::min(r.left() + delta.x(), r.right() - minimumWidth() + 1));
    if (has({BorderZone::Right, BorderZone::TopRight, BorderZone::BottomRight}))
        r.setWidth(std::max(r.width() + delta.x(), minimumWidth()));
    if (has({BorderZone::Top, BorderZone::TopLeft, BorderZone::TopRight}))
        r.setTop(std::min(r.top() + delta.y(), r.bottom() - minimumHeight() + 1));
    if (has({BorderZone::Bottom, BorderZone::BottomLeft, BorderZone::BottomRight}))
        r.setHeight(std::max(r.height() + delta.y(), minimumHeight()));
    setGeometry(r);
    event->accept();
}

void BoardPanelFrame::mouseReleaseEvent(QMouseEvent *event)
{
    m_resizing = BorderZone::Inside;
    QFrame::mouseReleaseEvent(event);
}

void BoardPanelFrame::leaveEvent(QEvent *event)
{
    // The pointer can run off the frame during a resize, and the sizing cursor stays until that is
    // over.
    if (m_resizing == BorderZone::Inside)
        unsetCursor();
    QFrame::leaveEvent(event);
}

} // namespace vexa::framework
