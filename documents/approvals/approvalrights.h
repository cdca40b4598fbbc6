#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::documents {

/// One row of an approval chain (KAYITONAY).
struct ApprovalRow
{
    double REFNO = 0;
    /// The row this one continues; 0 for the first.
    double ONCEKIREFNO = 0;
    QString PKODU{};
    QString ONAYKOD{};
    QString ACIKLAMA{};
};

/// Who acts on a chain: the user's personnel code and what his personnel
/// card lets him do.
struct ApprovalActor
{
    QString personnel{};
    /// FINANSELEMAN "E".
    bool finance = false;
    /// SEVKENGELONAY "E": may order past an account's shipping block.
    bool overridesShippingBlock = false;
};

/// A chain as its document stands: the latest row (highest REFNO) and the
/// row it continues, the people with a row of it, and what the document
/// says of itself.
struct ApprovalSituation
{
    std::optional<ApprovalRow> latest{};
    std::optional<ApprovalRow> continued{};
    QStringList participants{};
    /// The document's approval result is "Onaylandı".
    bool approved = false;
    /// The document is closed (KAPALI "E").
    bool closed = false;
    /// Its account has a shipping block (SEVKENGEL "E").
    bool shippingBlock = false;
};

/// The steps a user takes on a chain.
enum class ApprovalAction { Approve, Reject, TakeBack, Printed, Sent, Order };

/// What a user may do on a chain now.
struct AllowedActions
{
    bool approve = false;
    bool reject = false;
    bool takeBack = false;
    bool printed = false;
    bool sent = false;
    bool order = false;

    bool allows(ApprovalAction action) const;
    bool operator==(const AllowedActions &) const = default;
};

/// Who may act (OnayButonDurum's rule), as a function of the chain alone:
/// nothing on a closed document or one without rows; before approval a
/// pending "FB" lets any finance user approve or reject, a pending "-" lets
/// its addressee approve and reject (not reject his own first step, the one
/// continuing "Y"), and the person it continues take it back; once approved
/// "BB" lets a participant who is no finance user mark it printed and its
/// approver take it back, "GB" such a participant mark it sent, "SB" a
/// participant (or, with a shipping block, anyone who may override it)
/// order, and "GB", "SB", "S" such a participant take back.
AllowedActions allowedActions(const ApprovalSituation &situation, const ApprovalActor &actor);

} // namespace vexa::documents
