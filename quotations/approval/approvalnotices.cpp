/*
 * Sends the notices of an approval step, first the mails and then the text messages, isolating
 * each one so that a failure does not stop those after it. The set is built in full by
 * approvalNotices() before anything goes out. Each text message passes through the SMS window,
 * whose send button is pressed by code when it is enabled.
 */
#include "quotations/approval/approvalnotices.h"

#include "quotations/approval/approvalnoticetexts.h"
#include "quotations/document/quotationdocument.h"

#include "core/messages/messageservice.h"
#include "messaging/mailgonder.h"
#include "messaging/sms/tfsendsms.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// Runs one notice's send; its failure is told, not thrown.
template<typename Send>
void told(Send send)
{
    // An Abort ends the notice without a message; the other exceptions show their text. The first
    // matching handler is taken, so the general one stays last.
    try {
        send();
    } catch (const platform::UserError &e) {
        core::UyariGoster(e.text());
    } catch (const platform::DbError &e) {
        core::UyariGoster(e.text());
    } catch (const platform::Abort &) {
    } catch (const std::exception &e) {
        core::UyariGoster(QString::fromUtf8(e.what()));
    }
}

} // namespace

ApprovalNotices::ApprovalNotices(core::Session &session, const QuotationDocument &document, QObject *sender)
    : m_session(session)
    , m_document(document)
    , m_sender(sender)
{
}

void ApprovalNotices::OnayBildirimGonder(const QString &kind)
{
    ApprovalNoticeSet notices;
    // Building the set can fail too; the assignment is then skipped, the set stays empty and
    // neither loop runs.
    told([&] { notices = approvalNotices(m_session, m_document, kind); });
    for (const messaging::MailRequest &mail : std::as_const(notices.mails))
        told([&] { messaging::MailGonder(m_session, mail); });
    const double fisno = m_document.teklif.fieldByName(u"FISNO"_s).asFloat();
    for (const SmsNotice &message : std::as_const(notices.texts))
        told([&] {
            messaging::Tfsendsms *form = messaging::sendsmsAc(m_session, {.recipients = message.recipients,
                                                                          .cKartTipi = message.cKartTipi,
                                                                          .cAktivite = message.activity,
                                                                          .cMesaj = message.text,
                                                                          .nTeklifNo = fisno,
                                                                          .sender = m_sender});
            // No window or a disabled button means that message is not sent from here, and the
            // loop moves on.
            if (form && form->tbGonder->isEnabled())
                form->tbGonderClick();
        });
}

} // namespace vexa::quotations
