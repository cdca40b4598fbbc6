#pragma once

#include "framework/forms/liststatement.h"

#include <array>

namespace vexa::platform {
class Dataset;
class SqlCondition;
} // namespace vexa::platform

namespace vexa::quotations {

/// The activity list's quotations: every column of TEKLIF under the
/// filter's condition, FIRMA_ISMI and XFIRMA (the account's FIRMA) and
/// GOREVI (the position of the contact GORUSULEN among the account's
/// people), at most `maxRecords` rows (none: all), in key order.
framework::SqlStatement activityQuotationsStatement(const platform::SqlCondition &filter, int maxRecords);
/// The quotation's lines with the stock's name XSTOKADI.
framework::SqlStatement quotationLinesStatement(double fisno);
/// The quotation's activities, newest first, with the name ADSOYAD of
/// GORUSEN; a key of 0 or none matches nothing.
framework::SqlStatement quotationActivitiesStatement(double fisno);

/// The report's per-currency totals: the quotations' GENTOP summed by
/// their DOVKOD into the four session currencies (nbakl, nbakd, nbake,
/// nbakm for the first to the fourth).
struct CurrencyTotals
{
    std::array<QString, 4> codes;
    std::array<double, 4> sums{};
};
CurrencyTotals currencyTotals(const platform::Dataset &quotations, const std::array<QString, 4> &codes);

} // namespace vexa::quotations
