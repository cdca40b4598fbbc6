/*
 * Opens the daily rate window over KUR rows dated from today and reads its labels, edits and chart
 * points back. Rows and the KURAL parameter have to be in place before shown() is called. Three of
 * the tests set KURAL to "Yok"; the one with "Döviz" expects a missing dollar rate to be
 * downloaded and points the window at a local server. The chart tests keep working on one window,
 * so each step starts from the currency and period chosen before it.
 */
#include "treasury/rates/tfkurr.h"

#include "core/session/installationsettings.h"
#include "tests/core/sessiontest.h"
#include "tests/treasury/golden.h"
#include "tests/support/loopbackhttp.h"
#include "tests/support/qtprinters.h"
#include "treasury/rates/ratesources.h"

#include <QComboBox>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexa;
using namespace std::chrono_literals;
using treasury::TFKURR;
using vexa::testing::LoopbackHttp;

namespace {

/// The rate window over rows dated relative to the workstation's today.
class RateWindow : public vexa::testing::SessionTest
{
protected:
    // Buying and selling rates are given apart, so a test can tell which of the two columns the
    // window shows.
    void addRate(const char *code, const QDate &day, double alis, double satis)
    {
        db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:D, :T, :A, :S)"),
                  {{QStringLiteral("D"), QLatin1String(code)},
                   {QStringLiteral("T"), QDateTime(day, QTime(0, 0), QTimeZone::utc())},
                   {QStringLiteral("A"), alis},
                   {QStringLiteral("S"), satis}});
    }

    /// The window as shown, its show handler run.
    std::unique_ptr<TFKURR> shown()
    {
        auto window = std::make_unique<TFKURR>(session());
        // The unique_ptr owns the window; deletion on close would free it a second time.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        return window;
    }

    static QStringList texts(const TFKURR &w)
    {
        QStringList all;
        // Four pairs of buying and selling rate come first, so the cross rates start at index 8,
        // where mid(8) picks them up.
        for (int i = 0; i < 4; ++i)
            all << w.alis[i]->text() << w.satis[i]->text();
        return all << w.Edit1->text() << w.Edit2->text() << w.Edit3->text() << w.Edit4->text();
    }

    // Read once per test, so that the rows inserted and the values expected share the same day.
    const QDate today = QDate::currentDate();
};

TEST_P(RateWindow, ShowsTheDaysRatesAndTheCrossRates)
{
    addRate("D", today, 30, 32);
    addRate("E", today, 33, 34);
    addRate("Y", today, 0.2071, 0.20844);
    // Yesterday's dollar: its 1 would show up if the rows were not limited to the day.
    addRate("D", today.addDays(-1), 1, 1);
    setParameter(QStringLiteral("KURAL"), QStringLiteral("Yok"));

    const auto window = shown();
    EXPECT_EQ(window->day(), today);
    EXPECT_EQ(window->lblTarih->text(), today.toString(QStringLiteral("dd.MM.yyyy")));
    // The cross rates are 30/33 = 0.909…, 32/34 = 0.941…, 33/30 = 1.1 and 34/32 = 1.0625. The
    // third pair is empty because its currency has no row, and 0.20844 is shown with four
    // decimals.
    EXPECT_EQ(texts(*window), (QStringList{"30", "32", "33", "34", "", "", "0,2071", "0,2084",
                                           "0,909090909090909", "0,941176470588235", "1,1", "1,0625"}));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    // With the dollar alone the cross rates stay empty.
    db().exec(QStringLiteral("DELETE FROM KUR WHERE DOVKOD = 'E'"));
    EXPECT_EQ(texts(*shown()).mid(8), (QStringList{"", "", "", ""}));
}

TEST_P(RateWindow, AMissingDollarRateDownloadsUnderTheWorkingDate)
{
    setParameter(QStringLiteral("KURAL"), QStringLiteral("Döviz"));
    LoopbackHttp server({{"/seri/", LoopbackHttp::ok(vexa::testing::goldenDocument("series-forex.xml"))}});
    // The addresses have to be written to the installation's settings before the window opens and
    // looks for its source.
    vexa::treasury::RateSources{server.url(QStringLiteral("/seri/")), QStringLiteral("K3y0123456"),
                                server.url(QStringLiteral("/kurlar/")), {1s, 2s}}
        .write(session().installation());
    // Were the two dates equal, the test could not tell under which of them the download stored
    // its rows.
    ASSERT_NE(session().Bugun, today);

    const auto window = shown();
    EXPECT_EQ(server.targets().size(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM KUR WHERE TARIH = :T"),
                          {{QStringLiteral("T"), QDateTime(session().Bugun, QTime(0, 0), QTimeZone::utc())}})
                  .toInt(),
              4);
    // The window shows the workstation's day, which the download did not write.
    EXPECT_EQ(window->alis[0]->text(), QString());
}

TEST_P(RateWindow, TheChartShowsTheChosenCurrencyOverThePeriod)
{
    // Periods start on the first of a month. With today at 15 May 2024, "3 Ay" begins on 1 March
    // 2024 and "1 Yıl" on 1 June 2023. The selling rates 10 to 14 differ, so each point can be
    // told by its value.
    const QDate month(today.year(), today.month(), 1);
    addRate("D", month.addMonths(-2), 1, 10);              // the first day of "3 Ay"
    addRate("D", month.addMonths(-2).addDays(-1), 1, 11);  // the day before it
    addRate("D", month.addMonths(-1), 1, 0);               // no rate, no point
    addRate("D", month.addMonths(-11), 1, 12);             // the first day of "1 Yıl"
    addRate("D", QDate(2006, 1, 1), 1, 13);
    addRate("D", QDate(2005, 12, 31), 1, 14);              // never shown
    addRate("E", today, 1, 20);
    setParameter(QStringLiteral("KURAL"), QStringLiteral("Yok"));

    const auto window = shown();
    // Reads the series anew on each call, so it follows every redraw.
    const auto satis = [&] {
        QList<double> values;
        for (const QPointF &p : window->series->points())
            values << p.y();
        return values;
    };
    // The window opens on the dollar over three months: 11 lies one day too early, and the rate of
    // 0 gives no point.
    EXPECT_EQ(satis(), QList<double>{10});
    window->cxButton2Click();
    // The longer period adds the older points in front, as they run by date.
    EXPECT_EQ(satis(), (QList<double>{12, 11, 10}));
    window->cxButton3Click();
    EXPECT_EQ(satis(), (QList<double>{13, 12, 11, 10}));
    // Changing the currency redraws the chart, and the button pressed after it keeps the euro
    // while it shortens the period.
    window->cxcb->setCurrentIndex(1);
    EXPECT_EQ(satis(), QList<double>{20});
    window->cxButton1Click();
    EXPECT_EQ(satis(), QList<double>{20});
}

TEST_P(RateWindow, TheChartsDatesReadDottedAndAnEmptyChartShowsNone)
{
    addRate("D", today, 1, 10);
    setParameter(QStringLiteral("KURAL"), QStringLiteral("Yok"));

    const auto window = shown();
    // The list is taken once and used again after each redraw, so the window has to keep its axis
    // objects instead of replacing them.
    const auto axes = window->series->attachedAxes();
    const auto time = std::find_if(axes.begin(), axes.end(), [](QAbstractAxis *a) { return qobject_cast<QDateTimeAxis *>(a); });
    ASSERT_NE(time, axes.end());
    EXPECT_EQ(qobject_cast<QDateTimeAxis *>(*time)->format(), QStringLiteral("dd.MM.yyyy"));
    const auto labelsShown = [&] {
        QList<bool> shown;
        for (const QAbstractAxis *axis : axes)
            shown << axis->labelsVisible();
        return shown;
    };
    EXPECT_EQ(labelsShown(), (QList<bool>{true, true}));
    // The euro has no row here, so the chart is empty and both axes hide their labels; going back
    // to the dollar has to bring them back.
    window->cxcb->setCurrentIndex(1);
    ASSERT_TRUE(window->series->points().isEmpty());
    EXPECT_EQ(labelsShown(), (QList<bool>{false, false}));
    window->cxcb->setCurrentIndex(0);
    EXPECT_EQ(labelsShown(), (QList<bool>{true, true}));
}

VEXA_INSTANTIATE_BACKENDS(RateWindow);

} // namespace
