#pragma once

#include "documents/approvals/approvalchain.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;
struct Approver;

/// How an approval step saves its quotation: as the save button of the
/// window (or QuotationEditor) that holds it saves, without the save's
/// checks and number test, `inTransaction` running first inside the save's
/// transaction (QuotationBinding::saveQuietly).
using ApprovalSave = std::function<void(const std::function<void()> &inTransaction)>;

/// Who is told of an approval step: OnayBildirimGonder with kind "O" (an
/// approval, held or forwarded), "S" (the order step) or "SE" (the order
/// step refused for the account's shipping block). It tells its own
/// failures and never throws.
class ApprovalNotifier
{
public:
    virtual void OnayBildirimGonder(const QString &kind) = 0;

protected:
    ~ApprovalNotifier() = default;
};

/// The approval workflow of the quotation a document holds (ISKONTOYETKI
/// "E"): its chain read for the current user (refresh, OnayButonDurum's
/// reading) and his steps on it, each the design's handler:
///
/// - approve (tbOnaylaClick): his discount limit decides "Onaylandı" and
///   a pending "BB", or "Onaylanmadı" and the step forwarded to his
///   superior ("İskonto yetkisi aşıldı"); the notices "O" follow;
/// - reject (tbReddetClick), takeBack (OnayGeriAl), each with a reason
///   asked ("Açıklama Girişi");
/// - markPrinted (tbBasildiClick), markSent (tbGonderildiClick);
/// - order (tbSiparisClick): the fields TEKSIPNOTNULL names, the shipping
///   block, then the quotation accepted and closed; the notices "S".
///
/// Each step starts from the chain as refresh() last read it. Its rows, the
/// header's approval and status fields and KAPALI are written in one
/// transaction, in which the chain refuses a user who may not act or a
/// chain changed since ("Onay durumu değişmiş, teklifi yeniden açınız"),
/// and then nothing is written. The notices follow the commit: a notice
/// that fails is told, and the step stays recorded. A step returns whether
/// it was recorded; a refusal or a cancelled question has been told.
class QuotationApproval
{
public:
    QuotationApproval(core::Session &session, QuotationDocument &document, ApprovalSave save,
                      ApprovalNotifier *notifier = nullptr);
    ~QuotationApproval();
    QuotationApproval(const QuotationApproval &) = delete;
    QuotationApproval &operator=(const QuotationApproval &) = delete;

    /// Whether the lines hold changes not saved (the form's); none without.
    std::function<bool()> linesModified;

    /// The chain as stored and what the current user may do on it, for the
    /// quotation as the header holds it (its ONAYKODU, KAPALI); nothing with
    /// the workflow off or for a quotation not stored. Remembered as what
    /// the next step starts from.
    documents::AllowedActions refresh();
    /// The latest row refresh() read; none for a chain without rows.
    const std::optional<documents::ApprovalRow> &latest() const;

    bool approve();
    bool reject();
    /// The latest step taken back by the current user; `reason` blank is
    /// asked for.
    bool takeBack(const QString &reason = QString());
    bool markPrinted();
    bool markSent();
    bool order();

    /// An old quotation without approval rows opened with the workflow on:
    /// its chain starts for the current user ("Y" and a pending "-"), in a
    /// transaction of its own. False when it has rows, or the user no
    /// personnel code.
    bool startChain();

    /// The quotation the last recorded step was on (nTekTakipYeniFisNo); 0
    /// for none.
    double lastChanged() const;

private:
    /// The chain as last read, for the current user as he is now.
    void startStep();
    bool take(const documents::ApprovalStep &step, const QList<std::pair<QString, QVariant>> &header);
    bool stepRefused();
    bool unsaved() const;
    bool shippingBlocked() const;
    bool orderFieldsFilled() const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
