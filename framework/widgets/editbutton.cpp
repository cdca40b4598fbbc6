/*
 * Lays a tool button over the right end of a line edit and reserves text margin for it,
 * recomputing both in place() whenever the button's width or visibility or the edit's size or font
 * changes.
 */
#include "framework/widgets/editbutton.h"

#include <QEvent>
#include <QLineEdit>

namespace vexa::framework {

namespace {

/// What the edit's frame takes of each side.
constexpr int FrameInset = 2;
/// The gap the right text margin keeps beside the button.
constexpr int MarginGap = 4;

} // namespace

EditButton::EditButton(QLineEdit &edit)
    : QToolButton(&edit)
    , m_edit(edit)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setText(QStringLiteral("..."));
    // No layout manages the button, so this filter is how it learns that the edit was resized.
    edit.installEventFilter(this);
    place();
}

void EditButton::setButtonWidth(int width)
{
    m_width = width;
    place();
}

void EditButton::setVisible(bool visible)
{
    QToolButton::setVisible(visible);
    place();
}

bool EditButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_edit && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        place();
    return QToolButton::eventFilter(watched, event);
}

void EditButton::place()
{
    const int inset = m_edit.hasFrame() ? FrameInset : 0;
    // A framed edit of 200 by 24 with a width of 20 puts the button at x 178, y 2, sized 20 by 20.
    setGeometry(m_edit.width() - m_width - inset, inset, m_width, m_edit.height() - 2 * inset);
    // isHidden() stays false while only the parent window is not shown yet, so the margin is
    // reserved from the start.
    m_edit.setTextMargins(0, 0, (isHidden() ? 0 : m_width) + MarginGap, 0);
}

} // namespace vexa::framework
