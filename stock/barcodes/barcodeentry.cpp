/*
 * Resolves a scanned barcode to its card, unit and factor, then books a quantity of it on a
 * document. The two steps meet only in the ScannedBarcode: the lookup reads the database, the
 * booking touches nothing but the line sink. A caller therefore looks up first and books only when
 * something was found.
 */
#include "stock/barcodes/barcodeentry.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "stock/barcodes/barcodesmessages.h"
#include "stock/lines/documentlinesink.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

std::optional<ScannedBarcode> findScannedBarcode(platform::Database &db, const QString &barcode)
{
    if (barcode.trimmed().isEmpty())
        return std::nullopt;
    // The left join keeps a barcode whose card has no STOK row; KARTBIRIM is then null and the
    // unit can stay empty.
    platform::Query q(db, u"SELECT B.STOKKOD, B.BIRIM, S.BIRIM AS KARTBIRIM FROM STOKBARKOD B "
                          "LEFT OUTER JOIN STOK S ON S.STOKKOD = B.STOKKOD "
                          "WHERE B.STBARKOD = :STBARKOD ORDER BY B.STBARKOD, B.STOKKOD, B.BIRIM"_s);
    q.bind(u"STBARKOD"_s, barcode).exec();
    if (!q.next())
        return std::nullopt;
    ScannedBarcode scanned{.stockCode = q.text(u"STOKKOD"_s).trimmed(), .unit = q.text(u"BIRIM"_s).trimmed()};
    if (scanned.unit.isEmpty())
        scanned.unit = q.text(u"KARTBIRIM"_s).trimmed();
    q.finish();
    platform::Query factor(db, u"SELECT BCARPAN FROM STOKBIRIM WHERE STOKKOD = :STOKKOD AND BIRIM = :BIRIM"_s);
    factor.bind(u"STOKKOD"_s, scanned.stockCode).bind(u"BIRIM"_s, scanned.unit).exec();
    // A unit the card does not list, or one with BCARPAN 0, leaves the factor at its default of 1.
    if (factor.next() && factor.number(u"BCARPAN"_s) != 0)
        scanned.factor = factor.number(u"BCARPAN"_s);
    return scanned;
}

void addScannedBarcode(DocumentLineSink &sink, const QString &barcode, const ScannedBarcode &scanned,
                       double quantity)
{
    if (quantity <= 0)
        throw platform::UserError(messages::QuantityNotPositive);
    if (sink.findLine(scanned.stockCode, scanned.unit)) {
        // Only the quantity changes on a found line: 3 on it and 2 scanned give 5, while its
        // factor and barcode stay as they were.
        sink.setNumber(LineNumber::MIKTAR, sink.number(LineNumber::MIKTAR) + quantity);
    } else {
        sink.appendLine(scanned.stockCode);
        sink.setText(LineText::BIRIM, scanned.unit);
        sink.setNumber(LineNumber::BCARPAN, scanned.factor);
        sink.setText(LineText::STBARKOD, barcode);
        sink.setNumber(LineNumber::MIKTAR, quantity);
    }
    sink.postLine();
    sink.retotal();
}

} // namespace vexa::stock
