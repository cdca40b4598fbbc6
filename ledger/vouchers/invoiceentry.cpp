/*
 * Turns invoices keyed as gross, net and VAT amounts into voucher lines. appendRow starts a row
 * from the parameters, and setValue stores one field and derives the amounts that depend on it.
 * writeLines then goes through JournalVoucher::setLineValue, so the voucher's own account rules,
 * rounding and totals apply to what it adds. The voucher type decides which side an amount lands
 * on.
 */
#include "ledger/vouchers/invoiceentry.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/parameters/parameters.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/text/rounding.h"
#include "ledger/ledgerchecks.h"
#include "ledger/ledgerparameters.h"
#include "ledger/vouchers/journalvoucher.h"
#include "platform/abort.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

// Fixed at two decimals, while the voucher rounds to the decimals of its CarDec setting.
double round2(double value)
{
    return core::Yuvarla(2, value);
}

} // namespace

InvoiceEntry::InvoiceEntry(core::Session &session, JournalVoucher &voucher)
    : m_session(session)
    , m_voucher(voucher)
{
}

InvoiceEntryRow &InvoiceEntry::appendRow()
{
    // KDV is a text parameter; when it is no number, enteredNumber makes the rate 0.
    InvoiceEntryRow row;
    row.KDV = enteredNumber(core::parameterText(m_session, u"KDV"_s, core::StoredText::Trimmed));
    if (m_voucher.isCashVoucher())
        row.HESAP = parameters::CashAccount.read(m_session).trimmed();
    rows.append(row);
    return rows.last();
}

// `account` refers to the row's own field, so clearing it before the throw leaves the row without
// the refused code. An empty code passes unchecked.
void InvoiceEntry::checkAccount(QString &account, bool notCash)
{
    if (account.isEmpty())
        return;
    try {
        core::requireCode(m_session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, account);
    } catch (const platform::Abort &) {
        account.clear();
        throw;
    }
    if (!HesapKoduKontrol(m_session, account, core::Notify::Show)) {
        account.clear();
        throw platform::Abort();
    }
    if (notCash && m_voucher.isCashVoucher() && account.left(3) == m_voucher.cashPrefix()) {
        account.clear();
        core::refuse(m_session, u"Lütfen kasa hesabı seçmeyiniz"_s);
    }
}

void InvoiceEntry::setValue(int index, InvoiceField field, const QVariant &value)
{
    InvoiceEntryRow &r = rows[index];
    const double p = round2(enteredNumber(value));
    switch (field) {
    case InvoiceField::KDV:
        r.KDV = enteredNumber(value);
        // Amounts keyed under the old rate no longer fit the new one, so they have to be keyed
        // again.
        r.KDVSTUTAR = r.KDVTUTARI = r.KDVTUTAR = 0;
        break;
    case InvoiceField::HESAP:
        r.HESAP = value.toString().trimmed();
        checkAccount(r.HESAP, false);
        break;
    case InvoiceField::HESAP2:
        r.HESAP2 = value.toString().trimmed();
        checkAccount(r.HESAP2, true);
        break;
    case InvoiceField::HESAP3:
        r.HESAP3 = value.toString().trimmed();
        checkAccount(r.HESAP3, true);
        break;
    // The gross amount leads: 120 at a rate of 20 gives net 120 * 100 / 120 = 100 and VAT 20 * 100
    // / 100 = 20.
    case InvoiceField::KDVTUTAR:
        r.KDVTUTAR = p;
        r.KDVSTUTAR = round2(r.KDVTUTAR * 100 / (r.KDV + 100));
        r.KDVTUTARI = round2(r.KDV * r.KDVSTUTAR / 100);
        break;
    case InvoiceField::KDVSTUTAR:
        r.KDVSTUTAR = p;
        r.KDVTUTAR = round2(r.KDV / 100 * r.KDVSTUTAR + r.KDVSTUTAR);
        r.KDVTUTARI = round2(r.KDVSTUTAR * r.KDV / 100);
        break;
    // The VAT leads: 20 at a rate of 20 gives net 20 * 100 / 20 = 100 and gross 120.
    case InvoiceField::KDVTUTARI:
        r.KDVTUTARI = p;
        // Without a rate the net amount cannot follow from the VAT: it stays.
        if (r.KDV != 0)
            r.KDVSTUTAR = round2(r.KDVTUTARI * 100 / r.KDV);
        r.KDVTUTAR = round2(r.KDVSTUTAR + r.KDVTUTARI);
        break;
    }
}

void InvoiceEntry::writeLines()
{
    JournalVoucher &v = m_voucher;
    const QString type = v.header.FISTURU;
    // The account goes in before the amount, because the voucher's check on a debit in a cash
    // payment looks at the line's account.
    const auto addLine = [&](const QString &account, LineField side, double amount) {
        v.appendLine();
        const int row = int(v.lines.size()) - 1;
        v.setLineValue(row, LineField::HESAPKODU, account);
        v.setLineValue(row, side, amount);
    };
    // A cash voucher has one cash line, the first, carrying the gross sum of the invoices. In a
    // receipt an invoice of 100 plus 20 debits cash 120 and credits 100 and 20; a payment swaps
    // the sides.
    if (v.isCashVoucher() && !rows.isEmpty()) {
        double sum = 0;
        for (const InvoiceEntryRow &r : std::as_const(rows))
            sum += r.KDVTUTAR;
        const LineField side = type == voucherType::CashReceipt ? LineField::BORC : LineField::ALACAK;
        if (v.lines.isEmpty()) {
            addLine(rows.last().HESAP, side, sum);
        } else {
            // An amount already on the cash line is kept: 50 there and 120 from the invoices make
            // 170.
            const VoucherLine &first = v.lines.first();
            v.setLineValue(0, side, (side == LineField::BORC ? first.BORC : first.ALACAK) + sum);
        }
    }
    const LineField netSide = type == voucherType::CashPayment ? LineField::BORC : LineField::ALACAK;
    for (const InvoiceEntryRow &r : std::as_const(rows)) {
        // A journal has no shared cash line, so the gross amount is debited to the counter account
        // invoice by invoice.
        if (type == voucherType::Journal)
            addLine(r.HESAP, LineField::BORC, r.KDVTUTAR);
        addLine(r.HESAP2, netSide, r.KDVSTUTAR);
        addLine(r.HESAP3, netSide, r.KDVTUTARI);
    }
}

} // namespace vexa::ledger
