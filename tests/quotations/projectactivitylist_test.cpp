// The project activity list on both backends: the projects of a filter
// with their count, the activities of the current project only (never one
// of no project), the row limit and the printed list's title.

#include "framework/grid/datagrid.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "quotations/projects/projectactivities.h"
#include "quotations/projects/tfprojeaktivitelistesi.h"
#include "quotations/quotationsmodule.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"
#include "treasury/rates/paracevir.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::Tfprojeaktivitelistesi;

namespace {

// Every test starts with projects 0, 1 and 2 of account 120 and five activities. The tests run the
// activity statement directly, or through the window, where the current project decides which
// activities are listed.
class ProjectActivityList : public vexa::testing::SessionTest
{
protected:
    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only returns from that method, so it is checked here before the
        // session and database are used.
        if (IsSkipped())
            return;
        quotations::QuotationsModule().registerInto(session().registry());
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')"_s);
        db().exec(u"INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P1', 'Ayşe Kara')"_s);
        db().exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD, KODU) VALUES (0, 'Sıfır', '120'), (1, 'A', '120'), (2, 'B', '120')"_s);
        // Activities 3 and 4 are the two forms of having no project, number 0 and NULL. Activity 2
        // is a day later than 1, which makes the order visible.
        db().exec(u"INSERT INTO GORUSMELER (GORUSNO, PRJNO, GORUSEN, TARIH) VALUES (1, 1, 'P1', :A), (2, 1, 'P1', :B), "
                  "(3, 0, 'P1', :A), (4, NULL, 'P1', :A), (5, 2, 'P1', :A)"_s,
                  {{u"A"_s, platform::civilDateTime(QDate(2024, 3, 1))}, {u"B"_s, platform::civilDateTime(QDate(2024, 3, 2))}});
    }

    void TearDown() override
    {
        // The windows are built on the session and the tests do not delete them, so they go before
        // the base class tears down.
        vexa::testing::deleteWindows<Tfprojeaktivitelistesi>();
        SessionTest::TearDown();
    }

    // Keeps the order in which the statement returns its rows, so callers check sorting as well as
    // membership.
    QList<int> activitiesOf(double prjno)
    {
        const framework::SqlStatement s = quotations::projects::projectActivities(prjno);
        platform::Query q(db(), s.sql);
        q.exec(s.params);
        QList<int> found;
        while (q.next())
            found << int(q.integer(u"GORUSNO"_s));
        return found;
    }
};

TEST_P(ProjectActivityList, OnlyTheProjectsActivitiesNewestFirst)
{
    // Activity 2 of 2 March comes before 1 of 1 March; activity 5 belongs to project 2 and stays
    // out.
    EXPECT_EQ(activitiesOf(1), (QList<int>{2, 1}));
    EXPECT_EQ(activitiesOf(0), QList<int>{}) << "an activity of no project belongs to none";
    auto *list = new Tfprojeaktivitelistesi(session(), {}, std::nullopt);
    list->show();
    EXPECT_EQ(list->lblKayitSay->text(), u"Kayıt Sayısı : 3"_s);
    EXPECT_EQ(list->aktiviteler().recordCount(), 0) << "the first project is number 0";
    // Moving from project 0 to project 1 is enough to fill the activities; nothing is reloaded by
    // hand.
    list->projeler().next();
    EXPECT_EQ(list->aktiviteler().recordCount(), 2);
    EXPECT_EQ(list->aktiviteler().fieldByName(u"ADSOYAD"_s).asString(), u"Ayşe Kara"_s);
    EXPECT_EQ(list->projeler().fieldByName(u"XFIRMA"_s).asString(), u"Müşteri"_s);
}

TEST_P(ProjectActivityList, AMaximumListsThatManyProjects)
{
    // Numbers 10 to 69 make 60 matching projects, so a count of 50 can only come from the limit.
    for (int i = 10; i < 70; ++i)
        db().exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (%1, 'X')"_s.arg(i));
    auto *list = new Tfprojeaktivitelistesi(session(), platform::SqlCondition::equals(u"PRJKOD"_s, u"X"_s), 50);
    EXPECT_EQ(list->projeler().recordCount(), 50);
    EXPECT_EQ(list->lblKayitSay->text(), u"Kayıt Sayısı : 50"_s);
}

TEST_P(ProjectActivityList, AReportTitleWithAQuotePrintsIt)
{
    // The title goes in unescaped, and its apostrophe must not end a quoted text on the way to the
    // page.
    const QString text = platform::report::pageModelText(
        quotations::projects::activityListPages(session(), u"Ali'nin listesi"_s, {}, std::nullopt));
    EXPECT_TRUE(text.contains(u"Ali'nin listesi"_s)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"Listelenen Kayıt : 3"_s));
}

VEXA_INSTANTIATE_BACKENDS(ProjectActivityList);

} // namespace
