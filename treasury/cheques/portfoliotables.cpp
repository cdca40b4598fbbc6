/*
 * Maps a portfolio family to its three tables and draws new item, movement and voucher numbers
 * from counters, where the family chooses the table but not the counter.
 */
#include "treasury/cheques/portfoliotables.h"

#include "core/counters/keys.h"

namespace vexa::treasury {

using namespace Qt::StringLiterals;

PortfolioTables portfolioTables(PortfolioFamily family)
{
    // The braces fill PortfolioTables by position: items, movements, vouchers. Any family other
    // than Cheque gets the note tables.
    if (family == PortfolioFamily::Cheque)
        return {u"CEKM"_s, u"CEKH"_s, u"CEKB"_s};
    return {u"SENM"_s, u"SENH"_s, u"SENB"_s};
}

double newPortfolioNumber(core::Session &session, PortfolioFamily family)
{
    return newPortfolioNumbers(session, family, 1);
}

double newMovementNumber(core::Session &session, PortfolioFamily family)
{
    return newMovementNumbers(session, family, 1);
}

double newPortfolioNumbers(core::Session &session, PortfolioFamily family, int count)
{
    // NoAl returns the first number of the block; the caller counts up from it.
    return core::NoAl(session, u"EREFNO"_s, portfolioTables(family).items, u"EREFNO"_s, count);
}

double newMovementNumbers(core::Session &session, PortfolioFamily family, int count)
{
    return core::NoAl(session, u"EHREFNO"_s, portfolioTables(family).movements, u"EHREFNO"_s, count);
}

double newVoucherNumber(core::Session &session, PortfolioFamily family)
{
    return core::NoAl(session, u"BOREFNO"_s, portfolioTables(family).vouchers, u"BOREFNO"_s);
}

} // namespace vexa::treasury
