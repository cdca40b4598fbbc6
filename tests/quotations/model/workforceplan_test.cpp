#include "quotations/projects/workforceplan.h"

#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "treasury/rates/paracevir.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::WorkforcePlan;

namespace workforceplan {

/// Projects 1 (open, 90 estimated hours), 2 (KAPALI empty) and 3 (closed);
/// project 1 has 3 people planned on 5 March and 2 on 7 March.
class WorkforcePlanTest : public vexa::testing::SessionTest
{
protected:
    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        setParameter(u"PRJGUNSAAT"_s, u"9"_s);
        db().exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD, TAHSAAT, KAPALI) VALUES (1, 'A', 90, 'H'), (2, 'B', 0, NULL), "
                  "(3, 'C', 10, 'E')"_s);
        db().exec(u"INSERT INTO TEKPRJPLN (TARIH, PRJNO, MIKTAR) VALUES (:A, 1, 3), (:B, 1, 2)"_s,
                  {{u"A"_s, day(5)}, {u"B"_s, day(7)}});
    }

    static QVariant day(int d) { return platform::civilDateTime(QDate(2024, 3, d)); }
    static QDate date(int d) { return QDate(2024, 3, d); }

    QString stored()
    {
        platform::Query q(db(), u"SELECT PRJNO, TARIH, MIKTAR FROM TEKPRJPLN ORDER BY PRJNO, TARIH"_s);
        q.exec();
        QStringList rows;
        while (q.next())
            rows << u"%1@%2=%3"_s.arg(q.integer(u"PRJNO"_s)).arg(q.dateTime(u"TARIH"_s).date().day()).arg(q.number(u"MIKTAR"_s));
        return rows.join(u' ');
    }

    /// Moves the plan to project `prjno`'s row and sets its cell of `d`.
    static void setCell(WorkforcePlan &plan, int prjno, int d, const QVariant &people)
    {
        platform::MemoryDataset &rows = plan.rows();
        ASSERT_TRUE(rows.locate(u"PRJNO"_s, double(prjno)));
        rows.edit();
        rows.fieldByName(quotations::planDayField(date(d))).setValue(people);
        rows.post();
    }

    static QVariant cell(WorkforcePlan &plan, int prjno, int d)
    {
        EXPECT_TRUE(plan.rows().locate(u"PRJNO"_s, double(prjno)));
        return plan.rows().fieldByName(quotations::planDayField(date(d))).value();
    }
};

TEST_P(WorkforcePlanTest, APeriodRunsToAHundredAndTwentyDaysAfterItsStart)
{
    using quotations::planPeriodRefusal;
    const QDate start(2024, 1, 1);
    EXPECT_EQ(planPeriodRefusal(start, start), QString());
    EXPECT_EQ(planPeriodRefusal(start, start.addDays(120)), QString());
    EXPECT_EQ(planPeriodRefusal(start, start.addDays(121)), u"İzleme aralığı gün sayısı en fazla 120 olabilir"_s);
    EXPECT_EQ(planPeriodRefusal(start, start.addDays(-1)), u"İzleme aralığı giriniz"_s);
    EXPECT_EQ(planPeriodRefusal(QDate(), start), u"İzleme aralığı giriniz"_s);
    EXPECT_EQ(quotations::planDayField(QDate(2024, 3, 5)), u"D20240305"_s);
}

// Closed projects stay out; the stored days fill their cells, the others
// read 0; the ratios are those of the figures.
TEST_P(WorkforcePlanTest, TheBoardListsOpenProjectsWithTheirPlan)
{
    WorkforcePlan plan(session());
    plan.load(date(4), date(8));
    EXPECT_EQ(plan.days().size(), 5);
    EXPECT_EQ(plan.rows().recordCount(), 2);
    EXPECT_FALSE(plan.rows().locate(u"PRJNO"_s, 3.0));
    EXPECT_EQ(cell(plan, 1, 5).toInt(), 3);
    EXPECT_EQ(cell(plan, 1, 7).toInt(), 2);
    EXPECT_EQ(cell(plan, 1, 6).toInt(), 0);
    EXPECT_NEAR(plan.rows().fieldByName(u"XPRJPCORAN"_s).asFloat(), 50, 1e-9);
    plan.rows().locate(u"PRJNO"_s, 2.0);
    EXPECT_EQ(plan.rows().fieldByName(u"XPRJPCORAN"_s).asFloat(), 0) << "no estimate";
    EXPECT_FALSE(plan.changed()) << "moving through the rows changes nothing";
}

// A 0 where no row exists writes nothing, a cleared cell stores 0 in its
// row, a new number makes the one row of its day.
TEST_P(WorkforcePlanTest, TheSaveFollowsTheCellRules)
{
    WorkforcePlan plan(session());
    plan.load(date(4), date(8));
    setCell(plan, 1, 5, QVariant());
    setCell(plan, 1, 6, 4);
    setCell(plan, 2, 4, 0);
    EXPECT_TRUE(plan.changed());
    plan.save(date(4), date(8));
    EXPECT_FALSE(plan.changed());
    EXPECT_EQ(stored(), u"1@5=0 1@6=4 1@7=2"_s);
    plan.load(date(4), date(8));
    setCell(plan, 1, 6, 5);
    plan.save(date(4), date(8));
    EXPECT_EQ(stored(), u"1@5=0 1@6=5 1@7=2"_s) << "one row a day";
}

// The period moved without a new query: only the days in both are saved.
TEST_P(WorkforcePlanTest, ASaveWritesTheDaysInBothPeriods)
{
    WorkforcePlan plan(session());
    plan.load(date(4), date(8));
    setCell(plan, 1, 4, 1);
    setCell(plan, 1, 8, 1);
    plan.save(date(6), date(20));
    EXPECT_EQ(stored(), u"1@5=3 1@7=2 1@8=1"_s);
}

// The upsert fails (the table without its key) after a cell has been
// cleared: no cell is written.
TEST_P(WorkforcePlanTest, AFailedSaveWritesNoCell)
{
    WorkforcePlan plan(session());
    plan.load(date(4), date(8));
    createTable(u"TEKPRJPLN"_s, u"TARIH D 8, PRJNO F 8, MIKTAR F 8"_s);
    db().exec(u"INSERT INTO TEKPRJPLN (TARIH, PRJNO, MIKTAR) VALUES (:A, 1, 3)"_s, {{u"A"_s, day(5)}});
    setCell(plan, 1, 5, QVariant());
    setCell(plan, 1, 6, 4);
    EXPECT_THROW(plan.save(date(4), date(8)), platform::DbError);
    EXPECT_EQ(stored(), u"1@5=3"_s);
    EXPECT_TRUE(plan.changed());
}

VEXA_INSTANTIATE_BACKENDS(WorkforcePlanTest);

} // namespace workforceplan
