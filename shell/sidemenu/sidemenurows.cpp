/*
 * Reads the side menu's two row lists from the database on every call: the menu tree from YMENUSYS
 * and the user's shortcuts from MENUBTN. For the tree, conditions for visibility, rights and
 * search words are joined into one WHERE clause, and their parameters are bound in one step. Both
 * lists pass a missing picture on as an empty optional and leave the fallback to the caller.
 */
#include "shell/sidemenu/sidemenurows.h"

#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

#include <QStringList>

namespace vexa::shell {

using platform::Query;
using platform::SqlCondition;

namespace {

std::optional<int> imageIndex(const Query &q)
{
    // A NULL stays distinct from picture 0, which toInt() alone would make of it.
    const QVariant value = q.value(QStringLiteral("IMAGEINDEX"));
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

/// Rows the user may open: the menu rights YETKI_FUNC grants, and the rows
/// every user passes ("M_99"). None for the administrator, who sees all.
SqlCondition grantedRows(const core::Session &session)
{
    if (core::isAdministrator(session))
        return {};
    return SqlCondition(QStringLiteral("(M.MENU_DEFINE = 'M_99' OR EXISTS (SELECT 1 FROM YETKI_FUNC F "
                                       "WHERE F.MENU_DEFINE = M.MENU_DEFINE AND F.KNO = :KNO))"),
                        {{QStringLiteral("KNO"), session.KullaniciKodu}});
}

/// Every word of `search` in the caption; the column's collation gives the
/// Turkish case rules on both servers.
SqlCondition captionHasEveryWord(const QString &search)
{
    SqlCondition condition;
    // "kart cari" gives two conditions and finds "Cari Kart", since the order of the words does
    // not count; a blank search gives no condition and restricts nothing.
    for (const QString &word : search.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        condition = condition && SqlCondition::contains(QStringLiteral("M.MENU_ADI"), word);
    return condition;
}

} // namespace

QList<MenuTreeRow> menuTreeRows(core::Session &session, const QString &search)
{
    // Comparing a NULL YTKONLY with 'E' is neither true nor false in SQL and would drop the row;
    // ISNULL keeps it.
    const SqlCondition condition = SqlCondition(QStringLiteral("M.MENU_DEFINE <> 'M_YTK' AND M.MENU_DEFINE <> 'MENU_SEPARATOR' "
                                                               "AND ISNULL(M.YTKONLY, '') <> 'E'"))
                                   && grantedRows(session) && captionHasEveryWord(search);
    // ENTRIES counts children in the whole table, not among the rows found, so a group stays a
    // group when the search drops its entries. The order by MENU_SIRA puts a group before its
    // entries, as MenuTreeModel::setRows needs to find parents.
    Query q(session.DBConn, QStringLiteral("SELECT M.ID, M.PARENT_ID, M.MENU_SIRA, M.MENU_ADI, M.MENU_DEFINE, M.IMAGEINDEX, "
                                           "(SELECT COUNT(*) FROM YMENUSYS C WHERE C.PARENT_ID = M.ID) AS ENTRIES "
                                           "FROM YMENUSYS M")
                                + condition.where() + QStringLiteral(" ORDER BY M.MENU_SIRA, M.ID"));
    q.bind(condition.params()).exec();
    QList<MenuTreeRow> rows;
    while (q.next()) {
        const QVariant parent = q.value(QStringLiteral("PARENT_ID"));
        rows.append({.ID = q.value(QStringLiteral("ID")).toInt(),
                     .PARENT_ID = parent.isNull() ? -1 : parent.toInt(),
                     .MENU_SIRA = q.text(QStringLiteral("MENU_SIRA")),
                     .MENU_ADI = q.text(QStringLiteral("MENU_ADI")),
                     .MENU_DEFINE = q.text(QStringLiteral("MENU_DEFINE")),
                     .IMAGEINDEX = imageIndex(q),
                     .isGroup = q.value(QStringLiteral("ENTRIES")).toInt() > 0});
    }
    return rows;
}

QList<ShortcutRow> shortcutRows(core::Session &session)
{
    // The join leaves out tiles whose code has no menu row; the caption is the tile's own, the
    // picture the menu's.
    Query q(session.DBConn, QStringLiteral("SELECT B.MENU_SIRA, B.MENU_ADI, M.IMAGEINDEX FROM MENUBTN B "
                                           "JOIN YMENUSYS M ON M.MENU_SIRA = B.MENU_SIRA "
                                           "WHERE B.KULNO = :KULNO AND M.MENU_DEFINE <> 'MENU_SEPARATOR' "
                                           "ORDER BY M.MENU_SIRA, M.ID"));
    q.bind(QStringLiteral("KULNO"), session.KullaniciKodu).exec();
    QList<ShortcutRow> rows;
    while (q.next())
        rows.append({.MENU_SIRA = q.text(QStringLiteral("MENU_SIRA")),
                     .MENU_ADI = q.text(QStringLiteral("MENU_ADI")),
                     .IMAGEINDEX = imageIndex(q)});
    return rows;
}

} // namespace vexa::shell
