#include "treasury/rates/ratedownload.h"

#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "platform/db/query.h"
#include "shell/startup/startupjobs.h"
#include "tests/core/sessiontest.h"
#include "tests/support/logcapture.h"
#include "tests/treasury/golden.h"
#include "tests/support/loopbackhttp.h"
#include "treasury/rates/ratesources.h"
#include "treasury/treasurymessages.h"
#include "treasury/treasurymodule.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexa;
using namespace std::chrono_literals;
using vexa::testing::goldenDocument;
using vexa::testing::LoopbackHttp;

namespace {

const QString AccessKey = QStringLiteral("K3y0123456");
const QDate WorkingDate(2024, 3, 5);

struct Row
{
    QString code;
    double alis;
    double satis;
};

/// A firm whose rate sources are a loopback server's "/seri/" and
/// "/kurlar/today.xml", with KURAL "Döviz" unless a test says otherwise.
class RateDownload : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        setParameter(QStringLiteral("KURAL"), QStringLiteral("Döviz"));
    }

    void useServer(const LoopbackHttp &server)
    {
        vexa::treasury::RateSources{server.url(QStringLiteral("/seri/")), AccessKey,
                                    server.url(QStringLiteral("/kurlar/today.xml")), {1s, 2s}}
            .write(session().installation());
    }

    static QDateTime dayValue(const QDate &day) { return QDateTime(day, QTime(0, 0), QTimeZone::utc()); }

    void addRate(const char *code, const QDate &day, double rate)
    {
        db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:D, :T, :R, :R)"),
                  {{QStringLiteral("D"), QLatin1String(code)}, {QStringLiteral("T"), dayValue(day)}, {QStringLiteral("R"), rate}});
    }

    int rowCount() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM KUR")).toInt(); }

    /// The rows of the working date by currency letter.
    QList<Row> workingDateRows()
    {
        platform::Query q(db(), QStringLiteral("SELECT DOVKOD, ALIS, SATIS FROM KUR WHERE TARIH = :T ORDER BY DOVKOD"));
        q.exec({{QStringLiteral("T"), dayValue(WorkingDate)}});
        QList<Row> rows;
        while (q.next())
            rows.append({q.text(QStringLiteral("DOVKOD")), q.number(QStringLiteral("ALIS")), q.number(QStringLiteral("SATIS"))});
        return rows;
    }

    void expectRows(const QList<Row> &expected)
    {
        const QList<Row> rows = workingDateRows();
        ASSERT_EQ(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].code, expected[i].code);
            EXPECT_DOUBLE_EQ(rows[i].alis, expected[i].alis) << expected[i].code.toStdString();
            EXPECT_DOUBLE_EQ(rows[i].satis, expected[i].satis) << expected[i].code.toStdString();
        }
        EXPECT_EQ(rowCount(), expected.size());
    }
};

TEST_P(RateDownload, TheSeriesAnswerIsStoredUnderTheWorkingDate)
{
    const struct
    {
        const char *kural;
        QList<Row> expected;
    } cases[] = {
        {"Döviz", {{"D", 38.1234, 38.2345}, {"E", 41.1, 41.2}, {"S", 48.1, 48.2}, {"Y", 0.265, 0.267}}},
        {"Efektif", {{"D", 38.01, 38.3}, {"E", 41.01, 41.3}, {"S", 48.01, 48.3}, {"Y", 0.261, 0.269}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kural);
        db().exec(QStringLiteral("DELETE FROM KUR"));
        setParameter(QStringLiteral("KURAL"), QString::fromUtf8(c.kural));
        LoopbackHttp server({{"/seri/", LoopbackHttp::ok(goldenDocument("series-forex.xml"))}});
        useServer(server);

        treasury::otomatikkural2(session());

        expectRows(c.expected);
        EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
        const QByteArrayList targets = server.targets();
        ASSERT_EQ(targets.size(), 1);
        EXPECT_TRUE(targets[0].startsWith("/seri/service/evds/series=TP.DK.USD.A.EF-TP.DK.USD.S.EF-")) << targets[0].constData();
        EXPECT_TRUE(targets[0].endsWith("&startDate=05-03-2024&endDate=05-03-2024&type=xml&key=K3y0123456"))
            << targets[0].constData();
    }
}

TEST_P(RateDownload, ADayWithoutSeriesValuesReadsTheDailyDocument)
{
    const struct
    {
        const char *kural;
        QList<Row> expected;
    } cases[] = {
        {"Döviz", {{"D", 31.1001, 31.1562}, {"E", 33.7366, 33.7974}, {"S", 39.3979, 39.6033}, {"Y", 0.207072, 0.208443}}},
        {"Efektif", {{"D", 31.0783, 31.2029}, {"E", 33.7130, 33.8481}, {"S", 39.3703, 39.6627}, {"Y", 0.205936, 0.209917}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kural);
        db().exec(QStringLiteral("DELETE FROM KUR"));
        setParameter(QStringLiteral("KURAL"), QString::fromUtf8(c.kural));
        LoopbackHttp server({{"/seri/", LoopbackHttp::ok(goldenDocument("series-holiday.xml"))},
                             {"/kurlar/today.xml", LoopbackHttp::ok(goldenDocument("daily.xml"))}});
        useServer(server);

        treasury::otomatikkural2(session());

        // The document is of the previous business day; the rows are dated
        // with the working date all the same.
        expectRows(c.expected);
        EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
        ASSERT_EQ(server.targets().size(), 2);
        EXPECT_EQ(server.targets()[1], "/kurlar/today.xml");
    }
}

TEST_P(RateDownload, AFailedDownloadWarnsAndWritesNothing)
{
    const QByteArray malformed = LoopbackHttp::ok("<document><items><TP_DK_USD_A>38.1");
    const QByteArray holiday = LoopbackHttp::ok(goldenDocument("series-holiday.xml"));
    const struct
    {
        const char *what;
        QByteArray series;
        QByteArray daily;
        int requests;
    } cases[] = {
        {"series 404", LoopbackHttp::answer("404 Not Found", "yok"), LoopbackHttp::ok(goldenDocument("daily.xml")), 1},
        {"series silent", QByteArray(), LoopbackHttp::ok(goldenDocument("daily.xml")), 1},
        {"series malformed", malformed, LoopbackHttp::ok(goldenDocument("daily.xml")), 1},
        {"series without a currency",
         LoopbackHttp::ok("<document><items><TP_DK_USD_A>38.1</TP_DK_USD_A></items></document>"),
         LoopbackHttp::ok(goldenDocument("daily.xml")), 1},
        {"daily 404", holiday, LoopbackHttp::answer("404 Not Found", "yok"), 2},
        {"daily malformed", holiday, malformed, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        LoopbackHttp server({{"/seri/", c.series}, {"/kurlar/", c.daily}});
        useServer(server);
        vexa::testing::LogCapture log;

        treasury::otomatikkural2(session());

        EXPECT_EQ(rowCount(), 0);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, treasury::messages::RatesNotFetched);
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(server.targets().size(), c.requests);
        for (const auto &entry : log.entries())
            EXPECT_FALSE(entry.text.contains(AccessKey)) << qPrintable(entry.text);
    }
}

TEST_P(RateDownload, AValueThatIsNoRateIsNeitherStoredNorPassedOverInSilence)
{
    const QByteArray series = goldenDocument("series-forex.xml");
    const auto withDollarBuying = [&series](const char *text) {
        QByteArray answer = series;
        return answer.replace("<TP_DK_USD_A>38.1234<", QByteArray(QByteArray("<TP_DK_USD_A>") + text + "<"));
    };
    for (const char *text : {"inf", "-inf", "NaN", "1e308", "0", "-38.1"}) {
        SCOPED_TRACE(text);
        db().exec(QStringLiteral("DELETE FROM KUR"));
        messages.clear();
        LoopbackHttp server({{"/seri/", LoopbackHttp::ok(withDollarBuying(text))}});
        useServer(server);

        treasury::otomatikkural2(session());

        // The other currencies are the day's rates; the dollar has none.
        expectRows({{"E", 41.1, 41.2}, {"S", 48.1, 48.2}, {"Y", 0.265, 0.267}});
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text,
                  QStringLiteral("Kur bilgisindeki geçersiz değerler kaydedilmedi:\nD ALIS: ") + QLatin1String(text));
        EXPECT_EQ(server.targets().size(), 1);
    }

    // A series answer without one usable currency reads the daily document,
    // and names each value it refused.
    db().exec(QStringLiteral("DELETE FROM KUR"));
    messages.clear();
    QByteArray unusable = withDollarBuying("inf");
    unusable.replace("<TP_DK_USD_S>38.2345<", "<TP_DK_USD_S>NaN<");
    unusable.replace("<TP_DK_EUR_A>41.1<", "<TP_DK_EUR_A>1e308<");
    unusable.replace("<TP_DK_GBP_S>48.2<", "<TP_DK_GBP_S>0<");
    unusable.replace("<TP_DK_JPY_A>26.5<", "<TP_DK_JPY_A>-26.5<");
    LoopbackHttp server({{"/seri/", LoopbackHttp::ok(unusable)}, {"/kurlar/today.xml", LoopbackHttp::ok(goldenDocument("daily.xml"))}});
    useServer(server);

    treasury::otomatikkural2(session());

    expectRows({{"D", 31.1001, 31.1562}, {"E", 33.7366, 33.7974}, {"S", 39.3979, 39.6033}, {"Y", 0.207072, 0.208443}});
    EXPECT_EQ(messages.takeTexts(),
              QStringList{QStringLiteral("Kur bilgisindeki geçersiz değerler kaydedilmedi:\nD ALIS: inf\nD SATIS: NaN\n"
                                         "E ALIS: 1e308\nY ALIS: -26.5\nS SATIS: 0")});
}

TEST_P(RateDownload, NothingIsRequestedWithoutADownloadToDo)
{
    const struct
    {
        const char *what;
        const char *kural;
        bool manualRow;
    } cases[] = {
        {"a manual dollar row today", "Döviz", true},
        {"KURAL names no kind", "Yok", false},
        {"KURAL empty", "", false},
    };
    LoopbackHttp server({{"/seri/", LoopbackHttp::ok(goldenDocument("series-forex.xml"))},
                         {"/kurlar/", LoopbackHttp::ok(goldenDocument("daily.xml"))}});
    useServer(server);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM KUR"));
        setParameter(QStringLiteral("KURAL"), QString::fromUtf8(c.kural));
        if (c.manualRow)
            addRate("D", WorkingDate, 30);

        treasury::otomatikkural2(session());
        treasury::otomatikkural(session());

        EXPECT_EQ(rowCount(), c.manualRow ? 1 : 0);
        EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    }
    EXPECT_TRUE(server.targets().isEmpty()) << server.targets().join(' ').constData();

    // The rows of another day do not count.
    db().exec(QStringLiteral("DELETE FROM KUR"));
    setParameter(QStringLiteral("KURAL"), QStringLiteral("Döviz"));
    addRate("D", WorkingDate.addDays(-1), 30);
    treasury::otomatikkural(session());
    EXPECT_EQ(workingDateRows().size(), 4);
}

TEST_P(RateDownload, TheStartupJobDownloadsOnlyWhenOtokuralIsE)
{
    core::Registry registry;
    treasury::TreasuryModule().registerInto(registry);
    ASSERT_EQ(registry.part<shell::StartupJobs>().names(), QStringList{QStringLiteral("OTOKURAL")});
    LoopbackHttp server({{"/seri/", LoopbackHttp::ok(goldenDocument("series-forex.xml"))}});
    useServer(server);

    for (const char *off : {"H", "", "e"}) {
        setParameter(QStringLiteral("OTOKURAL"), QLatin1String(off));
        registry.part<shell::StartupJobs>().runAll(session());
    }
    EXPECT_EQ(rowCount(), 0);

    setParameter(QStringLiteral("OTOKURAL"), QStringLiteral("E"));
    registry.part<shell::StartupJobs>().runAll(session());
    EXPECT_EQ(workingDateRows().size(), 4);
}

VEXA_INSTANTIATE_BACKENDS(RateDownload);

} // namespace
