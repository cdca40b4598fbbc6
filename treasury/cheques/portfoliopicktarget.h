#pragma once

#include <QList>

namespace vexa::treasury {

struct PortfolioLine;
class PortfolioVoucher;

/// A voucher window the portfolio's pick list appends its marked items to.
class PortfolioPickTarget
{
public:
    virtual ~PortfolioPickTarget() = default;

    /// The voucher on screen: its kind, parties, date and the items its
    /// lines hold.
    virtual const PortfolioVoucher &pickingVoucher() const = 0;
    /// Appends `picked` as lines, the voucher's line hooks quiet meanwhile,
    /// and recomputes the totals.
    virtual void appendPicked(const QList<PortfolioLine> &picked) = 0;
};

} // namespace vexa::treasury
