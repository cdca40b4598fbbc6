// The work-time sheets offscreen, on both backends: a sheet needs a line
// and the accounting period, its lines are saved with its key and date and
// checked for their project, and its deletion takes them.

#include "framework/forms/tfbaseformdbmd.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "quotations/projects/tftekprjsm.h"
#include "quotations/quotationsmodule.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::TfTekPrjsm;

namespace {

// Fixture with the least a sheet needs: project 1 with code A, person P1 and all three rights on
// the form. With the rights granted here, the refusals the tests expect come from the sheet's own
// checks.
class ProjectWorkTimes : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be asked for
        // again here. Without this the module setup and the inserts would still run for a skipped
        // backend.
        if (IsSkipped())
            return;
        quotations::QuotationsModule().registerInto(session().registry());
        // The tests measure their dates against this period: 31.12.2023 falls one day before it,
        // 10.02.2024 and 01.05.2024 fall inside.
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        grant(u"M_TEKPRJSM"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (1, 'A')"_s);
        db().exec(u"INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P1', 'Usta')"_s);
    }

    void TearDown() override
    {
        // The forms were opened on this test's session, so they are destroyed before the base
        // fixture takes its turn.
        vexa::testing::deleteWindows<TfTekPrjsm>();
        SessionTest::TearDown();
    }

    TfTekPrjsm *newSheet()
    {
        TfTekPrjsm *form = quotations::TekPrjsmAc(session(), {});
        EXPECT_TRUE(form);
        EXPECT_TRUE(run([&] { form->btnyeniClick(); })) << qPrintable(messages.lastText());
        return form;
    }

    static void addLine(TfTekPrjsm &form, double prjno, double hours)
    {
        platform::MemoryDataset &lines = form.tekprjsh();
        // A line already being inserted is filled as it stands; appending regardless would start a
        // second one.
        if (lines.state() != platform::Dataset::State::Insert)
            lines.append();
        lines.fieldByName(u"PKODU"_s).setValue(u"P1"_s);
        lines.fieldByName(u"PRJNO"_s).setValue(prjno);
        lines.fieldByName(u"SURE"_s).setValue(hours);
        lines.post();
    }

    qint64 count(const QString &sql) { return db().scalar(sql).toLongLong(); }
};

TEST_P(ProjectWorkTimes, ASheetNeedsALineAndAKnownProject)
{
    TfTekPrjsm *form = newSheet();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), u"Hareket girilmemiş"_s);
    // Only project 1 is stored, so number 9 has no match. The same form is used again after the
    // first refusal, which shows that a refused save leaves the sheet open for more lines.
    addLine(*form, 9, 2);
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), u"Proje no bulunamadı"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPRJSM"_s), 0);
}

// The lines carry the sheet's key and the date it has when saved.
TEST_P(ProjectWorkTimes, SavedLinesCarryTheSheetsDate)
{
    TfTekPrjsm *form = newSheet();
    addLine(*form, 1, 6);
    EXPECT_EQ(form->tekprjsh().fieldByName(u"PRJKOD"_s).asString(), u"A"_s) << "the project's code beside its number";
    // Number 0 has no row in TEKPROJE either, yet the save below must accept it, unlike the 9 of
    // the test above.
    addLine(*form, 0, 2);
    // The date changes after both lines are posted, so they can only end up with 10.02.2024 if the
    // save itself writes it to them.
    form->tekprjsm().fieldByName(u"TARIH"_s).setValue(platform::civilDateTime(QDate(2024, 2, 10)));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double sheet = db().scalar(u"SELECT PRJSMNO FROM TEKPRJSM"_s).toDouble();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPRJSH WHERE PRJSMNO = %1"_s.arg(sheet)), 2);
    // DISTINCT folds the two lines into one row when their dates agree. A line left with another
    // date, or with none, would give a second row and fail the last check.
    platform::Query q(db(), u"SELECT DISTINCT TARIH FROM TEKPRJSH"_s);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.dateTime(u"TARIH"_s).date(), QDate(2024, 2, 10));
    EXPECT_FALSE(q.next());
}

TEST_P(ProjectWorkTimes, OutsideThePeriodASheetIsNeitherSavedNorDeleted)
{
    TfTekPrjsm *form = newSheet();
    addLine(*form, 1, 6);
    form->tekprjsm().fieldByName(u"TARIH"_s).setValue(platform::civilDateTime(QDate(2023, 12, 31)));
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), u"Dönem dışı, işlem yapamazsınız"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPRJSM"_s), 0);
    form->close();

    // Both sheets go straight into the tables, because the form has just refused to save this
    // date. Sheet 50 lies outside the period and sheet 60 inside, each with one line.
    db().exec(u"INSERT INTO TEKPRJSM (PRJSMNO, TARIH) VALUES (50, :T)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2023, 12, 31))}});
    db().exec(u"INSERT INTO TEKPRJSH (PRJSHNO, PRJSMNO, PRJNO, SURE) VALUES (51, 50, 1, 3)"_s);
    db().exec(u"INSERT INTO TEKPRJSM (PRJSMNO, TARIH) VALUES (60, :T)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 5, 1))}});
    db().exec(u"INSERT INTO TEKPRJSH (PRJSHNO, PRJSMNO, PRJNO, SURE) VALUES (61, 60, 1, 3)"_s);
    for (double sheet : {50.0, 60.0}) {
        TfTekPrjsm *shown = quotations::TekPrjsmAc(
            session(), {.csorgu = platform::SqlCondition::equals(u"PRJSMNO"_s, sheet), .cActivePage = u"1"_s});
        messages.answer(6);
        messages.answer(6);
        // The result is not checked, since the loop covers one deletion that is refused and one
        // that goes through; the counts after it tell them apart.
        run([&] { shown->btniptalClick(); });
        shown->close();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPRJSM"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPRJSH WHERE PRJSMNO = 50"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPRJSH WHERE PRJSMNO = 60"_s), 0);
}

// TEST_P only registers a pattern; without this instantiation none of the tests above would run.
VEXA_INSTANTIATE_BACKENDS(ProjectWorkTimes);

} // namespace
