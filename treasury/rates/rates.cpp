#include "treasury/rates/rates.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/storednumber.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

namespace vexa::treasury {

namespace {

/// The currencies this session has been told have no rate.
struct MissingRates
{
    QSet<QString> warned;
};

/// The SATIS of the first usable row of `code` among the days `days` names
/// (":TARIH" is `day`; an order and a limit may follow), 0 for none.
double firstRate(core::Session &session, const QString &days, const QString &code, const QDate &day)
{
    platform::Query q(session.DBConn, QStringLiteral("SELECT SATIS FROM KUR WHERE DOVKOD = :DOVKOD AND ")
                                          + usableRateSql() + QStringLiteral(" AND ") + days);
    q.exec({{QStringLiteral("TARIH"), platform::civilDateTime(day)}, {QStringLiteral("DOVKOD"), code}});
    return q.next() ? q.number(QStringLiteral("SATIS")) : 0.0;
}

double frozenRate(const QString &code, const FrozenRates &rates)
{
    const std::pair<const char *, double> frozen[] = {
        {"D", rates.dolar}, {"E", rates.euro}, {"S", rates.sterlin}, {"Y", rates.yen}};
    for (const auto &[letter, rate] : frozen) {
        if (isUsableRate(rate) && code == QLatin1String(letter))
            return rate;
    }
    return 0;
}

} // namespace

bool isUsableRate(double rate)
{
    return rate > 0 && rate <= core::RateLimit;
}

QString usableRateSql()
{
    // PostgreSQL orders a NaN above every number, SQLite stores it as NULL:
    // the upper bound leaves it out on both, with the infinities.
    return QStringLiteral("SATIS > 0 AND SATIS <= %1").arg(qint64(core::RateLimit));
}

double KurAl(core::Session &session, const QString &code, const QDate &day)
{
    return firstRate(session, QStringLiteral("TARIH = :TARIH"), code, day);
}

double nearestRate(core::Session &session, const QString &code, const QDate &day)
{
    const double rate = firstRate(session, QStringLiteral("TARIH <= :TARIH ORDER BY TARIH DESC LIMIT 1"), code, day);
    return rate > 0 ? rate : firstRate(session, QStringLiteral("TARIH > :TARIH ORDER BY TARIH LIMIT 1"), code, day);
}

double KurAlYakin(core::Session &session, const QString &code, const QDate &day)
{
    if (code.trimmed().toUpper() == session.slot<core::Formats>().DovKod1.trimmed().toUpper())
        return 1;
    const double rate = nearestRate(session, code, day);
    if (rate > 0)
        return rate;
    if (!session.slot<MissingRates>().warned.contains(code)) {
        session.slot<MissingRates>().warned.insert(code);
        core::UyariGoster(code + QStringLiteral(" için kur bilgisi yok (kur 1 alındı)"));
    }
    return 1;
}

double DovizCevir(core::Session &session, const QString &source, const QString &target, bool useRateTable,
                  const QDate &day, double amount, const FrozenRates &rates)
{
    double sourceRate = frozenRate(source, rates);
    double targetRate = frozenRate(target, rates);
    if (sourceRate == 0 && useRateTable)
        sourceRate = KurAlYakin(session, source, day);
    if (targetRate == 0 && useRateTable)
        targetRate = KurAlYakin(session, target, day);
    if (sourceRate == 0)
        sourceRate = 1;
    if (targetRate == 0)
        targetRate = 1;
    return amount * sourceRate / targetRate;
}

} // namespace vexa::treasury
