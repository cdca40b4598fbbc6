#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::messaging {
struct ActivityRecord;
}

namespace vexa::accounts {

/// "Faks" of the account card: records that a fax went to the account
/// `kodu`. The contact type (IRTFAXKOD) and the state (AKTFAXKOD) of fax
/// activities must both be set ('Lütfen "Aktivite" parametrelerini kontrol
/// ediniz' otherwise); the user picks the activity from the code list
/// "AKTIVITE". The GORUSMELER row gets a key of the counter "GORUSNO", the
/// working date, the state, the chosen activity, the contact type and the
/// user's personnel code as the one who met, with its "I" history row, in
/// one transaction; a fax about a quotation carries its key `teklifNo`.
/// Returns the row's GORUSNO, 0 when nothing was written.
double recordFaxActivity(core::Session &session, const QString &kodu, double teklifNo = 0);

/// A quick activity: `activity`'s contact type HANGI_YOLLA and state ISLAH
/// must both be non-blank ('Lütfen "Aktivite" parametrelerini kontrol
/// ediniz' otherwise); the user picks AKTIVITE from the code list
/// "AKTIVITE", and the row is written as recordFaxActivity writes it.
/// Returns the row's GORUSNO, 0 when nothing was written.
double recordChosenActivity(core::Session &session, messaging::ActivityRecord activity);

} // namespace vexa::accounts
