/*
 * Keeps an optional item's fields consistent while it is edited and checks it before it is saved.
 * The caller reads the quotation once, passes it to setQuotation and binds the handlers; from then
 * on a new stock code brings in price, currency, unit and description, and a change of quantity,
 * price or currency leads to TutarTlHesap. The flag m_writing is shared by these rules: it is set
 * while they write fields, so that their own writes don't start the handlers again.
 */
#include "quotations/tools/optional/optionalitems.h"

#include "quotations/save/saveparameters.h"

#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "stock/prices/prices.h"

#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// The kind whose side the price lookup reads: the sales prices, whatever
/// the quotation's direction.
const QString PriceKind = u"Satış"_s;
const QString StockCodeRequired = u"Stok kodu giriniz"_s;

} // namespace

// When no header is found, the result keeps its defaults apart from the key: an empty account, an
// invalid date and default rates.
OptionalItemQuotation readOptionalItemQuotation(core::Session &session, double fisno)
{
    OptionalItemQuotation quotation;
    quotation.nFisNo = fisno;
    platform::Query q(session.DBConn, u"SELECT KODU, TARIH, USDDOVKUR, EURODOVKUR, STERLINDOVKUR, YENDOVKUR FROM TEKLIF "
                                      "WHERE FISNO = :FISNO"_s);
    q.bind(u"FISNO"_s, fisno).exec();
    if (q.next()) {
        quotation.cKodu = q.text(u"KODU"_s).trimmed();
        quotation.dTarih = q.dateTime(u"TARIH"_s).date();
        // Filled by position, so the order of the currencies must stay that of
        // treasury::FrozenRates.
        quotation.rates = {q.number(u"USDDOVKUR"_s), q.number(u"EURODOVKUR"_s), q.number(u"STERLINDOVKUR"_s),
                           q.number(u"YENDOVKUR"_s)};
    }
    return quotation;
}

OptionalItemRules::OptionalItemRules(core::Session &session, platform::Dataset &item)
    : m_session(session)
    , m_item(item)
{
}

// The handlers capture this object, so it must live for as long as the record's fields can change.
void OptionalItemRules::bindFields()
{
    m_item.fieldByName(u"STOKKOD"_s).setOnChange([this](platform::Field &) {
        if (!m_writing)
            stockChanged();
    });
    for (const QString &name : {u"MIKTAR"_s, u"FIYAT"_s, u"DOVKOD"_s})
        m_item.fieldByName(name).setOnChange([this](platform::Field &) {
            if (!m_writing)
                TutarTlHesap();
        });
}

void OptionalItemRules::newItem()
{
    // Keeps the starting values from setting off the handlers of DOVKOD and MIKTAR, which would
    // compute amounts from a half-filled record.
    const QScopedValueRollback writing(m_writing, true);
    m_item.fieldByName(u"REFNO"_s).setValue(core::NoAl(m_session, u"TEKHAROPREFNO"_s, u"TEKHAROP"_s, u"REFNO"_s));
    m_item.fieldByName(u"FISNO"_s).setValue(m_quotation.nFisNo);
    m_item.fieldByName(u"DOVKOD"_s).setValue(m_session.slot<core::Formats>().DovKod1);
    m_item.fieldByName(u"MIKTAR"_s).setValue(1);
    m_item.fieldByName(u"TUTAR"_s).setValue(0);
    m_item.fieldByName(u"TUTARTL"_s).setValue(0);
}

void OptionalItemRules::stockChanged()
{
    const std::optional<stock::LinePrice> price =
        stock::StokFiyatAl(m_session, m_quotation.cKodu, m_item.fieldByName(u"STOKKOD"_s).asString().trimmed(),
                           m_item.fieldByName(u"BIRIM"_s).asString().trimmed(), PriceKind);
    // Leaving here also skips the amounts, which stay as they were for the price and quantity
    // already in the row.
    if (!price)
        return;
    {
        // Without this, writing FIYAT would recompute at once with the old currency still in
        // DOVKOD. The amounts are computed once, after the block, when all four fields are in
        // place.
        const QScopedValueRollback writing(m_writing, true);
        m_item.fieldByName(u"FIYAT"_s).setValue(price->price);
        m_item.fieldByName(u"DOVKOD"_s).setValue(price->currency);
        m_item.fieldByName(u"BIRIM"_s).setValue(price->unit);
        m_item.fieldByName(u"ACIKLAMA"_s).setValue(price->description);
    }
    TutarTlHesap();
}

// A price of 10 and a quantity of 3 give TUTAR 30. In the local currency TUTARTL is 30 too; in
// another it is the converted 30, so 975.456 is stored as 975.46 when CarDec is 2. TUTAR itself
// isn't rounded.
void OptionalItemRules::TutarTlHesap()
{
    // Puts back the earlier value on leaving and doesn't simply clear it, so the method can also
    // be called while another rule is writing.
    const QScopedValueRollback writing(m_writing, true);
    const double amount = m_item.fieldByName(u"FIYAT"_s).asFloat() * m_item.fieldByName(u"MIKTAR"_s).asFloat();
    const QString currency = m_item.fieldByName(u"DOVKOD"_s).asString();
    m_item.fieldByName(u"TUTAR"_s).setValue(amount);
    const double local =
        treasury::isLocalCurrency(m_session, currency)
            ? amount
            : core::Yuvarla(m_session.slot<core::Formats>().CarDec,
                            treasury::DovizCevir(m_session, currency, m_session.slot<core::Formats>().DovKod1, false,
                                                 m_quotation.dTarih, amount, m_quotation.rates));
    m_item.fieldByName(u"TUTARTL"_s).setValue(local);
}

// Expects to run before the record is posted, since it still writes to the item. A refusal leaves
// by exception, so the steps after it don't run.
void OptionalItemRules::checkBeforeSave(QObject *sender)
{
    const QString code = m_item.fieldByName(u"STOKKOD"_s).asString().trimmed();
    // An empty code is refused here just when the parameter asks for one; otherwise it goes on to
    // requireCode like any other.
    if (code.isEmpty() && parameters::LinesNeedStockCode.read(m_session))
        core::refuse(m_session, StockCodeRequired);
    core::requireCode(m_session, u"STOK"_s, u"STOKKOD"_s, code, {}, QString(), sender);
    // Recomputed last, so the saved amounts fit the price, quantity and currency as they stand
    // after the checks.
    TutarTlHesap();
}

} // namespace vexa::quotations
