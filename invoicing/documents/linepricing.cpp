// The line's item, unit, currency and price as they are chosen and as the
// line grid's columns are left.
#include "invoicing/documents/stockdocument.h"

#include "invoicing/documents/linedefaults.h"
#include "invoicing/documents/nochangescope.h"

#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingparameters.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "documents/documentsparameters.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/query.h"
#include "stock/checks/stockchecks.h"
#include "stock/prices/prices.h"
#include "treasury/rates/rates.h"

#include <QDateTime>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Field;
using platform::SqlCondition;

namespace {

/// The columns whose change moves the document's amounts.
const QStringList AmountColumns{u"STOKKOD"_s, u"STOKADI"_s, u"MIKTAR"_s,   u"BIRIM"_s,    u"FIYAT"_s,
                                u"KDV"_s,     u"DOVKUR"_s,  u"DOVKOD"_s,   u"ISKONTO"_s,  u"ISKONTO2"_s,
                                u"ISKONTO3"_s, u"KDVDAH"_s, u"TUTAR"_s};

// Trimmed and without regard to case, so "usd " and "USD" are the same currency.
bool sameCurrency(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QDate dayOf(const Field &field)
{
    return field.asDateTime().date();
}

} // namespace

// Only object code "0052" can work at cost. Where this is true, itemChanged and unitChanged
// propose no list price, and columnLeft fills an empty price from averagePurchaseCost instead.
bool StockDocument::consumptionAtCost() const
{
    return m_opening.objectCode == QLatin1String("0052") && parameters::ConsumptionAtAverageCost.read(m_session);
}

// The rate of `currency` on `day`. 0 stands for "no conversion": it is returned for a blank or
// local currency and also when no rate is found, and columnLeft takes an amount with rate 0 as it
// is.
double StockDocument::lineRate(const QString &currency, const QDate &day) const
{
    if (currency.trimmed().isEmpty() || sameCurrency(currency, m_session.slot<core::Formats>().DovKod1))
        return 0;
    const double rate = treasury::KurAl(m_session, currency, day);
    if (rate != 0)
        return rate;
    // A day without a rate (a weekend) takes the latest one before it.
    platform::Query earlier(m_session.DBConn, u"SELECT SATIS FROM KUR WHERE DOVKOD = :DOVKOD AND TARIH < :TARIH AND "_s
                                                  + treasury::usableRateSql() + u" ORDER BY TARIH DESC"_s);
    // Strictly before the day, because KurAl has already given nothing for the day itself. Newest
    // first, so the first row is the nearest earlier rate: a Saturday without one takes Friday's
    // if there is one.
    earlier.exec({{u"DOVKOD"_s, currency}, {u"TARIH"_s, QDateTime(day, QTime(0, 0), QTimeZone::utc())}});
    return earlier.next() ? earlier.value(0).toDouble() : 0;
}

// Asks the price lists with the header's account and the line's item, unit and kind, and writes
// the answer into the line. itemChanged passes true to take the item's VAT and battery details
// too; unitChanged passes false, so those already on the line stay. Without a price the line is
// left untouched, details included.
void StockDocument::proposePrice(bool takeItemDetails)
{
    platform::Dataset &l = lines;
    const QString stockCode = l.fieldByName(u"STOKKOD"_s).asString();
    const std::optional<stock::LinePrice> price =
        stock::StokFiyatAl(m_session, header.fieldByName(u"KODU"_s).asString(), stockCode,
                           l.fieldByName(u"BIRIM"_s).asString(), l.fieldByName(u"FISTURU"_s).asString());
    if (!price)
        return;
    // While this is set, itemChanged and unitChanged return at once, so the fields written below
    // do not call back into a new proposal.
    const NoChangeScope quiet(NoChange);
    {
        takeLinePrice(l, *price);
        const SqlCondition ofItem = SqlCondition::equals(u"STOKKOD"_s, stockCode);
        if (takeItemDetails) {
            bool number = false;
            // The lookup returns text: "20" gives 20, and a blank or anything that is no whole
            // number gives 0.
            const int vat = core::DegerAl(m_session, u"STOK"_s, u"KDV"_s, ofItem).toInt(&number);
            l.fieldByName(u"KDV"_s).setValue(number ? vat : 0);
            l.fieldByName(u"AKUGUC"_s).setValue(core::DegerAl(m_session, u"STOK"_s, u"AKUGUC"_s, ofItem));
            const double count = core::DegerAl(m_session, u"STOK"_s, u"AKUADET"_s, ofItem).replace(u',', u'.').toDouble(&number);
            l.fieldByName(u"AKUADET"_s).setValue(number ? count : 0.0);
            l.fieldByName(u"BATARYA"_s).setValue(core::DegerAl(m_session, u"STOK"_s, u"KAPASITE"_s, ofItem));
        }
        // A price list typed with VAT gives the net price; a unit's price too.
        if (l.fieldByName(u"KDVDAH"_s).asString() == QLatin1String("E"))
            l.fieldByName(u"FIYAT"_s).setValue(price->price / (1 + l.fieldByName(u"KDV"_s).asFloat() / 100));
    }
}

// Waybills and slips have separate parameters for this, and object code "0052" never takes the
// name.
bool StockDocument::linesTakeItemName() const
{
    return isWaybill() ? parameters::WaybillLineTakesStockName.read(m_session)
                       : m_opening.objectCode != QLatin1String("0052")
                             && documents::parameters::SlipLineTakesStockName.read(m_session);
}

void StockDocument::itemChanged(Field &field)
{
    if (NoChange)
        return;
    const QString stockCode = field.asString();
    // An item missing from the bulk read falls through to the check and the proposal below, like a
    // line typed by hand.
    if (m_bulk) {
        const auto item = m_bulk->items.constFind(stockCode);
        if (item != m_bulk->items.constEnd()) {
            // The source's price, unit, currency and text follow; what it
            // does not give is the item's, as the proposal takes it.
            if (consumptionAtCost())
                return;
            const NoChangeScope quiet(NoChange);
            platform::Dataset &l = lines;
            bool number = false;
            const int vat = item->vat.toString().toInt(&number);
            l.fieldByName(u"KDV"_s).setValue(number ? vat : 0);
            l.fieldByName(u"AKUGUC"_s).setValue(item->batteryPower.toString());
            const double count = item->batteryCount.toString().replace(u',', u'.').toDouble(&number);
            l.fieldByName(u"AKUADET"_s).setValue(number ? count : 0.0);
            l.fieldByName(u"BATARYA"_s).setValue(item->capacity.toString());
            if (m_bulk->takesName)
                l.fieldByName(u"ACIKLAMA"_s).setValue(item->name);
            return;
        }
    }
    // Comes before anything is written to the line, so the price and name steps work with a
    // checked code.
    core::requireCode(m_session, u"STOK"_s, u"STOKKOD"_s, stockCode);
    if (!consumptionAtCost())
        proposePrice(true);
    // Has to follow proposePrice, which writes the price list's text into the same ACIKLAMA; the
    // item's name replaces it.
    if (linesTakeItemName())
        setQuietly(lines, u"ACIKLAMA"_s,
                   core::DegerAl(m_session, u"STOK"_s, u"CINSI"_s, SqlCondition::equals(u"STOKKOD"_s, stockCode)));
    // During a bulk fill this is left to the end of BulkLineFill, which loads the items once for
    // all lines.
    if (!m_bulk)
        loadItems();
}

void StockDocument::unitChanged(Field &)
{
    // A bulk fill's source gives the price after the unit.
    if (NoChange || consumptionAtCost() || m_bulk)
        return;
    proposePrice(false);
}

// The quantity-weighted average price of the item's purchases, in `currency`. Purchases of 10
// units with factor 1 for 100 and 5 units with factor 2 for 140 give 240 / 20 = 12.
double StockDocument::averagePurchaseCost(const QString &stock, const QString &currency) const
{
    platform::Query rows(m_session.DBConn, u"SELECT MIKTAR, BCARPAN, TUTAR, DOVKOD, TARIH FROM STOKHAR WHERE "
                                           u"STOKKOD = :STOKKOD AND GC = 'G' AND FISTURU = :FISTURU AND FISNO > 0"_s);
    rows.exec({{u"STOKKOD"_s, stock}, {u"FISTURU"_s, u"Alış"_s}});
    double quantity = 0;
    double amount = 0;
    while (rows.next()) {
        quantity += rows.value(0).toDouble() * rows.value(1).toDouble();
        // Each purchase is converted with its own date, so older purchases do not take today's
        // rate.
        amount += treasury::DovizCevir(m_session, rows.value(3).toString(), currency, true,
                                       rows.value(4).toDateTime().date(), rows.value(2).toDouble(), {});
    }
    // Without purchases, or with a total quantity that is not positive, the cost is 0 and no
    // division takes place.
    return quantity > 0 ? amount / quantity : 0;
}

// Remembers the VAT flag as it was on entering the column, so columnLeft can tell a change to "E"
// from an "E" that was already there.
void StockDocument::columnEntered(const QString &field)
{
    if (field == QLatin1String("KDVDAH") && lines.isActive() && !lines.isEmpty())
        FcKdvDahGiris = lines.fieldByName(u"KDVDAH"_s).asString();
}

// Completes the line when a grid column is left: each group of columns has its own branch, and the
// columns that move amounts end in retotal. An inactive or empty line set is ignored.
void StockDocument::columnLeft(const QString &field)
{
    platform::Dataset &l = lines;
    if (!l.isActive() || l.isEmpty())
        return;
    const core::Formats &formats = m_session.slot<core::Formats>();
    // Puts the line into edit, writes the flag back trimmed and in capitals (" e" becomes "E") and
    // tells whether it is "E" or "H". A blank takes the given default: empty for KDVDAH, which is
    // not valid, and "H" for GARANTI. Posting is left to the caller.
    const auto yesOrNo = [&](const QString &name, const QString &blank) {
        l.edit();
        Field &flag = l.fieldByName(name);
        const QString value = flag.asString().trimmed().toUpper();
        flag.setValue(value.isEmpty() ? blank : value);
        return flag.asString() == QLatin1String("E") || flag.asString() == QLatin1String("H");
    };

    if (field == QLatin1String("STOKKOD") || field == QLatin1String("STOKADI") || field == QLatin1String("KDVDAH")) {
        const bool flagValid = yesOrNo(u"KDVDAH"_s, QString());
        // The flag is tidied for the item columns too, but an invalid one is refused only when its
        // own column is left, so an item can be chosen before the flag is filled.
        if (field == QLatin1String("KDVDAH") && !flagValid) {
            releaseControls(l);
            core::refuse(m_session, messages::YesOrNo);
        }
        const QString stockCode = l.fieldByName(u"STOKKOD"_s).asString();
        platform::Query card(m_session.DBConn, u"SELECT BIRIM, SATPCNS, GIRPCNS, MALPCNS FROM STOK WHERE STOKKOD = :STOKKOD"_s);
        card.exec({{u"STOKKOD"_s, stockCode}});
        const bool found = card.next();
        // An unknown item yields empty strings, so the defaults below need no check of their own.
        const auto cardValue = [&](int i) { return found ? card.value(i).toString() : QString(); };
        {
        const NoChangeScope quiet(NoChange);
        if (l.fieldByName(u"BIRIM"_s).asString().trimmed().isEmpty())
            l.fieldByName(u"BIRIM"_s).setValue(cardValue(0));
        Field &currency = l.fieldByName(u"DOVKOD"_s);
        Field &price = l.fieldByName(u"FIYAT"_s);
        // The currency is settled before the price, because averagePurchaseCost converts into it.
        if (consumptionAtCost()) {
            if (currency.asString().trimmed().isEmpty())
                currency.setValue(cardValue(3));
            if (price.asFloat() == 0)
                price.setValue(averagePurchaseCost(stockCode, currency.asString()));
        } else if (currency.asString().trimmed().isEmpty()) {
            // GC "G" on the header picks GIRPCNS, anything else SATPCNS. A currency already on the
            // line is kept.
            currency.setValue(cardValue(header.fieldByName(u"GC"_s).asString() == QLatin1String("G") ? 2 : 1));
        }
        // Takes the VAT out only when the flag has just become "E": 118 at 18 percent becomes 100.
        // Without the comparison with FcKdvDahGiris, each pass through the column would lower the
        // price again.
        if (price.asFloat() != 0 && field == QLatin1String("KDVDAH") && l.fieldByName(u"KDVDAH"_s).asString() == QLatin1String("E")
            && FcKdvDahGiris != QLatin1String("E")) {
            price.setValue(price.asFloat() / (1 + l.fieldByName(u"KDV"_s).asFloat() / 100));
            // Leaving the column again divides no more.
            FcKdvDahGiris = u"E"_s;
        }
        // Comes after the currency, which decides the rate. A rate already on the line is kept.
        if (l.fieldByName(u"DOVKUR"_s).asFloat() == 0)
            l.fieldByName(u"DOVKUR"_s).setValue(lineRate(currency.asString(), dayOf(l.fieldByName(u"TARIH"_s))));
        }
        l.post();
    } else if (field == QLatin1String("DOVKOD")) {
        const QString currency = l.fieldByName(u"DOVKOD"_s).asString();
        const double rate = l.fieldByName(u"DOVKUR"_s).asFloat();
        const bool local = sameCurrency(currency, formats.DovKod1);
        // A local line carries rate 0, so a leftover rate is cleared; a foreign line without a
        // rate gets that of its own date. In other cases the line is not put into edit.
        if (rate != 0 && local) {
            l.edit();
            setQuietly(l, u"DOVKUR"_s, 0);
            l.post();
        } else if (rate == 0 && !local) {
            l.edit();
            setQuietly(l, u"DOVKUR"_s, lineRate(currency, dayOf(l.fieldByName(u"TARIH"_s))));
            l.post();
        }
    } else if (field == QLatin1String("MIKTAR") && (!isWaybill() || m_fisTuru == u"Satış"_s)) {
        // Warns only: the save repeats the check and stops there. A waybill
        // warns on sales only.
        stock::StokBakiyeKontrol(m_session, l.fieldByName(u"STOKKOD"_s).asString(), l.fieldByName(u"DEPOKOD"_s).asString(),
                                 l.fieldByName(u"RAFKODU"_s).asString(), l.fieldByName(u"REFNO"_s).asFloat(),
                                 l.fieldByName(u"MIKTAR"_s).asFloat(), l.fieldByName(u"BCARPAN"_s).asFloat(),
                                 l.fieldByName(u"GC"_s).asString(), stock::StopNotice::Add);
    } else if (field == QLatin1String("GARANTI")) {
        // Declared outside the block so that NoChange is restored before the refusal or the post.
        bool valid = false;
        {
            const NoChangeScope quiet(NoChange);
            valid = yesOrNo(u"GARANTI"_s, u"H"_s);
        }
        if (!valid) {
            releaseControls(l);
            core::refuse(m_session, messages::YesOrNo);
        }
        l.post();
    } else if (field == QLatin1String("SISNO")) {
        const QString system = l.fieldByName(u"SISNO"_s).asString();
        // The lookup returns the number it searched for when the system exists, so a different
        // result means there is none. A blank is accepted.
        if (!system.trimmed().isEmpty()
            && core::DegerAl(m_session, u"TEKNIKT"_s, u"SISNO"_s, SqlCondition::equals(u"SISNO"_s, system)) != system) {
            releaseControls(l);
            core::refuse(m_session, messages::NoSuchSystem);
        }
    } else if (field == QLatin1String("TUTAR") && l.fieldByName(u"MIKTAR"_s).asFloat() > 0) {
        // A typed amount sets the price backwards: 150 for a quantity of 4 gives 37.5. The
        // condition on MIKTAR keeps the division from meeting a zero.
        const platform::HeldControls held(l);
        l.edit();
        const double amount = l.fieldByName(u"TUTAR"_s).asFloat();
        const double rate = l.fieldByName(u"DOVKUR"_s).asFloat();
        setQuietly(l, u"FIYAT"_s, amount / l.fieldByName(u"MIKTAR"_s).asFloat());
        // The local amount is rounded to CarDec decimals: 100 at rate 32.5 gives 3250, and with
        // rate 0 the amount counts as local and stays 100.
        setQuietly(l, u"TUTARTL"_s, core::Yuvarla(formats.CarDec, rate != 0 ? amount * rate : amount));
        l.post();
    }
    // Runs after the branches have posted, so the totals include what they wrote. GARANTI and
    // SISNO are not among these columns and leave the totals alone.
    if (AmountColumns.contains(field))
        retotal();
}

} // namespace vexa::invoicing
