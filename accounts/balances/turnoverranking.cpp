#include "accounts/balances/turnoverranking.h"

#include "core/rights/rights.h"
#include "platform/db/civiltime.h"

namespace vexa::accounts {

using platform::SqlCondition;

int rankingSize(const QString &text)
{
    return text.trimmed().toInt();
}

framework::SqlStatement turnoverRankingStatement(core::Session &session, const TurnoverOptions &o)
{
    SqlCondition where(QStringLiteral("F.FISTURU = :FISTURU"), {{QStringLiteral("FISTURU"), o.documentType}});
    if (o.from.isValid())
        where = where
            && SqlCondition(QStringLiteral("F.TARIH >= :BTARIH1"), {{QStringLiteral("BTARIH1"), platform::civilDateTime(o.from)}});
    if (o.to.isValid())
        where = where
            && SqlCondition(QStringLiteral("F.TARIH < :BTARIH2"),
                            {{QStringLiteral("BTARIH2"), platform::civilDateTime(o.to.addDays(1))}});
    const struct
    {
        const char *column;
        const char *name;
        const QString &value;
    } equal[] = {
        {"K.BOLGEKOD", "BOLGEKODU", o.region}, {"K.SEHIR", "SEHIR", o.city},   {"K.SEMT", "SEMT", o.district},
        {"K.CKP", "CKP", o.kind},              {"K.GRKOD", "GRKOD", o.group}, {"F.PKODU", "PKODU", o.representative},
    };
    for (const auto &e : equal)
        if (!e.value.isEmpty())
            where = where
                && SqlCondition(QLatin1String(e.column) + QLatin1String(" = :") + QLatin1String(e.name),
                                {{QLatin1String(e.name), e.value}});
    where = where && core::YetkiKoduFiltre(session, QStringLiteral("K"));
    const int count = o.count > 0 ? o.count : DefaultRankingSize;
    return {QStringLiteral("SELECT F.KODU, K.FIRMA, K.SEHIR, K.SEMT, K.BOLGEKOD, SUM(COALESCE(F.GENTOP, 0.0)) AS GENTOP "
                           "FROM STKFIS F LEFT JOIN KART K ON K.KODU = F.KODU")
                + where.where()
                + QStringLiteral(" GROUP BY F.KODU, K.FIRMA, K.SEHIR, K.SEMT, K.BOLGEKOD "
                                 "ORDER BY SUM(COALESCE(F.GENTOP, 0.0)) DESC, F.KODU LIMIT :SIRASAYISI"),
            where.params() + platform::SqlParams{{QStringLiteral("SIRASAYISI"), count}}};
}

} // namespace vexa::accounts
