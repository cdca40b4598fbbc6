/*
 * Finds the default price of a slip line, the purchase price of a stock and the cost of a recipe,
 * and writes prices back to the stock card. Both price lookups end at the stock card: a slip line
 * tries the price lists first, a purchase price the dated purchase entries. Recipe costing
 * recurses through the components and uses the purchase price where a component has no recipe of
 * its own. No price is kept between calls, so a written price is seen by the next lookup that
 * reaches the card.
 */
#include "stock/prices/prices.h"

#include "core/session/session.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "stock/checks/stockchecks.h"
#include "treasury/rates/rates.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTimeZone>

#include <cmath>

namespace vexa::stock {

namespace {

/// Text that binds as text, never as NULL, also when empty.
QString bound(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

/// unitFactorOf as a divisor: a factor of 0 counts as 1.
double unitFactor(core::Session &session, const QString &stock, const QString &unit)
{
    // StokFiyatAl divides by this value, so a 0 would turn the price into infinity or NaN.
    const double factor = unitFactorOf(session, stock, unit);
    return factor != 0 ? factor : 1.0;
}

/// The latest row of the price list side `side` for the customer (empty:
/// the general list), in the unit, or in another one.
enum class UnitMatch { Same, Other };
std::optional<LinePrice> listPrice(core::Session &session, const QString &side, const QString &stock, const QString &customer,
                                   const QString &unit, UnitMatch match)
{
    // COALESCE lets a row with a NULL KODU match the empty customer, which is how the general list
    // is reached.
    QString sql = QStringLiteral("SELECT FIYAT, BIRIM, DOVKOD, ACIKLAMA FROM STOKF WHERE FCINS = :FCINS AND STOKKOD = :STOKKOD "
                                 "AND COALESCE(KODU, '') = :KODU");
    platform::SqlParams params{{QStringLiteral("FCINS"), side}, {QStringLiteral("STOKKOD"), stock}, {QStringLiteral("KODU"), bound(customer)}};
    // With Same and an empty unit no unit filter is added, so the latest row in whatever unit
    // wins. Other always filters, and a row with a NULL unit is compared as an empty one.
    if (match == UnitMatch::Other || !unit.isEmpty()) {
        sql += match == UnitMatch::Same ? QStringLiteral(" AND COALESCE(BIRIM, '') = :BIRIM") : QStringLiteral(" AND COALESCE(BIRIM, '') <> :BIRIM");
        params.append({QStringLiteral("BIRIM"), bound(unit)});
    }
    platform::Query q(session.DBConn, sql + QStringLiteral(" ORDER BY TARIH DESC LIMIT 1"));
    q.exec(params);
    if (!q.next())
        return std::nullopt;
    // The values are matched to LinePrice by position, currency before unit. Both are strings, so
    // swapping them would still compile.
    return LinePrice{q.number(QStringLiteral("FIYAT")), q.text(QStringLiteral("DOVKOD")), q.text(QStringLiteral("BIRIM")),
                     q.text(QStringLiteral("ACIKLAMA"))};
}

/// A converter that looks each currency's rate of a day up once.
class Conversion
{
public:
    Conversion(core::Session &session, const QString &target)
        : m_session(session)
        , m_target(target)
    {
    }

    // Uses the rates of both currencies on the same day: 100 at a source rate of 30 and a target
    // rate of 40 gives 100 * 30 / 40 = 75.
    double operator()(const QString &source, const QDate &day, double amount)
    {
        return amount * rate(source, day) / rate(m_target, day);
    }

private:
    double rate(const QString &code, const QDate &day)
    {
        // The day is part of the key because each purchase entry is converted at its own date.
        const QString key = code + QLatin1Char('|') + day.toString(Qt::ISODate);
        const auto found = m_rates.constFind(key);
        if (found != m_rates.cend())
            return *found;
        const double value = treasury::KurAlYakin(m_session, code, day);
        m_rates.insert(key, value);
        return value;
    }

    core::Session &m_session;
    QString m_target;
    QHash<QString, double> m_rates;
};

// Recursive worker of ReceteMaliyet. The path holds the recipes from the root down to the current
// one, so only a recipe nested inside itself is refused; one used in two separate branches is
// accepted and costed each time.
double cost(core::Session &session, PurchasePrice mode, const QString &recipe, const QString &currency, const QDate &day,
            QStringList &path)
{
    if (path.contains(recipe))
        throw platform::UserError(recipe + QStringLiteral(" reçetesi kendini içeriyor"));
    path << recipe;
    platform::Query lines(session.DBConn, QStringLiteral("SELECT RECETEKOD, STOKKOD, RSTOKKOD, ADET * BCARPAN AS XMIKTAR "
                                                         "FROM RECH WHERE RECETEKOD = :RECETEKOD"));
    lines.exec({{QStringLiteral("RECETEKOD"), recipe}});
    struct Line
    {
        QString recipe, product, component;
        double quantity;
    };
    // The lines are all read before the first is costed, because costing runs further queries and
    // may enter this function again.
    QList<Line> all;
    while (lines.next())
        all.append({lines.text(QStringLiteral("RECETEKOD")), lines.text(QStringLiteral("STOKKOD")),
                    lines.text(QStringLiteral("RSTOKKOD")), lines.number(QStringLiteral("XMIKTAR"))});
    double total = 0;
    for (const Line &line : std::as_const(all)) {
        const QString sub = AltReceteKodu(session, line.recipe, line.product, line.component);
        // A sub-recipe's total serves as the cost of one base unit of the component. Blank depot
        // and shelf make the purchase price span all of them, and false lets entries of the day
        // itself count. For example, 3 units at 2.50 and 2 units of a sub-recipe costing 4 add up
        // to 15.50.
        const double unitCost = sub.isEmpty()
                                    ? AlisFiyatiHesapla(session, mode, line.component, {}, {}, currency, day, false)
                                    : cost(session, mode, sub, currency, day, path);
        total += line.quantity * unitCost;
    }
    // Taking the recipe off again is what allows a sibling branch to use it.
    path.removeLast();
    return total;
}

} // namespace

std::optional<LinePrice> StokFiyatAl(core::Session &session, const QString &customer, const QString &stock, const QString &unit,
                                     const QString &fisTuru)
{
    if (stock.trimmed().isEmpty())
        return std::nullopt;
    static const QStringList purchaseKinds = {QStringLiteral("Alış"), QStringLiteral("İade verilen"), QStringLiteral("Verilen")};
    const bool purchase = purchaseKinds.contains(fisTuru);
    const QString side = purchase ? QStringLiteral("A") : QStringLiteral("S");

    // A row that is found ends the search, even when its price is 0.
    if (auto own = listPrice(session, side, stock, customer, unit, UnitMatch::Same))
        return own;
    // The general list in the wanted unit goes before the customer's price in another unit; the
    // general list is not tried in other units.
    if (auto general = listPrice(session, side, stock, QString(), unit, UnitMatch::Same))
        return general;
    if (auto other = listPrice(session, side, stock, customer, unit, UnitMatch::Other)) {
        const QString wanted = unit.isEmpty() ? other->unit : unit;
        // The price is brought to one base unit and then to the wanted unit: 120 for a unit of
        // factor 12 is 10 per base unit, so 60 for a unit of factor 6. The old unit is needed
        // here, so it is replaced only afterwards.
        other->price = other->price / unitFactor(session, stock, other->unit) * unitFactor(session, stock, wanted);
        other->unit = wanted;
        return other;
    }
    platform::Query card(session.DBConn, QStringLiteral("SELECT GIRFIYAT, GIRPCNS, SATFIYAT, SATPCNS, BIRIM, ACIKLAMA FROM STOK "
                                                        "WHERE STOKKOD = :STOKKOD"));
    card.exec({{QStringLiteral("STOKKOD"), stock}});
    if (!card.next())
        return std::nullopt;
    const QString cardUnit = card.text(QStringLiteral("BIRIM"));
    const QString wanted = unit.isEmpty() ? cardUnit : unit;
    const double price = card.number(purchase ? QStringLiteral("GIRFIYAT") : QStringLiteral("SATFIYAT"));
    // The card's price is for the card's own unit and is rescaled in the same way.
    return LinePrice{price / unitFactor(session, stock, cardUnit) * unitFactor(session, stock, wanted),
                     card.text(purchase ? QStringLiteral("GIRPCNS") : QStringLiteral("SATPCNS")), wanted,
                     card.text(QStringLiteral("ACIKLAMA"))};
}

// Sums the converted values and the base quantities of the selected entries and divides the sums,
// so the average is weighted by quantity: 100 for 10 units and 260 for 20 give 360 / 30 = 12. The
// same loop serves the Last mode, whose query returns at most one row.
double AlisFiyatiHesapla(core::Session &session, PurchasePrice mode, const QString &stock, const QString &depot,
                         const QString &shelf, const QString &currency, const QDate &day, bool beforeOnly)
{
    if (stock.trimmed().isEmpty())
        return 0;
    QString sql = QStringLiteral("SELECT TARIH, NETTUTARD, DOVKOD, MIKTAR * BCARPAN AS MIKTAR FROM STOKHAR "
                                 "WHERE STOKKOD = :STOKKOD AND GC = 'G' AND FISNO > 0 AND FISTURU IN ('Alış', 'Üretim işlem')");
    platform::SqlParams params{{QStringLiteral("STOKKOD"), stock}, {QStringLiteral("TARIH"), platform::civilDateTime(day)}};
    sql += beforeOnly ? QStringLiteral(" AND TARIH < :TARIH") : QStringLiteral(" AND TARIH <= :TARIH");
    if (!depot.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND DEPOKOD = :DEPOKOD");
        params.append({QStringLiteral("DEPOKOD"), depot});
    }
    if (!shelf.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND RAFKODU = :RAFKODU");
        params.append({QStringLiteral("RAFKODU"), shelf});
    }
    if (mode == PurchasePrice::Last)
        sql += QStringLiteral(" ORDER BY TARIH DESC LIMIT 1");
    platform::Query entries(session.DBConn, sql);
    entries.exec(params);
    Conversion convert(session, currency);
    double value = 0;
    double quantity = 0;
    // Tells a stock without entries, which falls back to the card, from one whose entries add up
    // to quantity 0, which gives 0.
    bool any = false;
    while (entries.next()) {
        any = true;
        value += convert(entries.text(QStringLiteral("DOVKOD")), entries.dateTime(QStringLiteral("TARIH")).date(),
                         entries.number(QStringLiteral("NETTUTARD")));
        quantity += entries.number(QStringLiteral("MIKTAR"));
    }
    // In the default rounding mode nearbyint rounds halves to the even neighbour, so 0.125 becomes
    // 0.12.
    if (any)
        return quantity != 0 ? std::nearbyint(value / quantity * 100) / 100 : 0.0;
    platform::Query card(session.DBConn, QStringLiteral("SELECT GIRFIYAT, GIRPCNS FROM STOK WHERE STOKKOD = :STOKKOD"));
    card.exec({{QStringLiteral("STOKKOD"), stock}});
    if (!card.next())
        return 0;
    return treasury::DovizCevir(session, card.text(QStringLiteral("GIRPCNS")), currency, true, session.Bugun,
                      card.number(QStringLiteral("GIRFIYAT")), {});
}

// A NULL AKTIF counts as inactive in each of the conditions. An empty result tells cost() to value
// the component at its purchase price.
QString AltReceteKodu(core::Session &session, const QString &recipe, const QString &product, const QString &component)
{
    return session.DBConn
        .scalar(QStringLiteral("SELECT (SELECT M.RECETEKOD FROM RECM M WHERE COALESCE(M.AKTIF, '') = 'E' "
                               "AND M.STOKKOD = H.RSTOKKOD LIMIT 1) AS YMRECETEKOD "
                               "FROM RECH H WHERE H.STOKKOD = :STOKKOD AND COALESCE(H.AKTIF, '') = 'E' "
                               "AND H.RSTOKKOD IN (SELECT STOKKOD FROM RECM WHERE COALESCE(AKTIF, '') = 'E') "
                               "AND H.RECETEKOD = :RECETEKOD AND H.RSTOKKOD = :RSTOKKOD"),
                {{QStringLiteral("STOKKOD"), product}, {QStringLiteral("RECETEKOD"), recipe}, {QStringLiteral("RSTOKKOD"), component}})
        .toString();
}

double ReceteMaliyet(core::Session &session, PurchasePrice mode, const QString &recipe, const QString &currency, const QDate &day)
{
    // Each call starts with an empty path, so one left partly filled by a thrown error cannot
    // affect the next costing.
    QStringList path;
    return cost(session, mode, recipe, currency, day, path);
}

// Price and currency are written together because AlisFiyatiHesapla converts the one by the other
// when it falls back to the card.
void StokAlisFiyatYaz(core::Session &session, const QString &stock, const QString &currency, double price)
{
    session.DBConn.exec(QStringLiteral("UPDATE STOK SET GIRFIYAT = :GIRFIYAT, GIRPCNS = :GIRPCNS WHERE STOKKOD = :STOKKOD"),
                        {{QStringLiteral("GIRFIYAT"), price}, {QStringLiteral("GIRPCNS"), currency}, {QStringLiteral("STOKKOD"), stock}});
}

// StokFiyatAl reads this pair for slips on the sales side when no price list row was found.
void StokSatisFiyatYaz(core::Session &session, const QString &stock, const QString &currency, double price)
{
    session.DBConn.exec(QStringLiteral("UPDATE STOK SET SATFIYAT = :SATFIYAT, SATPCNS = :SATPCNS WHERE STOKKOD = :STOKKOD"),
                        {{QStringLiteral("SATFIYAT"), price}, {QStringLiteral("SATPCNS"), currency}, {QStringLiteral("STOKKOD"), stock}});
}

} // namespace vexa::stock
