/*
 * Tests the net price of an outgoing line against the floor kept on the stock card and tells the
 * user when it is too low. The cheap exits come first: the direction, then the parameter, then a
 * missing card, each of which passes the line. Only then is a common currency chosen for floor and
 * price.
 */
#include "stock/checks/floorprice.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/db/query.h"
#include "stock/stockmessages.h"
#include "stock/stockparameters.h"
#include "treasury/rates/rates.h"

namespace vexa::stock {

bool DipFiyatKontrol(core::Session &session, const QString &stockCode, const QString &lineCurrency,
                     const QString &direction, double netPriceLocal, double netPriceInLineCurrency, const QDate &day)
{
    if (direction == QLatin1String("G"))
        return true;
    const core::CheckMode mode = parameters::FloorPriceCheck.read(session);
    if (mode == core::CheckMode::Off)
        return true;
    platform::Query q(session.DBConn, QStringLiteral("SELECT DIPFIYAT, SATPCNS FROM STOK WHERE STOKKOD = :STOKKOD"));
    q.bind(QStringLiteral("STOKKOD"), stockCode).exec();
    if (!q.next())
        return true;
    double floor = q.number(QStringLiteral("DIPFIYAT"));
    const QString floorCurrency = q.text(QStringLiteral("SATPCNS"));
    double price = netPriceInLineCurrency;
    if (floorCurrency != lineCurrency) {
        price = netPriceLocal;
        const QString local = session.slot<core::Formats>().DovKod1;
        // A card without a price currency keeps its floor in the local one.
        const bool isLocal = floorCurrency.trimmed().isEmpty()
            || floorCurrency.trimmed().compare(local.trimmed(), Qt::CaseInsensitive) == 0;
        // A floor of 10 that converts to 300 is held against netPriceLocal, so 290 is too low; a
        // floor already in local currency stays as read.
        if (!isLocal)
            floor = treasury::DovizCevir(session, floorCurrency, local, true, day, floor, treasury::FrozenRates());
    }
    if (floor <= 0 || floor <= price)
        return true;
    core::UyariGoster(messages::StockCode + stockCode + QStringLiteral("\r\n İlgili fiyat dip fiyatın altındadır"));
    // The message appears in both modes, but only Warn lets the line through.
    return mode == core::CheckMode::Warn;
}

} // namespace vexa::stock
