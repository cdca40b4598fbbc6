/*
 * Copies stored parameters into typed session slots and rewrites the DOVIZ table from the currency
 * slot. AyarlariYukle fills three slots; DovizTablosuYaz works from the Formats slot and fetches
 * the currencies itself when the first code is blank, so it does not depend on an earlier load.
 * Both go through loadCurrencies, which keeps codes and names in step.
 */
#include "core/settings/settingsload.h"

#include "core/parameters/coreparameters.h"
#include "core/parameters/parameters.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/cardsettings.h"
#include "core/settings/formats.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace vexa::core {

namespace {

void loadCurrencies(Session &s, Formats &f)
{
    // Position ties a code to its name: the two pointer lists and the two parameter arrays must
    // keep the same order, and CurrencyCodes may not outgrow these four entries.
    QString *const codes[] = {&f.DovKod1, &f.DovKod2, &f.DovKod3, &f.DovKod4};
    QString *const names[] = {&f.DovAd1, &f.DovAd2, &f.DovAd3, &f.DovAd4};
    for (std::size_t i = 0; i < parameters::CurrencyCodes.size(); ++i) {
        *codes[i] = parameters::CurrencyCodes[i].read(s);
        *names[i] = parameters::CurrencyNames[i].read(s);
    }
}

} // namespace

void AyarlariYukle(Session &s)
{
    Formats &f = s.slot<Formats>();
    // A read can throw part-way, so all six are cleared first: a failure at CarDovDec leaves it
    // and the decimals after it at 0 instead of values from an earlier load.
    f.CarDec = f.BFiyatDec = f.CarDovDec = f.CarDecTeklif = f.BFiyatDecTek = f.StkMikDec = 0;
    f.CarDec = parameters::AmountDecimals.read(s);
    f.BFiyatDec = parameters::UnitPriceDecimals.read(s);
    f.CarDovDec = parameters::RateDecimals.read(s);
    f.CarDecTeklif = parameters::QuotationAmountDecimals.read(s);
    f.BFiyatDecTek = parameters::QuotationUnitPriceDecimals.read(s);
    f.StkMikDec = parameters::QuantityDecimals.read(s);
    loadCurrencies(s, f);
    f.TelFormat = parameters::PhoneFormat.read(s);
    StockRightSwitches &stock = s.slot<StockRightSwitches>();
    stock.StkDepoKnt = parameters::DepotRights.read(s);
    stock.StkRafKnt = parameters::ShelfRights.read(s);
    s.slot<CardSettings>().CkpgKod = parameters::NewAccountKind.read(s);
}

void DovizTablosuYaz(Session &s)
{
    Formats &f = s.slot<Formats>();
    if (f.DovKod1.trimmed().isEmpty())
        loadCurrencies(s, f);
    const QList<std::pair<QString, QString>> pairs = {
        {f.DovKod1, f.DovAd1}, {f.DovKod2, f.DovAd2}, {f.DovKod3, f.DovAd3}, {f.DovKod4, f.DovAd4}};

    platform::Transaction tx(s.DBConn);
    s.DBConn.exec(QStringLiteral("DELETE FROM DOVIZ"));
    // The lookup also sees rows inserted earlier in the loop, so codes that are equal after the
    // cut give one row and the first name wins: EURO and EUR both become EUR.
    platform::Query find(s.DBConn, QStringLiteral("SELECT DOVKOD FROM DOVIZ WHERE DOVKOD = :DOVKOD"));
    platform::Query insert(s.DBConn, QStringLiteral("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES (:DOVKOD, :DOVADI)"));
    for (const auto &[code, name] : pairs) {
        // An empty code is a row of its own; a null text would be written as NULL.
        const QString shortCode = parameterText(code.left(3));
        find.bind(QStringLiteral("DOVKOD"), shortCode).exec();
        if (!find.next())
            insert.bind(QStringLiteral("DOVKOD"), shortCode).bind(QStringLiteral("DOVADI"), parameterText(name)).exec();
    }
    tx.commit();
}

} // namespace vexa::core
