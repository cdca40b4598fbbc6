#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// Copies or converts document `sourceKey` by copy kind `kind` (0 quotation
/// copy, 1 quotation from a revision, 3 waybill to invoice, 4 order copy,
/// 6 service ticket copy, 7 ticket to quotation, 8 opportunity copy,
/// 9 opportunity to quotation, 10 training record copy, 11 quotation to
/// invoice, 12 quotation to waybill, 13 ledger voucher copy) and returns the
/// new header's key. In a transaction scope of its own: inside a caller's
/// transaction a savepoint, so a failure undoes only its own rows and
/// counter steps and never ends the caller's work. On failure (another
/// kind, a missing source, a database error) it shows "!!! Aktarım işlemi
/// tamamlanamadı", logs the error and returns 0; a copy the source's state
/// refuses shows why instead.
double EvrakAktar(core::Session &session, int kind, double sourceKey);

} // namespace vexa::documents
