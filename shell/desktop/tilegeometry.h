#pragma once

#include "shell/desktop/tilelayout.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace vexa::shell {

/// Where the desktop puts its tiles, in pixels. The groups stand left to
/// right; a group is a row of columns ColumnCells cells wide and
/// `columnRows` cells high. A small tile takes one cell, a regular one
/// 2 × 2, a large one 4 × 2 and an extra large one 4 × 4. A group's tiles
/// fill its columns in their order, row by row and column after column,
/// each in the first place at or after the one before it where it fits.
class TileGeometry
{
public:
    static constexpr int Cell = 60;
    static constexpr int Gap = 8;
    static constexpr int GroupGap = 48;
    static constexpr int Margin = 24;
    static constexpr int ColumnCells = 4;
    /// The fewest rows a column has: an extra large tile's height.
    static constexpr int MinimumColumnRows = 4;
    static constexpr int DefaultColumnRows = 8;

    explicit TileGeometry(const TileLayout &layout, int columnRows = DefaultColumnRows);

    /// The cells tiles of `sizes` take in one group, in that order: x and y
    /// count cells from the group's corner, width and height too.
    static QList<QRect> cells(const QList<TileSize> &sizes, int columnRows);
    /// The column rows that fit in `height` pixels (at least
    /// MinimumColumnRows).
    static int columnRowsFor(int height);
    /// The pixels `cells` cells with their gaps take.
    static int pixels(int cells);

    QRect tileRect(TilePlace place) const;
    /// The room a group takes, as high as its columns.
    QRect groupRect(int group) const;
    /// The whole desktop with room for one group more, margins included.
    QSize size() const;

    /// The tile under `point`, if any.
    std::optional<TilePlace> tileAt(QPoint point) const;
    /// Where a tile dropped at `point` goes (TileLayout::move): in the group
    /// under it, before the tile under it (after it over its right half) or
    /// before the first tile that follows the point column by column and
    /// row by row; past the last group a new group.
    TilePlace dropPlace(QPoint point) const;

private:
    int groupLeft(int group) const;

    int m_columnRows;
    QList<QList<QRect>> m_tiles;
    QList<int> m_lefts;
    QList<int> m_widths;
};

} // namespace vexa::shell
