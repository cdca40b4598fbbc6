#include "treasury/rates/ratedocuments.h"

#include "tests/support/testpaths.h"
#include "tests/treasury/golden.h"
#include "treasury/treasuryparameters.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vexa::treasury;
using vexa::testing::goldenDocument;

namespace vexa::treasury {

// For gtest's failure messages; found by argument-dependent look-up.
void PrintTo(const DownloadedRate &r, std::ostream *os)
{
    *os << r.code.toStdString() << " " << r.alis << "/" << r.satis;
}

void PrintTo(const RefusedRate &r, std::ostream *os)
{
    *os << r.code.toStdString() << " " << r.column.toStdString() << " \"" << r.text.toStdString() << "\"";
}

} // namespace vexa::treasury

namespace {

/// The workstation's locale reads "," as the decimal separator; the
/// documents' "." must be read all the same.
class RateDocuments : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(RateDocuments, GoldenDocumentsGiveTheRatesOfTheirKind)
{
    const struct
    {
        const char *file;
        bool series;
        RateKind kind;
        DownloadedRates expected;
    } cases[] = {
        {"series-forex.xml", true, RateKind::Forex,
         {{"D", 38.1234, 38.2345}, {"E", 41.1, 41.2}, {"Y", 0.265, 0.267}, {"S", 48.1, 48.2}}},
        {"series-forex.xml", true, RateKind::Banknote,
         {{"D", 38.01, 38.3}, {"E", 41.01, 41.3}, {"Y", 0.261, 0.269}, {"S", 48.01, 48.3}}},
        {"series-holiday.xml", true, RateKind::Forex, {}},
        {"daily.xml", false, RateKind::Forex,
         {{"D", 31.1001, 31.1562}, {"E", 33.7366, 33.7974}, {"Y", 0.207072, 0.208443}, {"S", 39.3979, 39.6033}}},
        {"daily.xml", false, RateKind::Banknote,
         {{"D", 31.0783, 31.2029}, {"E", 33.7130, 33.8481}, {"Y", 0.205936, 0.209917}, {"S", 39.3703, 39.6627}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.kind == RateKind::Forex ? " forex" : " banknote"));
        const QByteArray document = goldenDocument(c.file);
        ASSERT_FALSE(document.isEmpty());
        const RateReading reading = c.series ? seriesRates(document, c.kind) : dailyRates(document, c.kind);
        EXPECT_EQ(reading.refused, QList<RefusedRate>()) << "an empty value is no rate, not a refused one";
        const DownloadedRates &rates = reading.rates;
        ASSERT_EQ(rates.size(), c.expected.size());
        for (qsizetype i = 0; i < rates.size(); ++i) {
            EXPECT_EQ(rates[i].code, c.expected[i].code);
            EXPECT_DOUBLE_EQ(rates[i].alis, c.expected[i].alis) << rates[i].code.toStdString();
            EXPECT_DOUBLE_EQ(rates[i].satis, c.expected[i].satis) << rates[i].code.toStdString();
        }
    }
}

TEST_F(RateDocuments, ACurrencyWithoutTwoUsableRatesIsLeftOutAndWhatIsNoRateIsNamed)
{
    const QByteArray series = "<document><items>"
                              "<TP_DK_USD_A>38,5</TP_DK_USD_A><TP_DK_USD_S>38.6</TP_DK_USD_S>"
                              "<TP_DK_EUR_A>-1</TP_DK_EUR_A><TP_DK_EUR_S>41</TP_DK_EUR_S>"
                              "<TP_DK_GBP_A> 48.1 </TP_DK_GBP_A><TP_DK_GBP_S>48.2</TP_DK_GBP_S>"
                              "<TP_DK_JPY_A>0</TP_DK_JPY_A><TP_DK_JPY_S>26</TP_DK_JPY_S>"
                              "</items></document>";
    // "38,5" is no number in the document's own format.
    const RateReading fromSeries = seriesRates(series, RateKind::Forex);
    EXPECT_EQ(fromSeries.rates, (DownloadedRates{{"S", 48.1, 48.2}}));
    EXPECT_EQ(fromSeries.refused,
              (QList<RefusedRate>{{"D", "ALIS", "38,5"}, {"E", "ALIS", "-1"}, {"Y", "ALIS", "0"}}));

    // A later currency of the same name replaces an earlier; a missing rate
    // element is 0.
    const QByteArray daily = "<Tarih_Date>"
                             "<Currency><CurrencyName>EURO</CurrencyName><ForexBuying>1</ForexBuying>"
                             "<ForexSelling>2</ForexSelling></Currency>"
                             "<Currency><CurrencyName>EURO</CurrencyName><ForexBuying>3</ForexBuying>"
                             "<ForexSelling>4</ForexSelling></Currency>"
                             "<Currency><CurrencyName>US DOLLAR</CurrencyName><ForexBuying>5</ForexBuying></Currency>"
                             "<Other><CurrencyName>POUND STERLING</CurrencyName><ForexBuying>6</ForexBuying>"
                             "<ForexSelling>7</ForexSelling></Other>"
                             "</Tarih_Date>";
    const RateReading fromDaily = dailyRates(daily, RateKind::Forex);
    EXPECT_EQ(fromDaily.rates, (DownloadedRates{{"E", 3, 4}}));
    EXPECT_EQ(fromDaily.refused, QList<RefusedRate>());
}

TEST_F(RateDocuments, NoInfiniteAbsurdOrNonPositiveValueIsARate)
{
    const QByteArray series = goldenDocument("series-forex.xml");
    const QByteArray daily = goldenDocument("daily.xml");
    ASSERT_TRUE(series.contains("<TP_DK_USD_A>38.1234<"));
    ASSERT_TRUE(daily.contains("<ForexSelling>31.1562<"));
    const struct
    {
        const char *text;
        const char *shown;
    } cases[] = {
        {"inf", "inf"},
        {"-INF", "-INF"},
        {"NaN", "NaN"},
        {"1e308", "1e308"},
        {"1e309", "1e309"},
        {"1000000000.5", "1000000000.5"},
        {"0", "0"},
        {"-38.1", "-38.1"},
        {"0x26", "0x26"},
        {" 1e400 ", "1e400"},
        {"99999999999999999999999999999999999999999999999999", "9999999999999999999999999999999999999999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QByteArray badSeries = series;
        badSeries.replace("<TP_DK_USD_A>38.1234<", QByteArray(QByteArray("<TP_DK_USD_A>") + c.text + "<"));
        const RateReading fromSeries = seriesRates(badSeries, RateKind::Forex);
        EXPECT_EQ(fromSeries.rates, (DownloadedRates{{"E", 41.1, 41.2}, {"Y", 0.265, 0.267}, {"S", 48.1, 48.2}}));
        EXPECT_EQ(fromSeries.refused, (QList<RefusedRate>{{"D", "ALIS", c.shown}}));

        QByteArray badDaily = daily;
        badDaily.replace("<ForexSelling>31.1562<", QByteArray(QByteArray("<ForexSelling>") + c.text + "<"));
        const RateReading fromDaily = dailyRates(badDaily, RateKind::Forex);
        ASSERT_EQ(fromDaily.rates.size(), 3);
        EXPECT_EQ(fromDaily.rates[0].code, "E");
        EXPECT_EQ(fromDaily.refused, (QList<RefusedRate>{{"D", "SATIS", c.shown}}));
    }

    // The yen's rate is the published one divided by 100: a billion is the
    // most KUR takes.
    QByteArray yen = series;
    yen.replace("<TP_DK_JPY_A>26.5<", "<TP_DK_JPY_A>100000000000<");
    yen.replace("<TP_DK_JPY_S>26.7<", "<TP_DK_JPY_S>100000000100<");
    const RateReading fromYen = seriesRates(yen, RateKind::Forex);
    EXPECT_EQ(fromYen.rates, (DownloadedRates{{"D", 38.1234, 38.2345}, {"E", 41.1, 41.2}, {"S", 48.1, 48.2}}));
    EXPECT_EQ(fromYen.refused, (QList<RefusedRate>{{"Y", "SATIS", "100000000100"}}));
    yen.replace("<TP_DK_JPY_S>100000000100<", "<TP_DK_JPY_S>100000000000<");
    EXPECT_EQ(seriesRates(yen, RateKind::Forex).rates.value(2), (DownloadedRate{"Y", 1e9, 1e9}));
}

TEST_F(RateDocuments, AnUnreadableDocumentIsAFailure)
{
    const struct
    {
        const char *what;
        QByteArray document;
        bool series;
    } refused[] = {
        {"not XML", "<html><body>Bakım", true},
        {"not XML", "<Tarih_Date><Currency>", false},
        {"empty", "", true},
        {"empty", "", false},
        {"no items", "<document><totalCount>0</totalCount></document>", true},
        {"a missing series", "<document><items><TP_DK_USD_A>1</TP_DK_USD_A></items></document>", true},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(std::string(c.what) + (c.series ? " series" : " daily"));
        EXPECT_THROW(c.series ? seriesRates(c.document, RateKind::Forex) : dailyRates(c.document, RateKind::Forex),
                     RateDocumentError);
    }
    const RateReading empty = seriesRates("<document/>", RateKind::Forex);
    EXPECT_EQ(empty.rates, DownloadedRates{});
    EXPECT_EQ(empty.refused, QList<RefusedRate>());
}

TEST_F(RateDocuments, NoExternalEntityIsRead)
{
    const QByteArray document = "<?xml version=\"1.0\"?><!DOCTYPE Tarih_Date [<!ENTITY rate SYSTEM \""
        + vexa::testing::testPath("treasuryGoldenDir", u"rate.txt").toUtf8()
        + "\">]><Tarih_Date><Currency><CurrencyName>EURO</CurrencyName>"
          "<ForexBuying>&rate;</ForexBuying><ForexSelling>&rate;</ForexSelling>"
          "</Currency></Tarih_Date>";
    ASSERT_EQ(goldenDocument("rate.txt").trimmed(), "33.5");
    // The reference stays as it stands: no rate, and named as such.
    const RateReading reading = dailyRates(document, RateKind::Forex);
    EXPECT_EQ(reading.rates, DownloadedRates{});
    EXPECT_EQ(reading.refused, (QList<RefusedRate>{{"E", "ALIS", "&rate;"}, {"E", "SATIS", "&rate;"}}));
}

TEST(SeriesRequestUrl, NamesTheSixteenSeriesTheDayAndTheKey)
{
    EXPECT_EQ(seriesRequestUrl(QStringLiteral("https://seri.example/"), QStringLiteral("K3y0123456"), QDate(2024, 3, 5)),
              QStringLiteral("https://seri.example/service/evds/series="
                             "TP.DK.USD.A.EF-TP.DK.USD.S.EF-TP.DK.EUR.A.EF-TP.DK.EUR.S.EF-"
                             "TP.DK.GBP.A.EF-TP.DK.GBP.S.EF-TP.DK.JPY.A.EF-TP.DK.JPY.S.EF-"
                             "TP.DK.USD.A-TP.DK.USD.S-TP.DK.EUR.A-TP.DK.EUR.S-"
                             "TP.DK.GBP.A-TP.DK.GBP.S-TP.DK.JPY.A-TP.DK.JPY.S"
                             "&startDate=05-03-2024&endDate=05-03-2024&type=xml&key=K3y0123456"));
}

TEST(RatesToFetch, OnlyTheTwoNamesDownload)
{
    const auto &rates = vexa::treasury::parameters::RatesToFetch;
    EXPECT_EQ(rates.valueOf(QStringLiteral("Döviz")), RateKind::Forex);
    EXPECT_EQ(rates.valueOf(QStringLiteral("Efektif")), RateKind::Banknote);
    for (const char *other : {"", "Yok", "döviz", "Doviz", "Efektif "})
        EXPECT_EQ(rates.valueOf(QString::fromUtf8(other)), std::nullopt) << other;
}

} // namespace
