/*
 * Works out pixel rectangles for the tiles of a layout once, in the constructor, and answers
 * lookups, hit tests and drop targets from them. The static cells() packs one group in whole
 * cells; the constructor scales its result to pixels and sets the groups side by side. The lists
 * of tiles, left edges and widths run parallel, one entry per group in layout order, so a
 * TilePlace indexes them directly. The layout itself is not kept, so a changed layout needs a new
 * TileGeometry.
 */
#include "shell/desktop/tilegeometry.h"

#include <QSet>

namespace vexa::shell {

namespace {

QSize cellsOf(TileSize size)
{
    switch (size) {
    case TileSize::Small:
        return {1, 1};
    case TileSize::Regular:
        return {2, 2};
    case TileSize::Large:
        return {4, 2};
    case TileSize::ExtraLarge:
        return {4, 4};
    }
    // A value outside the enumerators takes the room of a regular tile.
    return {2, 2};
}

// From one cell's left edge to the next: 60 + 8 = 68 pixels.
constexpr int Step = TileGeometry::Cell + TileGeometry::Gap;
constexpr int ColumnStep = TileGeometry::ColumnCells * Step;

} // namespace

int TileGeometry::pixels(int cells)
{
    // There is one gap fewer than cells: 4 cells take 4 * 60 + 3 * 8 = 264 pixels.
    return cells * Cell + (cells - 1) * Gap;
}

int TileGeometry::columnRowsFor(int height)
{
    // The last row has no gap below it, hence the added Gap: 584 pixels give (584 - 48 + 8) / 68 =
    // 8 rows, 583 give 7.
    return qMax(MinimumColumnRows, (height - 2 * Margin + Gap) / Step);
}

QList<QRect> TileGeometry::cells(const QList<TileSize> &sizes, int columnRows)
{
    // With fewer than four rows an extra large tile would fit nowhere and the search below would
    // not end.
    const int rows = qMax(MinimumColumnRows, columnRows);
    const int perColumn = rows * ColumnCells;
    QSet<std::pair<int, int>> taken;
    // A place counts column after column, then row by row, then cell by cell.
    const auto cellAt = [&](int place) {
        // With 8 rows a column has 32 places, so place 37 is cell x = 4 + 1, y = 5 / 4 = 1.
        return QPoint(place / perColumn * ColumnCells + place % ColumnCells, place % perColumn / ColumnCells);
    };
    const auto fits = [&](int place, QSize s) {
        const QPoint at = cellAt(place);
        // A tile may not reach over its column's right or bottom edge.
        if (at.x() % ColumnCells + s.width() > ColumnCells || at.y() + s.height() > rows)
            return false;
        for (int dy = 0; dy < s.height(); ++dy)
            for (int dx = 0; dx < s.width(); ++dx)
                if (taken.contains({at.x() + dx, at.y() + dy}))
                    return false;
        return true;
    };
    QList<QRect> placed;
    int from = 0;
    for (TileSize size : sizes) {
        const QSize s = cellsOf(size);
        int place = from;
        // This ends because an untouched column further right has room for each size.
        while (!fits(place, s))
            ++place;
        const QRect r(cellAt(place), s);
        for (int dy = 0; dy < s.height(); ++dy)
            for (int dx = 0; dx < s.width(); ++dx)
                taken.insert({r.x() + dx, r.y() + dy});
        placed.append(r);
        // The search never goes back: after a small and a large tile, the three cells beside the
        // small one stay empty.
        from = place;
    }
    return placed;
}

TileGeometry::TileGeometry(const TileLayout &layout, int columnRows)
    : m_columnRows(qMax(MinimumColumnRows, columnRows))
{
    int left = Margin;
    for (const TileLayout::Group &group : layout.groups()) {
        QList<TileSize> sizes;
        for (const DesktopTile &tile : group.tiles)
            sizes.append(tile.size);
        QList<QRect> rects;
        int widthCells = ColumnCells;
        for (const QRect &c : cells(sizes, m_columnRows)) {
            rects.append(QRect(left + c.x() * Step, Margin + c.y() * Step, pixels(c.width()), pixels(c.height())));
            // Rounds up to whole columns: a tile at x = 5 makes the group 8 cells wide.
            widthCells = qMax(widthCells, (c.x() / ColumnCells + 1) * ColumnCells);
        }
        m_tiles.append(rects);
        m_lefts.append(left);
        m_widths.append(pixels(widthCells));
        left += pixels(widthCells) + GroupGap;
    }
}

int TileGeometry::groupLeft(int group) const
{
    if (group < m_lefts.size())
        return m_lefts[group];
    // Past the last group this is where a new one would start.
    return m_lefts.isEmpty() ? Margin : m_lefts.last() + m_widths.last() + GroupGap;
}

QRect TileGeometry::tileRect(TilePlace place) const
{
    if (place.group < 0 || place.group >= m_tiles.size() || place.index < 0 || place.index >= m_tiles[place.group].size())
        return {};
    return m_tiles[place.group][place.index];
}

QRect TileGeometry::groupRect(int group) const
{
    const int width = group >= 0 && group < m_widths.size() ? m_widths[group] : pixels(ColumnCells);
    return QRect(groupLeft(group), Margin, width, pixels(m_columnRows));
}

QSize TileGeometry::size() const
{
    // The group after the last is one column wide, so an empty desktop still has room for a drop.
    const QRect next = groupRect(int(m_tiles.size()));
    return {next.right() + 1 + Margin, next.bottom() + 1 + Margin};
}

std::optional<TilePlace> TileGeometry::tileAt(QPoint point) const
{
    for (int g = 0; g < m_tiles.size(); ++g)
        for (int i = 0; i < m_tiles[g].size(); ++i)
            if (m_tiles[g][i].contains(point))
                return TilePlace{g, i};
    return std::nullopt;
}

TilePlace TileGeometry::dropPlace(QPoint point) const
{
    const int count = int(m_tiles.size());
    int group = 0;
    // The border between two groups lies in the middle of their gap.
    while (group < count && point.x() >= groupLeft(group) + m_widths[group] + GroupGap / 2)
        ++group;
    if (group == count)
        return {count, 0};
    // Left of a group, within half a gap, the division truncates to 0, its first column.
    const auto column = [&](int x) { return (x - groupLeft(group)) / ColumnStep; };
    const int pointColumn = column(point.x());
    const QList<QRect> &tiles = m_tiles[group];
    for (int i = 0; i < tiles.size(); ++i) {
        const QRect &r = tiles[i];
        if (r.contains(point))
            return {group, point.x() > r.center().x() ? i + 1 : i};
        const int tileColumn = column(r.left());
        // A tile follows the point in a later column, or in the same column when it lies lower or,
        // at the same height, further right.
        if (tileColumn > pointColumn
            || (tileColumn == pointColumn && (r.top() > point.y() || (r.bottom() >= point.y() && r.left() > point.x()))))
            return {group, i};
    }
    return {group, int(tiles.size())};
}

} // namespace vexa::shell
