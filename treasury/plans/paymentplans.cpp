#include "treasury/plans/paymentplans.h"

#include "core/dictionary/tabledictionary.h"
#include "platform/db/database.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

void removePaymentPlan(platform::Database &db, const QString &column, double key)
{
    const QString owner = core::TableDictionary::read(db, u"ODEMEPLNM"_s).sqlColumn(column);
    const platform::SqlParams params{{u"KEY"_s, key}};
    db.exec(u"DELETE FROM ODEMEPLNH WHERE ODMFISNO IN (SELECT ODMFISNO FROM ODEMEPLNM WHERE "_s + owner + u" = :KEY)"_s, params);
    db.exec(u"DELETE FROM ODEMEPLNM WHERE "_s + owner + u" = :KEY"_s, params);
}

} // namespace vexa::treasury
