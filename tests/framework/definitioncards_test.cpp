/*
 * Puts the same table of new-record cases to each backend, with the DefinitionCards registered and
 * the code tables defined beforehand, because the cases save into those tables.
 */
#include "framework/definitions/definitioncards.h"
#include "tests/core/newrecorddefaultstest.h"

namespace {

class DefinitionCardDefaults : public vexa::testing::NewRecordDefaultsTest
{
};

TEST_P(DefinitionCardDefaults, DistrictsAndAddressesStartFromTheirCityOrAccount)
{
    vexa::framework::DefinitionCards cards;
    registerModule(cards);
    defineCodeTable(QStringLiteral("SEMT"), {QStringLiteral("SEMT"), QStringLiteral("SEHIR")}, {QStringLiteral("SEMT")});
    defineCodeTable(QStringLiteral("ILCE"), {QStringLiteral("ILCE"), QStringLiteral("SEHIR")}, {QStringLiteral("ILCE")});
    defineCodeTable(QStringLiteral("KARTADRES"), {QStringLiteral("KODU"), QStringLiteral("ADRESKOD")},
                    {QStringLiteral("KODU"), QStringLiteral("ADRESKOD")});
    // A case expects either a row, its values joined with "|", or a message, with nullptr in the
    // other's place. A city of two blanks is expected to be refused just as an empty one is. The
    // third case names no parent column, so "Kızılay" is expected alone although "ANKARA" is
    // given.
    const Case cases[] = {
        {"SEMT", "SEMT", "SEHIR", "ANKARA", "Kızılay", "Kızılay|ANKARA", nullptr},
        {"SEMT", "SEMT", "SEHIR", "  ", "Kızılay", nullptr, "Şehir girilmemiş"},
        {"SEMT", "SEMT", nullptr, "ANKARA", "Kızılay", "Kızılay", nullptr},
        {"ILCE", "ILCE", "SEHIR", "ANKARA", "Çankaya", "Çankaya|ANKARA", nullptr},
        {"ILCE", "ILCE", "SEHIR", "", "Çankaya", nullptr, "Şehir girilmemiş"},
        {"KARTADRES", "ADRESKOD", "KODU", "120.01", "2", "2|120.01", nullptr},
        {"KARTADRES", "ADRESKOD", "KODU", "", "2", nullptr, "Cari Kodu girilmemiş"},
    };
    for (const Case &c : cases)
        check(c);
}

VEXA_INSTANTIATE_BACKENDS(DefinitionCardDefaults);

} // namespace
