/*
 * Reads stock cards (STOK) and equivalent products (STOKR) through bound queries and copies them
 * into the worksheet line being edited. The two halves meet in std::optional: a read that finds no
 * row gives none, and the write functions turn none into empty texts and zeros, so a read result
 * can be passed straight on and clears what a former product left. The write functions neither
 * open the line for editing nor post it, so the caller does both around them.
 */
#include "quotations/tools/worksheet/worksheetstock.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

// The select list both STOKR queries share; equivalentOf reads these columns by name, so the two
// change together.
const QString EquivalentColumns = u"KODU, RSTOKKOD, CINSI, SATFIYAT, STOKKOD"_s;

// Fills StockEquivalent by position: the order here must stay that of the struct's members.
StockEquivalent equivalentOf(const platform::Query &q)
{
    return {q.text(u"KODU"_s), q.text(u"RSTOKKOD"_s), q.text(u"CINSI"_s), q.number(u"SATFIYAT"_s), q.text(u"STOKKOD"_s)};
}

void set(platform::Dataset &line, const QString &field, const QVariant &value)
{
    line.fieldByName(field).setValue(value);
}

} // namespace

std::optional<WorksheetStock> readWorksheetStock(platform::Database &db, const QString &code)
{
    platform::Query q(db, u"SELECT STOKKOD, CINSI, SATFIYAT, SATFIYAT1, SATFIYAT2, SATPCNS, BIRIM, KSAYFANO, UBBNO "
                          "FROM STOK WHERE STOKKOD = :STOKKOD"_s);
    q.bind(u"STOKKOD"_s, code).exec();
    if (!q.next())
        return std::nullopt;
    return WorksheetStock{q.text(u"STOKKOD"_s),   q.text(u"CINSI"_s),  q.number(u"SATFIYAT"_s),
                          q.number(u"SATFIYAT1"_s), q.number(u"SATFIYAT2"_s), q.text(u"SATPCNS"_s),
                          q.text(u"BIRIM"_s),     q.text(u"KSAYFANO"_s), q.text(u"UBBNO"_s)};
}

QList<StockEquivalent> equivalentsOf(platform::Database &db, const QString &code, int count, const QString &except)
{
    // COALESCE keeps the rows without a product code: NULL <> :HARIC is not true in SQL, so they
    // would drop out of the list.
    const QString others = except.isEmpty() ? QString() : u" AND COALESCE(RSTOKKOD, '') <> :HARIC"_s;
    platform::Query q(db, u"SELECT "_s + EquivalentColumns + u" FROM STOKR WHERE COALESCE(STOKKOD, '') = :STOKKOD"_s + others
                              + u" ORDER BY REFNO LIMIT :SAYI"_s);
    q.bind(u"STOKKOD"_s, code).bind(u"SAYI"_s, count);
    // Bound under the condition that put :HARIC into the text, so placeholder and value come and
    // go together.
    if (!except.isEmpty())
        q.bind(u"HARIC"_s, except);
    q.exec();
    QList<StockEquivalent> found;
    while (q.next())
        found << equivalentOf(q);
    return found;
}

std::optional<StockEquivalent> equivalentNamed(platform::Database &db, const QString &code)
{
    platform::Query q(db, u"SELECT "_s + EquivalentColumns
                              + u" FROM STOKR WHERE COALESCE(RSTOKKOD, '') = :RSTOKKOD ORDER BY REFNO LIMIT 1"_s);
    q.bind(u"RSTOKKOD"_s, code).exec();
    if (!q.next())
        return std::nullopt;
    return equivalentOf(q);
}

void writeStock(platform::Dataset &line, const std::optional<WorksheetStock> &stock, bool withCode)
{
    const WorksheetStock card = stock.value_or(WorksheetStock{});
    // Without withCode the line keeps the STOKKOD it has, even when no card was found and the
    // other fields are emptied.
    if (withCode)
        set(line, u"STOKKOD"_s, card.STOKKOD);
    set(line, u"STOKADI"_s, card.CINSI);
    set(line, u"SATFIYAT"_s, card.SATFIYAT);
    set(line, u"SATFIYAT1"_s, card.SATFIYAT1);
    set(line, u"SATFIYAT2"_s, card.SATFIYAT2);
    set(line, u"SATPCNS"_s, card.SATPCNS);
    set(line, u"BIRIM"_s, card.BIRIM);
    set(line, u"KSAYFANO"_s, card.KSAYFANO);
    set(line, u"UBBNO"_s, card.UBBNO);
}

void writeEquivalent(platform::Dataset &line, int slot, const std::optional<StockEquivalent> &equivalent)
{
    const StockEquivalent e = equivalent.value_or(StockEquivalent{});
    // The slot number completes the field names: slot 2 writes RKODU2, RSTOKKOD2, RSATFIYAT2 and
    // RSTOKADI2. It is not checked here, so callers keep it within 1 and EquivalentSlots.
    const QString n = QString::number(slot);
    set(line, u"RKODU"_s + n, e.KODU);
    set(line, u"RSTOKKOD"_s + n, e.RSTOKKOD);
    set(line, u"RSATFIYAT"_s + n, e.SATFIYAT);
    set(line, u"RSTOKADI"_s + n, e.CINSI);
}

} // namespace vexa::quotations
