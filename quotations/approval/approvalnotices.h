#pragma once

#include "quotations/approval/quotationapproval.h"

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;

/// OnayBildirimGonder: the notices of approvalNotices() sent, each mail at
/// once as plain text through the user's mail (MailGonder), each text
/// message through "SMS Gönder" (sendsmsAc) with its send pressed when the
/// window offers it. A notice that fails is told and the next one goes on;
/// nothing is thrown back to the step, which is recorded already.
class ApprovalNotices final : public ApprovalNotifier
{
public:
    /// `sender` is the window the SMS windows are opened from.
    ApprovalNotices(core::Session &session, const QuotationDocument &document, QObject *sender = nullptr);

    void OnayBildirimGonder(const QString &kind) override;

private:
    core::Session &m_session;
    const QuotationDocument &m_document;
    QObject *m_sender;
};

} // namespace vexa::quotations
