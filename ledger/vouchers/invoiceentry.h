#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace vexa::core {
class Session;
}

namespace vexa::ledger {

class JournalVoucher;

/// One invoice keyed into the invoice entry: its VAT rate in percent, the
/// counter account (the cash account of a cash voucher, the customer's or
/// supplier's in a journal), the gross amount, the revenue or expense
/// account with the net amount and the VAT account with the VAT amount.
struct InvoiceEntryRow
{
    double KDV = 0;
    QString HESAP;
    double KDVTUTAR = 0;
    QString HESAP2;
    double KDVSTUTAR = 0;
    QString HESAP3;
    double KDVTUTARI = 0;
};

enum class InvoiceField { KDV, HESAP, KDVTUTAR, HESAP2, KDVSTUTAR, HESAP3, KDVTUTARI };

/// The invoices keyed into a cash receipt, cash payment or journal voucher
/// ("Fatura Girişi"), without a window: each amount follows from the other
/// two in 2 decimals, and "Tamam" turns the rows into the voucher's lines,
/// which pass the voucher's own line rules. The voucher is not saved.
class InvoiceEntry
{
public:
    /// For the voucher `voucher`, whose type stays the entry's.
    InvoiceEntry(core::Session &session, JournalVoucher &voucher);

    QList<InvoiceEntryRow> rows;

    /// A new row: the rate of the parameter KDV, the cash account in a cash voucher.
    InvoiceEntryRow &appendRow();
    /// Sets `field` of row `row` and derives the amounts; a refused account
    /// is cleared, told and ends in platform::Abort.
    void setValue(int row, InvoiceField field, const QVariant &value);
    /// "Tamam": the rows as the voucher's lines.
    void writeLines();

private:
    void checkAccount(QString &account, bool notCash);

    core::Session &m_session;
    JournalVoucher &m_voucher;
};

} // namespace vexa::ledger
