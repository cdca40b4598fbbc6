/*
 * Lists the ledger lines of a cost centre and the codes under it for a date range. The filter
 * grows condition by condition, each carrying its own parameters, so one bind call covers
 * whichever of the optional limits were added.
 */
#include "ledger/reports/costcentrestatement.h"

#include "ledger/chart/codetrees.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

QList<CostCentreStatementLine> costCentreStatement(platform::Database &db, const CostCentreStatementRange &range)
{
    // Both dates are inclusive and compared with their time of day, so lines later on the last day
    // than `to` are left out.
    platform::SqlCondition where = subtreeCondition(u"MASMERKOD"_s, range.code.trimmed())
                                   && platform::SqlCondition(u"TARIH >= :TARIH1 AND TARIH <= :TARIH2"_s,
                                                             {{u"TARIH1"_s, range.from}, {u"TARIH2"_s, range.to}});
    if (!range.accountFrom.trimmed().isEmpty())
        where = where && platform::SqlCondition(u"HESAPKODU >= :Fromkod"_s, {{u"Fromkod"_s, range.accountFrom.trimmed()}});
    if (!range.accountTo.trimmed().isEmpty())
        where = where && platform::SqlCondition(u"HESAPKODU <= :Tokod"_s, {{u"Tokod"_s, range.accountTo.trimmed()}});
    // COALESCE keeps lines without a type: a null compared with '55' is neither true nor false,
    // and WHERE would drop them.
    if (!range.specialVouchers)
        where = where && platform::SqlCondition(u"COALESCE(FISTURU, '') <> '55'"_s);
    // REFNO settles the order within a voucher; the printed running balance follows the order of
    // this list.
    platform::Query q(db, u"SELECT TARIH, FISNO, FISTURU, HESAPKODU, MASMERKOD, ACIKLAMA, DOVKOD, BORCTL, ALACAKTL FROM MHFISH"_s
                              + where.where() + u" ORDER BY TARIH, FISNO, REFNO"_s);
    q.bind(where.params()).exec();
    QList<CostCentreStatementLine> lines;
    while (q.next())
        lines << CostCentreStatementLine{.TARIH = q.dateTime(u"TARIH"_s),
                                         .FISNO = q.number(u"FISNO"_s),
                                         .FISTURU = q.text(u"FISTURU"_s),
                                         .HESAPKODU = q.text(u"HESAPKODU"_s),
                                         .MASMERKOD = q.text(u"MASMERKOD"_s),
                                         .ACIKLAMA = q.text(u"ACIKLAMA"_s),
                                         .DOVKOD = q.text(u"DOVKOD"_s),
                                         .BORCTL = q.number(u"BORCTL"_s),
                                         .ALACAKTL = q.number(u"ALACAKTL"_s)};
    return lines;
}

} // namespace vexa::ledger
