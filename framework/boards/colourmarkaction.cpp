/*
 * Shows a menu action as a filled bar in its own colour. The action keeps the caption and both
 * colours and hands copies to the widget it builds for each menu or toolbar that shows it; the
 * widget paints itself and triggers the action when clicked. It holds the action by reference, so
 * it must not outlive it.
 */
#include "framework/boards/colourmarkaction.h"

#include "framework/skin/windowscolor.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

constexpr quint32 HighlightGrey = 8421504;

class ColourMarkItem : public QWidget
{
public:
    ColourMarkItem(ColourMarkAction &action, QString caption, quint32 colour, quint32 captionColour, QWidget *parent)
        : QWidget(parent)
        , m_action(action)
        , m_caption(std::move(caption))
        , m_colour(colour)
        , m_captionColour(captionColour)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        setMinimumSize(160, fontMetrics().height() + 6);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Keyboard focus counts like the mouse, so an entry reached by keys looks the same as a
        // hovered one.
        const bool lit = underMouse() || hasFocus();
        painter.fillRect(rect(), toQColor(lit ? HighlightGrey : m_colour));
        painter.setPen(toQColor(lit ? m_colour : m_captionColour));
        painter.drawText(rect().adjusted(30, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_caption);
    }
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the bar does nothing, so a press can be called off by moving away
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_action.trigger();
    }

private:
    ColourMarkAction &m_action;
    QString m_caption;
    quint32 m_colour;
    quint32 m_captionColour;
};

} // namespace

ColourMarkAction::ColourMarkAction(const QString &caption, quint32 colour, quint32 captionColour, QObject *parent)
    : QWidgetAction(parent)
    , m_caption(QString(caption).remove(u'&'))
    , m_colour(colour)
    , m_captionColour(captionColour)
{
    setText(m_caption);
}

QWidget *ColourMarkAction::createWidget(QWidget *parent)
{
    return new ColourMarkItem(*this, m_caption, m_colour, m_captionColour, parent);
}

} // namespace vexa::framework
