#pragma once

#include "documents/orders/orderdraft.h"
#include "quotations/rows/tekhar.h"
#include "quotations/rows/teklif.h"

#include <QDate>
#include <QList>
#include <QString>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

/// A stored quotation line and the STOKTIPI of its stock card (empty for a
/// line without a card or a card without a type).
struct QuotationOrderLine
{
    TekharRow line;
    QString stockType;
};

/// What an order made from a quotation is made of: the stored quotation,
/// all its lines, the working date, the account's payment term in days and
/// the local currency.
struct QuotationOrderSource
{
    TeklifRow quotation;
    QList<QuotationOrderLine> lines;
    QDate today;
    int accountTerm = 0;
    QString localCurrency;
    /// TEKLIFACIK as plain text.
    QString note;
};

/// The order kind of a quotation of kind `fisTuru`: "Alınan" for a given
/// one ("Verilen"), "Verilen" for any other.
QString orderKindOfQuotation(const QString &fisTuru);

/// The order line rate of a quotation line in `currency`: the quotation's
/// frozen rate of its letter ("D", "E", "S", "Y"), 0 in the local currency
/// and in any other code.
double orderLineRate(const TeklifRow &quotation, const QString &currency, const QString &localCurrency);

/// The new order of a quotation (SiparisGec2's header and line tables), to
/// be saved at once. Its lines: every line but those of a package card
/// (STOKTIPI "P"), a blank stock or a quantity of 0 or less, ordered by
/// the SIRANO of the line, or of its parent for a component (REFNOK), a
/// parent before its components, then by SIRANO and key.
documents::OrderDraft quotationOrderDraft(const QuotationOrderSource &source);

/// The quotation `fisno` as stored, for quotationOrderDraft; its account's
/// term read from KART.VALOR (0 when it is no whole number).
QuotationOrderSource readQuotationOrderSource(core::Session &session, double fisno);

/// "Siparişe Geçiş" (SiparisGec2) of the quotation the form shows in
/// `header`, `sender` the quotation form: the gates (approved, saved), then
/// under the quotation's record lock (another session's is refused, naming
/// it) the stored quotation read again and checked: approved, the account's
/// shipping block for a given one, its acceptance and date ("Teklif kabul
/// bilgisini ve tarihini giriniz"), the warning of an earlier order ("Bu
/// teklife ait bir sipariş var") and the question; then the new order of
/// the kind's opposite through the order opener with the draft, saved at
/// once. An order that refuses its save (its own message told) or any
/// failure from the opening on is "Aktarım işlemi tamamlanamadı"; the order
/// form stays open with what it took. Returns the new order's key, or 0.
double SiparisGec2(core::Session &session, const platform::Dataset &header, QObject *sender);

} // namespace vexa::quotations
