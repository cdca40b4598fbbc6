#pragma once

#include "shell/desktop/tilelayout.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace vexa::shell {

/// The tile control of the desktop, our own widget: it draws the groups of
/// its TileLayout as TileGeometry places them, each tile a gradient in its
/// colours with its border, its picture and its two text lines; a tile
/// with two frames shows them in turn, passing from one to the other by
/// its animation. A left click runs a tile; dragging a tile moves it in
/// the layout (past the last group, into a new group); a right click asks
/// for the popup menu.
class TileDesktop : public QWidget
{
public:
    /// How long a frame shows when its tile names no interval.
    static constexpr int DefaultIntervalMs = 3000;
    /// How long the passing from one frame to the next takes.
    static constexpr int TransitionMs = 500;
    static constexpr int DefaultFontSize = 10;

    explicit TileDesktop(QWidget *parent = nullptr);
    ~TileDesktop() override;

    /// The tiles it shows; call rebuild() after changing them.
    TileLayout &tiles();
    const TileLayout &tiles() const;
    /// The numbered pictures (80 pixels) tiles may name.
    void setPictures(const QList<QImage> &pictures);
    /// Places the tiles anew, each on its first frame.
    void rebuild();
    /// How many cells high the groups' columns are (TileGeometry); the
    /// tiles keep their frames.
    void setColumnRows(int rows);

    /// Frames stop taking turns, and take them again.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;
    /// The frame tile `code` shows now (0 or 1).
    int shownFrame(const QString &code) const;
    /// Where tile `code` stands; empty when it is not on the desktop.
    QRect tileRect(const QString &code) const;
    std::optional<QString> tileAt(QPoint point) const;

    /// A tile clicked with the left button.
    std::function<void(const QString &code)> tileClicked;
    /// The right button pressed at `globalPos`, over tile `code` (empty over
    /// no tile).
    std::function<void(const QPoint &globalPos, const QString &code)> contextMenuRequested;
    /// A drag has moved a tile.
    std::function<void()> tileMoved;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void animationTick();
    /// The tiles' places for the layout and the column rows.
    void place();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::shell
