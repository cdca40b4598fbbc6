#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

/// The number a prefix typed into a slip's or waybill's number completes
/// to: `prefix` and its next running number among the documents of kind
/// `kind` in `table` (STKFIS or IRSM), by core::EvrakNoSiraAl, which takes
/// the table's numbering lock: inside a save's transaction, take it first.
QString nextNumberOfKind(core::Session &session, const QString &table, const QString &kind, const QString &prefix);
/// The same after the prefix of the kind's latest number (up to and with
/// its first "-"; none when it has no "-", or for a kind without a number
/// yet): the number of a document filled from another.
QString nextNumberOfKind(core::Session &session, const QString &table, const QString &kind);

} // namespace vexa::invoicing
