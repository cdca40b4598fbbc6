#pragma once

#include "shell/desktop/desktoptile.h"

#include <QList>
#include <QString>
#include <optional>

namespace vexa::shell {

/// Where a tile stands: its group and its place in the group, both counted
/// from 0 in the order the desktop shows them.
struct TilePlace
{
    int group = 0;
    int index = 0;

    friend bool operator==(const TilePlace &, const TilePlace &) = default;
};

/// A tile's menu code with its place, as the layout is stored.
struct TilePosition
{
    QString code;
    TilePlace place;

    friend bool operator==(const TilePosition &, const TilePosition &) = default;
};

/// The tiles of a desktop in their groups, without a window: the order the
/// desktop shows and the user rearranges by dragging. A menu code is in at
/// most one place; a group always holds a tile.
class TileLayout
{
public:
    struct Group
    {
        QList<DesktopTile> tiles;
    };

    void clear();
    /// Appends `tile` to the group stored as `groupNumber` (MENU_GRUP); a
    /// number not seen yet starts a group after the others. A code already
    /// on the desktop is not added again.
    void addTile(int groupNumber, DesktopTile tile);

    const QList<Group> &groups() const { return m_groups; }
    bool isEmpty() const { return m_groups.isEmpty(); }
    std::optional<TilePlace> find(const QString &code) const;
    const DesktopTile *tile(const QString &code) const;

    /// Moves tile `code` in front of the tile now at `to` (an index past the
    /// group's last tile appends it; a group index past the last group
    /// starts a new group at the end). A group left empty goes. False when
    /// the code is not on the desktop or nothing changes.
    bool move(const QString &code, TilePlace to);

    /// Sets the second text line of tile `code`'s first frame; false when
    /// the desktop has no such tile.
    bool setSecondLine(const QString &code, const QString &text);

    /// Every tile's place, group by group.
    QList<TilePosition> positions() const;

private:
    QList<Group> m_groups;
    /// The stored group number of each group, for addTile.
    QList<int> m_numbers;
};

} // namespace vexa::shell
