#pragma once

#include "shell/desktop/desktoptile.h"
#include "shell/desktop/tilelayout.h"
#include "shell/sidemenu/menubtnadd.h"

#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The current user's stored tiles that the desktop shows, group by group
/// (MENU_GRUP), each group in MENU_GRUPSIRA and MENU_SIRA order. Never a
/// separator; a group only while one of its tiles is in the menu; for any
/// user but the administrator "99" only the tiles whose right YETKI_FUNC
/// grants the user, and those of "M_99", which every user passes. A tile
/// whose right the user has lost keeps its row.
QList<MenuBtnRow> desktopRows(core::Session &session);

/// A user without any tile gets the first ones (MenuBtnAdd, in group 1,
/// size 2): the menu entries of the rights M_ISTAKIP (colour 1),
/// M_UYARITAKIP (2), M_TELNOT (4) and M_MYWORKDAY (7), each the first of
/// its right in menu order, with its caption and picture; a right the menu
/// lacks gets none. True when a tile was added; `after` then runs once.
bool addDefaultTiles(core::Session &session, const TileAdded &after, const RandomNumber &random = randomNumber);

/// Stores each tile's place as the current user's MENU_GRUP (the group's
/// index) and MENU_GRUPSIRA, in one transaction.
void u4menu_save(core::Session &session, const QList<TilePosition> &positions);

/// Deletes the current user's tile of menu code `code`. Throws DbError.
void deleteTile(core::Session &session, const QString &code);

} // namespace vexa::shell
