/*
 * Copies prices from a stored purchase to the stock cards. One query picks the document's lines
 * that are their item's newest purchase and brings each card's sales coefficient; the loop then
 * matches those keys against the lines held in memory and takes the prices from there. The query
 * reads STOKHAR, so the lines must already be written when it runs, and the two sides meet through
 * REFNO alone.
 */
#include "invoicing/slips/cardprices.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "stock/prices/prices.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

void writePurchasePrices(core::Session &s, const platform::Dataset &header, const platform::Dataset &lines,
                         documents::DocumentLink link, parameters::PurchasePriceWritten written)
{
    const QString kind = header.fieldByName(u"FISTURU"_s).asString();
    if (kind != u"Alış"_s || !lines.isActive() || lines.isEmpty())
        return;
    const bool salesPrice = parameters::SalesPriceFromPurchase.read(s);
    // With neither price wanted, this leaves before the query, so a firm that uses neither setting
    // pays nothing for it.
    if (written == parameters::PurchasePriceWritten::None && !salesPrice)
        return;
    // REFNOK 0 keeps derived rows out on both sides. Of two lines of one item on the same day with
    // keys 10 and 11, only 11 passes, so one document writes a card once.
    platform::Query latest(s.DBConn, u"SELECT H.REFNO, S.ALISKATSAYI3 FROM STOKHAR H LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                                     "WHERE H."_s
                                         + documents::linkColumn(link)
                                         + u" = :KEY AND COALESCE(H.REFNOK, 0) = 0 AND H.FIYAT <> 0 "
                                           "AND NOT EXISTS (SELECT 1 FROM STOKHAR L WHERE L.STOKKOD = H.STOKKOD "
                                           "AND L.FISTURU = :FISTURU AND COALESCE(L.REFNOK, 0) = 0 "
                                           "AND (L.TARIH > H.TARIH OR (L.TARIH = H.TARIH AND L.REFNO > H.REFNO))) "
                                           "ORDER BY H.REFNO"_s);
    latest.exec({{u"KEY"_s, header.fieldByName(u"FISNO"_s).asFloat()}, {u"FISTURU"_s, kind}});
    QHash<double, QVariant> coefficientOf;
    while (latest.next())
        coefficientOf.insert(latest.value(0).toDouble(), latest.value(1));
    if (coefficientOf.isEmpty())
        return;
    const int carDec = s.slot<core::Formats>().CarDec;
    const int refno = lines.fieldByName(u"REFNO"_s).index();
    const auto value = [&lines](int recNo, const char *field) {
        return lines.valueAt(recNo, lines.fieldByName(QLatin1String(field)).index());
    };
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        const auto found = coefficientOf.constFind(lines.valueAt(recNo, refno).toDouble());
        // A line the query left out has a newer purchase or a zero price, and its card stays as it
        // is.
        if (found == coefficientOf.cend())
            continue;
        const QString stockCode = value(recNo, "STOKKOD").toString();
        const QString currency = value(recNo, "DOVKOD").toString();
        const double net = value(recNo, "NETFIYATD").toDouble();
        switch (written) {
        case parameters::PurchasePriceWritten::Net:
            stock::StokAlisFiyatYaz(s, stockCode, currency, net);
            break;
        case parameters::PurchasePriceWritten::Gross:
            stock::StokAlisFiyatYaz(s, stockCode, currency, value(recNo, "FIYAT").toDouble());
            break;
        case parameters::PurchasePriceWritten::NetWithVat:
            // A net price of 100 with KDV 18 gives 118, rounded to CarDec decimals.
            stock::StokAlisFiyatYaz(s, stockCode, currency,
                                    core::Yuvarla(carDec, net + net * value(recNo, "KDV").toDouble() / 100));
            break;
        case parameters::PurchasePriceWritten::None:
            break;
        }
        if (salesPrice) {
            bool isNumber = false;
            // The coefficient is text and may carry a decimal comma: "1,25" is read as 1.25, so a
            // net price of 80 gives a sales price of 100.
            const double coefficient = found->toString().replace(u',', u'.').toDouble(&isNumber);
            stock::StokSatisFiyatYaz(s, stockCode, currency, net * (isNumber && coefficient != 0 ? coefficient : 1.0));
        }
    }
}

} // namespace vexa::invoicing
