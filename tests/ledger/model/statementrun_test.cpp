// A statement's run on both backends: the period widened to whole months,
// the level over the default balance sheet, the template's kind checked
// where the window asks for it,
// and a past period's own totals in the previous-period columns.
#include "ledger/statements/defaulttemplates.h"
#include "ledger/statements/statementrun.h"
#include "ledger/statements/templatestore.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "schema/systemdefinition.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::ledger::statements;
using namespace Qt::StringLiterals;

namespace {

// Builds a debit-balance row for the Aktif side and the first column, which rowsOf reads back as
// D1 and O1. Tests override only what differs: the Alacak character through the last argument, the
// side or FORMUL on the returned row.
TemplateRow runRow(int sira, const QString &kind, const QString &code, const QString &account = {},
                const QString &character = u"Borç"_s)
{
    TemplateRow r;
    r.SIRA = sira;
    r.SATIRTURU = kind;
    r.RAPORKODU = code;
    r.ACIKLAMA = u"Satır "_s + QString::number(sira);
    r.HESAPKODU1 = account;
    r.ISLEMTURU = u"Eklenecek"_s;
    r.GOSTERIM = u"1.Sütun"_s;
    r.HESKARAKTER = character;
    r.TUTARTURU = u"Bakiye"_s;
    r.GRUPKODU = u"Aktif"_s;
    return r;
}

class StatementRunTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp does not stop this override, so the return below keeps
        // the inserts away from a session that was not set up.
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES ('100', 'KASA'), ('100.01', 'Merkez'), "
                  "('102', 'BANKALAR'), ('320', 'SATICILAR')"_s);
        // Only the lines of 1 March … 31 May count for 15 March … 10 May.
        line(u"100.01"_s, u"2024-02-29"_s, 1000, 0);
        // The 10 and the 20 sit on the first and last day of the widened period, the 1000 and the
        // 3000 one day outside it. The sizes tell which bound slipped: account 100 must come to
        // 30, while 1030 or 3030 would mean a neighbouring day was let in.
        line(u"100.01"_s, u"2024-03-01"_s, 10, 0);
        line(u"100.01"_s, u"2024-05-31"_s, 20, 0);
        line(u"102"_s, u"2024-04-10"_s, 5, 0);
        line(u"100.01"_s, u"2024-06-01"_s, 3000, 0);
    }

    // Posts one voucher line at 10:00 rather than midnight, so the line of 31 May counts only if
    // the upper bound covers the whole last day.
    void line(const QString &account, const QString &day, double borc, double alacak)
    {
        db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, TARIH, FISTURU, HESAPKODU, BORCTL, ALACAKTL) "
                  "VALUES (:REFNO, 1, :TARIH, '54', :HESAPKODU, :BORCTL, :ALACAKTL)"_s,
                  {{u"REFNO"_s, ++m_refno},
                   {u"TARIH"_s, QDateTime(QDate::fromString(day, Qt::ISODate), QTime(10, 0))},
                   {u"HESAPKODU"_s, account},
                   {u"BORCTL"_s, borc},
                   {u"ALACAKTL"_s, alacak}});
    }

    // Stores the header first because the rows are attached to the FISNO it returns. Tests keep
    // that number to append further rows and to ask for the run.
    double smallTemplate(const QString &kind, const QList<TemplateRow> &rows)
    {
        const double fisno = MaliTabloOlustur(db(), kind, u"Deneme"_s, u"Deneme"_s);
        for (const TemplateRow &r : rows)
            MaliTabloSatirEkle(db(), fisno, r);
        return fisno;
    }

    // Both dates fall inside a month on purpose: 15 March to 10 May has to be widened to 1 March
    // to 31 May by the run itself. Level, past period and kind check keep their defaults until a
    // test sets them.
    StatementRequest request(const QString &kind, double fisno)
    {
        StatementRequest r;
        r.kind = kind;
        r.fisNo = fisno;
        r.from = QDate(2024, 3, 15);
        r.to = QDate(2024, 5, 10);
        return r;
    }

    /// Each row of `side` as "RAPORKODU|D1|O1|RAPGOSTER", an empty amount empty.
    static QStringList rowsOf(platform::MemoryDataset &side)
    {
        QStringList out;
        for (side.first(); !side.eof(); side.next()) {
            QStringList cells{side.fieldByName(u"RAPORKODU"_s).asString()};
            for (const char16_t *name : {u"D1", u"O1"}) {
                const platform::Field &f = side.fieldByName(QString::fromUtf16(name));
                // The null test comes before asFloat so that an amount never filled prints as
                // nothing instead of as a figure: "1.2|5||1" has no past amount at all.
                cells << (f.isNull() ? QString() : QString::number(f.asFloat()));
            }
            cells << side.fieldByName(u"RAPGOSTER"_s).asString();
            out << cells.join(u'|');
        }
        return out;
    }

    // Incremented before each insert, so REFNO starts at 1 and stays unique; gtest builds a new
    // fixture for each test, which starts the count again.
    int m_refno = 0;
};

TEST_P(StatementRunTest, ThePeriodRunsOverWholeMonthsAndAPastPeriodFillsItsOwnColumns)
{
    // Row 1 is a group over the codes below it: 30 + 5 in the current period. Row 4 reads account
    // 320 by credit, and 320 has no current lines, so its current amount stays empty.
    const double fisno = smallTemplate(u"GL"_s, {runRow(1, u"Grup"_s, u"1"_s), runRow(2, u"Hesap"_s, u"1.1"_s, u"100"_s),
                                                 runRow(3, u"Hesap"_s, u"1.2"_s, u"102"_s),
                                                 runRow(4, u"Hesap"_s, u"1.3"_s, u"320"_s, u"Alacak"_s)});
    // runRow leaves FORMUL unset, so the formula row is completed here and appended after the
    // others. It refers to report codes, not accounts: [1]-[1.3] is 35 less an empty amount, 35,
    // now and 290 − 40 = 250 in the past period.
    TemplateRow difference = runRow(5, u"Formül"_s, u"2"_s);
    difference.FORMUL = u"[1]-[1.3]"_s;
    MaliTabloSatirEkle(db(), fisno, difference);
    // Key 7 ties this header to the totals below and to asked.pastPeriod; its two dates are what
    // the run must hand back as pastFrom and pastTo.
    db().exec(u"INSERT INTO MHGECMISM (FISNO, DONEMKODU, BASTARIH, BITTARIH) VALUES (7, '2023', :B, :E)"_s,
              {{u"B"_s, QDate(2023, 1, 1)}, {u"E"_s, QDate(2023, 12, 31)}});
    // The last row belongs to past period 8, so its 999 on account 102 must not appear and 1.2
    // keeps an empty past amount. The past group is then 250 + 40 = 290.
    db().exec(u"INSERT INTO MHGECMISH (REFNO, FISNO, HESAPKODU, BORC, ALACAK) VALUES "
              "(1, 7, '100.01', 300, 100), (2, 7, '100', 50, 0), (3, 7, '320', 0, 40), (4, 8, '102', 999, 0)"_s);

    StatementRequest asked = request(u"GL"_s, fisno);
    asked.pastPeriod = 7;
    StatementRun run;
    runStatement(db(), asked, run);
    EXPECT_EQ(run.from, QDate(2024, 3, 1));
    EXPECT_EQ(run.to, QDate(2024, 5, 31));
    EXPECT_EQ(run.pastFrom, QDate(2023, 1, 1));
    EXPECT_EQ(run.pastTo, QDate(2023, 12, 31));
    // An assertion rather than an expectation, since the next check dereferences the first side.
    ASSERT_EQ(run.sides.size(), 1u);
    // The past period's 100 is 300 − 100 + 50 by debit, 320 a credit of 40;
    // its group and formula are its own.
    EXPECT_EQ(rowsOf(*run.sides[0]),
              QStringList({u"1|35|290|1"_s, u"1.1|30|250|1"_s, u"1.2|5||1"_s, u"1.3||40|1"_s, u"2|35|250|1"_s}));

    // The same template run with no past period: the past dates stay invalid and the second amount
    // is empty on every row, not zero.
    StatementRun without;
    runStatement(db(), request(u"GL"_s, fisno), without);
    EXPECT_FALSE(without.pastFrom.isValid());
    EXPECT_EQ(rowsOf(*without.sides[0]),
              QStringList({u"1|35||1"_s, u"1.1|30||1"_s, u"1.2|5||1"_s, u"1.3|||1"_s, u"2|35||1"_s}));
}

TEST_P(StatementRunTest, ACheckedKindRefusesATemplateOfAnotherAndAnUncheckedOneRunsItsOwnSides)
{
    const double balance = smallTemplate(u"BL"_s, {runRow(1, u"Hesap"_s, u"1"_s, u"100"_s)});
    // This row repeats SIRA 1 because it is on the other side, Pasif. It gives the balance sheet a
    // second side with content of its own, the 5 of account 102.
    TemplateRow pasif = runRow(1, u"Hesap"_s, u"2"_s, u"102"_s);
    pasif.GRUPKODU = u"Pasif"_s;
    MaliTabloSatirEkle(db(), balance, pasif);
    // A GL request refuses the balance sheet when the kind is checked. Unchecked, the requested
    // kind still decides how many sides run: SM runs one side of the same template and BL two. A
    // number without a template is refused even when unchecked.
    const struct
    {
        const char16_t *kind;
        bool checked;
        double fisno;
        int sides; // -1: refused
    } cases[] = {{u"GL", true, balance, -1},     {u"SM", false, balance, 1}, {u"BL", false, balance, 2},
                 {u"BL", false, balance + 100, -1}, {u"BL", true, balance, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.kind).toStdString() + (c.checked ? " checked" : ""));
        StatementRequest asked = request(QString::fromUtf16(c.kind), c.fisno);
        asked.kindChecked = c.checked;
        StatementRun run;
        // Both outcomes share one body. A run that should be refused but returns fails on
        // comparing its side count with -1; a refusal that was not expected fails in the handler.
        try {
            runStatement(db(), asked, run);
            EXPECT_EQ(int(run.sides.size()), c.sides);
            // Whatever kind was asked for, the first side holds only the Aktif row with 30; the
            // Pasif row must not leak into it.
            EXPECT_EQ(rowsOf(*run.sides[0]), QStringList{u"1|30||1"_s});
        } catch (const platform::UserError &error) {
            EXPECT_EQ(c.sides, -1);
            EXPECT_EQ(error.text(), u"Rapor tanımı bulunamadı"_s);
            EXPECT_TRUE(run.sides.empty());
        }
    }
}

TEST_P(StatementRunTest, LevelOneHidesTheDefaultBalanceSheetsAccountRowsButKeepsTheirGroups)
{
    schema::SystemDefinition file(vexa::testing::FirmDatabase::systemDefinitionFile());
    MaliTabloVarsayilanOlustur(db(), file, u"BL"_s);
    // The defaults may hold more than one BL template; the lowest number is taken as the detailed
    // one, whose codes go deeper than level 1.
    const double detailed = db().scalar(u"SELECT MIN(FISNO) FROM MHMALIM WHERE FISTURU = 'BL'"_s).toDouble();
    StatementRequest asked = request(u"BL"_s, detailed);
    asked.level = 1;
    StatementRun run;
    runStatement(db(), asked, run);
    ASSERT_EQ(run.sides.size(), 2u);
    int shown = 0;
    for (const auto &side : run.sides) {
        for (side->first(); !side->eof(); side->next()) {
            // The dots in the report code give the row's depth: "1.1" has one and is shown at
            // level 1, "1.1.1" has two and is hidden. Hidden rows remain in the dataset with
            // RAPGOSTER 0, which is why the loop still meets them.
            const int dots = side->fieldByName(u"RAPORKODU"_s).asString().count(u'.');
            EXPECT_EQ(side->fieldByName(u"RAPGOSTER"_s).asInteger(), dots <= 1 ? 1 : 0);
            shown += dots <= 1 ? 1 : 0;
        }
    }
    // Without this, two sides with no rows would pass the loop above unnoticed.
    EXPECT_GT(shown, 0);
    // "1.1" holds the cash and the bank of the period, 30 + 5.
    platform::MemoryDataset &aktif = *run.sides[0];
    // Records that the row was met, since the checks inside the loop would be skipped silently if
    // "1.1" were absent.
    bool found = false;
    for (aktif.first(); !aktif.eof(); aktif.next()) {
        if (aktif.fieldByName(u"RAPORKODU"_s).asString() == u"1.1"_s) {
            found = true;
            EXPECT_EQ(aktif.fieldByName(u"BAKIYE"_s).asFloat(), 35);
            EXPECT_EQ(aktif.fieldByName(u"RAPGOSTER"_s).asInteger(), 1);
        }
    }
    EXPECT_TRUE(found);
}

} // namespace

// Parameterized tests run only once their suite is instantiated; this line supplies the backends
// for each TEST_P above.
VEXA_INSTANTIATE_BACKENDS(StatementRunTest);
