/*
 * Defines the two views that turn the rights tables into plain lists of grants, and recreates them
 * on request. A row in a view means granted, and a refusal shows as a missing row.
 */
#include "core/rights/rightsviews.h"

#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace vexa::core {

namespace {

// Both views have one shape: the user's own grants, then the grants of the
// user's groups for rights the user has no row of and no group refuses.
const char *const menuView = R"(CREATE VIEW YETKI_FUNC AS
SELECT Y.KNO AS KNO, Y.MODUL AS MENU_DEFINE
FROM YETKI Y
WHERE Y.YETKI = 'E'
UNION
SELECT G.KNO AS KNO, GY.MODUL AS MENU_DEFINE
FROM KULGRUP G
JOIN YETKI GY ON GY.KNO = G.GRUPKOD
WHERE GY.YETKI = 'E'
AND NOT EXISTS (SELECT 1 FROM YETKI O WHERE O.KNO = G.KNO AND O.MODUL = GY.MODUL)
AND NOT EXISTS (SELECT 1 FROM KULGRUP G2 JOIN YETKI R ON R.KNO = G2.GRUPKOD
                WHERE G2.KNO = G.KNO AND R.MODUL = GY.MODUL AND R.YETKI = 'H'))";

// The right here is the pair MODUL and YETKIKODU, so both NOT EXISTS tests compare both columns;
// an own or group row for one action leaves the module's other actions alone.
const char *const actionView = R"(CREATE VIEW YETKIH_FUNC AS
SELECT H.KNO AS KNO, H.MODUL AS MODUL, H.YETKIKODU AS YETKIKODU
FROM YETKIH H
WHERE H.YETKI = 'E'
UNION
SELECT G.KNO AS KNO, GH.MODUL AS MODUL, GH.YETKIKODU AS YETKIKODU
FROM KULGRUP G
JOIN YETKIH GH ON GH.KNO = G.GRUPKOD
WHERE GH.YETKI = 'E'
AND NOT EXISTS (SELECT 1 FROM YETKIH O
                WHERE O.KNO = G.KNO AND O.MODUL = GH.MODUL AND O.YETKIKODU = GH.YETKIKODU)
AND NOT EXISTS (SELECT 1 FROM KULGRUP G2 JOIN YETKIH R ON R.KNO = G2.GRUPKOD
                WHERE G2.KNO = G.KNO AND R.MODUL = GH.MODUL AND R.YETKIKODU = GH.YETKIKODU
                AND R.YETKI = 'H'))";

} // namespace

void createRightsViews(platform::Database &db)
{
    platform::Transaction tx(db);
    // CREATE VIEW fails when the name is taken, so the old views go first; the transaction holds
    // the drops and the creation together.
    db.exec(QStringLiteral("DROP VIEW IF EXISTS YETKI_FUNC"));
    db.exec(QStringLiteral("DROP VIEW IF EXISTS YETKIH_FUNC"));
    db.exec(QString::fromLatin1(menuView));
    db.exec(QString::fromLatin1(actionView));
    tx.commit();
}

} // namespace vexa::core
