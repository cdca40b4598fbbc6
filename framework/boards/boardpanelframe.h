#pragma once

#include "framework/boards/boardgeometry.h"

#include <QFrame>
#include <QLabel>
#include <QPoint>
#include <QRect>

namespace vexa::framework {

class BoardPanelFrame;

/// A panel's caption or district strip: white bold text on the strip
/// colour; a press of any mouse button on it drags the panel about.
class BoardStrip : public QLabel
{
public:
    BoardStrip(BoardPanelFrame &panel, Qt::Alignment alignment);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    BoardPanelFrame &m_panel;
    QPoint m_grab;
    bool m_dragging = false;
};

/// What the board panels share: a raised frame of bevel width 3, hidden
/// when made; its strips; a left press on its own border resizes it by that
/// edge or corner, and the cursor over the border (within `cursorMargin`)
/// shows the sizing shape; entering it (the focus moving onto one of its
/// controls) gives its strips the focus colour, raises it and calls
/// `panelEntered`, leaving it gives them the normal colour again.
class BoardPanelFrame : public QFrame
{
public:
    static constexpr int BevelWidth = 3;
    static constexpr int StripHeight = 20;
    /// The strips' colours, red in the lowest byte: normal and focused.
    static constexpr quint32 StripColour = 14653050;
    static constexpr quint32 FocusStripColour = 14898176;

    ~BoardPanelFrame() override;

    /// The caption strip's text.
    QString EkipCaption() const;
    void setEkipCaption(const QString &caption);

    /// Whether one of the panel's controls has the focus.
    bool hasPanelFocus() const { return m_entered; }

protected:
    BoardPanelFrame(int cursorMargin, QWidget *parent);

    BoardStrip *captionStrip() const { return m_caption; }
    /// Adds a strip whose colour follows the focus like the caption's.
    void followFocus(BoardStrip *strip);
    /// What entering the panel does beyond the strips' colour and raising it.
    virtual void panelEntered() {}

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void focusMoved(QWidget *from, QWidget *to);
    void paintStrips(quint32 colour);

    BoardStrip *m_caption;
    QList<BoardStrip *> m_strips;
    int m_cursorMargin;
    bool m_entered = false;
    BorderZone m_resizing = BorderZone::Inside;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
};

} // namespace vexa::framework
