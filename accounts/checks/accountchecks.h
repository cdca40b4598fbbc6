#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

// The checks that guard documents against a customer's debt. A refusal is
// core::refuse: before a transaction its message is shown and Abort thrown,
// inside one a UserError carries it.

/// The account's balance from its movements CARIHAR: credits ("A") less
/// debits ("B") in the local currency, so an account that owes has a
/// negative balance. 0 for a blank code, without reading (localBalance).
double CariBakiye(core::Session &session, const QString &accountCode);

/// The documents whose risk switch an account card holds (its column).
enum class RiskDocument {
    Quotation,     ///< "T", RISKTEKISLEM
    Order,         ///< "S", RISKSIPISLEM
    Waybill,       ///< "I", RISKIRSISLEM
    SlipOrInvoice, ///< "D", RISKDIGISLEM
    ServiceTicket, ///< "A", RISKSERISLEM
};

/// What RiskKontrol came to when it did not refuse.
enum class RiskOutcome {
    /// Within the limit, or not checked.
    Within,
    /// Over the limit under the warning switch: told (outside a
    /// transaction; inside one the caller tells it), and the document goes on.
    Warned,
};

/// Whether a document of `amount` may be saved against the account's risk
/// limit RISKLIMITI (local currency; empty is 0). `previousAmount` is what
/// the document was saved with before (0 for a new one): it is already in
/// the balance and is given back. The account is over its limit when
/// balance − amount + previousAmount + limit is below 0 in the account
/// decimals (CarDec, roundedSign): an account exactly at its limit is within
/// it, whatever residue the sums of its movements leave. The document's switch
/// "1" warns "Bakiye risk limitini aştı" and passes (Warned), "2" refuses with
/// "Bakiye risk limitini aştı. Kayıt yapamazsınız."; any other value, a
/// blank code and an unknown account pass.
RiskOutcome RiskKontrol(core::Session &session, RiskDocument document, const QString &accountCode, double amount,
                        double previousAmount);

/// Refuses a shipment to an account whose card's SEVKENGEL is "E" unless the
/// user may and does go on. A user whose personnel record may override the
/// block (SEVKENGELONAY "E", core::UserPersonnel) is asked (Evet goes on, anything else is a silent Abort); any other user,
/// and inside a transaction, where nothing may ask, every user, is refused
/// with "Müşterinin sevk engeli vardır, devam edemezsiniz.".
void SevkEngelKontrol(core::Session &session, const QString &accountCode);

} // namespace vexa::accounts
