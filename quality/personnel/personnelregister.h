#pragma once

#include "core/users/userpersonnel.h"

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::quality {

/// What the rest of the program reads of one person (a PERS row): who the
/// person is, where messages reach them, and the kinds of staff they count
/// as ("E"/"H").
struct PersonnelRow
{
    QString PKODU;
    QString ADSOYAD;
    QString CKP;
    QString AKTIF;
    QString CEPTEL;
    QString EMAIL1;
    QString DEVICEID;
    QString SELEMAN;
    QString SATELEMAN;
    QString OFISELEMAN;
    QString STAJELEMAN;
    QString URETELEMAN;
    QString FINANSELEMAN;
    QString FINANSYONL;
};

/// The personnel register read by code: the person that SMS, mail, push
/// notifications and the staff lists of the other modules address, and the
/// record of a user of the program.
class PersonnelRegister
{
public:
    explicit PersonnelRegister(platform::Database &db);

    /// The person of `pkodu`; none for a blank or unknown code. Database
    /// errors pass to the caller.
    std::optional<PersonnelRow> find(const QString &pkodu) const;
    /// The person the user `kno` works as (KNO); a user linked to two
    /// persons is the one of the lower code, everywhere. None without one.
    /// Database errors pass to the caller.
    std::optional<core::UserPersonnelRecord> ofUser(const QString &kno) const;

private:
    platform::Database &m_db;
};

/// The session user's record as the register reads it: the reader the
/// quality module registers for core::UserPersonnel (core::PersKoduAl …).
std::optional<core::UserPersonnelRecord> userPersonnel(core::Session &session);

} // namespace vexa::quality
