// The posting's link-code lookups and line texts on both backends, with the
// cards the accounts, the stock and the ledger register: a given code
// before the card, the card before a range row, a range row before a group
// row, the lowest REFNO of several matching rows (the highest for a
// module's own row), and only active rows.
#include "accounts/accountsmodule.h"
#include "ledger/ledgermodule.h"
#include "ledger/ledgerparameters.h"
#include "ledger/posting/linklookups.h"
#include "ledger/posting/postingtexts.h"
#include "stock/stockmodule.h"
#include "tests/core/sessiontest.h"

#include <functional>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using namespace vexa::ledger;

namespace {

// Seeds link rows and cards so that each lookup has more than one possible source, and the code
// returned tells which source won. The first test calls the lookups one by one against this data,
// the second builds line texts from named parts, and the third reads the ledger's parameters. The
// account codes are distinct between competing rows for that reason; two rows with the same code
// would hide a wrong choice. The inactive rows are placed where they would be picked if AKTIF were
// ignored.
class LinkLookupsTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        ledger::LedgerModule().registerInto(session().registry());
        accounts::AccountsModule().registerInto(session().registry());
        stock::StockModule().registerInto(session().registry());
        // Rows stored out of their REFNO order, so that the order found is the key's.
        db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, MASMERKOD, KODU, KODU2, GRKOD) VALUES "
                  "(4, '30', 'E', '120.99', 'M9', 'C0', 'C9', NULL), "
                  "(1, '30', 'E', '120.02', 'M2', 'C0', 'C9', NULL), "
                  "(3, '30', 'E', '120.0B', 'MB', NULL, NULL, 'B'), "
                  "(2, '30', 'E', '120.0A', 'MA', NULL, NULL, 'A'), "
                  "(5, '30', 'H', '120.HH', 'MH', 'D0', 'D9', NULL), "
                  "(6, '30', 'E', '120.XX', 'MX', 'X0', 'X1', NULL)"_s);
        // Three modules cover the same range of banks, so only the module code can tell the rows
        // apart. BK1 lies inside BK0 to BK9 in each of them.
        db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, MASMERKOD, BKODU, BKODU2) VALUES "
                  "(10, '52', 'E', '102.52', 'MK', 'BK0', 'BK9'), "
                  "(11, '86', 'E', '102.86', NULL, 'BK0', 'BK9'), "
                  "(12, '50', 'E', '102.50', NULL, 'BK0', 'BK9')"_s);
        // The range S0 to S9 takes in S1 but not T1, which leaves the group row of G1 as the only
        // match for T1 in module 02.
        db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, STOKKOD, STOKKOD2, SGRUP1) VALUES "
                  "(20, '02', 'E', '600.R', 'S0', 'S9', NULL), "
                  "(21, '02', 'E', '600.G1', NULL, NULL, 'G1'), "
                  "(22, '01', 'E', '153.R', 'S0', 'S9', NULL)"_s);
        // Module 71 has a row for each of two rates and module 70 only one for 8, so a lookup for
        // 18 in module 70 must come back empty instead of taking the row of the other rate.
        db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, MASMERKOD, KDVORAN) VALUES "
                  "(30, '71', 'E', '391.08', NULL, 8), (31, '71', 'E', '391.18', 'MV', 18), "
                  "(32, '70', 'E', '191.08', NULL, 8)"_s);
        // 41 is stored before 40, so taking the last row stored would give the wrong one, and 42
        // is higher still but inactive. The right answer is 41 with 101.02.
        db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, MASMERKOD) VALUES "
                  "(41, '61', 'E', '101.02', 'ML'), (40, '61', 'E', '101.01', 'MF'), (42, '61', 'H', '101.HH', 'MH')"_s);
        // Each card stops at a different step: C1 has codes of its own, C5 only falls in the
        // range, GB lies outside C0 to C9 and has group B, D5 falls only in an inactive range, N1
        // has neither range nor group, and C7 holds nothing but blanks as its account.
        db().exec(u"INSERT INTO KART (KODU, FIRMA, MUHKODU, MASMERKOD, GRKOD) VALUES "
                  "('C1', 'Kartlı Firma', '120.01', 'M1', 'A'), ('C5', 'Aralıkta', NULL, NULL, 'A'), "
                  "('GB', 'B Grubu', NULL, NULL, 'B'), ('D5', 'Pasif Aralık', NULL, NULL, NULL), "
                  "('N1', 'Grupsuz', NULL, NULL, NULL), ('C7', 'Boş Kart', '   ', NULL, NULL)"_s);
        db().exec(u"INSERT INTO BANKA (BKODU, BADI, MUHKODU, MASMERKOD, MUHKODU52) VALUES ('BK1', 'Banka', '102.01', 'MB1', NULL)"_s);
        // S1 has purchase and sales accounts of its own; T1 has none and must go on to the link
        // rows.
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, SGRUP1, MUHKODUA, MUHKODUS, MASMERKODS) VALUES "
                  "('S1', 'Vida', 'G1', '153.01', '600.01', 'MS'), ('T1', 'Somun', 'G1', NULL, NULL, NULL)"_s);
    }
};

TEST_P(LinkLookupsTest, EachLookupTakesItsStepsInOrder)
{
    LinkLookups lookups(session());
    // Traced for C5 in module 30: no code is given and the card has none, so the ranges are read.
    // Rows 1 and 4 both cover C0 to C9, and the lower REFNO gives 120.02. Group A's row 2 would
    // match as well, but a range is taken before a group.
    const struct
    {
        const char *what;
        // The calls are kept as functions and run in the loop below, so a wrong result is reported
        // together with its label.
        std::function<QString()> lookup;
        QString expected;
    } cases[] = {
        {"a given code, blanks kept", [&] { return CariMuhKoduAl(lookups, u"30"_s, u"C1"_s, u" 600 "_s); }, u" 600 "_s},
        {"a given code of blanks is none", [&] { return CariMuhKoduAl(lookups, u"30"_s, u"C1"_s, u"   "_s); }, u"120.01"_s},
        {"the card before a range", [&] { return CariMuhKoduAl(lookups, u"30"_s, u"C1"_s, {}); }, u"120.01"_s},
        {"the card's cost centre", [&] { return CariMasrafKoduAl(lookups, u"30"_s, u"C1"_s, {}); }, u"M1"_s},
        {"a card's code of blanks is none", [&] { return CariMuhKoduAl(lookups, u"30"_s, u"C7"_s, {}); }, u"120.02"_s},
        {"a range before the group, the lower REFNO",
         [&] { return CariMuhKoduAl(lookups, u"30"_s, u"C5"_s, {}); }, u"120.02"_s},
        {"the range row's cost centre", [&] { return CariMasrafKoduAl(lookups, u"30"_s, u"C5"_s, {}); }, u"M2"_s},
        {"a code without a card in a range", [&] { return CariMuhKoduAl(lookups, u"30"_s, u"C3"_s, {}); }, u"120.02"_s},
        {"group B's row, never group A's", [&] { return CariMuhKoduAl(lookups, u"30"_s, u"GB"_s, {}); }, u"120.0B"_s},
        {"group B's cost centre", [&] { return CariMasrafKoduAl(lookups, u"30"_s, u"GB"_s, {}); }, u"MB"_s},
        {"an inactive range is not read", [&] { return CariMuhKoduAl(lookups, u"30"_s, u"D5"_s, {}); }, QString()},
        {"no group takes no group's row", [&] { return CariMuhKoduAl(lookups, u"30"_s, u"N1"_s, {}); }, QString()},
        {"another module's rows are not read", [&] { return CariMuhKoduAl(lookups, u"52"_s, u"C5"_s, {}); }, QString()},
        {"the bank card's column of module 50", [&] { return BankaMuhKoduAl(lookups, u"50"_s, u"BK1"_s, {}); }, u"102.01"_s},
        {"the bank card's cost centre of module 50", [&] { return BankaMasrafKoduAl(lookups, u"50"_s, u"BK1"_s, {}); },
         u"MB1"_s},
        {"an empty card column goes to the range", [&] { return BankaMuhKoduAl(lookups, u"52"_s, u"BK1"_s, {}); }, u"102.52"_s},
        {"a module without a card column goes to the range",
         [&] { return BankaMuhKoduAl(lookups, u"86"_s, u"BK1"_s, {}); }, u"102.86"_s},
        {"the range's cost centre of a bank", [&] { return BankaMasrafKoduAl(lookups, u"52"_s, u"BK1"_s, {}); }, u"MK"_s},
        {"the stock card's column of the kind",
         [&] { return StokMuhKoduAl(lookups, u"02"_s, u"S1"_s, u"Satış"_s, {}); }, u"600.01"_s},
        {"the stock card's cost centre of the kind",
         [&] { return StokMasrafKoduAl(lookups, u"02"_s, u"S1"_s, u"Satış"_s, {}); }, u"MS"_s},
        {"an expense invoice reads the purchase column",
         [&] { return StokMuhKoduAl(lookups, u"01"_s, u"S1"_s, u"Gider Faturası"_s, {}); }, u"153.01"_s},
        {"an income invoice reads no card column",
         [&] { return StokMuhKoduAl(lookups, u"02"_s, u"S1"_s, u"Gelir Faturası"_s, {}); }, u"600.R"_s},
        {"a stock group's row", [&] { return StokMuhKoduAl(lookups, u"02"_s, u"T1"_s, u"Satış"_s, {}); }, u"600.G1"_s},
        {"VAT of rate 18 with rows for 8 and 18", [&] { return KdvMuhKoduAl(lookups, u"71"_s, 18, {}); }, u"391.18"_s},
        {"VAT cost centre of rate 18", [&] { return KdvMasrafKoduAl(lookups, u"71"_s, 18, {}); }, u"MV"_s},
        {"VAT of rate 18 without its row", [&] { return KdvMuhKoduAl(lookups, u"70"_s, 18, {}); }, QString()},
        {"VAT of a given code", [&] { return KdvMuhKoduAl(lookups, u"70"_s, 18, u"191.99"_s); }, u"191.99"_s},
        {"a module's row of the highest REFNO", [&] { return ModulMuhKoduAl(lookups, u"61"_s, {}); }, u"101.02"_s},
        {"and its cost centre", [&] { return ModulMasrafKoduAl(lookups, u"61"_s, {}); }, u"ML"_s},
        {"a module without rows", [&] { return ModulMuhKoduAl(lookups, u"64"_s, {}); }, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.lookup(), c.expected) << c.what;
}

TEST_P(LinkLookupsTest, LineTextsAreMadeOfTheirParts)
{
    LinkLookups lookups(session());
    // Each member is reached under a part's name: the prefix and key by REFNO, the date by TARIH,
    // and the document number by EVRAKNO. FIRMA is not held here; it is read from the card of
    // accountCode, which for C1 is Kartlı Firma.
    const DescriptionSource source{.prefix = u"Ch.Ref:"_s,
                                   .key = 1234,
                                   .date = QDate(2024, 3, 5),
                                   .description = u"Peşin"_s,
                                   .documentNo = u"A-7"_s,
                                   .accountCode = u"C1"_s};
    // The second case keeps the comma after an empty first part. In the third, the unknown name
    // YOK and the empty name further on add neither text nor comma, so three of the five parts
    // remain.
    const struct
    {
        DescriptionParts parts;
        QString expected;
    } cases[] = {
        {{{u"REFNO"_s, u"TARIH"_s, u"ACIKLAMA"_s}}, u"Ch.Ref:1234,05.03.2024,Peşin"_s},
        {{{{}, u"TARIH"_s}}, u",05.03.2024"_s},
        {{{u"EVRAKNO"_s, u"YOK"_s, u"KODU"_s, {}, u"FIRMA"_s}}, u"A-7,C1,Kartlı Firma"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EntegreAciklamaOlustur(lookups, c.parts, source), c.expected) << qPrintable(c.expected);

    // A key of seven digits has to appear in full; Qt's default for a double keeps six significant
    // digits and would turn to an exponent. The twelve digits given to keyText() below test the
    // same rule.
    EXPECT_EQ(EntegreAciklamaOlustur(lookups, {u"REFNO"_s}, {.prefix = u"Fat.Ref:"_s, .key = 1234567}), u"Fat.Ref:1234567"_s);
    // Without a card for the account code the company name is empty, not an error.
    EXPECT_EQ(EntegreAciklamaOlustur(lookups, {u"FIRMA"_s}, {.accountCode = u"YOK"_s}), QString());
    EXPECT_EQ(keyText(123456789012.0), u"123456789012"_s);

    // The shipped parts.
    const DescriptionParts shipped = descriptionParts(session());
    // The parts that come with the parameters give the same text as REFNO, TARIH and ACIKLAMA
    // named by hand above.
    EXPECT_EQ(EntegreAciklamaOlustur(lookups, shipped, source), u"Ch.Ref:1234,05.03.2024,Peşin"_s);
}

TEST_P(LinkLookupsTest, ParametersGiveXxxForAMissingAccountOnlyWhenAsked)
{
    const parameters::LineParameters &first = parameters::ExtraAmountLines[0];
    // The flag asks for a visible XXX in place of a missing account. The cost centre is read
    // without it, so a missing one stays empty.
    EXPECT_EQ(EntegreParametreAl(session(), first.account, true), u"XXX"_s);
    EXPECT_EQ(EntegreParametreAl(session(), first.costCentre, false), QString());
    // An UPDATE changes nothing unless the row is there, so the check that follows also shows that
    // KKEG1_MH already exists in PARL. The new value is seen at once, although the same parameter
    // was read just before.
    db().exec(u"UPDATE PARL SET PARDATA = '689.01' WHERE PARKOD = 'KKEG1_MH'"_s);
    EXPECT_EQ(EntegreParametreAl(session(), first.account, true), u"689.01"_s);

    // The second text wins if it holds anything but blanks, and it is then returned with its
    // blanks untouched; otherwise the first is taken.
    EXPECT_EQ(DoluIseAl(u"XXX"_s, u"  "_s), u"XXX"_s);
    EXPECT_EQ(DoluIseAl(u"XXX"_s, u" 100 "_s), u" 100 "_s);
}

} // namespace

// Binds the suite to the backends, so that the rules on key order and blanks are tested on each of
// them.
VEXA_INSTANTIATE_BACKENDS(LinkLookupsTest);
