#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// What the activity of one mailed account records.
struct MailActivity
{
    QString accountCode;
    QString activity; ///< the activity code
    QString subject;
    QString address;  ///< the account's address element the mail went to
    QString text;     ///< the plain text of the mail sent
    double quotationNo = 0;
    double projectNo = 0;
    double orderNo = 0;
};

/// Writes the activity of a mailed account into GORUSMELER, with its "I"
/// history row, and returns its GORUSNO; 0 without writing when the firm
/// keeps no mail activities (MAILAKTIVITE not "E") or the activity or the
/// account code is blank. The description is "Konu: " + subject + " (" +
/// address + ")", CR LF, "Açıklama: " + the text, cut to 255 characters.
/// Joins the caller's transaction.
double MailAktiviteYaz(core::Session &session, const MailActivity &activity);

} // namespace vexa::messaging
