/*
 * Fills a document line from its account's discounts and from a price-list result. The discounts
 * can be read once and applied to many lines, or read per line through the session overload; both
 * ways end in the same copy. The functions here only set values: they neither put the line into
 * edit nor post it.
 */
#include "invoicing/documents/linedefaults.h"

#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "stock/prices/prices.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

AccountDiscounts readAccountDiscounts(core::Session &session, const QString &account)
{
    if (account.trimmed().isEmpty())
        return std::nullopt;
    platform::Query discounts(session.DBConn, u"SELECT COALESCE(CISK, 0), COALESCE(CISK2, 0), COALESCE(CISK3, 0) "
                                              u"FROM KART WHERE KODU = :KODU"_s);
    discounts.exec({{u"KODU"_s, account}});
    if (!discounts.next())
        return std::nullopt;
    return std::array<double, 3>{discounts.value(0).toDouble(), discounts.value(1).toDouble(), discounts.value(2).toDouble()};
}

void takeAccountDiscounts(platform::Dataset &line, const AccountDiscounts &discounts)
{
    if (!discounts)
        return;
    const char *columns[] = {"ISKONTO", "ISKONTO2", "ISKONTO3"};
    for (int i = 0; i < 3; ++i) {
        platform::Field &discount = line.fieldByName(QLatin1String(columns[i]));
        // A discount already on the line wins: a line with 5, 0, 0 and an account with 10, 3, 0
        // ends as 5, 3, 0.
        if (discount.asFloat() == 0)
            discount.setValue((*discounts)[i]);
    }
}

void takeAccountDiscounts(core::Session &session, platform::Dataset &line, const QString &account)
{
    takeAccountDiscounts(line, readAccountDiscounts(session, account));
}

// Overwrites all four fields whatever they held, unlike the discounts. proposePrice calls it with
// NoChange set, so the unit written here does not start another proposal.
void takeLinePrice(platform::Dataset &line, const stock::LinePrice &price)
{
    line.fieldByName(u"FIYAT"_s).setValue(price.price);
    line.fieldByName(u"DOVKOD"_s).setValue(price.currency);
    line.fieldByName(u"BIRIM"_s).setValue(price.unit);
    line.fieldByName(u"ACIKLAMA"_s).setValue(price.description);
}

} // namespace vexa::invoicing
