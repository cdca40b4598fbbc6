#pragma once

#include <QDate>
#include <QString>

namespace vexa::core {

class Session;

/// The rates a document froze when it was made, by currency letter: "D"
/// dollar, "E" euro, "S" sterling, "Y" yen. A rate of 0 or less is none.
struct FrozenRates
{
    double dolar = 0;
    double euro = 0;
    double sterlin = 0;
    double yen = 0;
};

/// The selling rate of `code` on `day` in KUR; 0 when the day has none, or
/// one of 0 or less.
double KurAl(Session &session, const QString &code, const QDate &day);

/// The rate of `code` on `day` or, failing that, the latest before it or
/// the earliest after it (a rate of 0 or less counting as none); 1 for the
/// local currency (DovKod1, compared
/// trimmed and without case) without reading KUR, and 1 for a currency that
/// has no rate at all, which warns "<code> için kur bilgisi yok (kur 1
/// alındı)" once per session and currency.
double KurAlYakin(Session &session, const QString &code, const QDate &day);

/// `amount` converted from `source` to `target`: a currency takes its
/// frozen rate when it has one, else with `useRateTable` its rate of `day`
/// (KurAlYakin), else 1 (the local currency).
double DovizCevir(Session &session, const QString &source, const QString &target, bool useRateTable,
                  const QDate &day, double amount, const FrozenRates &rates);

} // namespace vexa::core
