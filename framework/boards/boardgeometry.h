#pragma once

#include "framework/boards/boarddescription.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace vexa::framework {

/// The widths of a column panel's grid columns: each weight × ((W − 25) / S)
/// rounded down, S the sum of the weights and W the grid's width; no
/// columns, or weights that sum to 0 or less, leave the weights as they are.
/// A width below 0 (a grid narrower than 25) is 0.
QList<int> boardColumnWidths(const QList<int> &weights, int gridWidth);

/// The panels of a board tiled over its host: ⌈√n⌉ a row, the rows sharing
/// the height and the panels of the last row sharing the whole width, inside
/// a margin of 5 pixels; one rectangle per panel, in the panels' order.
QList<QRect> tiledPanels(int count, QSize host);

/// A panel kept inside its host with a margin of 3 pixels: its bottom and
/// right edge pulled back inside first, then its top and left at least 3,
/// its width and height at most the host's less 6.
QRect keptInside(QRect panel, QSize host);

/// What a keyboard step does to a panel.
enum class PanelStep { MoveUp, MoveDown, MoveLeft, MoveRight, Shorter, Taller, Narrower, Wider };

/// The panel after one step of `distance` pixels, kept inside its host.
QRect steppedPanel(QRect panel, PanelStep step, int distance, QSize host);

/// Where a point stands on a panel's border of `margin` pixels: an edge
/// resizes that side, a corner (two edges) both.
enum class BorderZone { Inside, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
BorderZone borderZoneAt(QPoint point, QSize panel, int margin);

/// What the standard arrangement asks of a column panel: its key (the
/// board's choice of number), its column code and its free value.
struct ArrangedPanel
{
    double key = 0;
    QString code;
    QString value;
};

/// The standard arrangement on a host, with M = 3, C = ⌊(W − 2M) / 6⌋ − M
/// and R = ⌊(H − 2M) / 2⌋: a column panel `panel` standing at `current`
/// takes width C, height ⌊R/2⌋ + 33 when a short rule matches (else R),
/// top M when a top-row rule matches (else R + M) and the left of the first
/// left rule that matches (else its own).
QRect standardColumnPlace(const StandardArrangement &rules, const ArrangedPanel &panel, QRect current, QSize host);
/// The detail panel's place: left M, top 3·⌊R/2⌋ + 34 + M, height
/// R − ⌊R/2⌋ − 33, width 3C.
QRect standardDetailPlace(QSize host);

} // namespace vexa::framework
