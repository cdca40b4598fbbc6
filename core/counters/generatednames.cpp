/*
 * Builds time-stamped names, GUIDs and random digit strings; nothing it returns is stored or
 * checked against earlier results.
 */
#include "core/counters/generatednames.h"

#include "core/connection/connection.h"

#include <QRandomGenerator>
#include <QUuid>

namespace vexa::core {

QString ZamanliAdAl(Session &session, const QString &prefix)
{
    return ZamanliAdAl(prefix, SunucuZamani(session));
}

QString ZamanliAdAl(const QString &prefix, const QDateTime &serverTime)
{
    // Only the prefix and the second tell names apart: two calls with one prefix within the same
    // second return the same name.
    return prefix.trimmed() + QLatin1Char('_') + serverTime.toString(QStringLiteral("yyMMddHHmmss"));
}

QString GuidAl()
{
    const QUuid guid = QUuid::createUuid();
    if (guid.isNull())
        return QString();
    return guid.toString(QUuid::WithoutBraces).toUpper();
}

QString GuidAlDuz()
{
    return GuidAl().remove(QLatin1Char('-')).trimmed();
}

QString RastgeleSayiAl()
{
    // Fifteen decimal places, as a double's text shows a random fraction;
    // its trailing zeros are not written.
    constexpr quint64 scale = 1'000'000'000'000'000ULL;
    // A draw of 71 is padded with thirteen zeros, so leading zeros survive; a draw of 0 loses all
    // fifteen below and returns "0".
    QString fraction = QString::number(QRandomGenerator::system()->bounded(scale)).rightJustified(15, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return QLatin1Char('0') + fraction;
}

} // namespace vexa::core
