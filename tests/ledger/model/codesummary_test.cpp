// The year summaries of an account and of a cost centre on both backends:
// the opening, the months, the closing and the running balance, a main or
// intermediate code over its whole subtree without the special vouchers.
#include "ledger/chart/codetrees.h"
#include "ledger/reports/codesummary.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// Posts one small ledger for each test and compares the summary's rows as text. SetUp writes eight
// lines through line(), the tests call ledger::codeSummary for 2024, and texts() turns the rows
// into strings: 0 is the opening, 1 to 12 the months, 13 the closing, 14 the total. The expected
// numbers come from those eight lines, so changing one can move several tests.
class CodeSummary : public vexa::testing::SessionTest
{
protected:
    void line(int refNo, const QDate &date, const QString &type, const QString &account, const QString &centre, double borc,
              double alacak)
    {
        db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, TARIH, FISTURU, HESAPKODU, MASMERKOD, BORCTL, ALACAKTL) "
                  "VALUES (:REFNO, 1, :TARIH, :FISTURU, :HESAPKODU, :MASMERKOD, :BORCTL, :ALACAKTL)"_s,
                  {{u"REFNO"_s, refNo},
                   {u"TARIH"_s, platform::civilDateTime(date, QTime(10, 0))},
                   {u"FISTURU"_s, type},
                   {u"HESAPKODU"_s, account},
                   {u"MASMERKOD"_s, centre},
                   {u"BORCTL"_s, borc},
                   {u"ALACAKTL"_s, alacak}});
    }

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this return the
        // inserts would still run.
        if (IsSkipped())
            return;
        // 120 > 120.01 > 120.01.001 > 120.01.001.01, and 120.02.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU) VALUES ('120'), ('120.01'), ('120.01.001'), ('120.01.001.01'), "
                  "('120.02'), ('1200')"_s);
        db().exec(u"INSERT INTO MHMASRAF (MASMERKOD) VALUES ('M1'), ('M1.01'), ('M2')"_s);
        const QString leaf = u"120.01.001.01"_s;
        // Type 51 on 1 January belongs to the opening and not to OCAK, and type 69 on 31 December
        // to the closing, while type 54 of that same day stays in ARALIK.
        line(1, QDate(2024, 1, 1), u"51"_s, leaf, u"M1.01"_s, 100, 0);
        line(2, QDate(2024, 1, 20), u"54"_s, u"120.02"_s, u"M1"_s, 50, 0);
        line(3, QDate(2024, 3, 15), u"55"_s, leaf, u"M1.01"_s, 0, 30);
        line(4, QDate(2024, 4, 30), u"54"_s, leaf, u"M1.01"_s, 0, 200);
        line(5, QDate(2024, 12, 31), u"69"_s, leaf, u"M1.01"_s, 70, 0);
        line(6, QDate(2024, 12, 31), u"54"_s, leaf, u"M2"_s, 0, 10);
        // Neither 999 may reach an account's summary below: this line is a day before the year,
        // and the next is on 1200, which begins with 120 but is not under it.
        line(7, QDate(2023, 12, 31), u"54"_s, leaf, u"M1.01"_s, 999, 0);
        line(8, QDate(2024, 1, 1), u"54"_s, u"1200"_s, u"M2"_s, 999, 0);
    }

    // KBAKIYE is optional and prints as - without a value, as in the total row, so a missing
    // running balance differs from 0.
    static QStringList texts(const QList<ledger::CodeSummaryRow> &rows)
    {
        QStringList out;
        for (const ledger::CodeSummaryRow &r : rows)
            out << u"%1|%2|%3|%4|%5|%6|%7"_s.arg(r.AYLAR)
                       .arg(r.BORC)
                       .arg(r.ALACAK)
                       .arg(r.BAKIYE)
                       .arg(r.BA1, r.KBAKIYE ? QString::number(*r.KBAKIYE) : u"-"_s, r.BA2);
        return out;
    }

    QString month(const QString &code, int row, const ledger::CodeTree &tree = ledger::CodeTree::accounts())
    {
        return texts(ledger::codeSummary(db(), tree, code, 2024)).at(row);
    }
};

TEST_P(CodeSummary, ALowestLevelAccountRunsItsBalanceThroughEveryRowWithItsSpecialVouchers)
{
    // The running balance goes from 100 to 70 after March's 30, -130 after April's 200, -140 after
    // December's 10 and -70 after the closing's 70. The total includes the opening and the
    // closing: 100 + 70 = 170 and 30 + 200 + 10 = 240.
    EXPECT_EQ(texts(ledger::codeSummary(db(), ledger::CodeTree::accounts(), u"120.01.001.01"_s, 2024)),
              (QStringList{u"Açılış|100|0|100|B|100|B"_s,  u"OCAK|0|0|0||100|B"_s,     u"ŞUBAT|0|0|0||100|B"_s,
                           u"MART|0|30|-30|A|70|B"_s,      u"NISAN|0|200|-200|A|-130|A"_s, u"MAYIS|0|0|0||-130|A"_s,
                           u"HAZİRAN|0|0|0||-130|A"_s,     u"TEMMUZ|0|0|0||-130|A"_s,  u"AĞUSTOS|0|0|0||-130|A"_s,
                           u"EYLÜL|0|0|0||-130|A"_s,       u"EKİM|0|0|0||-130|A"_s,    u"KASIM|0|0|0||-130|A"_s,
                           u"ARALIK|0|10|-10|A|-140|A"_s,  u"Kapanış|70|0|70|B|-70|A"_s, u"TOPLAM|170|240|-70|A|-|"_s}));
}

// The main account takes 120.02 and the leaf two levels down, the
// intermediate one the leaf under its intermediate child; neither the
// special voucher of March nor the account 1200.
TEST_P(CodeSummary, AMainOrIntermediateAccountSumsItsWholeSubtreeWithoutSpecialVouchers)
{
    // For 120, January is the opening's 100 plus the 50 of 120.02, and the closing is 150 - 200 -
    // 10 + 70 = 10. 120.01.001 has 210 credit instead of 240, without March's 30. 999 has no lines
    // and still gets a total row of zeros.
    const struct
    {
        QString code;
        int row;
        QString text;
    } cases[] = {
        {u"120"_s, 0, u"Açılış|100|0|100|B|100|B"_s},  {u"120"_s, 1, u"OCAK|50|0|50|B|150|B"_s},
        {u"120"_s, 3, u"MART|0|0|0||150|B"_s},         {u"120"_s, 13, u"Kapanış|70|0|70|B|10|B"_s},
        {u"120.01"_s, 1, u"OCAK|0|0|0||100|B"_s},      {u"120.01"_s, 3, u"MART|0|0|0||100|B"_s},
        {u"120.01"_s, 4, u"NISAN|0|200|-200|A|-100|A"_s}, {u"120.01.001"_s, 14, u"TOPLAM|170|210|-40|A|-|"_s},
        {u"999"_s, 14, u"TOPLAM|0|0|0||-|"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(month(c.code, c.row), c.text) << qPrintable(c.code);
}

TEST_P(CodeSummary, ACostCentreSummaryReadsTheLinesCostCentres)
{
    const auto &centres = ledger::CodeTree::costCentres();
    // M1 takes the opening's 100 from M1.01 and adds its own 50. Having a child, it leaves out
    // March's 30, which M1.01 as a lowest level keeps.
    EXPECT_EQ(month(u"M1"_s, 1, centres), u"OCAK|50|0|50|B|150|B"_s);
    EXPECT_EQ(month(u"M1"_s, 3, centres), u"MART|0|0|0||150|B"_s);
    EXPECT_EQ(month(u"M1.01"_s, 3, centres), u"MART|0|30|-30|A|70|B"_s);
    // The lines of M2 are on two unrelated accounts, and both count here: 999 - 10 = 989.
    EXPECT_EQ(month(u"M2"_s, 14, centres), u"TOPLAM|999|10|989|B|-|"_s);
}

VEXA_INSTANTIATE_BACKENDS(CodeSummary);

} // namespace
