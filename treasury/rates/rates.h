#pragma once

#include <QDate>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

/// The rates a document froze when it was made, by currency letter: "D"
/// dollar, "E" euro, "S" sterling, "Y" yen. A rate that is not usable
/// (isUsableRate) is none.
struct FrozenRates
{
    double dolar = 0;
    double euro = 0;
    double sterlin = 0;
    double yen = 0;
};

/// Whether `rate` is a rate at all: above 0 and no more than KUR takes
/// (RateLimit). Every reader of rates passes over anything else as no rate:
/// 0, an empty or negative one, and an infinity or NaN that an old firm's
/// table may still hold.
bool isUsableRate(double rate);
/// The same test on KUR's SATIS in SQL, for the statements that read rates;
/// a NULL fails it, and so do an infinity and a NaN on both servers.
QString usableRateSql();

/// The selling rate of `code` on `day` in KUR; 0 when the day has none, or
/// none that is usable.
double KurAl(core::Session &session, const QString &code, const QDate &day);

/// The usable rate of `code` on `day` or, failing that, the latest usable
/// one before it or the earliest after it, passing over the rows that hold
/// none; 0 when the currency has no usable rate at all. Reads KUR for any
/// code, the local currency's too.
double nearestRate(core::Session &session, const QString &code, const QDate &day);

/// nearestRate, with 1 for the local currency (DovKod1, compared trimmed and without
/// case) without reading KUR, and 1 for a currency that has no usable rate
/// at all, which warns "<code> için kur bilgisi yok (kur 1 alındı)" once per
/// session and currency.
double KurAlYakin(core::Session &session, const QString &code, const QDate &day);

/// `amount` converted from `source` to `target`: a currency takes its
/// frozen rate when that is usable, else with `useRateTable` its rate of
/// `day` (KurAlYakin), else 1 (the local currency).
double DovizCevir(core::Session &session, const QString &source, const QString &target, bool useRateTable,
                  const QDate &day, double amount, const FrozenRates &rates);

} // namespace vexa::treasury
