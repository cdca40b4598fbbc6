#pragma once

#include <QList>
#include <QString>

namespace vexa::accounts {

/// A voucher kind of STKFISTIP as the kind chooser offers it and, for the
/// account voucher's kinds, what it fixes on every line.
struct VoucherKind
{
    QString code;
    /// The chooser's button caption, with its accelerator.
    QString caption;
    /// The lines' BA; empty: by the column the amount is entered in.
    QString BA;
    QString ICINSI;
    /// Whether the debit (BORC) and the credit (ALACAK) column take amounts.
    bool debit = true;
    bool credit = true;
    /// Whether the debit total must equal the credit total.
    bool balanced = false;
};

/// "71" … "76", the account voucher's kinds, in table order.
const QList<VoucherKind> &accountVoucherKinds();
/// "80" … "85", the bank voucher's kinds as the chooser offers them; their
/// line rules are the bank voucher's.
const QList<VoucherKind> &bankVoucherKinds();
/// The kind of `code` among both lists, or nullptr.
const VoucherKind *voucherKind(const QString &code);

} // namespace vexa::accounts
