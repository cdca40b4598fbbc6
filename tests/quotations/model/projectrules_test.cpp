/*
 * Runs the rules for deleting a project, taking a project code, marking steps, counting days and
 * deriving a project's figures against a real test database. SetUp stores two projects, most cases
 * add their own rows by plain SQL, and then the functions of quotations::projects are called on
 * that data. Writes that belong together share one platform::Transaction, which either reaches
 * commit() or is undone when an exception leaves its scope. The deletion cases depend on that and
 * read the tables back afterwards to see what was really stored.
 */
#include "quotations/projects/projectfigures.h"
#include "quotations/projects/projectrules.h"

#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/core/holdingworkstation.h"
#include "tests/core/sessiontest.h"
#include "treasury/rates/paracevir.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace projectrules {

/// Project 1 of account 120 with 40 estimated hours; project 2 without an
/// estimate.
class ProjectRules : public vexa::testing::SessionTest
{
protected:
    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    // The base class sets up the session and database first, since the lines below use both. A
    // skip raised in the base does not leave this function by itself, so IsSkipped() is asked
    // before anything touches the database.
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        // Nine hours make one planned day. The figures case relies on it: 2 + 1 planned days give
        // 27 hours.
        setParameter(u"PRJGUNSAAT"_s, u"9"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')"_s);
        db().exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD, KODU, TAHSAAT) VALUES (1, 'P1', '120', 40), (2, 'P2', '120', 0)"_s);
    }

    qint64 count(const QString &sql) { return db().scalar(sql).toLongLong(); }

    /// Steps, plan rows, work-time lines, an order line and a quotation
    /// line of project 1; one of each of project 2 beside them.
    void linkEverything()
    {
        // The pattern "1%1" puts a 1 before the project number, so project 1 gets the row keys 11
        // and project 2 the keys 12. The keys stay distinct while both projects have the same
        // kinds of rows.
        for (int p : {1, 2}) {
            const QString n = QString::number(p);
            db().exec(u"INSERT INTO TEKPROJEH (REFNO, PRJNO, ACIKLAMA) VALUES (1%1, %1, 'Adım')"_s.arg(n));
            db().exec(u"INSERT INTO TEKPRJPLN (TARIH, PRJNO, MIKTAR) VALUES (:T, %1, 2)"_s.arg(n),
                      {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 5))}});
            db().exec(u"INSERT INTO TEKPRJSH (PRJSHNO, PRJSMNO, PRJNO, SURE) VALUES (1%1, 1, %1, 8)"_s.arg(n));
            db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, PRJNO) VALUES (1%1, 1, %1)"_s.arg(n));
            db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, PRJNO) VALUES (1%1, 1, %1)"_s.arg(n));
        }
    }

    /// What project 1 has in each linked table.
    QList<qint64> linkedRows()
    {
        // The counts come back in the order of the table list: steps, plan, times, order lines,
        // quotation lines. The expected lists in the cases are written in that order.
        QList<qint64> rows;
        for (const char *table : {"TEKPROJEH", "TEKPRJPLN", "TEKPRJSH", "SIPH", "TEKHAR"})
            rows << count(u"SELECT COUNT(*) FROM %1 WHERE PRJNO = 1"_s.arg(QLatin1String(table)));
        return rows;
    }

    /// Removes project 1 as the card's deletion does, in one transaction.
    void removeProject()
    {
        // An exception from either step leaves before commit(), and the transaction then takes
        // back whatever was already changed. The links go before the project row, so a refusal
        // comes while the project still exists.
        platform::Transaction tx(db());
        quotations::projects::removeProjectLinks(db(), 1);
        db().exec(u"DELETE FROM TEKPROJE WHERE PRJNO = 1"_s);
        tx.commit();
    }

    QMap<int, QVariantMap> figures()
    {
        const framework::SqlStatement statement =
            quotations::projects::projectFiguresStatement(session(), platform::SqlCondition());
        // The ORDER BY is appended to the finished statement, so the statement's SQL must end
        // where such a clause may follow.
        platform::Query q(db(), statement.sql + u" ORDER BY PRJNO"_s);
        q.exec(statement.params);
        QMap<int, QVariantMap> found;
        while (q.next()) {
            QVariantMap row;
            // Column names are stored in upper case, so that the lookups by "TEKLIFTOP" and the
            // like do not depend on the case in which a backend reports them.
            for (int i = 0; i < q.fieldCount(); ++i)
                row.insert(q.fieldName(i).toUpper(), q.value(i));
            found.insert(row.value(u"PRJNO"_s).toInt(), row);
        }
        return found;
    }
};

// The first guarded table with a row of the project names the refusal;
// nothing changes, and a project with rows of other projects only is free.
TEST_P(ProjectRules, AGuardedMovementRefusesTheDeletionAndChangesNothing)
{
    linkEverything();
    db().exec(u"INSERT INTO KASAH (KREFNO, PRJNO, KA) VALUES (5, 1, 'K')"_s);
    // A stock movement exists beside the cash movement, so two tables could refuse. The expected
    // text below shows that the cash table is asked first.
    db().exec(u"INSERT INTO STOKHAR (REFNO, PRJNO) VALUES (6, 1)"_s);
    EXPECT_EQ(quotations::projects::deletionRefusal(db(), 1), u"Kasa hareket kayıtları var!"_s);
    // Project 2 has steps, plan, times, an order line and a quotation line, and is still free:
    // those five tables do not stop a deletion.
    EXPECT_EQ(quotations::projects::deletionRefusal(db(), 2), QString());
    try {
        // removeProject() does not ask deletionRefusal() itself, so the exception shows that
        // removeProjectLinks() refuses on its own, with the same text.
        removeProject();
        FAIL() << "the deletion was not refused";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), u"Kasa hareket kayıtları var!"_s);
    }
    EXPECT_EQ(linkedRows(), (QList<qint64>{1, 1, 1, 1, 1}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPROJE WHERE PRJNO = 1"_s), 1);
}

TEST_P(ProjectRules, TheDeletionTakesStepsPlanAndTimesAndUnlinksOrdersAndQuotations)
{
    linkEverything();
    removeProject();
    EXPECT_EQ(linkedRows(), (QList<qint64>{0, 0, 0, 0, 0}));
    // linkedRows() would also report 0 if the order line had been deleted. Finding it under
    // project 0 proves that the row was kept and merely unlinked; the next check does the same for
    // the quotation line.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPH WHERE PRJNO = 0"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKHAR WHERE PRJNO = 0"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPRJSH WHERE PRJNO = 2"_s), 1) << "another project's lines stay";
}

// The last statement fails (the quotation lines' table without its project
// column): the steps, plan and times deleted before it come back.
TEST_P(ProjectRules, ADeletionFailingMidwayLeavesEverything)
{
    linkEverything();
    // From here on TEKHAR has no PRJNO, so linkedRows() would fail as well. That is why the tables
    // are counted one by one below.
    createTable(u"TEKHAR"_s, u"REFNO F 8 key, FISNO F 8"_s);
    EXPECT_THROW(removeProject(), platform::DbError);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPROJEH WHERE PRJNO = 1"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPRJPLN WHERE PRJNO = 1"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPRJSH WHERE PRJNO = 1"_s), 1);
    // The order line was unlinked, not deleted, so this count shows that updates come back as well
    // as deletions.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPH WHERE PRJNO = 1"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPROJE WHERE PRJNO = 1"_s), 1);
}

TEST_P(ProjectRules, AProjectCodeIsFreeOnceAndEmptyCodesAlways)
{
    using quotations::projects::requireFreeProjectCode;
    // Gives the refusal's text, or an empty string when the code is free. The transaction is never
    // committed, so nothing a check holds lasts into the next call.
    const auto refused = [&](const QString &code, double prjno) {
        platform::Transaction tx(db());
        try {
            requireFreeProjectCode(db(), code, prjno);
            return QString();
        } catch (const platform::UserError &e) {
            return e.text();
        }
    };
    EXPECT_EQ(refused(u"P1"_s, 3), u"Aynı proje kod mevcut"_s);
    EXPECT_EQ(refused(u" P1 "_s, 3), u"Aynı proje kod mevcut"_s) << "the code is compared trimmed";
    // The project's own row does not count against it, so saving project 1 again under its
    // unchanged code is allowed.
    EXPECT_EQ(refused(u"P1"_s, 1), QString()) << "the project itself";
    // Empty codes are stored both as '' and as NULL, so the two checks below run while other
    // projects already have no code.
    db().exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (3, ''), (4, NULL)"_s);
    EXPECT_EQ(refused(QString(), 5), QString());
    EXPECT_EQ(refused(u"  "_s, 5), QString());
}

// Another workstation is saving code "YENİ" and has not committed: this
// save waits for it, then finds the code taken.
TEST_P(ProjectRules, TwoWorkstationsSavingOneNewCodeStoreOne)
{
    vexa::testing::HoldingWorkstation other(firm().settings(), [](core::Session &s) {
        quotations::projects::requireFreeProjectCode(s.DBConn, u"YENİ"_s, 10);
        s.DBConn.exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (10, 'YENİ')"_s);
    });
    bool taken = false;
    try {
        platform::Transaction tx(db());
        // The check and the insert share one transaction. With the check outside it, another
        // workstation could store the same code between the two.
        quotations::projects::requireFreeProjectCode(db(), u"YENİ"_s, 11);
        db().exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (11, 'YENİ')"_s);
        tx.commit();
    } catch (const platform::UserError &e) {
        // Stays false if the save goes through or is refused for another reason, so the case
        // passes for the expected message alone.
        taken = e.text() == u"Aynı proje kod mevcut"_s;
    }
    // The other workstation must have finished before the rows are counted.
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPROJE WHERE PRJKOD = 'YENİ'"_s), 1);
}

TEST_P(ProjectRules, TheDoneMarkIsAnUpperCaseXOrNothing)
{
    using quotations::projects::stepDoneMark;
    EXPECT_EQ(stepDoneMark(u"x"_s), std::optional<QString>(u"X"_s));
    EXPECT_EQ(stepDoneMark(u" X "_s), std::optional<QString>(u"X"_s));
    // An empty mark is a valid value that clears the step, unlike std::nullopt, which means that
    // the input is refused. Callers must keep the two apart.
    EXPECT_EQ(stepDoneMark(u""_s), std::optional<QString>(QString()));
    EXPECT_EQ(stepDoneMark(u"Y"_s), std::nullopt);
    EXPECT_EQ(stepDoneMark(u"XX"_s), std::nullopt);
}

TEST_P(ProjectRules, DayCountsNeedBothDates)
{
    using quotations::projects::dayCount;
    const QVariant start = platform::civilDateTime(QDate(2024, 3, 1));
    const QVariant end = platform::civilDateTime(QDate(2024, 3, 11), QTime(12, 0));
    // From 1 to 11 March is 10 days, and noon adds half a day. The result keeps its sign, so
    // swapped dates give -10.5 and no error.
    EXPECT_EQ(dayCount(start, end), std::optional<double>(10.5));
    EXPECT_EQ(dayCount(end, start), std::optional<double>(-10.5));
    EXPECT_EQ(dayCount(start, QVariant()), std::nullopt);
    EXPECT_EQ(dayCount(QVariant(), end), std::nullopt);
}

// Accepted quotations count (an empty acceptance is none), sales cost at
// the rate of the day, expenses, worked and planned hours; an estimate of 0
// gives both ratios 0.
TEST_P(ProjectRules, TheDerivedFiguresOfEachProject)
{
    // The rate is dated 1 January and the sale 1 March, so a day without its own rate takes an
    // earlier one.
    db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('E', :T, 30, 30)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 1, 1))}});
    db().exec(u"INSERT INTO STOK (STOKKOD, GIRFIYAT, GIRPCNS) VALUES ('POMPA', 10, 'E')"_s);
    db().exec(u"INSERT INTO TEKLIF (FISNO, TEKKABUL) VALUES (1, 'E'), (2, NULL), (3, 'H')"_s);
    // Project 1 gets 100 + 50 = 150 from accepted quotation 1. The two lines of 1000 belong to
    // quotations 2 and 3, which are not accepted. The project is taken from the line, so quotation
    // 1 also gives 7 to project 2.
    db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, PRJNO, NETTUTAR) VALUES (1, 1, 1, 100), (2, 1, 1, 50), "
              "(3, 2, 1, 1000), (4, 3, 1, 1000), (5, 1, 2, 7)"_s);
    // The cost is the sold quantity times the card's purchase price at the rate: 2 x 10 x 30 =
    // 600. The sale's own 999 is not used, the purchase of 5 adds nothing, and the expense invoice
    // gives the 75.
    db().exec(u"INSERT INTO STOKHAR (REFNO, PRJNO, FISTURU, STOKKOD, MIKTAR, TARIH, NETTUTAR) VALUES "
              "(1, 1, 'Satış', 'POMPA', 2, :T, 999), (2, 1, 'Gider Faturası', '', 1, :T, 75), "
              "(3, 1, 'Alış', 'POMPA', 5, :T, 500)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 1))}});
    // Project 1 worked 6 + 4 = 10 hours, which is 25 percent of its estimate of 40. Its 27 planned
    // hours are 67.5 percent.
    db().exec(u"INSERT INTO TEKPRJSH (PRJSHNO, PRJSMNO, PRJNO, SURE) VALUES (1, 1, 1, 6), (2, 1, 1, 4), (3, 1, 2, 3)"_s);
    db().exec(u"INSERT INTO TEKPRJPLN (TARIH, PRJNO, MIKTAR) VALUES (:A, 1, 2), (:B, 1, 1), (:A, 2, 1)"_s,
              {{u"A"_s, platform::civilDateTime(QDate(2024, 3, 5))}, {u"B"_s, platform::civilDateTime(QDate(2024, 3, 6))}});
    const QMap<int, QVariantMap> f = figures();
    ASSERT_EQ(f.keys(), (QList<int>{1, 2}));
    const struct
    {
        int prjno;
        const char *column;
        double value;
    } expected[] = {
        {1, "TEKLIFTOP", 150}, {1, "AMALIYET", 600},  {1, "GIDERTOP", 75},  {1, "CALSAAT", 10},
        {1, "PLANSAAT", 27},   {1, "XPRJTCORAN", 25}, {1, "XPRJPCORAN", 67.5}, {1, "XPRJCALSURE", 10},
        {2, "TEKLIFTOP", 7},   {2, "AMALIYET", 0},    {2, "CALSAAT", 3},    {2, "XPRJTCORAN", 0},
        {2, "XPRJPCORAN", 0},
    };
    for (const auto &e : expected)
        EXPECT_NEAR(f[e.prjno][QLatin1String(e.column)].toDouble(), e.value, 1e-9) << e.prjno << " " << e.column;
    EXPECT_EQ(f[1][u"FIRMA"_s].toString(), u"Müşteri"_s);
    EXPECT_TRUE(f[2][u"GIDERTOP"_s].isNull());
}

TEST_P(ProjectRules, AProjectWithoutTimesHasNoWorkedHours)
{
    // Worked hours are null without any time line, yet the ratio built on them is still 0.
    const QMap<int, QVariantMap> f = figures();
    EXPECT_TRUE(f[1][u"CALSAAT"_s].isNull());
    EXPECT_EQ(f[1][u"XPRJTCORAN"_s].toDouble(), 0.0);
    const framework::SqlStatement one = quotations::projects::projectFiguresStatement(
        session(), platform::SqlCondition::equals(u"PRJKOD"_s, u"P2"_s), 1);
    platform::Query q(db(), one.sql);
    q.exec(one.params);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(u"PRJNO"_s).toInt(), 2);
    EXPECT_FALSE(q.next());
}

// The view of a project's account and cash movements, read under the bound
// project: debit and credit by B/A, the cash desk's own lines only.
TEST_P(ProjectRules, TheMovementViewShowsOneProjectsAccountAndCashLines)
{
    // Movement 3 belongs to project 2 and movement 4 to none, so both must be missing from the
    // result.
    db().exec(u"INSERT INTO CARIHAR (CREFNO, PRJNO, KODU, BA, TUTAR, HTARIH) VALUES (1, 1, '120', 'B', 100, :T), "
              "(2, 1, '120', 'A', 40, :T), (3, 2, '120', 'B', 7, :T), (4, 0, '120', 'B', 9, :T)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 1))}});
    db().exec(u"INSERT INTO KASAH (KREFNO, PRJNO, KODU, BA, TUTAR, KA, HTARIH) VALUES (5, 1, '120', 'A', 25, 'K', :T), "
              "(6, 1, '120', 'A', 30, 'C', :T)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 2))}});
    platform::Query q(db(), u"SELECT CREFNO, KAYNAK, BORC, ALACAK FROM TEKPROJEMASRAF WHERE PRJNO = :PRJNO "
                            "ORDER BY HTARIH, CREFNO"_s);
    q.exec({{u"PRJNO"_s, 1.0}});
    QStringList rows;
    while (q.next())
        rows << u"%1 %2 %3/%4"_s.arg(q.integer(u"CREFNO"_s)).arg(q.text(u"KAYNAK"_s)).arg(q.number(u"BORC"_s)).arg(q.number(u"ALACAK"_s));
    EXPECT_EQ(rows, (QStringList{u"1 Cari Hareket 100/0"_s, u"2 Cari Hareket 0/40"_s, u"5 Kasa Hareket 0/25"_s}));
}

// GoogleTest runs TEST_P cases through an instantiation of their suite, so the fixture must be
// named here for the cases above to run.
VEXA_INSTANTIATE_BACKENDS(ProjectRules);

} // namespace projectrules
