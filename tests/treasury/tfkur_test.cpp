#include "treasury/rates/tfkur.h"

#include "platform/abort.h"
#include "platform/usererror.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "tests/support/qtprinters.h"

#include <QPointer>
#include <QTableView>
#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vexa;
using treasury::Tfkur;

namespace {

QDateTime dayValue(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), QTimeZone::utc());
}

/// The currencies D and E, a dollar rate of 5 March 2024, the period 2024
/// and every right of the window for user "7".
class RateEntry : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The currencies this test states, not those the firm was created with.
        db().exec(QStringLiteral("DELETE FROM DOVIZ"));
        db().exec(QStringLiteral("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('D', 'Dolar'), ('E', 'Euro')"));
        addRate(db(), "D", QDate(2024, 3, 5), 30);
        grant(QLatin1String(Tfkur::Module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        form = new Tfkur(session());
        form->show();
        form->MasterShow();
    }

    void TearDown() override
    {
        delete form.data();
        SessionTest::TearDown();
    }

    static void addRate(platform::Database &to, const char *code, const QDate &day, double rate)
    {
        to.exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:D, :T, :R, :R)"),
                {{QStringLiteral("D"), QLatin1String(code)}, {QStringLiteral("T"), dayValue(day)}, {QStringLiteral("R"), rate}});
    }

    /// KUR as the database holds it: "code yyyy-MM-dd satis" by day and code.
    QStringList stored()
    {
        platform::Query q(db(), QStringLiteral("SELECT DOVKOD, TARIH, SATIS FROM KUR ORDER BY TARIH, DOVKOD"));
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(q.text(QStringLiteral("DOVKOD")),
                             q.dateTime(QStringLiteral("TARIH")).date().toString(Qt::ISODate))
                        .arg(q.number(QStringLiteral("SATIS")));
        return rows;
    }

    platform::Field &field(const char *name) { return form->kur().fieldByName(QLatin1String(name)); }

    /// A new row of the day and code, posted into the cache.
    void enter(const char *code, const QDate &day, double rate)
    {
        form->kur().append();
        field("TARIH").setValue(dayValue(day));
        field("DOVKOD").setValue(QLatin1String(code));
        field("ALIS").setValue(rate);
        field("SATIS").setValue(rate);
        form->kur().post();
    }

    QPointer<Tfkur> form;
};

TEST_P(RateEntry, ARowIsCheckedAsItIsTyped)
{
    const struct
    {
        const char *what;
        QDate day;
        const char *code;
        QString message;
        QString codeAfter;
    } cases[] = {
        {"a pair KUR holds", QDate(2024, 3, 5), "D", QStringLiteral("Aynı bilgi daha önce girilmiş"), QString()},
        {"a code DOVIZ lacks", QDate(2024, 3, 5), "X", QStringLiteral("X\n\n Kod bulunamadı. Yeni Kayıt?"), QString()},
        {"a new pair", QDate(2024, 3, 6), "D", QString(), QStringLiteral("D")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        form->kur().append();
        EXPECT_EQ(field("TARIH").asDateTime().date(), QDate::currentDate()) << "a new row starts today";
        field("TARIH").setValue(dayValue(c.day));
        if (c.message.isEmpty())
            field("DOVKOD").setValue(QLatin1String(c.code));
        else
            EXPECT_THROW(field("DOVKOD").setValue(QLatin1String(c.code)), platform::Abort);
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(field("DOVKOD").asString(), c.codeAfter);
        form->kur().cancel();
    }
}

TEST_P(RateEntry, ARowWithoutItsKeyOrOutsideThePeriodIsNotKept)
{
    form->kur().append();
    field("TARIH").setValue(dayValue(QDate(2024, 3, 6)));
    EXPECT_THROW(form->kur().post(), platform::Abort);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Eksik bilgi girdiniz"));
    form->kur().cancel();

    EXPECT_THROW(enter("E", QDate(2023, 12, 31), 35), platform::Abort);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Dönem dışı, işlem yapamazsınız"));
    EXPECT_TRUE(form->kur().isEditing());
    form->kur().cancel();
    EXPECT_EQ(form->pendingRows(), 0);
}

TEST_P(RateEntry, TheRowsReachKurWhenTheWindowCloses)
{
    enter("E", QDate(2024, 3, 5), 33);
    ASSERT_TRUE(form->kur().locate(QStringLiteral("DOVKOD"), QStringLiteral("D")));
    form->kur().edit();
    field("SATIS").setValue(31);
    form->kur().post();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("D 2024-03-05 30")}) << "nothing is written before closing";
    EXPECT_EQ(form->pendingRows(), 2);

    EXPECT_TRUE(form->close());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("D 2024-03-05 31"), QStringLiteral("E 2024-03-05 33")}));
}

TEST_P(RateEntry, ARefusedRowKeepsTheWindowOpenAndWritesNothing)
{
    db().exec(QStringLiteral("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('S', 'Sterlin')"));
    enter("S", QDate(2024, 3, 5), 40);
    enter("E", QDate(2024, 3, 5), 33);
    // Another workstation writes the same pair meanwhile.
    addRate(db(), "E", QDate(2024, 3, 5), 34);

    EXPECT_FALSE(form->close());
    ASSERT_TRUE(form);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt işlemi tamamlanamadı: E 05.03.2024")))
        << qPrintable(messages.lastText());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("D 2024-03-05 30"), QStringLiteral("E 2024-03-05 34")}));
    EXPECT_EQ(form->pendingRows(), 2);

    // Once the other row is gone, the kept rows go through.
    db().exec(QStringLiteral("DELETE FROM KUR WHERE DOVKOD = 'E'"));
    EXPECT_TRUE(form->close());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("D 2024-03-05 30"), QStringLiteral("E 2024-03-05 33"),
                                     QStringLiteral("S 2024-03-05 40")}));
}

TEST_P(RateEntry, ARateKurCannotHoldIsRefusedAsItIsPosted)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        double rate;
        const char *shown;
    } cases[] = {
        {infinity, "inf"}, {-infinity, "-inf"}, {std::nan(""), "nan"}, {1e308, "1E+308"}, {2e9, "2.000.000.000"}, {-30, "-30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        try {
            enter("E", QDate(2024, 3, 5), c.rate);
            ADD_FAILURE() << "kept";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), QStringLiteral("ALIS alanının değeri geçersiz: %1 (0 ile 1.000.000.000 arasında olmalı)")
                                    .arg(QLatin1String(c.shown)));
        }
        EXPECT_TRUE(form->kur().isEditing());
        form->kur().cancel();
        EXPECT_EQ(form->pendingRows(), 0);
    }

    // 0 is what it was: a day and currency without a rate.
    enter("E", QDate(2024, 3, 5), 0);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("D 2024-03-05 30"), QStringLiteral("E 2024-03-05 0")}));
}

TEST_P(RateEntry, TheGridShowsTheDayAsEveryDateIsShown)
{
    const auto *view = form->findChild<QTableView *>(QStringLiteral("kur"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("05.03.2024"));
}

VEXA_INSTANTIATE_BACKENDS(RateEntry);

} // namespace
