/*
 * Swaps the stored rows of one screen for a new list: it deletes what YITMLKD holds under the
 * object code, then runs one prepared INSERT for each row given. Both steps sit inside a single
 * transaction that is committed after the last insert. The row list is taken as it comes, so
 * numbering, order and the presence of a form row are the caller's business.
 */
#include "framework/screens/formdesignerstore.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace vexa::framework {

// The object code and the table come from the arguments and everything else from the rows. An
// empty list is accepted: the delete still runs and is committed, which leaves the screen without
// rows here.
void writeFirmScreenDesign(platform::Database &db, const QString &objkod, const QString &table,
                           const QList<ScreenDesignRow> &rows)
{
    platform::Transaction tx(db);
    // The delete goes by object code alone and must precede the inserts, or old and new rows would
    // stand side by side under the same XOBJ.
    db.exec(QStringLiteral("DELETE FROM YITMLKD WHERE XOBJ = :XOBJ"), {{QStringLiteral("XOBJ"), objkod}});
    platform::Query insert(
        db, QStringLiteral("INSERT INTO YITMLKD (PRJKOD, XOBJ, XOBJNAME, XSEKTOR, XITM, XTYP, XLEFT, XTOP, XWIDTH, "
                           "XHEIGHT, XPARENT, XITMGET, XITMTIP, XITMSAY, XLTABLE, XLFILTER, XLORDER, XLKEY, XINDEX, "
                           "XTAB, XNULL, XTABLE, ITEMLIST, ITEMVALUE, XREADONLY, XDEFVALUE, VISUSERS, UPDUSERS) "
                           "VALUES ('Vexadesk4', :XOBJ, :XOBJNAME, '', :XITM, :XTYP, :XLEFT, :XTOP, :XWIDTH, "
                           ":XHEIGHT, '', :XITMGET, :XITMTIP, :XITMSAY, :XLTABLE, :XLFILTER, :XLORDER, :XLKEY, "
                           ":XINDEX, :XTAB, :XNULL, :XTABLE, :ITEMLIST, :ITEMVALUE, :XREADONLY, :XDEFVALUE, "
                           ":VISUSERS, :UPDUSERS)"));
    // Empty texts, not nulls: the builder and the lists compare them with "".
    const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    // The statement is prepared once and bound anew on each pass, so every placeholder is given a
    // value each time, even an empty one. The screen's table is decided by XITM, not by position:
    // "0000" receives it, while "0001" receives an empty text. The user lists are cut before
    // text() sees them, so that a null list is also turned into an empty text.
    for (const ScreenDesignRow &row : rows) {
        insert
            .bind({{QStringLiteral("XOBJ"), objkod},
                   {QStringLiteral("XOBJNAME"), text(row.XOBJNAME)},
                   {QStringLiteral("XITM"), text(row.XITM)},
                   {QStringLiteral("XTYP"), text(row.XTYP)},
                   {QStringLiteral("XLEFT"), row.XLEFT},
                   {QStringLiteral("XTOP"), row.XTOP},
                   {QStringLiteral("XWIDTH"), row.XWIDTH},
                   {QStringLiteral("XHEIGHT"), row.XHEIGHT},
                   {QStringLiteral("XITMGET"), text(row.XITMGET)},
                   {QStringLiteral("XITMTIP"), text(row.XITMTIP)},
                   {QStringLiteral("XITMSAY"), text(row.XITMSAY)},
                   {QStringLiteral("XLTABLE"), text(row.XLTABLE)},
                   {QStringLiteral("XLFILTER"), text(row.XLFILTER)},
                   {QStringLiteral("XLORDER"), text(row.XLORDER)},
                   {QStringLiteral("XLKEY"), text(row.XLKEY)},
                   {QStringLiteral("XINDEX"), text(row.XINDEX)},
                   {QStringLiteral("XTAB"), row.XTAB},
                   {QStringLiteral("XNULL"), text(row.XNULL)},
                   {QStringLiteral("XTABLE"), row.XITM == QLatin1String("0000") ? text(table) : QStringLiteral("")},
                   {QStringLiteral("ITEMLIST"), text(row.ITEMLIST)},
                   {QStringLiteral("ITEMVALUE"), text(row.ITEMVALUE)},
                   {QStringLiteral("XREADONLY"), text(row.XREADONLY)},
                   {QStringLiteral("XDEFVALUE"), text(row.XDEFVALUE)},
                   {QStringLiteral("VISUSERS"), text(row.VISUSERS.left(1000))},
                   {QStringLiteral("UPDUSERS"), text(row.UPDUSERS.left(1000))}})
            .exec();
    }
    tx.commit();
}

} // namespace vexa::framework
