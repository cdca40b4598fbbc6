#include "stock/prices/fifofunction.h"
#include "tests/core/concurrentworkstations.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/dollarrates.h"
#include "treasury/rates/paracevir.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

namespace {

QDateTime january(int day)
{
    return QDateTime(QDate(2025, 1, day), QTime(0, 0), QTimeZone::utc());
}

/// Stock VIDA in two depots, each with its own purchases (in dollars, at
/// rates that change twice in the month) and exits through January 2025.
class FifoWorkstations : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        createTable(QStringLiteral("STOKHAR_M_VIEW"),
                    QStringLiteral("REFNO F 8, STOKKOD V 30, GC V 1, FISNO F 8, FISTURU V 30, TARIH D 8, NETFIYATD2 F 8, "
                                   "NETTUTARD2 F 8, DOVKOD V 3, MIKTAR F 8, BCARPAN F 8, DEPOKOD V 20, RAFKODU V 20"));
        vexa::testing::insertDollarRates(db(), {{january(1), 30}, {january(10), 31}, {january(20), 33}});
        // In turn an entry of MERKEZ, one of DEPO2, an exit of each.
        for (int k = 0; k < 40; ++k) {
            const bool merkez = k % 2 == 0;
            const bool entry = k % 4 < 2;
            const double quantity = entry ? (merkez ? 10 + k % 3 : 25 + k % 5) : (merkez ? 4 : 9);
            const double price = merkez ? 5 + k * 0.25 : 40 - k * 0.5;
            db().exec(QStringLiteral("INSERT INTO STOKHAR_M_VIEW VALUES (:R, 'VIDA', :GC, :R, :K, :T, :P, :A, 'D', :M, 1, "
                                     ":DEPO, '')"),
                      {{QStringLiteral("R"), k + 1},
                       {QStringLiteral("GC"), QLatin1String(entry ? "G" : "C")},
                       {QStringLiteral("K"), QString::fromUtf8(entry ? "Alış" : "Satış")},
                       {QStringLiteral("T"), january(1 + k * 3 / 4)},
                       {QStringLiteral("P"), price},
                       {QStringLiteral("A"), price * quantity},
                       {QStringLiteral("M"), quantity},
                       {QStringLiteral("DEPO"), QLatin1String(merkez ? "MERKEZ" : "DEPO2")}});
        }
    }

    void addSqlFunctions(vexa::core::SqlFunctions &functions) override
    {
        functions.add(vexa::treasury::paracevirFunction());
        functions.add(vexa::stock::fifoFunction());
    }

    /// What remains of the depot on each day of January, valued here.
    std::vector<double> remaining(const QString &depot)
    {
        std::vector<double> values;
        for (int day = 1; day <= 31; ++day)
            values.push_back(
                session()
                    .DBConn
                    .scalar(QStringLiteral("SELECT FIFO_OrtFiyat('VIDA', :T, 'F', '', 0, 'D', :T, :T, :DEPO, '', 'TL')"),
                            {{QStringLiteral("T"), january(day)}, {QStringLiteral("DEPO"), depot}})
                    .toDouble());
        return values;
    }
};

/// Each worker of `mode` walks the month several times, the other depot's
/// walk beside it, and gets its own depot's values.
void expectOwnValues(const vexa::platform::ConnectionSettings &firm, const QString &mode, const std::vector<double> &merkez,
                     const std::vector<double> &depo2)
{
    const QStringList depots{QStringLiteral("MERKEZ"), QStringLiteral("DEPO2")};
    constexpr int Count = 155;
    const QList<QStringList> results = vexa::testing::runWorkstations(firm, mode, Count, depots);
    ASSERT_EQ(results.size(), 2);
    for (int w = 0; w < 2; ++w) {
        const std::vector<double> &own = w == 0 ? merkez : depo2;
        ASSERT_EQ(results[w].size(), Count) << depots[w].toStdString();
        for (int i = 0; i < Count; ++i)
            EXPECT_DOUBLE_EQ(results[w][i].toDouble(), own[i % 31]) << depots[w].toStdString() << " day " << 1 + i % 31;
    }
}

TEST_P(FifoWorkstations, TwoWorkstationsAtOnceEachValueTheirOwnDepot)
{
    const QStringList depots{QStringLiteral("MERKEZ"), QStringLiteral("DEPO2")};
    const std::vector<double> merkez = remaining(depots[0]);
    const std::vector<double> depo2 = remaining(depots[1]);
    int differing = 0;
    for (int day = 0; day < 31; ++day)
        differing += merkez[day] != depo2[day];
    ASSERT_GT(differing, 25) << "the depots must hold different values for a mix-up to show";
    expectOwnValues(firm().settings(), QStringLiteral("fifo"), merkez, depo2);
    // The FIFO pass of each depot gives the function's values, whatever the
    // other workstation reads at the same time.
    expectOwnValues(firm().settings(), QStringLiteral("fifopass"), merkez, depo2);
}

VEXA_INSTANTIATE_BACKENDS(FifoWorkstations);

} // namespace
