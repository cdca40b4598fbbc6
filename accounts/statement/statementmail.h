#pragma once

#include <QDate>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::accounts {

struct ReconciliationLetter;
struct Statement;

/// A mail of one account with its PDF, as it goes to the compose window:
/// the account code stands for the recipient's code and name.
struct AccountMail
{
    QString kodu;
    /// The account's addresses, ";" between them.
    QString to;
    QString subject;
    /// The PDF, under a name of its own in the user's mail folder.
    QString attachment;
};

/// Writes `pages` as a PDF whose title and subject are `subject` (no author
/// or creator) into the user's mail folder (MailTempYolu, else the system's temporary
/// folder), under a new name made of `prefix`, the cleaned account code and
/// a unique part; returns its path. A file is never overwritten.
QString writeAccountPdf(core::Session &session, const platform::report::PageModel &pages, const QString &prefix,
                        const QString &code, const QString &subject);

/// The statement of the one account of `statement`'s code range as a mail:
/// To the card's EMAIL and EMAIL2, subject FIRMAADI + " Cari Hesap
/// Ekstresi". A range of accounts is refused (UserError), as no one
/// account's addresses fit it.
AccountMail statementMail(core::Session &session, const Statement &statement);

/// The letter of one account as a mail: To its EMAIL, subject FIRMAADI +
/// " Mutabakat Formu".
AccountMail reconciliationMail(core::Session &session, const ReconciliationLetter &letter, const QDate &printed);

/// Puts the mail before the user in the mail layer's compose window (plain
/// text, the account's code as its recipient), and removes the PDF once
/// the window has read it.
void handToMail(core::Session &session, const AccountMail &mail);

} // namespace vexa::accounts
