#include "framework/lists/designseed.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace vexa::framework {

namespace {

const QStringList &integerColumns()
{
    static const QStringList columns{QStringLiteral("YATAY"),  QStringLiteral("DIKEY"),       QStringLiteral("BOY"),
                                     QStringLiteral("XLEFT"),  QStringLiteral("XTOP"),        QStringLiteral("XWIDTH"),
                                     QStringLiteral("XHEIGHT"), QStringLiteral("YAZFONTSIZE"), QStringLiteral("YAZSATIRARA")};
    return columns;
}

/// The copied columns after RAPHARNO, in the order of the copy.
const QStringList &copiedColumns()
{
    static const QStringList columns{
        QStringLiteral("PRJKOD"),      QStringLiteral("RKODU"),      QStringLiteral("RAPNO"),   QStringLiteral("SECTIP"),
        QStringLiteral("SECDIZ"),      QStringLiteral("DEFRAP"),     QStringLiteral("SADI"),    QStringLiteral("TIP"),
        QStringLiteral("DOSYA"),       QStringLiteral("DEF2"),       QStringLiteral("SAHA"),    QStringLiteral("ACIKLAMA"),
        QStringLiteral("YATAY"),       QStringLiteral("DIKEY"),      QStringLiteral("BOY"),     QStringLiteral("DOKTIP"),
        QStringLiteral("TOPLAM"),      QStringLiteral("XLEFT"),      QStringLiteral("XTOP"),    QStringLiteral("XWIDTH"),
        QStringLiteral("XHEIGHT"),     QStringLiteral("YCINS"),      QStringLiteral("YAZTIP"),  QStringLiteral("YAZFONTNAME"),
        QStringLiteral("YAZFONTSIZE"), QStringLiteral("YAZPRNNAME"), QStringLiteral("YAZSATIRARA"), QStringLiteral("RDOSYA"),
        QStringLiteral("RSAHA"),       QStringLiteral("RFILTRE")};
    return columns;
}

} // namespace

int RaporSatirAktar(core::Session &session, const platform::SqlCondition &filter)
{
    platform::Database &db = session.DBConn;
    const QString columns = copiedColumns().join(QLatin1Char(','));

    QList<platform::SqlParams> rows;
    {
        platform::Query q(db, QStringLiteral("SELECT %1 FROM YRAPHARM%2 ORDER BY RAPHARNO").arg(columns, filter.where()));
        q.bind(filter.params()).exec();
        while (q.next()) {
            platform::SqlParams row;
            for (const QString &column : copiedColumns()) {
                const QVariant value = q.value(column);
                if (integerColumns().contains(column))
                    row.append({column, value.isNull() ? 0 : value.toInt()});
                else // A null QString would bind as NULL.
                    row.append({column, value.isNull() ? QStringLiteral("") : value.toString()});
            }
            rows << row;
        }
    }

    platform::Transaction tx(db);
    platform::Query insert(db);
    insert.prepare(QStringLiteral("INSERT INTO YRAPHAR (RAPHARNO,%1) VALUES (:RAPHARNO,:%2)")
                       .arg(columns, copiedColumns().join(QStringLiteral(",:"))));
    for (platform::SqlParams &row : rows) {
        row.append({QStringLiteral("RAPHARNO"),
                    core::NoAl(session, QStringLiteral("RAPHARNO"), QStringLiteral("YRAPHAR"), QStringLiteral("RAPHARNO"))});
        insert.exec(row);
    }
    tx.commit();
    return int(rows.size());
}

} // namespace vexa::framework
