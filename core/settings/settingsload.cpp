#include "core/settings/settingsload.h"

#include "core/parameters/parameters.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/cardsettings.h"
#include "core/settings/formats.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace vexa::core {

namespace {

QString text(Session &session, const char *key)
{
    return parameterText(ParlOku(session, QLatin1String(key)));
}

int strict(Session &session, const char *key)
{
    return parameterIntStrict(ParlOku(session, QLatin1String(key)), QLatin1String(key));
}

int lenient(Session &session, const char *key)
{
    return parameterIntLenient(ParlOku(session, QLatin1String(key)));
}

void loadCurrencies(Session &s, Formats &f)
{
    f.DovKod1 = text(s, "DOVKOD1");
    f.DovAd1 = text(s, "DOVAD1");
    f.DovKod2 = text(s, "DOVKOD2");
    f.DovAd2 = text(s, "DOVAD2");
    f.DovKod3 = text(s, "DOVKOD3");
    f.DovAd3 = text(s, "DOVAD3");
    f.DovKod4 = text(s, "DOVKOD4");
    f.DovAd4 = text(s, "DOVAD4");
}

} // namespace

void AyarlariYukle(Session &s)
{
    Formats &f = s.slot<Formats>();
    f.CarDec = f.BFiyatDec = f.CarDovDec = f.CarDecTeklif = f.BFiyatDecTek = f.StkMikDec = 0;
    f.CarDec = strict(s, "CAR_DEC");
    f.BFiyatDec = strict(s, "BFIYAT_DEC");
    f.CarDovDec = strict(s, "CAR_DOVDEC");
    f.CarDecTeklif = lenient(s, "CAR_DEC_TEKLIF");
    f.BFiyatDecTek = lenient(s, "BFIYAT_DEC_TEK");
    f.StkMikDec = strict(s, "STK_MIKDEC");
    loadCurrencies(s, f);
    f.TelFormat = text(s, "TELFORMAT");
    StockRightSwitches &stock = s.slot<StockRightSwitches>();
    stock.StkDepoKnt = text(s, "STK_DEPOKNT");
    stock.StkRafKnt = text(s, "STK_RAFKNT");
    s.slot<CardSettings>().CkpgKod = text(s, "CKPGKOD");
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
