#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

/// The event log of the e-documents (`KAYITONAYEF`): one row per send,
/// status change, received document or answer, never changed; the view
/// `KONAYEFSD_VIEW` gives each document's latest row (docs/edocuments.md).
namespace vexa::edocuments {

/// The tables a logged document belongs to.
inline const QString InvoiceTable = QStringLiteral("STKFIS");
inline const QString WaybillTable = QStringLiteral("IRSM");

/// Logs one event of the document `fisno` of `table` ("STKFIS", "IRSM"):
/// a new key of the counter "KONAYEFREFNO", the server's time, the session's
/// user, `code` as decimal text, and the texts cut to 250, 750, 250 and 250
/// characters; one bound insert, part of the caller's transaction.
void KayitOnayEFYaz(core::Session &session, const QString &table, int code, const QString &text, double fisno,
                    const QString &text2 = QString(), const QString &text3 = QString(),
                    const QString &text4 = QString());

/// The value of the invoice's account's column `column` (one of a fixed
/// set: "EFEMAIL", the account's e-invoice mailbox, and "EFATSEN", its
/// scenario) for the invoice `fisno`; empty when the invoice, its account
/// or the value is missing. Another column is a LogicError. A waybill's
/// account is read with `table` `WaybillTable`.
QString FaturaCariDegerAl(core::Session &session, const QString &column, double fisno,
                          const QString &table = InvoiceTable);

} // namespace vexa::edocuments
