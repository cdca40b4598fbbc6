/*
 * Keeps the position of a user's windows in the table FORMPOS and brings it back onto a screen
 * when it lies off them. Reading and writing share the same steps: the form name is reduced to its
 * row name, firstRow picks the row, and clipFormPosition corrects the numbers. A read clips what
 * was stored, since the screens may have changed since then; a write clips before it stores. The
 * look-up of a write and its UPDATE or INSERT run in one transaction.
 */
#include "core/windows/formposition.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace vexa::core {

namespace {

// Off the screen's end a window is put this far before the end, so that a
// part of it the user can grab is visible.
constexpr int ClipMargin = 200;

// Clips one axis against the range from start up to, but not including, start + length. With start
// 0 and length 1920, -50 becomes 0, 1919 stays and 2500 becomes 1720.
int clipCoordinate(int value, int start, int length)
{
    if (value < start)
        return start;
    // The maximum matters for a screen shorter than the margin: with start 0 and length 150 the
    // subtraction gives -50, and the result is 0 instead.
    if (value >= start + length)
        return std::max(start, start + length - ClipMargin);
    return value;
}

/// The look-up of the first row of a user, form and optional condition.
platform::Query firstRow(Session &session, const QString &columns, const QString &rowName, const QString &kosul)
{
    const bool withCondition = !kosul.trimmed().isEmpty();
    // Columns go into the SQL as text, so callers must pass fixed names. The order by REFNO lets a
    // read and a write settle on the same row when several match.
    platform::Query q(session.DBConn,
                      QLatin1String("SELECT ") + columns
                          + QLatin1String(" FROM FORMPOS WHERE KNO = :KNO AND FRMNAME = :FRMNAME")
                          + (withCondition ? QLatin1String(" AND KOSUL = :KOSUL") : QLatin1String())
                          + QLatin1String(" ORDER BY REFNO LIMIT 1"));
    q.bind(QStringLiteral("KNO"), session.KullaniciKodu).bind(QStringLiteral("FRMNAME"), rowName);
    // The trim only decides whether the condition counts; the value itself is bound untrimmed.
    if (withCondition)
        q.bind(QStringLiteral("KOSUL"), kosul);
    q.exec();
    return q;
}

} // namespace

QString formPositionName(const QString &formName)
{
    QString name = formName;
    // The suffixes are taken out wherever they stand in the name: "Stock_3" becomes "Stock".
    for (const char *suffix : {"_1", "_2", "_3", "_4", "_5"})
        name.remove(QLatin1String(suffix));
    return name;
}

FormPosition clipFormPosition(const FormPosition &position, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return position;
    const QPoint corner(position.left, position.top);
    // This test covers the secondary screens too, so a window on one of them is not pulled to the
    // primary.
    if (std::any_of(screens.begin(), screens.end(), [&](const QRect &screen) { return screen.contains(corner); }))
        return position;
    const QRect &primary = screens.first();
    FormPosition clipped = position;
    // Each axis is clipped by itself. On a primary screen of 1920 x 1080 at 0,0 a corner at left
    // 2500 and top 300 moves to left 1720 and keeps top 300.
    clipped.top = clipCoordinate(position.top, primary.top(), primary.height());
    clipped.left = clipCoordinate(position.left, primary.left(), primary.width());
    return clipped;
}

std::optional<FormPosition> readFormPosition(Session &session, const QString &formName, const QString &kosul,
                                             const QList<QRect> &screens)
{
    platform::Query q = firstRow(session, QStringLiteral("NTOP, NLEFT, NWIDTH, NHEIGHT"),
                                 formPositionName(formName), kosul);
    if (!q.next())
        return std::nullopt;
    const FormPosition stored{int(q.integer(QStringLiteral("NTOP"))), int(q.integer(QStringLiteral("NLEFT"))),
                              int(q.integer(QStringLiteral("NWIDTH"))), int(q.integer(QStringLiteral("NHEIGHT")))};
    return clipFormPosition(stored, screens);
}

void writeFormPosition(Session &session, const QString &formName, const QString &kosul,
                       const FormPosition &position, const QList<QRect> &screens)
{
    const QString rowName = formPositionName(formName);
    const FormPosition clipped = clipFormPosition(position, screens);
    const platform::SqlParams numbers{{QStringLiteral("NTOP"), clipped.top},
                                      {QStringLiteral("NLEFT"), clipped.left},
                                      {QStringLiteral("NWIDTH"), clipped.width},
                                      {QStringLiteral("NHEIGHT"), clipped.height}};

    platform::Transaction tx(session.DBConn);
    platform::Query found = firstRow(session, QStringLiteral("REFNO"), rowName, kosul);
    if (found.next()) {
        platform::SqlParams params = numbers;
        // The update goes by the key found, so just one row changes even when several match the
        // user, form and condition.
        params.append({QStringLiteral("REFNO"), found.value(QStringLiteral("REFNO"))});
        session.DBConn.exec(QStringLiteral("UPDATE FORMPOS SET NTOP = :NTOP, NLEFT = :NLEFT, NWIDTH = :NWIDTH, "
                                           "NHEIGHT = :NHEIGHT WHERE REFNO = :REFNO"),
                            params);
    } else {
        platform::SqlParams params = numbers;
        params.append({QStringLiteral("REFNO"), NoAl(session, QStringLiteral("FORMREFNO"), QStringLiteral("FORMPOS"),
                                                     QStringLiteral("REFNO"))});
        params.append({QStringLiteral("FRMNAME"), rowName});
        params.append({QStringLiteral("KNO"), session.KullaniciKodu});
        params.append({QStringLiteral("KOSUL"), kosul});
        session.DBConn.exec(QStringLiteral("INSERT INTO FORMPOS (REFNO, FRMNAME, KNO, KOSUL, NTOP, NLEFT, NWIDTH, NHEIGHT) "
                                           "VALUES (:REFNO, :FRMNAME, :KNO, :KOSUL, :NTOP, :NLEFT, :NWIDTH, :NHEIGHT)"),
                            params);
    }
    tx.commit();
}

} // namespace vexa::core
