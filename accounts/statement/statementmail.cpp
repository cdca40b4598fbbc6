/*
 * Turns a statement or a reconciliation letter into a mail with a PDF on disk, and hands that mail
 * to the compose window. Both kinds go through writeAccountPdf, which leaves the file in place
 * after returning its path. From then on the AccountMail stands for the file, and handToMail
 * deletes it; a mail that is never handed over leaves its PDF behind.
 */
#include "accounts/statement/statementmail.h"

#include "accounts/accountsmessages.h"
#include "accounts/statement/accountstatement.h"
#include "accounts/statement/reconciliation.h"
#include "accounts/statement/statementreport.h"
#include "core/connection/connection.h"
#include "core/session/session.h"
#include "core/text/textroutines.h"
#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"
#include "platform/db/query.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagerenderer.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryFile>

namespace vexa::accounts {

QString writeAccountPdf(core::Session &session, const platform::report::PageModel &pages, const QString &prefix,
                        const QString &code, const QString &subject)
{
    const QString folder = session.MailTempYolu.trimmed().isEmpty() ? QDir::tempPath() : session.MailTempYolu;
    QDir().mkpath(folder);
    // Runs of spaces shrink to one and then become underscores: a cleaned code "120  01" with
    // prefix "ce" gives "ce-120_01-", then the unique part.
    const QString cleaned = core::DosyaAdiTemizle(code).simplified().replace(QLatin1Char(' '), QLatin1Char('_'));
    // QTemporaryFile makes the name and creates the file exclusively, so no
    // other statement's PDF is written over.
    QTemporaryFile file(QDir(folder).filePath(prefix + QLatin1Char('-') + cleaned + QStringLiteral("-XXXXXX.pdf")));
    // The file has to outlive this object, which would otherwise delete it on return.
    file.setAutoRemove(false);
    if (!file.open())
        throw platform::UserError(QStringLiteral("%1 klasörüne dosya yazılamadı.").arg(folder));
    const QString path = file.fileName();
    // Closed but not removed: the empty file keeps the name taken while writePdf writes to the
    // path.
    file.close();
    platform::report::writePdf(pages, path, {.title = subject, .subject = subject, .creator = {}});
    return path;
}

// The single-account test comes first, so a refused range neither queries the card nor leaves a
// PDF.
AccountMail statementMail(core::Session &session, const Statement &statement)
{
    const QString code = statement.options.singleAccount();
    if (code.isEmpty())
        throw platform::UserError(messages::StatementMailForOneAccount);
    platform::Query q(session.DBConn, QStringLiteral("SELECT EMAIL, EMAIL2 FROM KART WHERE KODU = :KODU"));
    q.bind(QStringLiteral("KODU"), code).exec();
    StatementAccount card;
    // Without a card row both address fields stay empty and the mail is still built.
    if (q.next()) {
        card.EMAIL = q.text(QStringLiteral("EMAIL"));
        card.EMAIL2 = q.text(QStringLiteral("EMAIL2"));
    }
    const QString firma = core::ServisAlanOku(session, QStringLiteral("FIRMAADI"));
    AccountMail mail;
    mail.kodu = code;
    mail.to = card.mailAddresses();
    mail.subject = firma + QStringLiteral(" Cari Hesap Ekstresi");
    mail.attachment = writeAccountPdf(session, statementPages(statement), QStringLiteral("ce"), code,
                                      firma + QStringLiteral("Cari Hesap Ekstresi"));
    return mail;
}

// Needs no query, since the letter already carries its address and the sender's name. The pages
// are laid out for a list of just this letter.
AccountMail reconciliationMail(core::Session &session, const ReconciliationLetter &letter, const QDate &printed)
{
    AccountMail mail;
    mail.kodu = letter.KODU;
    mail.to = letter.EMAIL;
    mail.subject = letter.GONDEREN + QStringLiteral(" Mutabakat Formu");
    mail.attachment = writeAccountPdf(session, letterPages({letter}, printed), QStringLiteral("mutabakat"), letter.KODU,
                                      letter.GONDEREN + QStringLiteral("Mutabakat Formu"));
    return mail;
}

void handToMail(core::Session &session, const AccountMail &mail)
{
    // Runs on leaving the function, also when MailGonder throws. Afterwards the attachment path
    // names a deleted file, so a mail can be handed over only once.
    const auto removePdf = qScopeGuard([&mail] { QFile::remove(mail.attachment); });
    messaging::MailRequest request;
    request.recipients.add(mail.kodu, mail.kodu, mail.to);
    request.subject = mail.subject;
    request.attachments << mail.attachment;
    messaging::MailGonder(session, request);
}

} // namespace vexa::accounts
