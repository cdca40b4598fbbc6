// A statement template's side evaluated over fixed vouchers on both
// backends: the groups, leaves, running subtotals, grand totals and
// formulas of small templates, every amount type of an account row, and
// the runs a row stops with nothing shown.
#include "ledger/statements/accountamounts.h"
#include "ledger/statements/evaluation.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::ledger::statements;
using namespace Qt::StringLiterals;

namespace {

/// A template row; `account` is "100" or a range "100-109".
TemplateRow row(int sira, const QString &kind, const QString &code, const QString &account = {},
                const QString &islem = u"Eklenecek"_s, const QString &gosterim = u"1.Sütun"_s,
                const QString &character = u"Borç"_s, const QString &type = u"Bakiye"_s)
{
    TemplateRow r;
    r.SIRA = sira;
    r.SATIRTURU = kind;
    r.RAPORKODU = code;
    r.ACIKLAMA = u"  Satır "_s + QString::number(sira);
    // "100" splits into one part, so HESAPKODU2 stays empty and the row means a single account.
    // "100-109" fills both ends.
    const QStringList range = account.split(u'-');
    r.HESAPKODU1 = range.value(0);
    r.HESAPKODU2 = range.value(1);
    r.ISLEMTURU = islem;
    r.GOSTERIM = gosterim;
    r.HESKARAKTER = character;
    r.TUTARTURU = type;
    r.GRUPKODU = u"Aktif"_s;
    return r;
}

TemplateRow formula(int sira, const QString &text, const QString &code = {})
{
    // Without a code the row can still be calculated, but no other formula can refer to it.
    TemplateRow r = row(sira, u"Formül"_s, code);
    r.FORMUL = text;
    return r;
}

// Each test starts from the same voucher lines, whose sums the expected amounts below are worked
// out from.
class StatementEvaluation : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // 105.99 is not among these accounts although a line is posted to it below, so a range
        // must leave that line out.
        QStringList chart{u"('100.01', 'Merkez')"_s, u"('120', 'ALICILAR')"_s, u"('120.01', 'Yurt içi')"_s,
                          u"('320', 'SATICILAR')"_s, u"('600', 'SATIŞLAR')"_s, u"('110', 'HİSSE SENETLERİ')"_s};
        for (int main = 100; main <= 109; ++main)
            chart << u"('%1', 'Hazır %1')"_s.arg(main);
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES "_s + chart.join(u", "_s));
        // 120: 7 before the year, the opening voucher's 1000 on 1 January,
        // then +400, -100, -900, +50 over the year.
        line(u"120.01"_s, u"2023-12-20"_s, 7, 0);
        // Type 51 marks the opening voucher; the other lines take the default 54. January's
        // opening balance depends on this difference.
        line(u"120.01"_s, u"2024-01-01"_s, 1000, 0, u"51"_s);
        line(u"120.01"_s, u"2024-01-15"_s, 400, 0);
        line(u"120.01"_s, u"2024-02-10"_s, 0, 100);
        line(u"120.01"_s, u"2024-03-05"_s, 0, 900);
        line(u"120.01"_s, u"2024-04-01"_s, 50, 0);
        // 100 … 109 a debit of 1 … 10 each; 110 and an account outside the
        // chart beside them.
        line(u"100.01"_s, u"2024-05-01"_s, 1, 0);
        // 101 gets 2 and 109 gets 10. With the 1 on 100.01 the ten main accounts add up to 55.
        for (int main = 101; main <= 109; ++main)
            line(QString::number(main), u"2024-05-01"_s, main - 99, 0);
        line(u"110"_s, u"2024-05-01"_s, 1000, 0);
        line(u"105.99"_s, u"2024-05-01"_s, 500, 0);
        // 320 nets to 0; 600 a credit of 1000.
        line(u"320"_s, u"2024-06-01"_s, 80, 0);
        // The two sides cancel out, which differs from an account without lines but must look
        // equally empty in the result.
        line(u"320"_s, u"2024-06-02"_s, 0, 80);
        line(u"600"_s, u"2024-06-01"_s, 0, 1000);
    }

    // Writes one voucher line at 10:00, so a line on the first day of a period lies after midnight
    // of that day.
    void line(const QString &account, const QString &day, double borc, double alacak, const QString &type = u"54"_s)
    {
        db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, TARIH, FISTURU, HESAPKODU, BORCTL, ALACAKTL) "
                  "VALUES (:REFNO, 1, :TARIH, :FISTURU, :HESAPKODU, :BORCTL, :ALACAKTL)"_s,
                  {{u"REFNO"_s, ++m_refno},
                   {u"TARIH"_s, QDateTime(QDate::fromString(day, Qt::ISODate), QTime(10, 0))},
                   {u"FISTURU"_s, type},
                   {u"HESAPKODU"_s, account},
                   {u"BORCTL"_s, borc},
                   {u"ALACAKTL"_s, alacak}});
    }

    /// The side evaluated over `from` … `to` at `level`, each result row
    /// as "SIRA|BAKIYE|D1|D2|D3|RAPGOSTER|ALT", an empty amount empty.
    QStringList evaluated(const QList<TemplateRow> &side, const QDate &from = QDate(2024, 1, 1),
                          const QDate &to = QDate(2024, 12, 31), int level = 2)
    {
        platform::MemoryDataset result;
        // The fields have to be defined before the dataset is opened and filled.
        MaliTabloSonucAlanlari(result);
        result.open();
        // The amounts are tied to one period, so each evaluation builds its own object.
        VoucherLineAmounts amounts(db(), from, to);
        MaliTabloHesapla(side, result, level, amounts);
        QStringList out;
        for (result.first(); !result.eof(); result.next()) {
            QStringList cells{result.fieldByName(u"SIRA"_s).asString()};
            for (const char16_t *name : {u"BAKIYE", u"D1", u"D2", u"D3"}) {
                const platform::Field &f = result.fieldByName(QString::fromUtf16(name));
                // A null amount becomes an empty cell and not "0", which lets the cases tell an
                // empty amount from a number.
                cells << (f.isNull() ? QString() : QString::number(f.asFloat()));
            }
            // The three O fields must stay null in every row, whichever D column the row shows its
            // amount in.
            for (const char16_t *name : {u"O1", u"O2", u"O3"})
                EXPECT_TRUE(result.fieldByName(QString::fromUtf16(name)).isNull());
            cells << result.fieldByName(u"RAPGOSTER"_s).asString() << result.fieldByName(u"ALT"_s).asString();
            out << cells.join(u'|');
        }
        return out;
    }

    // Raised before each insert, so the keys within a test are 1, 2, 3 and so on.
    int m_refno = 0;
};

TEST_P(StatementEvaluation, GroupsSubtotalsTotalsAndFormulasFollowTheRowsInOrder)
{
    const QString H = u"Hesap"_s, G = u"Grup"_s;
    // Groups match by code and dot: 1 takes 1.1 and 1.1.01, 450 + 2 = 452, but not 10. The grand
    // total adds only account rows that are leaves: 2 + 1000 = 1002, without 1.1, which has a row
    // below it.
    const struct
    {
        // Group amounts are filled in row order, after the accounts. A parent below its sub-group
        // finds that group's 450 already there and adds it to the account's 450, giving 900. A
        // parent above finds the sub-group still empty and gives 450.
        const char *what;
        // ISLEMTURU steers the running subtotal and leaves the row's own amount alone: 450 - 2 =
        // 448, with the 1000 marked "İşlem Yok" left out. GOSTERIM chooses the D column, and
        // "Gösterilmesin" fills BAKIYE but no column.
        QList<TemplateRow> side;
        // Formulas see only rows already calculated, so [F]+1 above row F gives 1. -([1] + [2]) *
        // 2 / 5 is 550 * 2 / 5 = 220, and a result of 0 is left empty. Formula rows stay out of
        // the grand total, 450 - 1000 = -550, even when they carry a code.
        QStringList rows;
    } cases[] = {
        {"a group sums 1.1 and 1.1.01 but not 10, which is a leaf",
         {row(1, G, u"1"_s), row(2, H, u"1.1"_s, u"120"_s), row(3, H, u"1.1.01"_s, u"101"_s),
          row(4, H, u"10"_s, u"600"_s, u"Eklenecek"_s, u"1.Sütun"_s, u"Alacak"_s), row(5, u"Genel Toplam"_s, {})},
         {u"1|452|452|||1|"_s, u"2|450|450|||1|"_s, u"3|2|2|||1|X"_s, u"4|1000|1000|||1|X"_s, u"5|1002|1002|||1|"_s}},
        {"a parent group below its sub-group counts the sub-group again",
         {row(1, H, u"1.1.01"_s, u"120"_s), row(2, G, u"1.1"_s), row(3, G, u"1"_s)},
         {u"1|450|450|||1|X"_s, u"2|450|450|||1|"_s, u"3|900|900|||1|"_s}},
        {"a parent group above its sub-group sums the accounts once",
         {row(1, G, u"1"_s), row(2, G, u"1.1"_s), row(3, H, u"1.1.01"_s, u"120"_s)},
         {u"1|450|450|||1|"_s, u"2|450|450|||1|"_s, u"3|450|450|||1|X"_s}},
        {"a subtotal after a second section runs from the first row",
         {row(1, H, u"1"_s, u"120"_s), row(2, u"Ara Toplam"_s, {}), row(3, H, u"2"_s, u"101"_s, u"Çıkarılacak"_s),
          row(4, H, u"3"_s, u"600"_s, u"İşlem Yok"_s, u"Gösterilmesin"_s, u"Alacak"_s),
          row(5, u"Ara Toplam"_s, {}, {}, u"Eklenecek"_s, u"3.Sütun"_s)},
         {u"1|450|450|||1|X"_s, u"2|450|450|||1|"_s, u"3|2|2|||1|X"_s, u"4|1000||||1|X"_s, u"5|448|||448|1|"_s}},
        {"an account netting to 0 is empty and adds nothing to its group",
         {row(1, G, u"1"_s, {}, u"Eklenecek"_s, u"2.Sütun"_s), row(2, H, u"1.1"_s, u"320"_s), row(3, H, u"1.2"_s, u"101"_s)},
         {u"1|2||2||1|"_s, u"2|||||1|X"_s, u"3|2|2|||1|X"_s}},
        {"formulas: a negative amount subtracted grows, an unknown code counts 0, a row below counts 0",
         {row(1, H, u"1"_s, u"120"_s), row(2, H, u"2"_s, u"600"_s), formula(3, u"[1]-[2]"_s),
          formula(4, u"[1]+[7]"_s), formula(5, u"-([1] + [2]) * 2 / 5"_s), formula(6, u"[F]+1"_s),
          formula(7, u"[1]"_s, u"F"_s), formula(8, u"[1]-[F]"_s), row(9, u"Genel Toplam"_s, {})},
         {u"1|450|450|||1|X"_s, u"2|-1000|-1000|||1|X"_s, u"3|1450|1450|||1|"_s, u"4|450|450|||1|"_s,
          u"5|220|220|||1|"_s, u"6|1|1|||1|"_s, u"7|450|450|||1|X"_s, u"8|||||1|"_s, u"9|-550|-550|||1|"_s}},
        {"an empty side", {}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(evaluated(c.side), c.rows) << c.what;
}

TEST_P(StatementEvaluation, TheLevelShowsTheRowsOfAtMostItsDots)
{
    // The codes have no dot, one dot and two dots, and the first row has no code at all.
    const QList<TemplateRow> side{row(1, u"Açıklama"_s, {}), row(2, u"Grup"_s, u"1"_s), row(3, u"Grup"_s, u"1.1"_s),
                                  row(4, u"Hesap"_s, u"1.1.01"_s, u"120"_s)};
    for (int level : {0, 1, 2, 3}) {
        QStringList shown;
        // Part 5 is RAPGOSTER. Rows deeper than the level are still returned, marked 0 instead of
        // being left out.
        for (const QString &r : evaluated(side, QDate(2024, 1, 1), QDate(2024, 12, 31), level))
            shown << r.section(u'|', 5, 5);
        // A row without a code or without a dot shows from level 0 on; 1.1 needs level 1 and
        // 1.1.01 needs level 2.
        const QStringList expected{u"1"_s, u"1"_s, level >= 1 ? u"1"_s : u"0"_s, level >= 2 ? u"1"_s : u"0"_s};
        EXPECT_EQ(shown, expected) << "level " << level;
    }
}

TEST_P(StatementEvaluation, EveryAmountTypeTakesItsLinesAndSign)
{
    // Over the year account 120 has debits of 1000 + 400 + 50 = 1450 and credits of 100 + 900 =
    // 1000, so its balance is 450. The 7 from December lies before the period.
    const QDate year(2024, 1, 1), yearEnd(2024, 12, 31);
    // January opens with the opening voucher's 1000 alone, without the earlier 7, yet closes at 7
    // + 1000 + 400 = 1407. The debit in the period is the rise between the two, 407.
    const QDate january(2024, 1, 1), januaryEnd(2024, 1, 31);
    // March opens with everything before it, 7 + 1000 + 400 - 100 = 1307, and closes at 407 after
    // the credit of 900. The balance falls, so there is no debit in the period and the amount is
    // empty.
    const QDate march(2024, 3, 1), marchEnd(2024, 3, 31);
    const struct
    {
        const char *what;
        QString account;
        // Turns the sign of a plain, opening or closing balance: 450 as "Borç" is -450 as
        // "Alacak". Types that name their own side ignore it, and it may then be empty.
        QString character;
        QString type;
        QDate from;
        QDate to;
        // Empty where the row shows no amount, be it for lack of lines, a zero or an unknown type.
        QString amount;
    } cases[] = {
        {"a debit account's balance", u"120"_s, u"Borç"_s, u"Bakiye"_s, year, yearEnd, u"450"_s},
        {"a credit account's balance", u"120"_s, u"Alacak"_s, u"Bakiye"_s, year, yearEnd, u"-450"_s},
        {"the debits", u"120"_s, u"Alacak"_s, u"Borç"_s, year, yearEnd, u"1450"_s},
        {"the credits", u"120"_s, u"Borç"_s, u"Alacak"_s, year, yearEnd, u"1000"_s},
        {"the debit balance whatever the character", u"120"_s, u"Alacak"_s, u"Borç Bakiyesi"_s, year, yearEnd, u"450"_s},
        {"the credit balance whatever the character", u"120"_s, u"Borç"_s, u"Alacak Bakiyesi"_s, year, yearEnd, u"-450"_s},
        {"the debits need no character", u"120"_s, QString(), u"Borç"_s, year, yearEnd, u"1450"_s},
        {"January's opening: the opening voucher alone", u"120"_s, u"Borç"_s, u"Dönem Başı Bakiye"_s, january, januaryEnd, u"1000"_s},
        {"March's opening: every earlier line", u"120"_s, u"Borç"_s, u"Dönem Başı Bakiye"_s, march, marchEnd, u"1307"_s},
        {"January's closing", u"120"_s, u"Borç"_s, u"Dönem Sonu Bakiye"_s, january, januaryEnd, u"1407"_s},
        {"March's closing", u"120"_s, u"Alacak"_s, u"Dönem Sonu Bakiye"_s, march, marchEnd, u"-407"_s},
        {"a rising balance's debit in the period", u"120"_s, u"Borç"_s, u"Dönem İçi Borç"_s, january, januaryEnd, u"407"_s},
        {"a falling balance's debit in the period", u"120"_s, u"Borç"_s, u"Dönem İçi Borç"_s, march, marchEnd, QString()},
        {"a main account through its sub-account", u"100"_s, u"Borç"_s, u"Bakiye"_s, year, yearEnd, u"1"_s},
        {"100 to 109: all ten main accounts, not 110 nor an account outside the chart", u"100-109"_s, u"Borç"_s,
         u"Bakiye"_s, year, yearEnd, u"55"_s},
        {"a range given backwards: its first account", u"109-100"_s, u"Borç"_s, u"Bakiye"_s, year, yearEnd, u"10"_s},
        {"a period without lines", u"600"_s, u"Alacak"_s, u"Bakiye"_s, january, januaryEnd, QString()},
        {"an amount type of no amount", u"120"_s, u"Borç"_s, u"Kalan"_s, year, yearEnd, QString()},
    };
    for (const auto &c : cases) {
        const TemplateRow r = row(1, u"Hesap"_s, u"1"_s, c.account, u"Eklenecek"_s, u"1.Sütun"_s, c.character, c.type);
        // A single row is evaluated, and part 1 of its text is BAKIYE.
        EXPECT_EQ(evaluated({r}, c.from, c.to).value(0).section(u'|', 1, 1), c.amount) << c.what;
        // The routines below take one account code, so a range has nothing to be compared with.
        if (!r.HESAPKODU2.isEmpty())
            continue;
        // The one account's own routine gives the same amount.
        std::optional<double> alone;
        // An opening balance needs only the first day and a closing balance only the last, while
        // the remaining types need both ends. The debit within the period is not compared.
        if (c.type == u"Dönem Başı Bakiye"_s)
            alone = DonemBasiBakiye(db(), c.account, c.character, c.from);
        else if (c.type == u"Dönem Sonu Bakiye"_s)
            alone = DonemSonuBakiye(db(), c.account, c.character, c.to);
        else if (c.type != u"Dönem İçi Borç"_s)
            alone = HesapTutari(db(), c.account, c.character, c.type, c.from, c.to);
        else
            continue;
        ASSERT_TRUE(alone.has_value()) << c.what;
        // The routine gives a plain 0 where the result row is empty, so 0 is turned into an empty
        // text before comparing.
        EXPECT_EQ(*alone == 0 ? QString() : QString::number(*alone), c.amount) << c.what;
    }
}

TEST_P(StatementEvaluation, ARowThatCannotBeEvaluatedStopsTheRunAndShowsNothing)
{
    // The failing formula stands in row 2 below a row that can be evaluated, so an empty result
    // shows that the good row was held back too.
    const auto withFormula = [](const QString &text) {
        TemplateRow f = formula(2, text, u"9"_s);
        // The leading blanks must be gone from the message, which quotes the description trimmed.
        f.ACIKLAMA = u"   DÖNEM KARI"_s;
        return QList<TemplateRow>{row(1, u"Hesap"_s, u"1"_s, u"120"_s), f};
    };
    // "Borc" without the cedilla is not accepted for "Borç". A plain balance needs one of the two
    // exact words to know its sign.
    TemplateRow noCharacter = row(1, u"Hesap"_s, u"1.2"_s, u"120"_s, u"Eklenecek"_s, u"1.Sütun"_s, u"Borc"_s);
    noCharacter.ACIKLAMA = u"ALICILAR"_s;
    const struct
    {
        const char *what;
        QList<TemplateRow> side;
        // Names the row by SIRA, description and code, so the user can find it in the template.
        // For a formula, the reason and the text follow.
        QString message;
    } cases[] = {
        {"a division by zero", withFormula(u"[1]/0"_s),
         u"2. satır \"DÖNEM KARI\" (rapor kodu \"9\"): formül hesaplanamadı (sıfıra bölünüyor): [1]/0"_s},
        {"a formula ending early", withFormula(u"[1]+"_s),
         u"2. satır \"DÖNEM KARI\" (rapor kodu \"9\"): formül hesaplanamadı (formül eksik bitiyor): [1]+"_s},
        {"a formula with another character", withFormula(u"[1]*x"_s),
         u"2. satır \"DÖNEM KARI\" (rapor kodu \"9\"): formül hesaplanamadı (5. karakterde beklenmeyen \"x\"): [1]*x"_s},
        {"a balance without a character", {noCharacter},
         u"1. satır \"ALICILAR\" (rapor kodu \"1.2\"): hesap karakteri \"Borç\" ya da \"Alacak\" olmalı; mali tablo "
         "hesaplanmadı."_s},
    };
    for (const auto &c : cases) {
        platform::MemoryDataset result;
        MaliTabloSonucAlanlari(result);
        result.open();
        VoucherLineAmounts amounts(db(), QDate(2024, 1, 1), QDate(2024, 12, 31));
        try {
            MaliTabloHesapla(c.side, result, 2, amounts);
            // Reached only when nothing was thrown, which fails the case.
            ADD_FAILURE() << c.what << ": evaluated";
        } catch (const platform::UserError &error) {
            EXPECT_EQ(error.text(), c.message) << c.what;
        }
        // The dataset was opened empty and must still be empty: rows may be added only once the
        // whole side has been calculated.
        EXPECT_EQ(result.recordCount(), 0) << c.what;
    }
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(StatementEvaluation);
