#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// One row of the firm's menu YMENUSYS as the side menu's tree shows it.
struct MenuTreeRow
{
    int ID = 0;
    int PARENT_ID = -1;
    QString MENU_SIRA;
    QString MENU_ADI;
    QString MENU_DEFINE;
    std::optional<int> IMAGEINDEX;
    /// A group of the menu: some row names it as its parent, whether or not
    /// a search kept any of them.
    bool isGroup = false;
};

/// One of the user's tiles (MENUBTN) with the picture of its menu entry.
struct ShortcutRow
{
    QString MENU_SIRA;
    QString MENU_ADI;
    std::optional<int> IMAGEINDEX;
};

/// The menu rows the current user may open, in menu order (MENU_SIRA).
/// Separators, rows of the rights editor ("M_YTK", YTKONLY "E") never show;
/// the administrator "99" sees every other row, anyone else the rows whose
/// right YETKI_FUNC grants and those of "M_99". `search` is split at blanks
/// and every word must occur in the caption, compared as the firm's Turkish
/// text compares ("İADE" finds "iade", "IADE" does not); `%` and `_` in a
/// word match themselves.
QList<MenuTreeRow> menuTreeRows(core::Session &session, const QString &search);

/// The current user's tiles whose code is in the menu, in menu order.
QList<ShortcutRow> shortcutRows(core::Session &session);

} // namespace vexa::shell
