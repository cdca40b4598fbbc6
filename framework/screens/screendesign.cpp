/*
 * Reads the stored design of one screen from the database. YItmlTabloAl counts the firm's rows to
 * choose the table, and readScreenDesign copies each row of that table into a ScreenDesignRow
 * without interpreting it. Two further functions return fixed object codes. Nothing is cached
 * here, so each read asks the database again.
 */
#include "framework/screens/screendesign.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace vexa::framework {

QString YItmlTabloAl(platform::Database &db, const QString &objkod)
{
    const int count =
        db.scalar(QStringLiteral("SELECT COUNT(*) AS CNT FROM YITMLKD WHERE XOBJ = :XOBJ"), {{QStringLiteral("XOBJ"), objkod}})
            .toInt();
    return count > 0 ? QStringLiteral("YITMLKD") : QStringLiteral("YITML");
}

QList<ScreenDesignRow> readScreenDesign(platform::Database &db, const QString &objkod, ScreenSource source)
{
    // ShippedOnly skips the count, so the shipped rows come back even when the firm has a design
    // of its own.
    const QString table = source == ScreenSource::ShippedOnly ? QStringLiteral("YITML") : YItmlTabloAl(db, objkod);
    // The two user columns are asked for from the firm's table alone. For shipped rows VISUSERS
    // and UPDUSERS stay empty, which ScreenItems::userListed takes as everybody.
    const bool firm = table == QLatin1String("YITMLKD");
    // `table` is one of the two design tables, never data.
    platform::Query q(db, QStringLiteral("SELECT XOBJ, XOBJNAME, XITM, XTYP, XLEFT, XTOP, XWIDTH, XHEIGHT, XITMGET, "
                                         "XITMTIP, XITMSAY, XLTABLE, XLFILTER, XLORDER, XLKEY, XINDEX, XTAB, XNULL, "
                                         "XREADONLY, XDEFVALUE, ITEMLIST, ITEMVALUE%1 FROM %2 WHERE XOBJ = :XOBJ "
                                         "ORDER BY XTAB, XITM")
                              .arg(firm ? QStringLiteral(", VISUSERS, UPDUSERS") : QString(), table));
    // The object code is data, so it is bound as a parameter; the table name and the column list
    // are put into the text beforehand.
    q.bind(QStringLiteral("XOBJ"), objkod).exec();
    QList<ScreenDesignRow> rows;
    while (q.next()) {
        ScreenDesignRow r;
        const auto text = [&q](const char *column) { return q.text(QLatin1String(column)); };
        const auto number = [&q](const char *column) { return int(q.integer(QLatin1String(column))); };
        r.XOBJ = text("XOBJ");
        r.XOBJNAME = text("XOBJNAME");
        r.XITM = text("XITM");
        r.XTYP = text("XTYP");
        r.XLEFT = number("XLEFT");
        r.XTOP = number("XTOP");
        r.XWIDTH = number("XWIDTH");
        r.XHEIGHT = number("XHEIGHT");
        r.XITMGET = text("XITMGET");
        r.XITMTIP = text("XITMTIP");
        r.XITMSAY = text("XITMSAY");
        r.XLTABLE = text("XLTABLE");
        r.XLFILTER = text("XLFILTER");
        r.XLORDER = text("XLORDER");
        r.XLKEY = text("XLKEY");
        r.XINDEX = text("XINDEX");
        r.XTAB = number("XTAB");
        r.XNULL = text("XNULL");
        r.XREADONLY = text("XREADONLY");
        r.XDEFVALUE = text("XDEFVALUE");
        r.ITEMLIST = text("ITEMLIST");
        r.ITEMVALUE = text("ITEMVALUE");
        if (firm) {
            r.VISUSERS = text("VISUSERS");
            r.UPDUSERS = text("UPDUSERS");
        }
        rows << r;
    }
    return rows;
}

QString ArzObjkodAl(const QString &)
{
    return QStringLiteral("0027");
}

QString TekniktObjkodAl()
{
    return QStringLiteral("0009");
}

} // namespace vexa::framework
