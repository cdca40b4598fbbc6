#include "quality/personnel/personnelregister.h"

#include "platform/db/query.h"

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
    return PersonnelRow{t("PKODU"),     t("ADSOYAD"),    t("CKP"),          t("AKTIF"),     t("CEPTEL"),
                        t("EMAIL1"),    t("DEVICEID"),   t("SELEMAN"),      t("SATELEMAN"), t("OFISELEMAN"),
                        t("STAJELEMAN"), t("URETELEMAN"), t("FINANSELEMAN"), t("FINANSYONL")};
}

} // namespace vexa::quality
