/*
 * Checks the values that ServiceModule puts into a new TEKNIKT record: the address, quarter, city
 * and phone are copied from the KART row of the record's account. The module is registered before
 * the tables are defined, and each case then goes through check().
 */
#include "service/servicemodule.h"
#include "tests/core/newrecorddefaultstest.h"

namespace {

class ServiceDefaults : public vexa::testing::NewRecordDefaultsTest
{
};

TEST_P(ServiceDefaults, ADeviceCardStartsFromItsAccountsAddress)
{
    vexa::service::ServiceModule service;
    registerModule(service);
    defineCodeTable(QStringLiteral("TEKNIKT"), {QStringLiteral("CKODU"), QStringLiteral("CIHAZKOD")}, {QStringLiteral("CIHAZKOD")});
    defineTable(QStringLiteral("KART"),
                {{QStringLiteral("KODU"), QLatin1Char('V'), 20}, {QStringLiteral("ADRES"), QLatin1Char('V'), 50},
                 {QStringLiteral("SEMT"), QLatin1Char('V'), 20}, {QStringLiteral("ILCE"), QLatin1Char('V'), 20},
                 {QStringLiteral("SEHIR"), QLatin1Char('V'), 20}, {QStringLiteral("TELEFON"), QLatin1Char('V'), 20}},
                {QStringLiteral("KODU")});
    db().exec(QStringLiteral("INSERT INTO KART (KODU, ADRES, SEMT, ILCE, SEHIR, TELEFON) "
                             "VALUES ('120.01', 'Cumhuriyet Cad. 5', 'Kızılay', 'Çankaya', 'ANKARA', '3124440000')"));
    // The expected text joins the filled fields with "|". Account 999 is not in KART, so it stays
    // in the record with empty address fields; a blank account leaves the device code C9 alone.
    const Case cases[] = {
        {"TEKNIKT", "CIHAZKOD", nullptr, "120.01", "C9", "120.01|C9|Cumhuriyet Cad. 5|Kızılay|ANKARA|3124440000", nullptr},
        {"TEKNIKT", "CIHAZKOD", nullptr, "999", "C9", "999|C9||||", nullptr},
        {"TEKNIKT", "CIHAZKOD", nullptr, " ", "C9", "C9", nullptr},
    };
    for (const Case &c : cases)
        check(c);
}

VEXA_INSTANTIATE_BACKENDS(ServiceDefaults);

} // namespace
