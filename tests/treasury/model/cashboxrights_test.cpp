/*
 * Checks which cash box codes a user may enter and is offered: an administrator's code must stand
 * in KASAM, an ordinary user's among that user's rows in KULLANHK. The fixture empties KASAM once
 * the base setup is done, so a test inserts the boxes it needs before it calls the check or the
 * lookup.
 */
#include "treasury/cash/cashboxrights.h"

#include "tests/core/coderightstest.h"

#include <gtest/gtest.h>

using namespace vexa;
using core::Notify;
using treasury::KasaKoduKontrol;
using treasury::KasaKoduLookupAyarla;

namespace {

/// The cash boxes of KASAM without the one a new firm is seeded with.
class CashBoxRights : public vexa::testing::CodeRightsTest
{
protected:
    void SetUp() override
    {
        CodeRightsTest::SetUp();
        if (IsSkipped())
            return;
        emptyCodeTable(QStringLiteral("KASAM"), QStringLiteral("KASAKOD V 20"));
    }
};

TEST_P(CashBoxRights, AdministratorsCashBoxesMustExist)
{
    dropRightTables();
    session().KullaniciKodu = QStringLiteral("99");
    insert(QStringLiteral("KASAM"), QStringLiteral("KASAKOD"), {QStringLiteral("KASA")});

    EXPECT_TRUE(KasaKoduKontrol(session(), QStringLiteral("KASA"), Notify::Show));
    // A blank code passes without a row in KASAM, so a field left empty is not refused.
    EXPECT_TRUE(KasaKoduKontrol(session(), QStringLiteral(" "), Notify::Show));
    EXPECT_TRUE(messages.shown().isEmpty());

    EXPECT_FALSE(KasaKoduKontrol(session(), QStringLiteral("KASA2"), Notify::Show));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kasa kodu bulunamadı"));
}

TEST_P(CashBoxRights, AnOrdinaryUsersCashBoxesAreItsOwnRows)
{
    expectOrdinaryUsersOwnCodes({{"cash box", KasaKoduKontrol, "KULLANHK", "KASAKOD", "Bu kasa kodu için yetkiniz yoktur"}});
}

TEST_P(CashBoxRights, TheLookupOffersTheAdministratorEveryCashBoxAndOthersTheirOwn)
{
    // K2 goes in before K1, while the expected list for the administrator reads K1, K2.
    for (const char *code : {"K2", "K1"})
        insert(QStringLiteral("KASAM"), QStringLiteral("KASAKOD"), {QLatin1String(code)});
    holdLookupCodes(QStringLiteral("KULLANHK"), QStringLiteral("KASAKOD"));
    expectLookups({{"cash box", KasaKoduLookupAyarla, {"K1", "K2"}, {"K2"}}});
}

VEXA_INSTANTIATE_BACKENDS(CashBoxRights);

} // namespace
