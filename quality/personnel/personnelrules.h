#pragma once

#include <QString>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quality {

/// The kinds of person the register keeps (PERS.CKP).
namespace PersonnelKind {
inline const QString Staff = QStringLiteral("K");
inline const QString ServicePartner = QStringLiteral("S");
} // namespace PersonnelKind

/// A new person's row: the firm's city (CAR_SEHIR), active, every staff,
/// service-type and mail flag "H" but the discount limit, the kind, and,
/// with YETKIKODUOTM "E", the current user's first authorisation code.
void newPersonDefaults(core::Session &session, platform::Dataset &person, const QString &kind);

/// The save's checks in their order, each telling its refusal: the
/// authorisation code, a superior other than the person, the superior,
/// district of the city and city of birth existing (a missing one offers its
/// card, and the save stops either way), the e-mail addresses. False when
/// one refused. What passes has its transfer marks cleared.
bool checkPersonSave(core::Session &session, platform::Dataset &person, QObject *sender);

/// Whether `pkodu` may be deleted: false, after the warning, while a
/// service ticket, an activity or a leave row still names the person.
bool checkPersonDelete(core::Session &session, const QString &pkodu);

/// "Servis Pers.Geçiş": own staff become service-partner staff, anyone
/// else own staff.
QString switchedKind(const QString &ckp);

} // namespace vexa::quality
