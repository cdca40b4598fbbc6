/*
 * Lets four workstations save the same ten document numbers at once, first as movements and then
 * as vouchers, and checks that each number is stored exactly once. SetUp gives the users their
 * rights, runWorkstations returns one list of result lines per workstation, and the test compares
 * these reports with the rows in the database. Both sides are needed: the reports show who was
 * told what, the tables show what was really written.
 */
#include "platform/db/query.h"
#include "tests/core/concurrentworkstations.h"
#include "tests/core/sessiontest.h"

#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// The refusal is compared as a whole text, so a workstation refused for another reason, such as a
// missing right, fails the test.
const QString Taken = QStringLiteral("Aynı evrak no mevcut");

/// The account C1 and the rights of four workstations' users "1" … "4" on
/// the movement form and the account voucher.
class DocumentNumberWorkstations : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Akın Ticaret', 'K')"));
        // Four users, two modules and two actions make 16 rows of rights.
        for (const QString &user : users)
            for (const char *module : {"M_CARI_HAREKET", "M_CARI_HARFIS"})
                for (const char *action : {"INS", "UPD"})
                    db().exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES (:K, :M, :A, 'E')"),
                              {{QStringLiteral("K"), user},
                               {QStringLiteral("M"), QLatin1String(module)},
                               {QStringLiteral("A"), QLatin1String(action)}});
    }

    const QStringList users{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
};

TEST_P(DocumentNumberWorkstations, FourWorkstationsSavingTheSameNumbersStoreEachOnce)
{
    constexpr int Count = 10;
    const struct
    {
        const char *mode;
        const char *prefix;
        QString stored;
    } cases[] = {
        {"movements", "H", QStringLiteral("SELECT CEVRAK AS N FROM CARIHAR WHERE CEVRAK LIKE 'H-%'")},
        {"vouchers", "F", QStringLiteral("SELECT EVRAKNO AS N FROM CARIHARM WHERE EVRAKNO LIKE 'F-%'")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        const QList<QStringList> results =
            vexa::testing::runWorkstations(firm().settings(), QLatin1String(c.mode), Count, users);
        // Asserted first, since a workstation that gave no report would make the counts below
        // meaningless.
        ASSERT_EQ(results.size(), users.size());

        // Each number saved by one workstation; the others told it is taken.
        QHash<QString, int> saved;
        // "H-3 refused Aynı evrak no mevcut" gives H-3 as group 1, the whole verdict as group 2
        // and the message alone as group 3; "H-3 saved" leaves group 3 empty.
        const QRegularExpression line(QStringLiteral("^(\\S+) (saved|refused (.*))$"));
        for (const QStringList &lines : results) {
            EXPECT_EQ(lines.size(), Count);
            for (const QString &text : lines) {
                const QRegularExpressionMatch m = line.match(text);
                ASSERT_TRUE(m.hasMatch()) << qPrintable(text);
                if (m.captured(2) == QLatin1String("saved"))
                    ++saved[m.captured(1)];
                else
                    EXPECT_EQ(m.captured(3), Taken) << qPrintable(text);
            }
        }
        QHash<QString, int> stored;
        platform::Query q(db(), c.stored);
        q.exec();
        while (q.next())
            ++stored[q.text(QStringLiteral("N"))];
        for (int i = 1; i <= Count; ++i) {
            const QString number = QStringLiteral("%1-%2").arg(QLatin1String(c.prefix)).arg(i);
            // value() gives 0 for a number that is absent, so a number nobody saved fails here
            // just as one saved twice does.
            EXPECT_EQ(saved.value(number), 1) << qPrintable(number);
            EXPECT_EQ(stored.value(number), 1) << qPrintable(number);
        }
        // The loop finds the expected numbers; the size shows that no further number was stored.
        EXPECT_EQ(stored.size(), Count);
    }
    // A refused voucher leaves no line behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAR WHERE CFISNO > 0")), Count);
}

VEXA_INSTANTIATE_BACKENDS(DocumentNumberWorkstations);

} // namespace
