#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace vexa::treasury {

/// Which of the central bank's rates are downloaded (parameter KURAL):
/// "Döviz" the forex rates, "Efektif" the banknote rates.
enum class RateKind { Forex, Banknote };


/// One currency's downloaded rates in local-currency units for one unit of
/// it (the yen already divided by 100).
struct DownloadedRate
{
    QString code;
    double alis = 0;
    double satis = 0;

    bool operator==(const DownloadedRate &) const = default;
};

/// The rates a document gives, by KUR's currency letters in the order they
/// are written ("D", "E", "Y", "S"); a currency whose buying or selling rate
/// is missing or refused is left out.
using DownloadedRates = QList<DownloadedRate>;

/// A value of a document that is no rate: a text that is not a number, or a
/// number that is not above 0 or not one KUR takes (core::StoredNumber::Rate;
/// the yen's after the division by 100). Its currency letter, KUR's column
/// ("ALIS" or "SATIS") and the text as the document gives it (its first 40
/// characters).
struct RefusedRate
{
    QString code;
    QString column;
    QString text;

    bool operator==(const RefusedRate &) const = default;
};

/// What a document gives: the usable rates and, in the same order, each
/// value refused. An empty or missing value is neither: the day has no rate
/// of that currency (a holiday).
struct RateReading
{
    DownloadedRates rates;
    QList<RefusedRate> refused;
};

/// A rate document that cannot be read: malformed XML, or an element the
/// reader needs is missing.
class RateDocumentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The series service's request for the day's sixteen series; `serviceUrl`
/// is taken as it stands, so it ends in "/".
QString seriesRequestUrl(const QString &serviceUrl, const QString &accessKey, const QDate &day);

/// The rates of a series answer: the first "items" element under the root,
/// its series elements of `kind`. An answer whose root has no child gives
/// none. Throws RateDocumentError.
RateReading seriesRates(const QByteArray &document, RateKind kind);

/// The rates of the daily rate document: the root's "Currency" children by
/// their "CurrencyName", a later one of the same name replacing an earlier;
/// a missing rate element is no rate. Throws RateDocumentError for malformed
/// XML.
RateReading dailyRates(const QByteArray &document, RateKind kind);

} // namespace vexa::treasury
