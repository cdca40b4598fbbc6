#pragma once

#include "framework/forms/liststatement.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

/// The approval codes the approval board tells apart: a step pending with
/// its approver, and an order pending, listed in two columns by the
/// account's shipping block.
inline const QString PendingApprovalCode = QStringLiteral("-");
inline const QString PendingOrderCode = QStringLiteral("SB");
/// What a column of pending steps without its approver shows under its
/// caption: it lists nothing until "Aşama Seçim" gives its stage the
/// approver, under that edit's caption.
inline const QString NoApproverHint = QStringLiteral("Pers.Kodu seçilmemiş");

/// What one column of the approval-based board lists, as its panel says:
/// the quotations whose latest approval step carries `code`; without a
/// code, those whose latest step is the pending "-" of `approver` (none
/// without an approver). Code "SB" splits by the account's shipping block:
/// `blockedAccounts` lists those whose KART.SEVKENGEL is "E", otherwise the
/// rest (an account without a value among them).
struct ApprovalColumn
{
    QString code;
    QString approver;
    bool blockedAccounts = false;
};

/// The column's statement: FISNO, KODU, TARIH, EVRAKNO of the quotations
/// (and the account's title as FIRMA when `displayColumn` is "FIRMA"), the
/// latest approval step joined by the quotation's key as a number and the
/// account (for its title or its shipping block) by its code, ordered by
/// `sortColumn` of the quotation (then by FISNO).
framework::SqlStatement approvalColumnStatement(const ApprovalColumn &column, const QString &displayColumn,
                                                const QString &sortColumn);

/// Where a quotation stands in its approval: the person of a pending "-"
/// step, else the code of its latest step; both empty without a step.
struct ApprovalColumnKey
{
    QString person;
    QString code;

    bool isEmpty() const { return person.isEmpty() && code.isEmpty(); }
    /// Whether a column of this approver (`tekn1`) and code (`islah`)
    /// lists a quotation in this state.
    bool shownBy(const QString &tekn1, const QString &islah) const { return tekn1 == person && islah == code; }
};

/// The state of quotation `fisno` from its latest approval row.
ApprovalColumnKey approvalColumnKeyOf(core::Session &session, double fisno);

} // namespace vexa::quotations
