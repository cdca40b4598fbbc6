/*
 * Loads one cheque or note and its history into two datasets supplied by the caller. The family
 * selects the tables, and both queries then have the same shape for cheques and notes. The item is
 * read first, because its presence decides what the movement query looks for and what is returned.
 */
#include "treasury/cheques/portfolioitem.h"

#include "core/session/session.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "treasury/cheques/chequestates.h"
#include "treasury/cheques/portfoliotables.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

using platform::FieldType;

bool readPortfolioItem(core::Session &session, PortfolioFamily family, double erefno, platform::MemoryDataset &item,
                       platform::MemoryDataset &movements)
{
    const PortfolioTables tables = portfolioTables(family);
    // Old rows and fields are removed first, so the same datasets can be reused for another item
    // or family.
    item.close();
    item.clearFields();
    item.addField(u"EREFNO"_s, FieldType::Float);
    for (const QString &name : {u"BKODU"_s, u"BANKA"_s, u"BORCLU"_s, u"SUBE"_s, u"HESAPNO"_s, u"CEKNO"_s})
        item.addField(name, FieldType::Text, 50);
    item.addField(u"VADE"_s, FieldType::DateTime);
    item.addField(u"TUTAR"_s, FieldType::Float);
    item.addField(u"TUTARTL"_s, FieldType::Float);
    item.addField(u"DOVKOD"_s, FieldType::Text, 3);
    platform::Query q(session.DBConn, u"SELECT EREFNO, BKODU, BANKA, BORCLU, SUBE, HESAPNO, CEKNO, VADE, TUTAR, TUTARTL, "
                                      "DOVKOD FROM "_s
                                          + tables.items + u" WHERE EREFNO = :EREFNO"_s);
    q.exec({{u"EREFNO"_s, erefno}});
    item.openOn(q);

    movements.close();
    movements.clearFields();
    movements.addField(u"EREFNO"_s, FieldType::Float);
    movements.addField(u"BOREFNO"_s, FieldType::Float);
    movements.addField(u"TARIH"_s, FieldType::DateTime);
    movements.addField(u"KODU"_s, FieldType::Text, 20);
    movements.addField(u"BKODU"_s, FieldType::Text, 15);
    movements.addField(u"ISLEMTUR"_s, FieldType::Text, 2);
    // The 19 characters match the longest state texts, such as "Bankada karşılıksız".
    movements.addField(u"CEKDURUM"_s, FieldType::Text, 19);
    // Party, date and kind come from the voucher, not from the movement, and the inner join leaves
    // out a movement whose voucher does not exist. Within one voucher, EHREFNO sets the order.
    platform::Query m(session.DBConn, u"SELECT B.EREFNO, C.BOREFNO, C.TARIH, C.KODU, C.BKODU, C.ISLEMTUR, "_s
                                          + CekDurumSql(u"C.ISLEMTUR"_s, u"CEKDURUM"_s) + u" FROM "_s + tables.movements
                                          + u" B JOIN "_s + tables.vouchers
                                          + u" C ON C.BOREFNO = B.BOREFNO WHERE B.EREFNO = :EREFNO "
                                            "ORDER BY C.BOREFNO, B.EHREFNO"_s);
    // For a missing item -1 is bound instead of the number, so movements left under that number
    // are not shown; the query still runs, and the dataset opens with its fields.
    m.exec({{u"EREFNO"_s, item.isEmpty() ? -1.0 : erefno}});
    movements.openOn(m);
    return !item.isEmpty();
}

} // namespace vexa::treasury
