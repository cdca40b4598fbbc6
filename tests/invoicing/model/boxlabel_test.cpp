/*
 * Checks the address text that boxLabelAddress builds for a slip, with one account row inserted on
 * each backend.
 */
#include "invoicing/slipform/tools/boxlabel.h"

#include "tests/support/backendtest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

class BoxLabel : public vexa::testing::BackendTest
{
protected:
    vexa::testing::FirmDatabase::Content content() const override { return vexa::testing::FirmDatabase::Content::Schema; }
};

// A box label's address is the slip's address code when it has one, else
// the account's district and city.
TEST_P(BoxLabel, TheAddressIsTheSlipsAddressCodeElseTheAccountsDistrictAndCity)
{
    db().exec(u"INSERT INTO KART (KODU, FIRMA, SEMT, SEHIR) VALUES ('120', 'Müşteri', 'Kadıköy', 'İstanbul')"_s);
    // Account 999 has no KART row, so district and city are both empty and just the separating
    // slash remains. An address code of blanks counts as none.
    const struct
    {
        const char *account;
        const char *addressCode;
        const char *address;
    } cases[] = {
        {"120", "MERKEZ", "MERKEZ"},
        {"120", "", "Kadıköy/İstanbul"},
        {"120", "  ", "Kadıköy/İstanbul"},
        {"999", "", "/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.addressCode);
        // The texts hold Turkish letters in UTF-8, which a Latin-1 conversion would garble before
        // the comparison.
        EXPECT_EQ(invoicing::boxLabelAddress(db(), QString::fromUtf8(c.account), QString::fromUtf8(c.addressCode)),
                  QString::fromUtf8(c.address));
    }
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(BoxLabel);
