#include "treasury/checks/treasurychecks.h"

#include "tests/core/checkcases.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using vexa::testing::expectCheckCases;
using treasury::BankaDovizKontrol;
using treasury::MasrafKoduKontrol;

namespace {

class TreasuryChecks : public vexa::testing::SessionTest
{
};

TEST_P(TreasuryChecks, ExpenseCodesAndBankCurrenciesRefuseWithTheirMessage)
{
    createTable(QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD V 20, USTMASKOD V 20"));
    createTable(QStringLiteral("BANKA"), QStringLiteral("BKODU V 20, DOVKOD V 5"));
    db().exec(QStringLiteral("INSERT INTO KASAMASRAF (MASKOD, USTMASKOD) VALUES ('M1', NULL), ('M11', 'M1')"));
    db().exec(QStringLiteral("INSERT INTO BANKA (BKODU, DOVKOD) VALUES ('B1', 'TL'), ('B2', 'USD')"));

    const QString expense = QStringLiteral("Alt seviye masraf kodu giriniz");
    const QString bank = QStringLiteral("Banka kartı para birimi farklı");
    core::Session &s = session();
    expectCheckCases(messages, {
        {"lowest expense", [&] { return MasrafKoduKontrol(s, QStringLiteral("M11")); }, true, {}},
        {"unknown expense", [&] { return MasrafKoduKontrol(s, QStringLiteral("M9")); }, true, {}},
        {"expense with sub-codes", [&] { return MasrafKoduKontrol(s, QStringLiteral("M1")); }, false, expense},
        {"no expense", [&] { return MasrafKoduKontrol(s, QString()); }, true, {}},
        {"bank in its currency", [&] { return BankaDovizKontrol(s, QStringLiteral("B2"), QStringLiteral("USD")); }, true, {}},
        {"bank in another", [&] { return BankaDovizKontrol(s, QStringLiteral("B1"), QStringLiteral("USD")); }, false, bank},
        {"no currency", [&] { return BankaDovizKontrol(s, QStringLiteral("B1"), QStringLiteral(" ")); }, false, bank},
        {"no bank", [&] { return BankaDovizKontrol(s, QString(), QStringLiteral("TL")); }, false, bank},
    });
}

VEXA_INSTANTIATE_BACKENDS(TreasuryChecks);

} // namespace
