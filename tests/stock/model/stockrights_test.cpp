/*
 * Checks who may use which depot and shelf codes, and which codes the lookups offer. Each test
 * sets the two switches in the session, fills or drops the tables behind them, then calls the
 * check or lookup functions directly or hands them to the shared helpers of the base fixture. The
 * switches govern the checks but not the lookups.
 */
#include "stock/checks/stockrights.h"

#include "tests/core/coderightstest.h"

#include <gtest/gtest.h>

using namespace vexa;
using core::Notify;
using core::StockRightSwitches;
using stock::DepoKoduKontrol;
using stock::DepoKoduLookupAyarla;
using stock::RafKoduKontrol;
using stock::RafKoduLookupAyarla;

namespace {

/// The depots of DEPO and the shelves of STOKRAF without the ones a new
/// firm is seeded with.
class StockRights : public vexa::testing::CodeRightsTest
{
protected:
    void SetUp() override
    {
        CodeRightsTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be tested
        // here before the tables are touched.
        if (IsSkipped())
            return;
        emptyCodeTable(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD V 20"));
        emptyCodeTable(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU V 20"));
    }

    // Writes to the session's slot, so a test can change the switches between two checks.
    void switches(bool depot, bool shelf)
    {
        session().slot<StockRightSwitches>().StkDepoKnt = depot;
        session().slot<StockRightSwitches>().StkRafKnt = shelf;
    }
};

TEST_P(StockRights, AdministratorPassesDepotAndShelfChecksWithoutTheDatabase)
{
    // With the right tables gone, a check that queried them could not pass unnoticed.
    dropRightTables();
    session().KullaniciKodu = QStringLiteral("99");
    switches(true, true);
    EXPECT_TRUE(DepoKoduKontrol(session(), QStringLiteral("D1"), Notify::Show));
    EXPECT_TRUE(RafKoduKontrol(session(), QStringLiteral("R1"), Notify::Show));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(StockRights, AnOrdinaryUsersDepotsAndShelvesAreItsOwnRows)
{
    switches(true, true);
    expectOrdinaryUsersOwnCodes({
        {"depot", DepoKoduKontrol, "KULLANHD", "DEPOKOD", ""},
        {"shelf", RafKoduKontrol, "KULLANHR", "RAFKODU", ""},
    });
}

TEST_P(StockRights, DepotAndShelfChecksAreOffUnlessTheirParameterIsE)
{
    switches(false, false);
    EXPECT_TRUE(DepoKoduKontrol(session(), QStringLiteral("D9"), Notify::Show));
    EXPECT_TRUE(RafKoduKontrol(session(), QStringLiteral("R9"), Notify::Show));
    EXPECT_TRUE(messages.shown().isEmpty());

    // Only the depot switch changes, and the same code D9 that just passed is now refused with a
    // message.
    switches(true, false);
    EXPECT_FALSE(DepoKoduKontrol(session(), QStringLiteral("D9"), Notify::Show));
    EXPECT_EQ(messages.lastText(), QStringLiteral("D9 için yetkiniz yoktur"));
}

TEST_P(StockRights, LookupsOfferTheAdministratorEveryCodeAndOthersTheirOwnWhateverTheSwitches)
{
    // Both switches are off, yet the ordinary user must still be offered only D2 and R2.
    switches(false, false);
    for (const char *code : {"D2", "D1"})
        insert(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), {QLatin1String(code)});
    for (const char *code : {"R2", "R1"})
        insert(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), {QLatin1String(code)});
    holdLookupCodes(QStringLiteral("KULLANHD"), QStringLiteral("DEPOKOD"));
    holdLookupCodes(QStringLiteral("KULLANHR"), QStringLiteral("RAFKODU"));
    expectLookups({
        {"depot", DepoKoduLookupAyarla, {"D1", "D2"}, {"D2"}},
        {"shelf", RafKoduLookupAyarla, {"R1", "R2"}, {"R2"}},
    });
}

VEXA_INSTANTIATE_BACKENDS(StockRights);

} // namespace
