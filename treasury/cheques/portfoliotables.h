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

/// A new portfolio number EREFNO (counter "EREFNO"); with `count` above 1
/// the first of that many consecutive numbers.
double newPortfolioNumber(core::Session &session, PortfolioFamily family, int count = 1);
/// A new movement number EHREFNO (counter "EHREFNO"); `count` as above.
double newMovementNumber(core::Session &session, PortfolioFamily family, int count = 1);
/// A new voucher number BOREFNO (counter "BOREFNO").
double newVoucherNumber(core::Session &session, PortfolioFamily family);

} // namespace vexa::treasury
