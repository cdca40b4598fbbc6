/*
 * Sends a prepared mail and records it for the accounts it concerns. The recipients are cut into
 * groups, and each group becomes a message with the same content. When activities are kept, the
 * file and the database rows are written first, inside an open transaction, and the messages go to
 * the server afterwards. The commit comes last, so an exception on the way leaves the transaction
 * uncommitted and makes WrittenFile delete the stored copy.
 */
#include "messaging/mailsend.h"

#include "messaging/mailaccount.h"
#include "messaging/mailactivity.h"
#include "messaging/mailerror.h"
#include "messaging/mailmessage.h"
#include "messaging/mailsignature.h"
#include "messaging/messagingparameters.h"
#include "messaging/pendingmail.h"
#include "messaging/recipientgroups.h"
#include "messaging/smtpgonder.h"
#include "messaging/storedmail.h"

#include "core/connection/connection.h"
#include "core/session/session.h"
#include "framework/documents/documentroot.h"
#include "framework/documents/documentstore.h"
#include "framework/documents/storefiles.h"
#include "framework/documents/storepaths.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>

namespace vexa::messaging {

namespace {

const QString NoAccount =
    QStringLiteral("E-posta hesabı tanımlanmamış: e-posta gönderilemez.\r\n"
                   "Hesabınızı kullanıcı kartının \"E-Posta Hesapları\" sayfasında tanımlayınız.");
const QString NoRecipient =
    QStringLiteral("E-postanın alıcısı yok: Kime, Bilgi veya Gizli satırına bir adres yazınız.");
// %1 is the number of messages in all, %2 how many went out before the failure.
const QString PartlySent = QStringLiteral("\r\n%1 e-postanın ilk %2 tanesi gönderildi, kalanı gönderilemedi.");

enum class Kind { To, Cc, Bcc };

// Two parallel lists: kinds[i] belongs to addresses[i]. They are kept apart because the grouping
// takes plain addresses and knows nothing of To, Cc or Bcc.
struct Recipients
{
    QList<MailAddress> addresses;
    QList<Kind> kinds;

    void add(const QString &text, Kind kind)
    {
        // A malformed address throws here, before the account's server or the database is written
        // to.
        for (const MailAddress &address : parseAddressList(text)) {
            addresses << address;
            kinds << kind;
        }
    }
};

/// The messages of `mail`, one per group of recipients.
QList<MailMessage> messagesOf(const PendingMail &mail, const MailAccount &account, int perMessage)
{
    Recipients recipients;
    recipients.add(mail.to, Kind::To);
    recipients.add(mail.cc, Kind::Cc);
    recipients.add(mail.bcc, Kind::Bcc);
    if (recipients.addresses.isEmpty())
        throw platform::UserError(NoRecipient);

    MailMessage common;
    common.from = {account.fromName, account.address};
    common.subject = mail.subject;
    common.body = mail.body;
    common.html = mail.html;
    // Pictures and attachments may share one list, since composeMime tells them apart by their
    // content id.
    common.attachments = mail.pictures + mail.attachments;

    QList<MailMessage> messages;
    // Runs on across the groups and is not reset, so it finds the kind of each address as long as
    // the groups keep the original order. With To a, b, Cc c and two per message, the first
    // message has To a, b and the second has index 2, Cc c.
    qsizetype at = 0;
    for (const QList<MailAddress> &group : recipientGroups(recipients.addresses, perMessage)) {
        MailMessage message = common;
        for (const MailAddress &address : group) {
            switch (recipients.kinds.at(at++)) {
            case Kind::To: message.to << address; break;
            case Kind::Cc: message.cc << address; break;
            case Kind::Bcc: message.bcc << address; break;
            }
        }
        messages << message;
    }
    return messages;
}

/// The folder stored mails go into, below the store's root (refused when
/// the root DOCPATH names cannot be reached).
QString storedMailFolder(core::Session &session)
{
    return framework::resolveFolder(framework::storageRoot(session),
                                    framework::folderLevels(parameters::StoredMailFolder.read(session)));
}

/// Removes a file written for a transaction that did not commit.
class WrittenFile
{
public:
    // Runs on every way out of the scope, exceptions included. An empty path means that no file
    // was written, so there is nothing to remove.
    ~WrittenFile()
    {
        if (!m_path.isEmpty() && !m_kept)
            QFile::remove(m_path);
    }
    void set(const QString &path) { m_path = path; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

} // namespace

SentMail sendPendingMail(core::Session &session, const PendingMail &mail)
{
    const std::optional<MailAccount> account = senderAccount(session);
    if (!account)
        throw platform::UserError(NoAccount);
    const int perMessage = recipientsPerMessage(parameters::RecipientsPerMessage.text(session));
    // Account, recipients, folder and server settings are settled before the transaction opens, so
    // a refusal among them has nothing to undo.
    const QList<MailMessage> messages = messagesOf(mail, *account, perMessage);
    // Both are needed: the parameter and an activity code that is not blank. Otherwise no file and
    // no rows are written, and the mail is just sent.
    const bool keepsActivity = parameters::KeepsMailActivities.read(session) && !mail.activity.trimmed().isEmpty();
    const QString folder = keepsActivity ? storedMailFolder(session) : QString();
    const SmtpAccount smtp = smtpAccountOf(session, *account);
    const QDateTime serverTime = core::SunucuZamani(session);
    QList<MimeStamp> stamps;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        // Each message gets a message id and boundary of its own, but all share the server's time,
        // so the Date header does not depend on the workstation's clock.
        MimeStamp stamp = MimeStamp::now(account->address);
        stamp.date = serverTime;
        stamps << stamp;
    }

    SentMail sent;
    // Declared before the transaction and therefore destroyed after it: when a send fails, the
    // uncommitted transaction ends first and the file is removed next.
    WrittenFile written;
    platform::Transaction tx(session.DBConn);
    if (keepsActivity) {
        // Uses the stamp that the first message is sent with further down, so the copy carries the
        // same message id. Bcc addresses do not appear in it.
        const QByteArray stored = composeMime(messages.first(), stamps.first());
        const std::optional<QString> name =
            QDir().mkpath(folder) ? framework::writeIntoFolder(stored, folder, storedMailFileName(mail.subject, serverTime))
                                  : std::nullopt;
        if (!name)
            throw platform::UserError(QStringLiteral("E-posta belge klasörüne yazılamadı: ") + folder);
        // Built from the returned name, which may differ from the suggested one.
        sent.storedFile = QDir(folder).filePath(*name);
        // From here on an exception also deletes the file.
        written.set(sent.storedFile);
        const QString text = mail.html ? htmlToPlainText(mail.body) : mail.body;
        for (qsizetype i = 0; i < mail.codes.size(); ++i) {
            const QString code = mail.codes.at(i).trimmed();
            // value() gives an empty string when `addresses` is shorter than `codes`, and the
            // position is then skipped.
            const QString address = mail.addresses.value(i).trimmed();
            if (code.isEmpty() || address.isEmpty())
                continue;
            const double key = MailAktiviteYaz(session, {code, mail.activity, mail.subject, address, text,
                                                         mail.quotationNo, mail.projectNo, mail.orderNo});
            // Without a positive key there is no activity to attach the file to; the other
            // accounts are still handled.
            if (key <= 0)
                continue;
            framework::DocumentAddition document;
            document.fileName = sent.storedFile;
            document.targetName = *name;
            document.title = mail.subject;
            // Names and values pair up by position: GORUSNO takes the activity's key, KODU the
            // account code. Changing the order of one list means changing the other.
            document.documentKeys = {QStringLiteral("GORUSNO"), QStringLiteral("KODU")};
            document.ownerFields = document.documentKeys;
            document.values = {key, code};
            document.subFolder = parameters::StoredMailFolder.read(session);
            document.folder = framework::FolderChoice::AsGiven;
            document.source = framework::SourceFile::WrittenLater;
            document.messages = framework::StoreMessages::Silent;
            // One failed document row stops everything before any message has left.
            if (!framework::Dokuman_Ekle(session, document).stored())
                throw platform::UserError(QStringLiteral("E-posta belge olarak kaydedilemedi: ") + sent.storedFile);
        }
    }
    for (qsizetype i = 0; i < messages.size(); ++i) {
        try {
            deliverMail(smtp, messages.at(i), stamps.at(i));
        } catch (const MailError &error) {
            // Nothing has gone out yet, so the server's error is passed on as it is.
            if (i == 0)
                throw;
            // `i` equals the number of messages already sent. If the third of five fails, i is 2
            // and the text says that the first 2 of 5 were sent.
            throw MailError(error.reason(), error.text() + PartlySent.arg(messages.size()).arg(i));
        }
        ++sent.messages;
    }
    // The commit comes before keep(): if it throws, the file is still removed.
    tx.commit();
    written.keep();
    return sent;
}

} // namespace vexa::messaging
