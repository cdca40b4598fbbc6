#pragma once

#include "treasury/cheques/portfoliokinds.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

/// The tables of a portfolio family: its items, their movements and the
/// vouchers that make the movements.
struct PortfolioTables
{
    QString items;     ///< CEKM / SENM
    QString movements; ///< CEKH / SENH
    QString vouchers;  ///< CEKB / SENB
};

PortfolioTables portfolioTables(PortfolioFamily family);

// New keys, each of a counter both families share, so that a portfolio,
// movement or voucher number names one row of either family.

/// A new portfolio number EREFNO (counter "EREFNO").
double newPortfolioNumber(core::Session &session, PortfolioFamily family);
/// A new movement number EHREFNO (counter "EHREFNO").
double newMovementNumber(core::Session &session, PortfolioFamily family);
/// The first of `count` consecutive new portfolio or movement numbers,
/// taken at once.
double newPortfolioNumbers(core::Session &session, PortfolioFamily family, int count);
double newMovementNumbers(core::Session &session, PortfolioFamily family, int count);
/// A new voucher number BOREFNO (counter "BOREFNO").
double newVoucherNumber(core::Session &session, PortfolioFamily family);

} // namespace vexa::treasury
