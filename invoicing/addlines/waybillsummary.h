#pragma once

#include <QString>
#include <QVariant>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::invoicing {

/// The waybills and orders behind a slip, as its print designs read them
/// (`topluirs`), each list joined with "," in a stated order.
struct WaybillSummary
{
    /// The distinct IFISNO of the slip's lines, in ascending order; lines
    /// without a waybill give their own value (0, or nothing for none).
    QString TIRSNO;
    /// The document numbers and dates of the waybills this slip invoiced
    /// (IRSM.FATFISNO), by date, then key.
    QString TIRSEVRNO;
    QString TIRSTARIH;
    /// The distinct document numbers of the orders of the lines' order
    /// lines, in ascending order.
    QString TSIPEVRNO;
};

/// The summary of the slip of key `fisno` (null: an empty one).
WaybillSummary readWaybillSummary(core::Session &session, const QVariant &fisno);

/// Gives `topluirs` its four text fields of 255 characters, opened.
void defineWaybillSummary(platform::MemoryDataset &topluirs);
/// topluirsaliye: `topluirs` holds the summary of the slip `fisno` in its
/// one row.
void topluirsaliye(core::Session &session, const QVariant &fisno, platform::MemoryDataset &topluirs);

} // namespace vexa::invoicing
