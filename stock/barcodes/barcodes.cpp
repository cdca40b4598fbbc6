/*
 * Answers questions about a card's units and barcodes and builds the rows its barcode labels print
 * from. The label rows join the card's own columns with one barcode, either typed or the card's
 * first, and repeat that record for each copy.
 */
#include "stock/barcodes/barcodes.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

bool isUnitOfCard(platform::Database &db, const QString &stockCode, const QString &unit)
{
    platform::Query q(db, u"SELECT COUNT(*) FROM STOKBIRIM WHERE STOKKOD = :STOKKOD AND BIRIM = :BIRIM"_s);
    q.bind(u"STOKKOD"_s, stockCode).bind(u"BIRIM"_s, unit).exec();
    return q.next() && q.value(0).toLongLong() > 0;
}

// Looks at the movement lines of every card, since the barcode alone is compared.
bool isBarcodeUsed(platform::Database &db, const QString &barcode)
{
    platform::Query q(db, u"SELECT COUNT(*) FROM STOKHAR WHERE STBARKOD = :STBARKOD"_s);
    q.bind(u"STBARKOD"_s, barcode).exec();
    return q.next() && q.value(0).toLongLong() > 0;
}

CardBarcode firstBarcode(platform::Database &db, const QString &stockCode)
{
    platform::Query q(db, u"SELECT STBARKOD, ACIKLAMA FROM STOKBARKOD WHERE STOKKOD = :STOKKOD ORDER BY STBARKOD LIMIT 1"_s);
    q.bind(u"STOKKOD"_s, stockCode).exec();
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

void barcodeLabelRows(platform::Database &db, const QString &stockCode, const QString &typedBarcode, int copies,
                      platform::MemoryDataset &rows)
{
    // Every column of STOK is taken, so a layout can print any of them. The left join keeps a card
    // whose sales currency has no DOVIZ row, with DOVADI null.
    platform::QueryDataset card(db);
    card.setSql(u"SELECT S.*, D.DOVADI FROM STOK S LEFT JOIN DOVIZ D ON D.DOVKOD = S.SATPCNS WHERE S.STOKKOD = :STOKKOD"_s,
                {{u"STOKKOD"_s, stockCode}});
    card.open();

    // A typed barcode is not looked up, hence its empty description. Only a truly empty text falls
    // back to the card's first barcode, so callers trim it beforehand.
    const CardBarcode printed = typedBarcode.isEmpty() ? firstBarcode(db, stockCode) : CardBarcode{typedBarcode, {}};

    rows.close();
    rows.clearFields();
    // The card's fields come first and in the same order, which lets the copy loop below carry
    // values over by index.
    for (int i = 0; i < card.fieldCount(); ++i)
        rows.addField(card.field(i).name(), card.field(i).type(), card.field(i).size());
    rows.addField(u"STBARKOD"_s, platform::FieldType::Text, 50);
    rows.addField(u"XSTACIKLAMA"_s, platform::FieldType::Text, 100);
    rows.open();
    // For an unknown card the dataset stays open with its columns but no rows; barcodeLabelPages
    // tells a missing card by that.
    if (card.isEmpty())
        return;
    // A count of 0 or less adds no rows, so the caller has to ensure at least one.
    for (int copy = 0; copy < copies; ++copy) {
        rows.append();
        for (int i = 0; i < card.fieldCount(); ++i)
            rows.field(i).setValue(card.field(i).value());
        rows.fieldByName(u"STBARKOD"_s).setValue(printed.barcode);
        rows.fieldByName(u"XSTACIKLAMA"_s).setValue(printed.description);
        rows.post();
    }
}

} // namespace vexa::stock
