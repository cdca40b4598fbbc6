#pragma once

#include <QString>

namespace vexa::core {

class Session;

// The checks that guard documents against a customer's debt. Each shows its
// own message and returns its result; the caller aborts.

/// The account's balance from its movements CARIHAR: credits ("A") less
/// debits ("B") in the local currency, so an account that owes has a
/// negative balance. 0 for a blank code, without reading (localBalance).
double CariBakiye(Session &session, const QString &accountCode);

/// The documents whose risk switch an account card holds (its column).
enum class RiskDocument {
    Quotation,     ///< "T", RISKTEKISLEM
    Order,         ///< "S", RISKSIPISLEM
    Waybill,       ///< "I", RISKIRSISLEM
    SlipOrInvoice, ///< "D", RISKDIGISLEM
    ServiceTicket, ///< "A", RISKSERISLEM
};

/// Whether a document of `amount` may be saved against the account's risk
/// limit RISKLIMITI (local currency; empty is 0). `previousAmount` is what
/// the document was saved with before (0 for a new one): it is already in
/// the balance and is given back. The account is over its limit when
/// balance − amount + previousAmount + limit is below 0 in the account
/// decimals (CarDec, roundedSign): an account exactly at its limit is within
/// it, whatever residue the sums of its movements leave. The document's switch
/// "1" warns "Bakiye risk limitini aştı" and passes, "2" refuses with
/// "Bakiye risk limitini aştı. Kayıt yapamazsınız."; any other value, a
/// blank code and an unknown account pass.
bool RiskKontrol(Session &session, RiskDocument document, const QString &accountCode, double amount,
                 double previousAmount);

/// Whether a shipment to the account must stop (true): its card's SEVKENGEL
/// is "E" and the user may not, or does not want to, go on. A user whose
/// personnel row has SEVKENGELONAY "E" is asked (Evet goes on); any other
/// user is told "Müşterinin sevk engeli vardır, devam edemezsiniz.".
bool SevkEngelKontrol(Session &session, const QString &accountCode);

} // namespace vexa::core
