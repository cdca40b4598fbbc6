/*
 * Keeps one release action per source letter and runs it on request, using the database it is
 * handed.
 */
#include "ledger/vouchers/vouchersources.h"

#include "platform/db/database.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

void VoucherSources::add(const QString &letter, const QString &table)
{
    add(letter, [table](platform::Database &db, double voucher) {
        // A table name cannot be a bound parameter, so it is joined into the statement, while the
        // voucher number is bound.
        db.exec(u"UPDATE "_s + table + u" SET MHFISNO = 0 WHERE MHFISNO = :MHFISNO"_s, {{u"MHFISNO"_s, voucher}});
    });
}

void VoucherSources::release(platform::Database &db, const QString &letter, double voucher) const
{
    const auto found = m_releases.constFind(letter);
    if (found != m_releases.cend())
        (*found)(db, voucher);
}

} // namespace vexa::ledger
