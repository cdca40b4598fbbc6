/*
 * Normalises an invoice's currency code and finds which of the session's four currencies matches a
 * document currency.
 */
#include "edocuments/common/documentcurrency.h"

#include "core/session/session.h"
#include "core/settings/formats.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

QString documentCurrency(const QString &efdovkod)
{
    // Blanks and letter case do not matter: " eur " gives "EUR".
    const QString code = efdovkod.trimmed().toUpper();
    if (code == u"AZM"_s)
        return u"AZN"_s;
    for (const QString &named : {u"USD"_s, u"EUR"_s, u"GBP"_s, u"JPY"_s, u"AZN"_s})
        if (code == named)
            return code;
    return LocalCurrency;
}

std::optional<int> sessionCurrencyOf(const core::Session &session, const QString &cur)
{
    // `cur` is compared exactly, so it should be in the form `documentCurrency` returns.
    QString sessionCode;
    if (cur == u"USD"_s)
        sessionCode = u"D"_s;
    else if (cur == u"EUR"_s)
        sessionCode = u"E"_s;
    else if (cur == u"GBP"_s)
        sessionCode = u"S"_s;
    else
        return std::nullopt;
    const core::Formats &formats = session.slot<core::Formats>();
    const std::array codes{formats.DovKod1, formats.DovKod2, formats.DovKod3, formats.DovKod4};
    // Positions count from 1: if DovKod3 is the first to hold "E", i is 2 and the answer for "EUR"
    // is 3.
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i].trimmed().compare(sessionCode, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return std::nullopt;
}

} // namespace vexa::edocuments
