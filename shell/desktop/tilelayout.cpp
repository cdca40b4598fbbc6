/*
 * Keeps the tiles in ordered groups and finds them by code with a linear search, which adding,
 * moving and editing all start from. Each group has its stored number at the same index of a
 * second list, so both lists must grow and shrink together.
 */
#include "shell/desktop/tilelayout.h"

#include <algorithm>

namespace vexa::shell {

void TileLayout::clear()
{
    m_groups.clear();
    m_numbers.clear();
}

void TileLayout::addTile(int groupNumber, DesktopTile tile)
{
    if (find(tile.code))
        return;
    qsizetype group = m_numbers.indexOf(groupNumber);
    if (group < 0) {
        // Both appends belong together; a number without its group would shift later lookups.
        m_numbers.append(groupNumber);
        m_groups.append(Group{});
        group = m_groups.size() - 1;
    }
    m_groups[group].tiles.append(std::move(tile));
}

std::optional<TilePlace> TileLayout::find(const QString &code) const
{
    for (int g = 0; g < m_groups.size(); ++g)
        for (int i = 0; i < m_groups[g].tiles.size(); ++i)
            if (m_groups[g].tiles[i].code == code)
                return TilePlace{g, i};
    return std::nullopt;
}

const DesktopTile *TileLayout::tile(const QString &code) const
{
    const std::optional<TilePlace> at = find(code);
    // The pointer goes into the list itself, so use it only until the layout next changes.
    return at ? &m_groups[at->group].tiles[at->index] : nullptr;
}

bool TileLayout::move(const QString &code, TilePlace to)
{
    const std::optional<TilePlace> from = find(code);
    if (!from || to.group < 0 || to.index < 0)
        return false;
    const int groupCount = int(m_groups.size());
    const bool newGroup = to.group >= groupCount;
    const int fromSize = int(m_groups[from->group].tiles.size());
    // In front of itself, in front of its next neighbour, or past the end when already last: the
    // order would stay the same.
    if (!newGroup && to.group == from->group
        && (to.index == from->index || to.index == from->index + 1 || (to.index >= fromSize && from->index == fromSize - 1)))
        return false;
    // Alone in its group, it would only start that group again at the end.
    if (newGroup && fromSize == 1 && from->group == groupCount - 1)
        return false;

    DesktopTile moved = m_groups[from->group].tiles.takeAt(from->index);
    int target = newGroup ? groupCount : to.group;
    int index = to.index;
    // Taking the tile out moved the later ones down: from index 1 to 3 means inserting at 2.
    if (!newGroup && target == from->group && index > from->index)
        --index;
    if (m_groups[from->group].tiles.isEmpty()) {
        m_groups.removeAt(from->group);
        m_numbers.removeAt(from->group);
        // Removing the emptied group shifts the groups after it, the target included.
        if (target > from->group)
            --target;
    }
    if (target >= m_groups.size()) {
        m_groups.append(Group{});
        // A number no stored group has, so that addTile keeps it apart.
        m_numbers.append(m_numbers.isEmpty() ? 0 : *std::max_element(m_numbers.begin(), m_numbers.end()) + 1);
        target = int(m_groups.size()) - 1;
    }
    QList<DesktopTile> &tiles = m_groups[target].tiles;
    // An index past the end is allowed by move() and becomes an append here.
    tiles.insert(qBound(0, index, int(tiles.size())), std::move(moved));
    return true;
}

bool TileLayout::setSecondLine(const QString &code, const QString &text)
{
    const std::optional<TilePlace> at = find(code);
    if (!at)
        return false;
    DesktopTile &t = m_groups[at->group].tiles[at->index];
    // A tile without frames gets one to hold the text.
    if (t.frames.isEmpty())
        t.frames.append(TileFrame{});
    t.frames.first().text2 = text;
    return true;
}

QList<TilePosition> TileLayout::positions() const
{
    QList<TilePosition> all;
    for (int g = 0; g < m_groups.size(); ++g)
        for (int i = 0; i < m_groups[g].tiles.size(); ++i)
            all.append({m_groups[g].tiles[i].code, {g, i}});
    return all;
}

} // namespace vexa::shell
