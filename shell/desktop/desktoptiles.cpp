/*
 * Reads, creates, rearranges and deletes the current user's tiles in MENUBTN. desktopRows returns
 * them in display order, filtered by the user's rights; u4menu_save writes the group and index
 * that this order is built from. addDefaultTiles gives a user without rows a starting set taken
 * from YMENUSYS, then tells the side menu and the desktop. Each statement on MENUBTN here is
 * limited to the session's user code.
 */
#include "shell/desktop/desktoptiles.h"

#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <array>

namespace vexa::shell {

using platform::Query;
using platform::SqlCondition;

namespace {

// The right is looked up in YMENUSYS to find the menu entry; the colour number is copied to the
// button that is added.
struct DefaultTile
{
    const char *right;
    int colourNumber;
};

// In the order they are added, so the tasks come first.
constexpr std::array<DefaultTile, 4> DefaultTiles{{
    {"M_ISTAKIP", 1},
    {"M_UYARITAKIP", 2},
    {"M_TELNOT", 4},
    {"M_MYWORKDAY", 7},
}};
constexpr int DefaultTileSize = 2;

/// Tiles the user may open, for anyone but the administrator.
SqlCondition grantedTiles(const core::Session &session)
{
    // An empty condition adds no restriction. The other one names the alias A, so it works only in
    // a query that joins YETKI_FUNC under that alias.
    if (core::isAdministrator(session))
        return {};
    return SqlCondition(QStringLiteral("(B.MENU_DEFINE = 'M_99' OR A.MENU_DEFINE IS NOT NULL)"));
}

// Null and 0 must stay apart: a null MENU_EN read as -1 becomes a regular tile, while a stored 0
// is a small one. A plain toInt would turn both into 0.
int number(const Query &q, const char *column, int whenNull)
{
    const QVariant value = q.value(QLatin1String(column));
    return value.isNull() ? whenNull : value.toInt();
}

} // namespace

QList<MenuBtnRow> desktopRows(core::Session &session)
{
    const bool administrator = core::isAdministrator(session);
    // The subquery keeps or drops whole groups: a group stays if at least one of its tiles still
    // has its code in YMENUSYS. If group 2 holds codes X and Y and only X is there, both rows
    // pass; a group holding Y alone disappears. Separators neither appear nor keep a group alive.
    const SqlCondition condition =
        SqlCondition(QStringLiteral("B.KULNO = :KULNO AND B.MENU_DEFINE <> 'MENU_SEPARATOR' AND B.MENU_GRUP IN "
                                    "(SELECT G.MENU_GRUP FROM MENUBTN G JOIN YMENUSYS M ON M.MENU_SIRA = G.MENU_SIRA "
                                    "WHERE G.KULNO = :KULNO AND G.MENU_DEFINE <> 'MENU_SEPARATOR')"),
                     {{QStringLiteral("KULNO"), session.KullaniciKodu}})
        && grantedTiles(session);
    // The left join keeps tiles without a grant, with A null, so that grantedTiles can still let
    // M_99 through; an inner join would lose those. Administrators need no join, as their
    // condition does not mention A.
    Query q(session.DBConn,
            QStringLiteral("SELECT B.MENU_SIRA, B.MENU_DEFINE, B.MENU_ADI, B.MENU_ADI12, B.MENU_ADI2, B.MENU_ADI22, "
                           "B.MENU_RESIM, B.MENU_RESIM2, B.MENU_GRUP, B.MENU_EN, B.MENU_RESIMNO, B.MENU_FONTSIZE1, "
                           "B.MENU_FONTSIZE2, B.MENU_ANIMASYON, B.MENU_INTERVAL, B.MENU_RENK1, B.MENU_RENK2, B.MENU_RENK3 "
                           "FROM MENUBTN B")
                + (administrator ? QString()
                                 : QStringLiteral(" LEFT JOIN YETKI_FUNC A ON A.MENU_DEFINE = B.MENU_DEFINE AND A.KNO = :KULNO"))
                + condition.where() + QStringLiteral(" ORDER BY B.MENU_GRUP, B.MENU_GRUPSIRA, B.MENU_SIRA"));
    // The one KULNO value serves the condition, its subquery and, for other users, the join.
    q.bind(condition.params()).exec();
    QList<MenuBtnRow> rows;
    while (q.next())
        rows.append({.MENU_SIRA = q.text(QStringLiteral("MENU_SIRA")),
                     .MENU_DEFINE = q.text(QStringLiteral("MENU_DEFINE")),
                     .MENU_ADI = q.text(QStringLiteral("MENU_ADI")),
                     .MENU_ADI12 = q.text(QStringLiteral("MENU_ADI12")),
                     .MENU_ADI2 = q.text(QStringLiteral("MENU_ADI2")),
                     .MENU_ADI22 = q.text(QStringLiteral("MENU_ADI22")),
                     .MENU_RESIM = q.text(QStringLiteral("MENU_RESIM")),
                     .MENU_RESIM2 = q.text(QStringLiteral("MENU_RESIM2")),
                     .MENU_GRUP = number(q, "MENU_GRUP", 0),
                     .MENU_EN = number(q, "MENU_EN", -1),
                     .MENU_RESIMNO = number(q, "MENU_RESIMNO", -1),
                     .MENU_FONTSIZE1 = number(q, "MENU_FONTSIZE1", 0),
                     .MENU_FONTSIZE2 = number(q, "MENU_FONTSIZE2", 0),
                     .MENU_ANIMASYON = number(q, "MENU_ANIMASYON", 0),
                     .MENU_INTERVAL = number(q, "MENU_INTERVAL", 0),
                     .MENU_RENK1 = framework::WindowsColor(q.integer(QStringLiteral("MENU_RENK1"))),
                     .MENU_RENK2 = framework::WindowsColor(q.integer(QStringLiteral("MENU_RENK2"))),
                     .MENU_RENK3 = framework::WindowsColor(q.integer(QStringLiteral("MENU_RENK3")))});
    return rows;
}

bool addDefaultTiles(core::Session &session, const TileAdded &after, const RandomNumber &random)
{
    // Any stored row counts, a separator included, so defaults are not mixed into an existing
    // desktop. A user who has deleted every row gets them again at the next call.
    if (session.DBConn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM MENUBTN WHERE KULNO = :KULNO"),
                    {{QStringLiteral("KULNO"), session.KullaniciKodu}})
            .toInt()
        > 0)
        return false;

    QVariantList rights;
    for (const DefaultTile &tile : DefaultTiles)
        rights << QString::fromLatin1(tile.right);
    // One query fetches the entries of all the default rights; they are sorted out by right below.
    const SqlCondition inRights = SqlCondition::in(QStringLiteral("MENU_DEFINE"), rights);
    Query q(session.DBConn, QStringLiteral("SELECT MENU_DEFINE, MENU_SIRA, MENU_ADI, IMAGEINDEX FROM YMENUSYS")
                                + inRights.where() + QStringLiteral(" ORDER BY MENU_SIRA, ID"));
    q.bind(inRights.params()).exec();
    QHash<QString, MenuButton> first;
    while (q.next()) {
        const QString right = q.text(QStringLiteral("MENU_DEFINE"));
        // Several menu entries can share a right. Rows come ordered by MENU_SIRA and then ID, so
        // the first one met is kept: of codes "10" and "20" for the same right, "10" becomes the
        // tile.
        if (first.contains(right))
            continue;
        MenuButton button;
        button.MENU_DEFINE = right;
        button.MENU_SIRA = q.text(QStringLiteral("MENU_SIRA"));
        button.MENU_ADI = q.text(QStringLiteral("MENU_ADI"));
        button.pictureNumber = q.value(QStringLiteral("IMAGEINDEX")).toInt();
        button.sizeNumber = DefaultTileSize;
        first.insert(right, button);
    }

    bool added = false;
    // The loop follows DefaultTiles and not the hash, because QHash has no fixed order and the
    // tiles must be added in the listed one.
    for (const DefaultTile &tile : DefaultTiles) {
        auto button = first.find(QString::fromLatin1(tile.right));
        // A right with no entry in YMENUSYS gets no tile, and the others are still added.
        if (button == first.end())
            continue;
        button->colourNumber = tile.colourNumber;
        // MenuBtnAdd has to stand left of the ||. With the operands swapped, the first success
        // would short-circuit the rest and only one tile would be added.
        added = MenuBtnAdd(session, *button, {}, random) || added;
    }
    // The callbacks run once, after the last tile, and only if something was added. Either may be
    // left empty.
    if (added) {
        if (after.sideMenu)
            after.sideMenu();
        if (after.desktop)
            after.desktop();
    }
    return added;
}

void u4menu_save(core::Session &session, const QList<TilePosition> &positions)
{
    // The whole arrangement is committed together after the last update, so a new order is not
    // stored half mixed with the old one.
    platform::Transaction tx(session.DBConn);
    Query q(session.DBConn, QStringLiteral("UPDATE MENUBTN SET MENU_GRUP = :MENU_GRUP, MENU_GRUPSIRA = :MENU_GRUPSIRA "
                                           "WHERE KULNO = :KULNO AND MENU_SIRA = :MENU_SIRA"));
    // The same statement runs once per tile with fresh values. A code the user has no row for
    // matches nothing and adds nothing.
    for (const TilePosition &position : positions)
        q.exec({{QStringLiteral("MENU_GRUP"), position.place.group},
                {QStringLiteral("MENU_GRUPSIRA"), position.place.index},
                {QStringLiteral("KULNO"), session.KullaniciKodu},
                {QStringLiteral("MENU_SIRA"), position.code}});
    tx.commit();
}

void deleteTile(core::Session &session, const QString &code)
{
    // The remaining tiles keep their MENU_GRUPSIRA. A gap does no harm to desktopRows, which only
    // sorts by it: indexes 0, 1, 2 without the middle one still read as 0, 2.
    session.DBConn.exec(QStringLiteral("DELETE FROM MENUBTN WHERE KULNO = :KULNO AND MENU_SIRA = :MENU_SIRA"),
                        {{QStringLiteral("KULNO"), session.KullaniciKodu}, {QStringLiteral("MENU_SIRA"), code}});
}

} // namespace vexa::shell
