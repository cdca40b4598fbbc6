/*
 * Compares a line's net price with the floor price on its stock card and warns or refuses when it
 * is lower. The exits that need no query on the card come first, and a rate is converted only when
 * the currencies differ.
 */
#include "core/checks/floorprice.h"

#include "core/checks/checkmode.h"
#include "core/messages/messageservice.h"
#include "core/rates/rates.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/db/query.h"

namespace vexa::core {

bool DipFiyatKontrol(Session &session, const QString &stockCode, const QString &lineCurrency,
                     const QString &direction, double netPriceLocal, double netPriceInLineCurrency, const QDate &day)
{
    if (direction == QLatin1String("G"))
        return true;
    const CheckMode mode = checkMode(session, QStringLiteral("STK_DIPFIYAT_KO"));
    if (mode == CheckMode::Off)
        return true;
    platform::Query q(session.DBConn, QStringLiteral("SELECT DIPFIYAT, SATPCNS FROM STOK WHERE STOKKOD = :STOKKOD"));
    q.bind(QStringLiteral("STOKKOD"), stockCode).exec();
    if (!q.next())
        return true;
    double floor = q.number(QStringLiteral("DIPFIYAT"));
    const QString floorCurrency = q.text(QStringLiteral("SATPCNS"));
    double price = netPriceInLineCurrency;
    // Both sides have to be in one currency. With a floor of 10 in a foreign currency at a rate of
    // 30, the local price is held against 300, so 290 is too low.
    if (floorCurrency != lineCurrency) {
        price = netPriceLocal;
        const QString local = session.slot<Formats>().DovKod1;
        // A card without a price currency keeps its floor in the local one.
        const bool isLocal = floorCurrency.trimmed().isEmpty()
            || floorCurrency.trimmed().compare(local.trimmed(), Qt::CaseInsensitive) == 0;
        if (!isLocal)
            floor = DovizCevir(session, floorCurrency, local, true, day, floor, FrozenRates());
    }
    // A floor of 0 or less means none is set, and a price equal to the floor passes.
    if (floor <= 0 || floor <= price)
        return true;
    UyariGoster(QStringLiteral("Stok Kod: ") + stockCode + QStringLiteral("\r\n İlgili fiyat dip fiyatın altındadır"));
    return mode == CheckMode::Warn;
}

} // namespace vexa::core
