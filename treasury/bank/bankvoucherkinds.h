#pragma once

#include <QString>

namespace vexa::treasury {

/// The movement a bank voucher's line becomes on one side: its kind, side
/// and ledger; an empty kind refuses the side.
struct BankVoucherSide
{
    QString ISLEMTUR;
    QString BA;
    QString HESTUR;

    bool refused() const { return ISLEMTUR.isEmpty(); }
};

/// A bank voucher's kind (BANKAHARM.FISTURU): what a new line starts as and
/// what an amount in the debit (BORC) or the credit (ALACAK) column makes
/// of it.
struct BankVoucherKind
{
    QString code;
    /// A new line's movement; empty: set by the first amount.
    BankVoucherSide newLine;
    BankVoucherSide debit;
    BankVoucherSide credit;
    /// Whether a new line proposes the user's cash desk.
    bool proposesCashDesk = false;
};

/// The kind of `code` among "80" … "85"; nullptr for any other.
const BankVoucherKind *bankVoucherKind(const QString &code);

} // namespace vexa::treasury
