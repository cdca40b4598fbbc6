/*
 * Books the opening quantity of a stock card as one purchase movement. book reads the card back
 * from STOK, settles the exchange rate, fills an in-memory STOKHAR record and passes it to
 * ManualMovement, which computes the amounts, checks the record and writes it in the caller's
 * transaction. Private keeps the record and the movement object between calls, so one object
 * serves a whole run of cards. The card must be stored before the call, as an unknown code books
 * nothing.
 */
#include "edocuments/excelimport/openingbalance.h"

#include "core/dictionary/fielddictionary.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "edocuments/excelimport/importmessages.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "stock/movements/manualmovement.h"
#include "treasury/rates/rates.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

struct OpeningBalances::Private
{
    explicit Private(core::Session &session)
        : session(session)
    {
        core::AlanlariOlusturConn(session, u"STOKHAR"_s, record, session.DBConn);
        record.open();
        movement = std::make_unique<stock::ManualMovement>(session, record);
    }

    core::Session &session;
    platform::MemoryDataset record;
    std::unique_ptr<stock::ManualMovement> movement;
};

OpeningBalances::OpeningBalances(core::Session &session)
    : d(std::make_unique<Private>(session))
{
}

OpeningBalances::~OpeningBalances() = default;

void OpeningBalances::book(platform::Transaction &transaction, const QString &stockCode, double quantity)
{
    core::Session &s = d->session;
    platform::Query card(s.DBConn, u"SELECT BIRIM, GIRFIYAT, GIRPCNS, KDV FROM STOK WHERE STOKKOD = :STOKKOD"_s);
    card.exec({{u"STOKKOD"_s, stockCode}});
    if (!card.next())
        return;
    const QString currency = card.text(u"GIRPCNS"_s).trimmed();
    // A blank or local currency keeps rate 1; any other needs a usable rate for s.Bugun, or
    // nothing is booked.
    double rate = 1;
    if (!currency.isEmpty() && !treasury::isLocalCurrency(s, currency)) {
        rate = treasury::KurAl(s, currency, s.Bugun);
        if (!treasury::isUsableRate(rate))
            throw platform::UserError(messages::NoRateForBalance.arg(currency, s.Bugun.toString(u"dd.MM.yyyy"_s)));
    }

    platform::MemoryDataset &record = d->record;
    record.append();
    // Runs before the loop below, so that the card's values replace whatever it set in those
    // fields.
    d->movement->fillNewRecord(record);
    const std::pair<const char *, QVariant> values[] = {
        {"STOKKOD", stockCode},
        {"BIRIM", card.text(u"BIRIM"_s).trimmed()},
        {"FISTURU", stock::PurchaseKind},
        {"GC", stock::directionOf(stock::PurchaseKind)},
        {"MIKTAR", quantity},
        {"FIYAT", card.number(u"GIRFIYAT"_s)},
        {"DOVKOD", currency.isEmpty() ? s.slot<core::Formats>().DovKod1 : currency},
        {"DOVKUR", rate},
        {"KDV", card.value(u"KDV"_s)},
        {"ACIKLAMA", u"Data Aktarım"_s},
    };
    for (const auto &[field, value] : values)
        record.fieldByName(QLatin1String(field)).setValue(value);
    // Comes after the loop, since quantity, price, rate and VAT must be in place.
    d->movement->recomputeAmounts(record);
    try {
        d->movement->checkRecord(record);
        d->movement->writeRecord(transaction, record);
    } catch (...) {
        // Success and failure both drop the record, leaving the next call to append a fresh one.
        record.cancel();
        throw;
    }
    record.cancel();
}

} // namespace vexa::edocuments
