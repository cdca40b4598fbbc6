#include "stock/analysis/salesduration.h"
#include "stock/movements/stockmovement.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/movementlines.h"
#include "tests/stock/model/stepprogress.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

QDate jan(int day)
{
    return QDate(2024, 1, day);
}

struct DayCountCase
{
    const char *what;
    QDate from, to;
    std::vector<DurationMovement> movements;
    double out;
    qint64 gap, stockDays;
    double perUnit;
};

// The day count over movements given in order: the gap runs from the day
// in and out meet to the next entry, an open gap at the end is not counted,
// in and out meet at the quantities' decimals (2 here), and the days per
// unit round a half to even.
TEST(SalesDurationDayCount, CountsTheDaysInStockPerUnitSold)
{
    const DayCountCase cases[] = {
        {"bought, sold out, bought, sold", jan(1), jan(31),
         {{jan(1), u"G"_s, 10}, {jan(5), u"C"_s, 10}, {jan(12), u"G"_s, 5}, {jan(20), u"C"_s, 2}}, 12, 7, 23, 1.92},
        {"no movements: the period's days", jan(1), jan(31), {}, 0, 0, 30, 30},
        {"a single day without movements", jan(1), jan(1), {}, 0, 0, 0, 0},
        {"sold out and never bought again", jan(1), jan(31), {{jan(1), u"G"_s, 5}, {jan(10), u"C"_s, 5}}, 5, 0, 30, 6},
        {"0.1 + 0.2 in meets 0.3 out", jan(1), jan(31),
         {{jan(1), u"G"_s, 0.1}, {jan(1), u"G"_s, 0.2}, {jan(2), u"C"_s, 0.3}, {jan(10), u"G"_s, 1}}, 0.3, 8, 22, 73.33},
        {"a hundredth left is still in stock", jan(1), jan(31),
         {{jan(1), u"G"_s, 1.01}, {jan(2), u"C"_s, 1}, {jan(10), u"G"_s, 1}}, 1, 0, 30, 30},
        {"more out than in is no meeting", jan(1), jan(31),
         {{jan(1), u"G"_s, 1}, {jan(2), u"C"_s, 1.5}, {jan(10), u"G"_s, 1}}, 1.5, 0, 30, 20},
        {"a half cent goes to even", jan(1), jan(2), {{jan(1), u"G"_s, 8}, {jan(1), u"C"_s, 8}}, 8, 0, 1, 0.12},
        {"an exit keeps the gap open until an entry", jan(1), jan(31),
         {{jan(1), u"G"_s, 10}, {jan(8), u"C"_s, 10}, {jan(8), u"C"_s, 2}, {jan(15), u"G"_s, 2}}, 12, 7, 23, 1.92},
    };
    for (const DayCountCase &c : cases) {
        SCOPED_TRACE(c.what);
        const SalesDuration r = surehesap(c.from, c.to, c.movements, 2);
        EXPECT_DOUBLE_EQ(r.out, c.out);
        EXPECT_EQ(r.gapDays, c.gap);
        EXPECT_EQ(r.stockDays, c.stockDays);
        EXPECT_DOUBLE_EQ(r.daysPerUnit, c.perUnit);
    }
}

/// A listed row as "balance sold days per-unit gap", an empty field as "-",
/// and whether the period's dates are filled.
QString figures(platform::MemoryDataset &rows)
{
    QStringList texts;
    for (const char *name : {"XSTOKBAKIYE", "FTC", "FGUN", "FSURE", "FARAGUN"}) {
        const platform::Field &f = rows.fieldByName(QLatin1String(name));
        texts << (f.isNull() ? u"-"_s : QString::number(f.asFloat(), 'g', 12));
    }
    const bool dated = !rows.fieldByName(u"BASTAR"_s).isNull() && !rows.fieldByName(u"BITTAR"_s).isNull();
    return texts.join(u' ') + (dated ? u" dated"_s : QString());
}

class SalesDurationTest : public vexa::testing::SessionTest
{
protected:
    void card(const char *code, const char *group = "")
    {
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1) VALUES (:K, :C, 'M', :G)"_s,
                  {{u"K"_s, QLatin1String(code)}, {u"C"_s, QString(QLatin1String(code) + u" adı"_s)}, {u"G"_s, QLatin1String(group)}});
    }

    StockMovement &line(const char *code, const char *kind, const char *gc, double quantity, const QDate &day, int hour = 10)
    {
        StockMovement &m = movements.add(code, gc, quantity, 0, platform::civilDateTime(day, QTime(hour, 0)));
        m.FISTURU = QString::fromUtf8(kind);
        return m;
    }

    SalesDurationOptions january() const { return {.from = jan(1), .to = jan(31)}; }

    /// The listed rows' figures by code.
    static QMap<QString, QString> read(platform::MemoryDataset &rows)
    {
        QMap<QString, QString> listed;
        for (rows.first(); !rows.eof(); rows.next())
            listed[rows.fieldByName(u"STOKKOD"_s).asString()] = figures(rows);
        return listed;
    }

    vexa::testing::MovementLines movements;
};

// Returns given count as exits and returns received as entries, other kinds
// and other periods are not read; the lines of one day are walked by REFNO
// whatever their hours; items without balance are listed only when asked,
// then with the period's days; a single day leaves the figures empty.
TEST_P(SalesDurationTest, ListsTheItemsWithTheirDayCounts)
{
    card("IADE", "A");
    card("KALEM", "B");
    card("BOS", "B");
    line("IADE", "Alış", "G", 10, jan(1));
    line("IADE", "Sayım", "G", 100, jan(3));
    line("IADE", "İade verilen", "C", 10, jan(5));
    line("IADE", "İade alınan", "G", 5, jan(12));
    line("IADE", "Satış", "C", 2, jan(20));
    line("IADE", "Satış", "C", 1, QDate(2023, 12, 31));
    line("KALEM", "Alış", "G", 10, jan(1));
    // The later key of the day is written first, at an earlier hour.
    StockMovement &later = line("KALEM", "Satış", "C", 2, jan(8), 8);
    later.REFNO = line("KALEM", "Satış", "C", 10, jan(8), 16).REFNO + 10;
    line("KALEM", "Alış", "G", 3, jan(15));
    movements.write(db());

    SalesDurationList list(session());
    framework::Progress progress;
    list.load(january(), progress);
    QMap<QString, QString> listed = read(list.rows());
    EXPECT_EQ(listed.keys(), (QStringList{u"IADE"_s, u"KALEM"_s}));
    EXPECT_EQ(listed.value(u"IADE"_s), u"102 12 23 1.92 7 dated"_s);
    EXPECT_EQ(listed.value(u"KALEM"_s), u"1 12 23 1.92 7 dated"_s);
    EXPECT_EQ(progress.done(), 2);

    SalesDurationOptions o = january();
    o.withZeroBalance = true;
    o.group = u"B"_s;
    list.load(o, progress);
    listed = read(list.rows());
    EXPECT_EQ(listed.keys(), (QStringList{u"BOS"_s, u"KALEM"_s}));
    EXPECT_EQ(listed.value(u"BOS"_s), u"0 0 30 30 0 dated"_s);

    o = {.from = jan(2), .to = jan(2), .stockFrom = u"KALEM"_s};
    list.load(o, progress);
    listed = read(list.rows());
    EXPECT_EQ(listed.keys(), QStringList{u"KALEM"_s});
    EXPECT_EQ(listed.value(u"KALEM"_s), u"1 - - - -"_s);
}

// A cancelled listing keeps the rows of the one before.
TEST_P(SalesDurationTest, ACancelKeepsTheLastList)
{
    for (const char *code : {"A", "B", "C"}) {
        card(code);
        line(code, "Alış", "G", 1, jan(2));
    }
    movements.write(db());
    SalesDurationList list(session());
    SalesDurationOptions o = january();
    o.stockTo = u"A"_s;
    framework::Progress progress;
    list.load(o, progress);
    ASSERT_EQ(list.rows().recordCount(), 1);

    vexa::testing::StepProgress cancelling;
    cancelling.cancelAt = 2;
    EXPECT_THROW(list.load(january(), cancelling), framework::WorkCancelled);
    EXPECT_EQ(read(list.rows()).keys(), QStringList{u"A"_s});
}

VEXA_INSTANTIATE_BACKENDS(SalesDurationTest);

} // namespace
