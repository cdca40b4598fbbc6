/*
 * Looks up single persons in the PERS table with bound parameters and returns an empty optional
 * when no row matches. One lookup goes by person code and fills a PersonnelRow; the other goes by
 * user code and fills the core's record. A free function runs the second for the session's current
 * user. Nothing is cached, so a repeated call queries the database again.
 */
#include "quality/personnel/personnelregister.h"

#include "core/session/session.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::quality {

PersonnelRegister::PersonnelRegister(platform::Database &db)
    : m_db(db)
{
}

std::optional<PersonnelRow> PersonnelRegister::find(const QString &pkodu) const
{
    if (pkodu.trimmed().isEmpty())
        return std::nullopt;
    platform::Query q(m_db, QStringLiteral("SELECT PKODU, ADSOYAD, CKP, AKTIF, CEPTEL, EMAIL1, DEVICEID, SELEMAN, "
                                           "SATELEMAN, OFISELEMAN, STAJELEMAN, URETELEMAN, FINANSELEMAN, FINANSYONL "
                                           "FROM PERS WHERE PKODU = :PKODU"));
    q.bind(QStringLiteral("PKODU"), pkodu).exec();
    if (!q.next())
        return std::nullopt;
    const auto t = [&q](const char *column) { return q.text(QLatin1String(column)); };
    // PersonnelRow is filled by position, so these values must stand in the struct's field order;
    // a swap would still compile, because all its fields are QStrings.
    return PersonnelRow{t("PKODU"),     t("ADSOYAD"),    t("CKP"),          t("AKTIF"),     t("CEPTEL"),
                        t("EMAIL1"),    t("DEVICEID"),   t("SELEMAN"),      t("SATELEMAN"), t("OFISELEMAN"),
                        t("STAJELEMAN"), t("URETELEMAN"), t("FINANSELEMAN"), t("FINANSYONL")};
}

std::optional<core::UserPersonnelRecord> PersonnelRegister::ofUser(const QString &kno) const
{
    platform::Query q(m_db, u"SELECT PKODU, BOLGEKOD, SEVKENGELONAY FROM PERS WHERE KNO = :KNO ORDER BY PKODU LIMIT 1"_s);
    q.bind(u"KNO"_s, kno).exec();
    if (!q.next())
        return std::nullopt;
    return core::UserPersonnelRecord{q.text(u"PKODU"_s), q.text(u"BOLGEKOD"_s), q.text(u"SEVKENGELONAY"_s) == "E"_L1};
}

std::optional<core::UserPersonnelRecord> userPersonnel(core::Session &session)
{
    return PersonnelRegister(session.DBConn).ofUser(session.KullaniciKodu);
}

} // namespace vexa::quality
