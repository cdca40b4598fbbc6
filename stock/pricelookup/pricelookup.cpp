/*
 * Answers a price question for one item with its card, its price in local currency and its
 * balance. A barcode is first turned into a stock code; the card then gives the price and
 * currency, and the rate follows from the currency. Nothing is written, and an unknown code gives
 * an answer with found false.
 */
#include "stock/pricelookup/pricelookup.h"

#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/movements/stockmovement.h"
#include "treasury/rates/rates.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

/// The card of a barcode, none when the firm keeps no barcodes or none is
/// that text.
std::optional<QString> barcodeCard(platform::Database &db, const QString &barcode)
{
    if (!core::TableDictionary::read(db, u"STOKBARKOD"_s).isKnown())
        return std::nullopt;
    // The order makes the answer repeatable when several cards share a barcode: the lowest stock
    // code wins.
    platform::Query q(db, u"SELECT STOKKOD FROM STOKBARKOD WHERE STBARKOD = :STBARKOD ORDER BY STOKKOD LIMIT 1"_s);
    q.bind(u"STBARKOD"_s, barcode).exec();
    if (!q.next())
        return std::nullopt;
    return q.text(u"STOKKOD"_s);
}

} // namespace

PriceLookup StokAra(core::Session &session, LookupBy by, const QString &text)
{
    platform::Database &db = session.DBConn;
    PriceLookup p;
    p.STOKKOD = text;
    if (by == LookupBy::Barcode)
        p.STOKKOD = barcodeCard(db, text).value_or(text);

    platform::Query card(db, u"SELECT CINSI, SATFIYAT, SATPCNS, KDV FROM STOK WHERE STOKKOD = :STOKKOD"_s);
    card.bind(u"STOKKOD"_s, p.STOKKOD).exec();
    if (card.next()) {
        p.found = true;
        p.CINSI = card.text(u"CINSI"_s);
        p.SATFIYAT = card.number(u"SATFIYAT"_s);
        p.SATPCNS = card.text(u"SATPCNS"_s);
        p.KDV = card.number(u"KDV"_s);
    }

    const core::Formats &formats = session.slot<core::Formats>();
    // A third case falls through: a card priced in the local currency keeps the default rate of 1,
    // compared without regard to case or outer spaces.
    if (!p.found)
        p.rate = 0;
    else if (p.SATPCNS.trimmed().compare(formats.DovKod1.trimmed(), Qt::CaseInsensitive) != 0)
        p.rate = core::Yuvarla(formats.CarDec, treasury::KurAlYakin(session, p.SATPCNS.trimmed(), session.Bugun));
    p.localPrice = p.SATFIYAT * p.rate;
    // With a price of 100, a rate of 30 and a KDV of 20, localPrice is 3000 and this gives 3000 ×
    // 1.2 = 3600.
    p.localPriceWithVat = p.localPrice * (p.KDV / 100 + 1);
    p.balance = stockBalance(db, p.STOKKOD).BAKIYE;
    return p;
}

} // namespace vexa::stock
