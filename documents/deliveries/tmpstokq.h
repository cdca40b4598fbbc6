#pragma once

#include "framework/lookups/lookuprequest.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::documents {

/// One line of an open document as the stock-balance list shows it.
struct StockBalanceLine
{
    QString stock;
    /// The line's quantity; null when the line has none.
    QVariant quantity;
};

/// The stock-balance list of a document's lines: one row per line, in the
/// list design L_STOKBAKIYE over STOKDURUM_VIEW, with the line's quantity
/// (XMIKTAR) beside the stock's code, name, unit and balance
/// (XSTOKBAKIYE), lowest balance first (a stock the view lacks first of
/// all), lines of one balance in their order. One statement whose every
/// value is bound; the lines travel in it, so no work table is made. The
/// select text's values are the condition's.
framework::LookupRequest stockBalanceRequest(const QList<StockBalanceLine> &lines);

/// Shows the stock-balance list of `lines` (ListedenSec); the row picked
/// is not used.
void TmpStokqGoster(core::Session &session, const QList<StockBalanceLine> &lines);

/// Every row of `lines`, whose fields `stockField` and `quantityField` hold
/// each line's stock and quantity, in the dataset's order (a record being
/// edited as edited); the dataset's cursor does not move.
QList<StockBalanceLine> stockBalanceLines(const platform::Dataset &lines, const QString &stockField,
                                          const QString &quantityField);

/// Shows the stock-balance list of the rows of `lines` (stockBalanceLines).
void TmpStokqDoldur(core::Session &session, const platform::Dataset &lines, const QString &stockField,
                    const QString &quantityField);

} // namespace vexa::documents
