#include "core/dictionary/definitionforms.h"
#include "core/dictionary/valuelookup.h"
#include "core/session/session.h"
#include "platform/db/dberror.h"
#include "tests/core/dictionarytest.h"

#include <QObject>
#include <optional>

using namespace vexa::core;
using vexa::platform::DbError;
using vexa::platform::SqlCondition;

namespace {

/// Records what the definition-form dispatcher was asked to open.
struct OpenedForm
{
    QString table;
    QString filter;
    QString defaultValue;
    QString extraValue;
    QObject *sender;
};

class ValueLookup : public vexa::testing::DictionaryTest
{
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        if (IsSkipped())
            return;
        defineTable(QStringLiteral("TSTKOD"),
                    {{QStringLiteral("KODU"), QLatin1Char('V'), 20}, {QStringLiteral("ADI"), QLatin1Char('V'), 30},
                     {QStringLiteral("TUTAR"), QLatin1Char('F'), 8}, {QStringLiteral("TARIH"), QLatin1Char('D'), 8},
                     {QStringLiteral("GRUP"), QLatin1Char('V'), 10}},
                    {QStringLiteral("KODU")});
        const struct
        {
            const char *kodu, *adi;
            QVariant tutar;
            const char *grup;
        } rows[] = {{"O'NEIL", "Tırnak", 12.5, "A"}, {"A%B", "Yüzde", 1.25, "A"}, {"A_B", "Alt çizgi", 3, "B"},
                    {"AXB", "Harf", QVariant(), "B"}, {"A%%B", "Çift", 100, "C"}};
        for (const auto &r : rows)
            db().exec(QStringLiteral("INSERT INTO TSTKOD (KODU, ADI, TUTAR, TARIH, GRUP) VALUES (:K, :A, :T, :D, :G)"),
                      {{QStringLiteral("K"), QString::fromUtf8(r.kodu)},
                       {QStringLiteral("A"), QString::fromUtf8(r.adi)},
                       {QStringLiteral("T"), r.tutar},
                       {QStringLiteral("D"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
                       {QStringLiteral("G"), QString::fromUtf8(r.grup)}});
    }

    void TearDown() override
    {
        for (const QString &t : m_registered)
            DefinitionForms::unregisterOpener(t);
        DictionaryTest::TearDown();
    }

    /// Registers an opener for `table` that records its request in `opened`.
    void recordOpening(const QString &table)
    {
        m_registered << table;
        DefinitionForms::registerOpener(table, [this](const DefinitionFormRequest &r) {
            opened = OpenedForm{r.table, r.filter.sql(), r.defaultValue, r.extraValue, r.sender};
        });
    }

    QString kodKontrol(const QString &table, const QString &key, const SqlCondition &filter, const QString &extra,
                       const QString &mode, const QString &code, QObject *sender = nullptr)
    {
        QString result = QStringLiteral("?");
        KodKontrol(session(), table, key, filter, extra, sender, mode, code, result);
        return result;
    }

    std::optional<OpenedForm> opened;

private:
    QStringList m_registered;
};

TEST_P(ValueLookup, DegerAlReadsAColumnOrAnAggregateAsText)
{
    const auto deger = [&](const char *expression, const SqlCondition &c = {}) {
        return DegerAl(session(), QStringLiteral("TSTKOD"), QLatin1String(expression), c);
    };
    EXPECT_EQ(deger("ADI", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("O'NEIL"))), QStringLiteral("Tırnak"));
    EXPECT_EQ(deger("TUTAR", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("O'NEIL"))), QStringLiteral("12,5"));
    EXPECT_EQ(deger("tarih", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("O'NEIL"))),
              QStringLiteral("05.03.2024 14:07:09"));
    EXPECT_EQ(deger("count(*)"), QStringLiteral("5"));
    EXPECT_EQ(deger(" Count ( TUTAR ) "), QStringLiteral("4")) << "the null is not counted";
    EXPECT_EQ(deger("SUM(TUTAR)", SqlCondition::equals(QStringLiteral("GRUP"), QStringLiteral("A"))), QStringLiteral("13,75"));
    EXPECT_EQ(deger("MAX(KODU)"), QStringLiteral("O'NEIL"));
    EXPECT_EQ(deger("MIN(TUTAR)"), QStringLiteral("1,25"));
    EXPECT_EQ(deger("AVG(TUTAR)", SqlCondition::equals(QStringLiteral("GRUP"), QStringLiteral("B"))), QStringLiteral("3"));
    EXPECT_EQ(deger("TUTAR", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("AXB"))), QString()) << "a null";
    EXPECT_EQ(deger("ADI", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("YOK"))), QString()) << "no row";
    EXPECT_FALSE(deger("ADI").isEmpty()) << "no condition: the first row";
}

TEST_P(ValueLookup, DegerAlRefusesWhatTheDictionaryDoesNotAllow)
{
    const char *refused[] = {"ADI FROM TSTKOD; DELETE FROM TSTKOD --", "1", "UPPER(ADI)", "SUM(*)", "YOKALAN",
                             "COUNT(YOKALAN)", "ADI, KODU", "(SELECT MAX(SIFRE) FROM KULLAN)", ""};
    for (const char *expression : refused)
        EXPECT_THROW(DegerAl(session(), QStringLiteral("TSTKOD"), QLatin1String(expression), {}), DbError) << expression;
    EXPECT_THROW(DegerAl(session(), QStringLiteral("YOKTABLO"), QStringLiteral("ADI"), {}), DbError);
    EXPECT_THROW(DegerAl(session(), QStringLiteral("TSTKOD; DROP TABLE TSTKOD"), QStringLiteral("ADI"), {}), DbError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TSTKOD")).toInt(), 5);
}

TEST_P(ValueLookup, TypedQuotesPercentsAndUnderscoresFindExactlyTheirRows)
{
    for (const char *code : {"O'NEIL", "A%B", "A_B", "A%%B"}) {
        const QString typed = QString::fromUtf8(code);
        SCOPED_TRACE(code);
        EXPECT_EQ(DegerAl(session(), QStringLiteral("TSTKOD"), QStringLiteral("COUNT(*)"),
                          SqlCondition::equals(QStringLiteral("KODU"), typed)),
                  QStringLiteral("1"));
        EXPECT_EQ(DegerAl(session(), QStringLiteral("TSTKOD"), QStringLiteral("COUNT(*)"),
                          SqlCondition::startsWith(QStringLiteral("KODU"), typed)),
                  QStringLiteral("1"));
        messages.clear();
        EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), QStringLiteral("1"), typed),
                  QStringLiteral("1"));
        EXPECT_EQ(messages.lastText(), typed + QStringLiteral("\n\n Kod mevcut"));
    }
    for (const char *missing : {"A%", "A_", "%", "_", "O''NEIL"}) {
        messages.clear();
        EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), QStringLiteral("1"),
                             QString::fromUtf8(missing)),
                  QStringLiteral("?"))
            << missing;
        EXPECT_TRUE(messages.shown().isEmpty()) << missing;
    }
}

TEST_P(ValueLookup, ANewCodeMustNotExist)
{
    EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), QStringLiteral("1"), QStringLiteral("A_B")),
              QStringLiteral("1"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("A_B\n\n Kod mevcut"));
    EXPECT_EQ(messages.shown()[0].caption, QString());
    EXPECT_EQ(messages.shown()[0].kind, int(MesajTipi::Tamam));

    messages.clear();
    EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), SqlCondition::equals(QStringLiteral("GRUP"), QStringLiteral("A")),
                         QString(), QStringLiteral("1"), QStringLiteral("A_B")),
              QStringLiteral("?"))
        << "the filter narrows the rows";
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(ValueLookup, AnEmptyCodeDoesNothingInEveryMode)
{
    recordOpening(QStringLiteral("TSTKOD"));
    for (const char *mode : {"0", "1", "2"})
        EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), QLatin1String(mode), QString()),
                  QStringLiteral("?"));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(opened);
}

TEST_P(ValueLookup, AMissingCodeOffersItsDefinitionForm)
{
    recordOpening(QStringLiteral("TSTKOD"));
    QObject sender;
    const SqlCondition filter = SqlCondition::equals(QStringLiteral("GRUP"), QStringLiteral("B"));

    messages.answer(mesajSonucu::Evet);
    EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), filter, QStringLiteral("MARKA"), QStringLiteral("0"),
                         QStringLiteral("A%B"), &sender),
              QStringLiteral("0"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("A%B\n\n Kod bulunamadı. Yeni Kayıt?"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(messages.shown()[0].kind, int(MesajTipi::EvetHayir));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->table, QStringLiteral("TSTKOD"));
    EXPECT_EQ(opened->defaultValue, QStringLiteral("A%B"));
    EXPECT_EQ(opened->filter, filter.sql());
    EXPECT_EQ(opened->extraValue, QString());
    EXPECT_EQ(opened->sender, &sender);

    opened.reset();
    messages.clear();
    messages.answer(mesajSonucu::Hayir);
    EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), QStringLiteral("0"), QStringLiteral("YENI")),
              QStringLiteral("0"));
    EXPECT_FALSE(opened) << "answered no";

    messages.clear();
    EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), QStringLiteral("0"), QStringLiteral("A_B")),
              QStringLiteral("?"));
    EXPECT_TRUE(messages.shown().isEmpty()) << "an existing code passes silently";
}

TEST_P(ValueLookup, TheDispatcherMatchesTablesExactlyAndIgnoresTablesWithoutACard)
{
    recordOpening(QStringLiteral("TSTKOD"));
    TanimFormuAc(session(), QStringLiteral("tstkod"), {}, QStringLiteral("X"), QString(), nullptr);
    TanimFormuAc(session(), QStringLiteral("DOVIZ"), {}, QStringLiteral("X"), QString(), nullptr);
    EXPECT_FALSE(opened);
    TanimFormuAc(session(), QStringLiteral("TSTKOD"), {}, QStringLiteral("X"), QStringLiteral("MARKA"), nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->extraValue, QStringLiteral("MARKA"));
}

TEST_P(ValueLookup, SomeCardsTakeMoreThanTheCodeAsTheirDefault)
{
    const auto v = [](char tip, int size) { return Column{QString(), QLatin1Char(tip), size}; };
    const auto named = [](Column c, const char *name) {
        c.name = QLatin1String(name);
        return c;
    };
    defineTable(QStringLiteral("SEMT"), {named(v('V', 30), "SEMT"), named(v('V', 30), "SEHIR")}, {QStringLiteral("SEMT")});
    defineTable(QStringLiteral("ILCE"), {named(v('V', 30), "ILCE"), named(v('V', 30), "SEHIR")}, {QStringLiteral("ILCE")});
    defineTable(QStringLiteral("KARTADRES"), {named(v('V', 20), "KODU"), named(v('V', 10), "ADRESKOD")},
                {QStringLiteral("KODU"), QStringLiteral("ADRESKOD")});
    defineTable(QStringLiteral("STOKLOT"), {named(v('V', 20), "STOKKOD"), named(v('V', 20), "LOTNO")},
                {QStringLiteral("STOKKOD"), QStringLiteral("LOTNO")});
    defineTable(QStringLiteral("TEKNIKT"), {named(v('V', 20), "CKODU"), named(v('V', 20), "CIHAZKOD")}, {QStringLiteral("CIHAZKOD")});
    defineTable(QStringLiteral("KART"),
                {named(v('V', 20), "KODU"), named(v('V', 50), "ADRES"), named(v('V', 20), "SEMT"), named(v('V', 20), "ILCE"),
                 named(v('V', 20), "SEHIR"), named(v('V', 20), "TELEFON")},
                {QStringLiteral("KODU")});
    db().exec(QStringLiteral("INSERT INTO KART (KODU, ADRES, SEMT, ILCE, SEHIR, TELEFON) "
                             "VALUES ('120.01', 'Cumhuriyet Cad. 5', 'Kızılay', 'Çankaya', 'ANKARA', '3124440000')"));
    for (const char *t : {"SEMT", "ILCE", "KARTADRES", "STOKLOT", "TEKNIKT"})
        recordOpening(QLatin1String(t));

    struct Case
    {
        const char *table;
        const char *key;
        const char *filterColumn;
        const char *extra;
        const char *code;
        const char *defaultValue; ///< nullptr: nothing opens
        const char *warning;      ///< shown after the question, or nullptr
    };
    const Case cases[] = {
        {"SEMT", "SEMT", "SEHIR", "ANKARA", "Kızılay", "Kızılay;ANKARA", nullptr},
        {"SEMT", "SEMT", "SEHIR", "  ", "Kızılay", nullptr, "Şehir girilmemiş"},
        {"SEMT", "SEMT", nullptr, "ANKARA", "Kızılay", "Kızılay", nullptr},
        {"ILCE", "ILCE", "SEHIR", "ANKARA", "Çankaya", "Çankaya;ANKARA", nullptr},
        {"ILCE", "ILCE", "SEHIR", "", "Çankaya", nullptr, "Şehir girilmemiş"},
        {"KARTADRES", "ADRESKOD", "KODU", "120.01", "2", "2;120.01", nullptr},
        {"KARTADRES", "ADRESKOD", "KODU", "", "2", nullptr, "Cari Kodu girilmemiş"},
        {"STOKLOT", "LOTNO", "STOKKOD", "ST1", "L1", "L1;ST1", nullptr},
        {"STOKLOT", "LOTNO", "STOKKOD", "", "L1", nullptr, "Stok kodu girilmemiş"},
        {"TEKNIKT", "CIHAZKOD", nullptr, "120.01", "C9", "120.01;C9;Cumhuriyet Cad. 5;Kızılay;ANKARA;3124440000", nullptr},
        {"TEKNIKT", "CIHAZKOD", nullptr, "999", "C9", "999;C9;;;;", nullptr},
        {"TEKNIKT", "CIHAZKOD", nullptr, " ", "C9", "C9", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " extra '" + c.extra + "'");
        opened.reset();
        messages.clear();
        messages.answer(mesajSonucu::Evet);
        const SqlCondition filter = c.filterColumn
            ? SqlCondition::equals(QLatin1String(c.filterColumn), QString::fromUtf8(c.extra))
            : SqlCondition();
        EXPECT_EQ(kodKontrol(QLatin1String(c.table), QLatin1String(c.key), filter, QString::fromUtf8(c.extra), QStringLiteral("0"),
                             QString::fromUtf8(c.code)),
                  QStringLiteral("0"));
        if (c.defaultValue) {
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->defaultValue, QString::fromUtf8(c.defaultValue));
        } else {
            EXPECT_FALSE(opened);
        }
        ASSERT_EQ(messages.shown().size(), c.warning ? 2 : 1);
        if (c.warning) {
            EXPECT_EQ(messages.shown()[1].text, QString::fromUtf8(c.warning));
            EXPECT_EQ(messages.shown()[1].caption, QStringLiteral("Uyarı"));
        }
    }
}

VEXA_INSTANTIATE_BACKENDS(ValueLookup);

} // namespace
