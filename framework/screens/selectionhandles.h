#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vexa::framework {

/// The screen designer's selection: a layer over the design surface that
/// frames each attached control with eight grab handles (the first one's
/// filled black, the others' grey). Dragging a framed control moves every
/// attached one, dragging a handle sizes them all; the arrow keys move them
/// one grid step, with Shift they size them, with Ctrl they move one pixel.
/// Moves and sizes go in whole grid steps. The layer takes the mouse only
/// over the frames, so the surface's other controls stay reachable.
class SelectionHandles : public QWidget
{
    Q_OBJECT

public:
    /// The layer of `surface`, which it covers and follows in size.
    explicit SelectionHandles(QWidget *surface);
    ~SelectionHandles() override;

    /// Adds a control of the surface to the selection.
    void attach(QWidget *control);
    /// Clears the selection.
    void detach();
    /// Draws the frames again where the attached controls now stand.
    void refresh();
    int count() const { return int(m_controls.size()); }
    /// The attached controls, in the order they were attached.
    QList<QWidget *> controls() const;

    int gridSize() const { return m_grid; }
    void setGridSize(int pixels) { m_grid = pixels; }

Q_SIGNALS:
    /// A drag, a size or a key ended: the controls stand where they now are.
    void released();
    /// The right mouse button was pressed on a frame, at `globalPos`.
    void contextMenuRequested(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// Which handle of a frame, or the frame's inside (a move).
    enum class Grip { None, Move, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

    Grip gripAt(const QPoint &pos) const;
    QRect handleRect(const QRect &frame, Grip grip) const;
    /// The geometry `start` takes when `grip` is dragged by `delta`.
    QRect dragged(const QRect &start, Grip grip, const QPoint &delta) const;
    int snapped(int pixels) const;
    void updateMask();

    QWidget *m_surface;
    QList<QPointer<QWidget>> m_controls;
    int m_grid = 8;
    Grip m_grip = Grip::None;
    QPoint m_pressed;
    QList<QRect> m_start;
};

} // namespace vexa::framework
