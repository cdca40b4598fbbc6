/*
 * Builds the request for the series service and turns either of two XML layouts, the series answer
 * or the daily document, into the same RateReading. Both readers fill a buying and a selling array
 * indexed like Currencies, with givenRate judging each text, and readingOf then pairs the two
 * sides. Nothing is fetched or stored here; a document that cannot be read leaves as
 * RateDocumentError.
 */
#include "treasury/rates/ratedocuments.h"

#include "core/text/storednumber.h"

#include <QLocale>
#include <QStringList>
#include <pugixml.hpp>

namespace vexa::treasury {

namespace {

/// A currency as the two documents name it.
struct Currency
{
    const char *code;
    // Compared exactly with the document's CurrencyName, so the spelling has to follow the
    // document; a differing name leaves the currency without a rate.
    const char *dailyName;
    const char *series;
    double divisor;
};

// In the order the rows are written.
constexpr Currency Currencies[] = {
    {"D", "US DOLLAR", "USD", 1},
    {"E", "EURO", "EUR", 1},
    {"Y", "JAPENESE YEN", "JPY", 100},
    {"S", "POUND STERLING", "GBP", 1},
};

constexpr qsizetype ShownTextLength = 40;

/// One rate of a currency as the document gives it: the rate, or the text
/// it was refused for.
struct GivenRate
{
    // 0 with an empty `refused` means that the document gave nothing, which is also the state of a
    // currency never met.
    double value = 0;
    QString refused;
};

/// The rate of a published text, divided by `divisor`: none for an empty
/// text, refused for one that is no rate above 0 that KUR takes. The texts
/// use "." whatever the workstation's locale.
GivenRate givenRate(const char *text, double divisor)
{
    const QString given = QString::fromUtf8(text).trimmed();
    if (given.isEmpty())
        return {};
    bool ok = false;
    const double rate = QLocale::c().toDouble(given, &ok) / divisor;
    // Checked after the division, because the divided value is the one stored: a yen text of
    // "21.50" is judged as 0.215. A "0" is refused, unlike an empty text, which merely counts as
    // not given.
    if (ok && rate > 0 && core::isStorable(core::StoredNumber::Rate, rate))
        return {rate, QString()};
    return {0, given.left(ShownTextLength)};
}

// The caller has to keep the returned document for as long as it reads nodes, which are only
// handles into it.
pugi::xml_document parsed(const QByteArray &document)
{
    pugi::xml_document doc;
    // pugixml expands only the predefined and numeric entities and skips a
    // DOCTYPE: nothing outside the document is ever read.
    const pugi::xml_parse_result result = doc.load_buffer(document.constData(), size_t(document.size()));
    if (!result)
        throw RateDocumentError(std::string("rate document: ") + result.description());
    if (!doc.document_element())
        throw RateDocumentError("rate document: no root element");
    return doc;
}

RateReading readingOf(const GivenRate (&alis)[4], const GivenRate (&satis)[4])
{
    RateReading reading;
    for (int i = 0; i < 4; ++i) {
        const QString code = QLatin1String(Currencies[i].code);
        if (!alis[i].refused.isEmpty())
            reading.refused.append({code, QStringLiteral("ALIS"), alis[i].refused});
        if (!satis[i].refused.isEmpty())
            reading.refused.append({code, QStringLiteral("SATIS"), satis[i].refused});
        // A row needs both sides. With buying "32.10" and selling "abc" the selling text is
        // reported and no rate is given; with an empty selling text the currency drops out
        // silently.
        if (alis[i].value > 0 && satis[i].value > 0)
            reading.rates.append({code, alis[i].value, satis[i].value});
    }
    return reading;
}

} // namespace

QString seriesRequestUrl(const QString &serviceUrl, const QString &accessKey, const QDate &day)
{
    QStringList series;
    // Two suffixes, four currencies and two sides make the sixteen series, the first being
    // TP.DK.USD.A.EF. Both kinds are requested whatever KURAL says; seriesRates picks one from the
    // answer.
    for (const char *suffix : {".EF", ""}) {
        for (const char *currency : {"USD", "EUR", "GBP", "JPY"}) {
            for (const char *side : {"A", "S"})
                series << QStringLiteral("TP.DK.%1.%2%3").arg(QLatin1String(currency), QLatin1String(side),
                                                             QLatin1String(suffix));
        }
    }
    const QString date = day.toString(QStringLiteral("dd-MM-yyyy"));
    return serviceUrl + QStringLiteral("service/evds/series=") + series.join(QLatin1Char('-'))
           + QStringLiteral("&startDate=") + date + QStringLiteral("&endDate=") + date
           + QStringLiteral("&type=xml&key=") + accessKey;
}

RateReading seriesRates(const QByteArray &document, RateKind kind)
{
    const pugi::xml_document doc = parsed(document);
    const pugi::xml_node root = doc.document_element();
    // An empty root is a day without rates and not an error: otomatikkural2 then turns to the
    // daily document, whereas an exception ends in its warning without that second try.
    if (!root.first_child())
        return {};
    const pugi::xml_node items = root.child("items");
    if (!items)
        throw RateDocumentError("series answer: no items element");
    // The answer's element names have "_" where the requested series have ".", as in
    // TP_DK_USD_A_EF.
    const std::string suffix = kind == RateKind::Banknote ? "_EF" : "";
    GivenRate alis[4];
    GivenRate satis[4];
    for (int i = 0; i < 4; ++i) {
        const std::string name = std::string("TP_DK_") + Currencies[i].series;
        const pugi::xml_node buying = items.child((name + "_A" + suffix).c_str());
        const pugi::xml_node selling = items.child((name + "_S" + suffix).c_str());
        // An element that is absent fails the whole document, so that a changed layout is not
        // taken for a holiday; one that is present but empty is just no rate.
        if (!buying || !selling)
            throw RateDocumentError("series answer: no element for " + name);
        alis[i] = givenRate(buying.child_value(), Currencies[i].divisor);
        satis[i] = givenRate(selling.child_value(), Currencies[i].divisor);
    }
    return readingOf(alis, satis);
}

RateReading dailyRates(const QByteArray &document, RateKind kind)
{
    const pugi::xml_document doc = parsed(document);
    const char *buyingName = kind == RateKind::Banknote ? "BanknoteBuying" : "ForexBuying";
    const char *sellingName = kind == RateKind::Banknote ? "BanknoteSelling" : "ForexSelling";
    GivenRate alis[4];
    GivenRate satis[4];
    // Names not in Currencies are passed over. A missing rate element gives a null node, whose
    // child_value() is an empty text, so givenRate treats it as not given.
    for (const pugi::xml_node currency : doc.document_element().children("Currency")) {
        const std::string name = currency.child("CurrencyName").child_value();
        for (int i = 0; i < 4; ++i) {
            if (name == Currencies[i].dailyName) {
                alis[i] = givenRate(currency.child(buyingName).child_value(), Currencies[i].divisor);
                satis[i] = givenRate(currency.child(sellingName).child_value(), Currencies[i].divisor);
            }
        }
    }
    return readingOf(alis, satis);
}

} // namespace vexa::treasury
