/*
 * Turns a mail request into a prepared mail, then either sends it at once or hands it to the
 * compose window, which does its own sending.
 */
#include "messaging/mailgonder.h"

#include "messaging/mailcomposedialog.h"
#include "messaging/mailrequest.h"
#include "messaging/mailsend.h"
#include "messaging/pendingmail.h"

#include <QApplication>

namespace vexa::messaging {

void MailGonder(core::Session &session, const MailRequest &request)
{
    const std::optional<PendingMail> mail = prepareMail(session, request);
    // Without a prepared mail neither a send nor a window follows.
    if (!mail)
        return;
    if (request.mode == SendMode::AtOnce) {
        sendPendingMail(session, *mail);
        return;
    }
    // Over the window that asked, a modal one (a statement dialog) included.
    QWidget *over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    // With no modal and no active window the parent is null, and the dialog opens without an
    // owner.
    MailComposeDialog dialog(session, *mail, over);
    dialog.exec();
}

} // namespace vexa::messaging
