#include "treasury/rates/ratedownload.h"

#include "core/http/httpget.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/text/storednumber.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "treasury/rates/ratedocuments.h"
#include "treasury/rates/ratesources.h"
#include "treasury/treasurymessages.h"
#include "treasury/treasuryparameters.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>

namespace vexa::treasury {

namespace {

const QString Refused = QStringLiteral("Kur bilgisindeki geçersiz değerler kaydedilmedi:");

bool dayHasRates(core::Session &session, const QDate &day)
{
    platform::Query q(session.DBConn, QStringLiteral("SELECT TARIH FROM KUR WHERE TARIH = :TARIH LIMIT 1"));
    q.exec({{QStringLiteral("TARIH"), platform::civilDateTime(day)}});
    return q.next();
}

/// Writes the day's rates unless the day has rows by now; the check and the
/// inserts are one transaction, and a pair another workstation wrote in the
/// meantime is left as it is. Returns the number of rates given.
qsizetype storeRates(core::Session &session, const QDate &day, const DownloadedRates &rates)
{
    platform::Transaction tx(session.DBConn);
    if (rates.isEmpty() || dayHasRates(session, day))
        return 0;
    platform::Query insert(session.DBConn,
                           QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:DOVKOD, :TARIH, :ALIS, "
                                          ":SATIS) ON CONFLICT (DOVKOD, TARIH) DO NOTHING"));
    for (const DownloadedRate &rate : rates) {
        core::checkStoredNumber(core::StoredNumber::Rate, QStringLiteral("ALIS"), rate.alis);
        core::checkStoredNumber(core::StoredNumber::Rate, QStringLiteral("SATIS"), rate.satis);
        insert.exec({{QStringLiteral("DOVKOD"), rate.code},
                     {QStringLiteral("TARIH"), platform::civilDateTime(day)},
                     {QStringLiteral("ALIS"), rate.alis},
                     {QStringLiteral("SATIS"), rate.satis}});
    }
    tx.commit();
    return rates.size();
}

/// Stores the reading's rates (storeRates), then names each refused value in
/// one warning. Returns the number of rates given.
qsizetype storeReading(core::Session &session, const QDate &day, const RateReading &reading)
{
    const qsizetype stored = storeRates(session, day, reading.rates);
    if (!reading.refused.isEmpty()) {
        QStringList lines{Refused};
        for (const RefusedRate &refused : reading.refused)
            lines << refused.code + QLatin1Char(' ') + refused.column + QStringLiteral(": ") + refused.text;
        core::UyariGoster(lines.join(QLatin1Char('\n')));
    }
    return stored;
}

/// Runs `download` when KURAL names a kind and the working date has no rate
/// yet; any failure of the download is the one warning.
void downloadOnce(core::Session &session, const std::function<void(RateKind, const QDate &)> &download)
{
    const std::optional<RateKind> kind = parameters::RatesToFetch.read(session);
    if (!kind)
        return;
    const QDate day = session.Bugun;
    if (dayHasRates(session, day))
        return;
    try {
        download(*kind, day);
    } catch (const std::exception &) {
        // The reason (an HTTP error names only the host) is not the user's
        // concern: the day stays without rates until the next try.
        core::UyariGoster(messages::RatesNotFetched);
    }
}

} // namespace

void otomatikkural2(core::Session &session)
{
    bool fallBack = false;
    downloadOnce(session, [&](RateKind kind, const QDate &day) {
        const RateSources sources = RateSources::read(session.installation());
        const QByteArray answer = core::HttpGet(seriesRequestUrl(sources.seriesUrl, sources.seriesKey, day), sources.limits);
        fallBack = storeReading(session, day, seriesRates(answer, kind)) == 0;
    });
    if (fallBack)
        otomatikkural(session);
}

void otomatikkural(core::Session &session)
{
    downloadOnce(session, [&](RateKind kind, const QDate &day) {
        const RateSources sources = RateSources::read(session.installation());
        storeReading(session, day, dailyRates(core::HttpGet(sources.dailyUrl, sources.limits), kind));
    });
}

} // namespace vexa::treasury
