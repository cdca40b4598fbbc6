/*
 * Deletes or opens the payment plans of one owner, named by a column of ODEMEPLNM and its key.
 * Plans sit in ODEMEPLNM and their instalments in ODEMEPLNH, joined by ODMFISNO.
 */
#include "treasury/plans/paymentplans.h"

#include "core/dictionary/tabledictionary.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

// A column name cannot be a bound parameter, so it is resolved through the table's dictionary
// before it enters the statement.
QString ownerColumn(platform::Database &db, const QString &column)
{
    return core::TableDictionary::read(db, u"ODEMEPLNM"_s).sqlColumn(column);
}

} // namespace

void removePaymentPlan(platform::Database &db, const QString &column, double key)
{
    const QString owner = ownerColumn(db, column);
    const platform::SqlParams params{{u"KEY"_s, key}};
    // Instalments go first: they are found through their plan, which the next statement removes.
    db.exec(u"DELETE FROM ODEMEPLNH WHERE ODMFISNO IN (SELECT ODMFISNO FROM ODEMEPLNM WHERE "_s + owner + u" = :KEY)"_s, params);
    db.exec(u"DELETE FROM ODEMEPLNM WHERE "_s + owner + u" = :KEY"_s, params);
}

void openPaymentPlan(platform::QueryDataset &plans, platform::QueryDataset &instalments, const QString &column,
                     double key)
{
    plans.close();
    // COALESCE makes a null owner count as 0.
    plans.setSql(u"SELECT * FROM ODEMEPLNM WHERE COALESCE("_s + ownerColumn(plans.database(), column)
                     + u", 0) = :KEY ORDER BY ODMFISNO"_s,
                 {{u"KEY"_s, key}});
    plans.open();
    instalments.close();
    // Without a plan the instalments still open, with their columns but no rows. With plans 12 and
    // 15, those of 12 are shown.
    if (plans.isEmpty())
        instalments.setSql(u"SELECT * FROM ODEMEPLNH WHERE 1 = 0"_s);
    else
        instalments.setSql(u"SELECT * FROM ODEMEPLNH WHERE ODMFISNO = :ODMFISNO ORDER BY VADE, ODMREFNO"_s,
                           {{u"ODMFISNO"_s, plans.fieldByName(u"ODMFISNO"_s).asFloat()}});
    instalments.open();
}

} // namespace vexa::treasury
