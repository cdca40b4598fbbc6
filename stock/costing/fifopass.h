#pragma once

#include "platform/db/sqlcondition.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class Progress;
}

namespace vexa::stock {

/// What one FIFO pass reads: the movement lines of the stocks `stocks`
/// chooses (a condition on STOKHAR_M_VIEW under the alias H, none for every
/// stock), in the depot and shelf (blank: any), their amounts converted to
/// `currency` as paracevir converts them (blank: as they stand). `counted`
/// marks the lines a report's own sums count (FifoLine::counted; none: all);
/// the walk always takes every line of the depot and shelf.
struct FifoRun
{
    QString depot;
    QString shelf;
    QString currency;
    platform::SqlCondition stocks;
    platform::SqlCondition counted;
};

/// One movement line as the pass keeps it.
struct FifoLine
{
    qint64 day = 0; ///< TARIH, civil milliseconds (platform/db/civiltime.h)
    double refno = 0;
    bool entry = false; ///< GC "G"
    bool exit = false;  ///< GC "C"
    bool layer = false; ///< an entry of kind "Alış" or "Üretim işlem"
    bool slip = false;  ///< FISNO above 0: the line belongs to a slip
    bool counted = true;
    double quantity = 0; ///< MIKTAR × BCARPAN, the base units
    double unitPrice = 0; ///< NETFIYATD2, converted
    double amount = 0;    ///< NETTUTARD2, converted
    double price = 0;     ///< NETFIYATD2 as written, in DOVKOD
    QString DOVKOD;
};

/// What the walk gives at each line of a stock, in the lines' order.
struct FifoLineFigures
{
    double cost = 0;        ///< the line's exit cost (lineCost at its own date and key)
    double valueAfter = 0;  ///< the FIFO value on hand after the line
    /// The slips' purchases (layers with FISNO above 0) up to the line:
    /// their amounts over their base units, as every cost is multiplied by
    /// base units; 0 without any.
    double averageCost = 0;
    /// What those purchases left after the slips' exits up to the line, at
    /// averageCost.
    double averageValue = 0;
};

/// One stock's lines of a run, ordered by TARIH then REFNO, and the FIFO
/// questions on them. The layers are the "Alış" and "Üretim işlem" entries,
/// oldest first; what the slips' exits (FISNO above 0) issued is skipped, and
/// quantities beyond the layers cost nothing (fifoWalk). Each answer is the
/// one FIFO_OrtFiyat(STOKKOD, day, "F", …) gives for the same run.
class FifoStock
{
public:
    QString STOKKOD;
    std::vector<FifoLine> lines;

    /// "D": the value on hand at `day`: the slips' entries up to it, of
    /// every kind, less the FIFO cost of what their exits issued before it.
    double valueOnHand(const QDateTime &day) const;
    /// "C": the FIFO cost of the slips' exits from `from` to `to`, after
    /// those before `from`, over the layers up to `day`.
    double periodExitCost(const QDateTime &day, const QDateTime &from, const QDateTime &to) const;
    /// A line: the FIFO cost of the exit whose REFNO is `refno` on `day`,
    /// after the slips' exits before it; 0 for an entry.
    double lineCost(const QDateTime &day, double refno) const;
    /// Every line's cost, the value after it and the running average, in
    /// one walk.
    std::vector<FifoLineFigures> lineFigures() const;
};

/// Reads the run's lines once, ordered by stock, date and key, and calls
/// `each` with every stock's lines in STOKKOD order (codes equal as the
/// database compares them are one stock). One checkpoint per stock.
void fifoPass(core::Session &session, const FifoRun &run, const std::function<void(const FifoStock &)> &each,
              framework::Progress &progress);

} // namespace vexa::stock
