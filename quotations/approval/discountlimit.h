#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

struct Approver;

/// The six discount figures in percent an approver's limit adds up: for a
/// dealer (KART.CKP "B") the class's rate (A, KARTISK.ISKORAN of BISKONTO),
/// the approver's dealer right (B, DISKONTO), the payment term's rate (C,
/// KARTISKV.VADEISKORAN of VISKONTO), the direct-debit figure (D, DTSODEME
/// for DTS "E"), the account's extra discount (E, EKISKONTO) and the bulk
/// figure (F, TOPLUSIP once TOPTUTAR reaches the class's ALTSINIR); for
/// anyone else the turnover band's rate (A, ISKORANMUS of the band TOPTUTAR
/// falls in), the approver's customer right (B, DISKONTOMUS) and C.
struct DiscountFigures
{
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;

    double sum() const { return A + B + C + D + E + F; }
};

/// An approver's limit: `bound` "H" (no upper bound) unless MAXISKONTO is
/// above 0, then the approver's MAXISKSINIRI; the limit the figures' sum,
/// 100 under "H", at most MAXISKONTO under "E".
struct DiscountLimit
{
    QString bound;
    double limit = 0;

    /// Whether an approval of `given` percent holds: not above the limit,
    /// or under "H" whatever it is.
    bool holds(double given) const;
};

DiscountLimit discountLimit(const DiscountFigures &figures, int maxDiscount, const QString &approverBound);

/// The quotation's discount in percent: ISKTUTAR × 100 / TOPTUTAR rounded
/// to `decimals` (Yuvarla), 0 when TOPTUTAR is 0 or less.
double givenDiscount(double ISKTUTAR, double TOPTUTAR, int decimals);

/// The figures of the quotation `header` for `approver`, read from its
/// account, the discount classes and the parameters; a value missing counts
/// 0, every value bound.
DiscountFigures discountFigures(core::Session &session, const platform::Dataset &header, const Approver &approver);

} // namespace vexa::quotations
