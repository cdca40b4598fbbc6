// A bank card that a slip names stays when its delete is asked, on both
// backends; once no slip names it, it goes.

#include "invoicing/postings/bankcardguard.h"

#include "core/dictionary/fielddictionary.h"
#include "core/registry/registry.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"
#include "treasury/bank/bankcards.h"
#include "treasury/bank/bankmessages.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

class BankCardGuard : public vexa::testing::SessionTest
{
};

TEST_P(BankCardGuard, ACardASlipNamesIsNotDeleted)
{
    invoicing::registerBankCardGuard(session().registry());
    db().exec(u"INSERT INTO STKFIS (FISNO, BKODU) VALUES (1, 'B1')"_s);
    platform::MemoryDataset card;
    core::AlanlariOlustur(session(), u"BANKA"_s, card);
    card.open();
    card.append();
    card.fieldByName(u"BKODU"_s).setValue(u"B1"_s);
    messages.clear();
    EXPECT_FALSE(run([&] { treasury::checkBankCardDelete(session(), card); }));
    EXPECT_EQ(messages.lastText(), treasury::messages::BankCardHasMovements);
    db().exec(u"DELETE FROM STKFIS"_s);
    EXPECT_TRUE(run([&] { treasury::checkBankCardDelete(session(), card); })) << qPrintable(messages.lastText());
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(BankCardGuard);
