/*
 * Finds and reads the stored rows of a list design. Both ways in, ListDesign::read and
 * VarsayilanListeNo, first ask defaultNumber which of the firm's designs applies, look in YRAPHAR
 * under that number, and turn to number "01" in YRAPHARM when nothing is found. The first returns
 * all rows of the design, the second only the sort value of its header.
 */
#include "framework/lists/listdesign.h"

#include "platform/db/query.h"

namespace vexa::framework {

using platform::Query;

namespace {

// Shared by the queries that look for a header, so they agree on what one is. It has no trailing
// space: text appended to it must begin with one, and the query must bind RKODU.
const QString HeaderCondition = QStringLiteral("SECDIZ = 'L' AND COALESCE(SECTIP, '') = 'M' AND RKODU = :RKODU");

QList<ListDesignRow> readRows(platform::Database &db, const QString &table, const QString &code, const QString &number)
{
    // `table` is one of the two design tables named below, never data.
    Query q(db, QStringLiteral("SELECT SECTIP, SADI, LSIRA, SAHA, BOY, TOPLAM, GETDEC, TIP FROM %1 "
                               "WHERE SECDIZ = 'L' AND RKODU = :RKODU AND RAPNO = :RAPNO ORDER BY RAPHARNO")
                    .arg(table));
    q.bind(QStringLiteral("RKODU"), code).bind(QStringLiteral("RAPNO"), number).exec();
    QList<ListDesignRow> rows;
    while (q.next()) {
        ListDesignRow row;
        row.SECTIP = q.text(QStringLiteral("SECTIP"));
        row.SADI = q.text(QStringLiteral("SADI"));
        row.LSIRA = int(q.integer(QStringLiteral("LSIRA")));
        row.SAHA = q.text(QStringLiteral("SAHA"));
        row.BOY = int(q.integer(QStringLiteral("BOY")));
        row.TOPLAM = q.text(QStringLiteral("TOPLAM"));
        // Kept as a QVariant because NULL and 0 differ here: NULL leaves the sum format open,
        // while 0 asks for whole numbers.
        row.GETDEC = q.value(QStringLiteral("GETDEC"));
        row.TIP = q.text(QStringLiteral("TIP"));
        rows << row;
    }
    return rows;
}

} // namespace

QString ListDesign::defaultNumber(platform::Database &db, const QString &code)
{
    Query q(db, QStringLiteral("SELECT RAPNO FROM YRAPHAR WHERE ") + HeaderCondition
                    + QStringLiteral(" AND DEFRAP = 'E' ORDER BY RAPHARNO"));
    q.bind(QStringLiteral("RKODU"), code).exec();
    // Should several headers carry DEFRAP 'E', the one with the lowest RAPHARNO wins.
    return q.next() ? q.text(QStringLiteral("RAPNO")) : QStringLiteral("01");
}

ListDesign ListDesign::read(platform::Database &db, const QString &code)
{
    ListDesign design;
    design.number = defaultNumber(db, code);
    design.rows = readRows(db, QStringLiteral("YRAPHAR"), code, design.number);
    // The number is reset with the table: if the firm's default is "03" but has no rows, the
    // shipped design is still looked up as "01".
    if (design.rows.isEmpty()) {
        design.number = QStringLiteral("01");
        design.rows = readRows(db, QStringLiteral("YRAPHARM"), code, design.number);
    }
    return design;
}

int VarsayilanListeNo(platform::Database &db, const QString &code)
{
    // An invalid QVariant means no header was found, which keeps that case apart from a header
    // whose LSIRA is 0 or NULL; both of those answer 0 and stop the search.
    const auto lsira = [&](const QString &table, const QString &number) -> QVariant {
        Query q(db, QStringLiteral("SELECT COALESCE(LSIRA, 0) AS LSIRA FROM %1 WHERE ").arg(table) + HeaderCondition
                        + QStringLiteral(" AND RAPNO = :RAPNO ORDER BY RAPHARNO"));
        q.bind(QStringLiteral("RKODU"), code).bind(QStringLiteral("RAPNO"), number).exec();
        return q.next() ? q.value(QStringLiteral("LSIRA")) : QVariant();
    };
    QVariant found = lsira(QStringLiteral("YRAPHAR"), ListDesign::defaultNumber(db, code));
    if (!found.isValid())
        found = lsira(QStringLiteral("YRAPHARM"), QStringLiteral("01"));
    return found.isValid() ? found.toInt() : 0;
}

} // namespace vexa::framework
