#pragma once

#include "treasury/cheques/portfoliokinds.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vexa::treasury {

struct PortfolioLine;

/// What the pick list asks of its voucher: the family, the kind, the
/// parties and date of its header and the items its lines hold already.
struct PortfolioPickRequest
{
    PortfolioFamily family = PortfolioFamily::Cheque;
    QString kind; ///< ISLEMTUR
    QString account; ///< KODU
    QString bank; ///< BKODU
    QDate date; ///< TARIH
    QList<double> items; ///< the lines' EREFNO
};

/// A voucher window the portfolio's pick list appends its marked items to.
class PortfolioPickTarget
{
public:
    virtual ~PortfolioPickTarget() = default;

    /// The voucher on screen as the pick list reads it.
    virtual PortfolioPickRequest pickRequest() const = 0;
    /// Appends `picked` as lines (their item's fields set, EREFNO among
    /// them), the voucher's line hooks quiet meanwhile, and recomputes the
    /// totals.
    virtual void appendPicked(const QList<PortfolioLine> &picked) = 0;
};

} // namespace vexa::treasury
