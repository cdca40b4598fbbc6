/*
 * Shows a prepared mail for editing and sends it on request. The constructor fills the widgets
 * from a private copy of the mail; mail() later merges the edited fields back over that copy, and
 * sendClicked() sends the result. Attachments work differently: adding and removing change the
 * private copy at once, and the list widget only mirrors it. The dialog closes as accepted only
 * after the send call has returned, and sent() then reports true.
 */
#include "messaging/mailcomposedialog.h"

#include "messaging/mailaccount.h"
#include "messaging/mailsend.h"
#include "messaging/messagingmessages.h"
#include "messaging/pendingmail.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/controlevent.h"

#include <QFormLayout>
#include <QImage>
#include <QTextDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace vexa::messaging {

struct MailComposeDialog::Private
{
    Private(core::Session &s, const PendingMail &m) : session(s), mail(m) {}

    core::Session &session;
    // The dialog's own copy, so edits do not reach the caller's mail. Its attachments are current
    // at any time, while the text fields are as first given; mail() supplies the typed ones.
    PendingMail mail;
    bool sent = false;
};

namespace {

QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a line edit
    // could press one of them, for instance to send the mail.
    b->setAutoDefault(false);
    return b;
}

// For display only: having no account yields a notice here and does not stop the dialog from
// opening. With a name the text reads "Name <address>", without one just the address.
QString senderText(core::Session &session)
{
    const std::optional<MailAccount> account = senderAccount(session);
    if (!account)
        return QStringLiteral("(tanımlı e-posta hesabı yok)");
    return account->fromName.isEmpty() ? account->address
                                       : account->fromName + QStringLiteral(" <") + account->address + QLatin1Char('>');
}

} // namespace

MailComposeDialog::MailComposeDialog(core::Session &session, const PendingMail &mail, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(session, mail))
{
    setObjectName(QStringLiteral("MailComposeDialog"));
    setWindowTitle(QStringLiteral("E-Posta Gönder"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    senderEdit = lineEdit(this, "senderEdit", senderText(session));
    // mail() does not read this field back, so it is kept out of editing and out of the tab order.
    senderEdit->setReadOnly(true);
    senderEdit->setFocusPolicy(Qt::NoFocus);
    toEdit = lineEdit(this, "toEdit", mail.to);
    ccEdit = lineEdit(this, "ccEdit", mail.cc);
    bccEdit = lineEdit(this, "bccEdit", mail.bcc);
    subjectEdit = lineEdit(this, "subjectEdit", mail.subject);

    bodyEdit = new QTextEdit(this);
    bodyEdit->setObjectName(QStringLiteral("bodyEdit"));
    if (mail.html) {
        // The signature's pictures show as they will in the mail.
        for (const MailAttachment &picture : mail.pictures)
            bodyEdit->document()->addResource(QTextDocument::ImageResource,
                                              QUrl(QLatin1String("cid:") + QLatin1String(picture.contentId)),
                                              QImage::fromData(picture.data));
        // The pictures are registered first, so that the body's cid: references find them when the
        // text is laid out.
        bodyEdit->setHtml(mail.body);
    } else {
        // mail() takes a plain body with toPlainText(), which would drop any formatting pasted in,
        // so none is accepted.
        bodyEdit->setAcceptRichText(false);
        bodyEdit->setPlainText(mail.body);
    }
    // mail() relies on this flag to tell the user's edits from the filling above, so it must be
    // reset after the body is set.
    bodyEdit->document()->setModified(false);

    attachmentList = new QListWidget(this);
    attachmentList->setObjectName(QStringLiteral("attachmentList"));
    attachmentList->setMaximumHeight(80);
    // Row i of the list stands for attachments[i]; addClicked() and removeClicked() depend on that
    // order, so the list must not be sorted.
    for (const MailAttachment &attachment : mail.attachments)
        attachmentList->addItem(attachment.fileName);

    addButton = button(this, "addButton", QStringLiteral("Ek Ekle..."));
    removeButton = button(this, "removeButton", QStringLiteral("Eki Çıkar"));
    sendButton = button(this, "sendButton", QStringLiteral("&Gönder"));
    closeButton = button(this, "closeButton", QStringLiteral("&Vazgeç"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Gönderen"), senderEdit);
    fields->addRow(QStringLiteral("Kime"), toEdit);
    fields->addRow(QStringLiteral("Bilgi"), ccEdit);
    fields->addRow(QStringLiteral("Gizli"), bccEdit);
    fields->addRow(QStringLiteral("Konu"), subjectEdit);

    auto *attachmentButtons = new QVBoxLayout;
    attachmentButtons->addWidget(addButton);
    attachmentButtons->addWidget(removeButton);
    attachmentButtons->addStretch();
    auto *attachments = new QHBoxLayout;
    attachments->addWidget(attachmentList, 1);
    attachments->addLayout(attachmentButtons);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sendButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(bodyEdit, 1);
    layout->addWidget(new QLabel(QStringLiteral("Ekler"), this));
    layout->addLayout(attachments);
    layout->addLayout(buttons);
    resize(640, 520);
    framework::paintInContentColour(session, *this);

    // The dialog is the connection's context object, so the captured `this` is not used after the
    // dialog is destroyed.
    connect(sendButton, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { sendClicked(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(addButton, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { addClicked(); }); });
    connect(removeButton, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { removeClicked(); }); });
}

// Defined here because destroying the private data needs the complete Private type, which only
// this file has.
MailComposeDialog::~MailComposeDialog() = default;

PendingMail MailComposeDialog::mail() const
{
    // Starting from the stored mail carries along what has no edit field, such as the pictures,
    // the attachments and the html flag.
    PendingMail mail = d->mail;
    mail.to = toEdit->text();
    mail.cc = ccEdit->text();
    mail.bcc = bccEdit->text();
    mail.subject = subjectEdit->text();
    // An untouched body leaves as it was prepared, not as the editor would write it again.
    if (bodyEdit->document()->isModified())
        mail.body = mail.html ? bodyEdit->toHtml() : bodyEdit->toPlainText();
    return mail;
}

bool MailComposeDialog::sent() const
{
    return d->sent;
}

void MailComposeDialog::sendClicked()
{
    // Taken once, so that the message afterwards names the subject that was actually sent.
    const PendingMail typed = mail();
    sendPendingMail(d->session, typed);
    // Not reached if sending throws: the flag stays false and the dialog stays open with
    // everything typed still in it.
    d->sent = true;
    core::UyariGoster(messages::MailSent + typed.subject);
    accept();
}

void MailComposeDialog::addClicked()
{
    const QString path = framework::dialogService().openFileName({QStringLiteral("Ek Dosya"), QString(), QString()});
    if (path.isEmpty())
        return;
    // The attachment is made before the list changes, so if making it throws, the mail and the
    // list still agree.
    d->mail.attachments << attachmentOf(path);
    attachmentList->addItem(d->mail.attachments.last().fileName);
}

void MailComposeDialog::removeClicked()
{
    const int row = attachmentList->currentRow();
    // currentRow() is -1 when nothing is selected.
    if (row < 0 || row >= d->mail.attachments.size())
        return;
    // Both removals use the same index, which keeps the rows aligned: after row 1 of three goes,
    // the third attachment is row 1 in the mail and in the list.
    d->mail.attachments.removeAt(row);
    // takeItem() hands the item over to the caller, so it would leak without the delete.
    delete attachmentList->takeItem(row);
}

} // namespace vexa::messaging
