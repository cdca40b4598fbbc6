#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

struct PendingMail;

/// The compose window of MailGonder ("E-Posta Gönder"): sender, To, Cc,
/// Bcc, subject, body and attachments of one prepared mail, which it holds
/// as its own state. "Gönder" sends it (sendPendingMail) and closes on
/// success; a refusal or a failure is shown and the window stays with what
/// was typed. Closed without sending it leaves nothing behind.
class MailComposeDialog final : public QDialog
{
public:
    MailComposeDialog(core::Session &session, const PendingMail &mail, QWidget *parent = nullptr);
    ~MailComposeDialog() override;

    /// The mail as the window has it now.
    PendingMail mail() const;
    /// Whether it was sent.
    bool sent() const;

    void sendClicked();
    void addClicked();
    void removeClicked();

    /// The account the mail leaves with, read-only.
    QLineEdit *senderEdit;
    QLineEdit *toEdit;
    QLineEdit *ccEdit;
    QLineEdit *bccEdit;
    QLineEdit *subjectEdit;
    QTextEdit *bodyEdit;
    QListWidget *attachmentList;
    QPushButton *addButton;
    QPushButton *removeButton;
    QPushButton *sendButton;
    QPushButton *closeButton;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::messaging
