/*
 * Checks reading a single value from a table with DegerAl, checking a typed code with KodKontrol
 * and requireCode, and opening a definition form for a missing code. The fixture fills one table
 * whose codes contain quotes and wildcard characters. A code check looks for the row, may put a
 * question through the message recorder, and on yes goes through the session's form dispatcher to
 * the opener the test registered, which leaves the request in `opened`. Answers must therefore be
 * queued, and openers registered, before the check is called.
 */
#include "core/dictionary/definitionforms.h"
#include "core/dictionary/valuelookup.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/db/civiltime.h"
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
    // The condition's SQL text only, without its parameter values.
    QString filter;
    QStringList defaultValues;
    QString extraValue;
    // Not owned; it is kept only to compare its identity with the object passed in.
    QObject *sender;
};

// Fixture with the filled table TSTKOD, a recording opener and a short form of the code check. The
// tests share `opened` and the message recorder, so one that runs several checks in a row clears
// them in between.
class ValueLookup : public vexa::testing::DictionaryTest
{
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        // A skip in the base SetUp() only leaves that function, so this one must stop by itself
        // before it touches the database.
        if (IsSkipped())
            return;
        defineTable(QStringLiteral("TSTKOD"),
                    {{QStringLiteral("KODU"), QLatin1Char('V'), 20}, {QStringLiteral("ADI"), QLatin1Char('V'), 30},
                     {QStringLiteral("TUTAR"), QLatin1Char('F'), 8}, {QStringLiteral("TARIH"), QLatin1Char('D'), 8},
                     {QStringLiteral("GRUP"), QLatin1Char('V'), 10}},
                    {QStringLiteral("KODU")});
        // The codes A%B, A_B, AXB and A%%B tell an exact search from a pattern search, since "A_B"
        // as a pattern would also match AXB. AXB has a null amount for the aggregate tests.
        const struct
        {
            const char *kodu, *adi;
            // A QVariant, so that one row can hold a null.
            QVariant tutar;
            const char *grup;
        } rows[] = {{"O'NEIL", "Tırnak", 12.5, "A"}, {"A%B", "Yüzde", 1.25, "A"}, {"A_B", "Alt çizgi", 3, "B"},
                    {"AXB", "Harf", QVariant(), "B"}, {"A%%B", "Çift", 100, "C"}};
        for (const auto &r : rows)
            db().exec(QStringLiteral("INSERT INTO TSTKOD (KODU, ADI, TUTAR, TARIH, GRUP) VALUES (:K, :A, :T, :D, :G)"),
                      {{QStringLiteral("K"), QString::fromUtf8(r.kodu)},
                       {QStringLiteral("A"), QString::fromUtf8(r.adi)},
                       {QStringLiteral("T"), r.tutar},
                       {QStringLiteral("D"), vexa::platform::civilDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
                       {QStringLiteral("G"), QString::fromUtf8(r.grup)}});
    }

    /// Registers, in the session's registry, an opener for `table` that
    /// records its request in `opened`.
    void recordOpening(const QString &table)
    {
        // The opener captures this fixture, so it must not be called once the fixture is gone.
        session().registry().part<DefinitionForms>().registerOpener(table, [this](const DefinitionFormRequest &r) {
            opened = OpenedForm{r.table, r.filter.sql(), r.defaultValues, r.extraValue, r.sender};
        });
    }

    // Supplies the session and moves the sender to the end with a default, as few tests care about
    // it.
    CodeCheckResult kodKontrol(const QString &table, const QString &key, const SqlCondition &filter, const QString &extra,
                               CodeCheck mode, const QString &code, QObject *sender = nullptr)
    {
        return KodKontrol(session(), table, key, filter, extra, sender, mode, code);
    }

    // Empty until an opener runs, so it also tells whether a form was opened at all.
    std::optional<OpenedForm> opened;
};

TEST_P(ValueLookup, DegerAlReadsAColumnOrAnAggregateAsText)
{
    const auto deger = [&](const char *expression, const SqlCondition &c = {}) {
        return DegerAl(session(), QStringLiteral("TSTKOD"), QLatin1String(expression), c);
    };
    EXPECT_EQ(deger("ADI", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("O'NEIL"))), QStringLiteral("Tırnak"));
    // Values come back as text in the user's notation: a decimal comma here, and day.month.year
    // with the time below. Column and function names are accepted in either letter case.
    EXPECT_EQ(deger("TUTAR", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("O'NEIL"))), QStringLiteral("12,5"));
    EXPECT_EQ(deger("tarih", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("O'NEIL"))),
              QStringLiteral("05.03.2024 14:07:09"));
    EXPECT_EQ(deger("count(*)"), QStringLiteral("5"));
    EXPECT_EQ(deger(" Count ( TUTAR ) "), QStringLiteral("4")) << "the null is not counted";
    // Group A holds 12.5 and 1.25, which add up to 13.75.
    EXPECT_EQ(deger("SUM(TUTAR)", SqlCondition::equals(QStringLiteral("GRUP"), QStringLiteral("A"))), QStringLiteral("13,75"));
    EXPECT_EQ(deger("MAX(KODU)"), QStringLiteral("O'NEIL"));
    EXPECT_EQ(deger("MIN(TUTAR)"), QStringLiteral("1,25"));
    // Group B holds 3 and a null. The null is left out of the average, so the result is 3 / 1 = 3
    // and not 1.5.
    EXPECT_EQ(deger("AVG(TUTAR)", SqlCondition::equals(QStringLiteral("GRUP"), QStringLiteral("B"))), QStringLiteral("3"));
    // A null and a missing row both give an empty string, so a caller cannot tell them apart from
    // the result.
    EXPECT_EQ(deger("TUTAR", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("AXB"))), QString()) << "a null";
    EXPECT_EQ(deger("ADI", SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("YOK"))), QString()) << "no row";
    EXPECT_FALSE(deger("ADI").isEmpty()) << "no condition: the first row";
}

TEST_P(ValueLookup, DegerAlRefusesWhatTheDictionaryDoesNotAllow)
{
    // What is accepted is one known column, or one aggregate over it. Constants, other functions,
    // lists, subqueries, added statements, unknown columns and an empty text must throw, and so
    // must SUM(*), as the star goes only with COUNT.
    const char *refused[] = {"ADI FROM TSTKOD; DELETE FROM TSTKOD --", "1", "UPPER(ADI)", "SUM(*)", "YOKALAN",
                             "COUNT(YOKALAN)", "ADI, KODU", "(SELECT MAX(SIFRE) FROM KULLAN)", ""};
    for (const char *expression : refused)
        EXPECT_THROW(DegerAl(session(), QStringLiteral("TSTKOD"), QLatin1String(expression), {}), DbError) << expression;
    EXPECT_THROW(DegerAl(session(), QStringLiteral("YOKTABLO"), QStringLiteral("ADI"), {}), DbError);
    // The table name goes through the same check as the expression.
    EXPECT_THROW(DegerAl(session(), QStringLiteral("TSTKOD; DROP TABLE TSTKOD"), QStringLiteral("ADI"), {}), DbError);
    // Five rows are still there, so none of the refused text was executed.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TSTKOD")).toInt(), 5);
}

TEST_P(ValueLookup, TypedQuotesPercentsAndUnderscoresFindExactlyTheirRows)
{
    // Read as a pattern, "A%B" as a prefix would find four rows (A%B, A_B, AXB, A%%B) and "A_B"
    // three. A count of 1 shows that the wildcards are taken literally.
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
        EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), CodeCheck::MustBeNew, typed),
                  CodeCheckResult::Taken);
        EXPECT_EQ(messages.lastText(), typed + QStringLiteral("\n\n Kod mevcut"));
    }
    // The first four would match rows if taken as patterns. "O''NEIL" is the SQL spelling of a
    // quoted O'NEIL and must be searched for as typed, with both quotes.
    for (const char *missing : {"A%", "A_", "%", "_", "O''NEIL"}) {
        messages.clear();
        EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), CodeCheck::MustBeNew,
                             QString::fromUtf8(missing)),
                  CodeCheckResult::Unchanged)
            << missing;
        EXPECT_TRUE(messages.shown().isEmpty()) << missing;
    }
}

TEST_P(ValueLookup, ANewCodeMustNotExist)
{
    EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), CodeCheck::MustBeNew, QStringLiteral("A_B")),
              CodeCheckResult::Taken);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("A_B\n\n Kod mevcut"));
    EXPECT_EQ(messages.shown()[0].caption, QString());
    EXPECT_EQ(messages.shown()[0].kind, int(MesajTipi::Tamam));

    messages.clear();
    // A_B belongs to group B, so within group A the code is still free and no message appears.
    EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), SqlCondition::equals(QStringLiteral("GRUP"), QStringLiteral("A")),
                         QString(), CodeCheck::MustBeNew, QStringLiteral("A_B")),
              CodeCheckResult::Unchanged)
        << "the filter narrows the rows";
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(ValueLookup, AnEmptyCodeDoesNothingInEveryMode)
{
    // The opener is registered so that a form opened by mistake would show in `opened`.
    recordOpening(QStringLiteral("TSTKOD"));
    for (const CodeCheck mode : {CodeCheck::MustExist, CodeCheck::MustBeNew})
        EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), mode, QString()),
                  CodeCheckResult::Unchanged);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(opened);
}

TEST_P(ValueLookup, AMissingCodeOffersItsDefinitionForm)
{
    recordOpening(QStringLiteral("TSTKOD"));
    QObject sender;
    // The code A%B exists, but in group A. Under this filter it counts as missing, so the filter
    // takes part in the search as well as in the form request.
    const SqlCondition filter = SqlCondition::equals(QStringLiteral("GRUP"), QStringLiteral("B"));

    // The answer is queued first, because the question is asked inside the call.
    messages.answer(mesajSonucu::Evet);
    // The result stays Missing even though the user said yes and the form was opened: the check
    // does not look for the code again.
    EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), filter, QStringLiteral("MARKA"), CodeCheck::MustExist,
                         QStringLiteral("A%B"), &sender),
              CodeCheckResult::Missing);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("A%B\n\n Kod bulunamadı. Yeni Kayıt?"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(messages.shown()[0].kind, int(MesajTipi::EvetHayir));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->table, QStringLiteral("TSTKOD"));
    EXPECT_EQ(opened->defaultValues, QStringList{QStringLiteral("A%B")}) << "a table without registered defaults: the code";
    EXPECT_EQ(opened->filter, filter.sql());
    // The "MARKA" given to the check does not reach the form as its extra value; only a direct
    // call of TanimFormuAc passes one on.
    EXPECT_EQ(opened->extraValue, QString());
    EXPECT_EQ(opened->sender, &sender);

    opened.reset();
    messages.clear();
    messages.answer(mesajSonucu::Hayir);
    EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), CodeCheck::MustExist, QStringLiteral("YENI")),
              CodeCheckResult::Missing);
    EXPECT_FALSE(opened) << "answered no";

    messages.clear();
    EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), {}, QString(), CodeCheck::MustExist, QStringLiteral("A_B")),
              CodeCheckResult::Unchanged);
    EXPECT_TRUE(messages.shown().isEmpty()) << "an existing code passes silently";
}

TEST_P(ValueLookup, ACodeThatMustExistRefusesByThrowingOnceItsCardWasOffered)
{
    recordOpening(QStringLiteral("TSTKOD"));
    // Unlike KodKontrol, requireCode reports a missing code by throwing Abort, so its caller needs
    // no result to test.
    const auto require = [this](const QString &code) { requireCode(session(), QStringLiteral("TSTKOD"), QStringLiteral("KODU"), code); };
    EXPECT_NO_THROW(require(QStringLiteral("A_B")));
    EXPECT_NO_THROW(require(QStringLiteral("  "))) << "a blank code is no code";
    EXPECT_TRUE(messages.shown().isEmpty());

    messages.answer(mesajSonucu::Evet);
    EXPECT_THROW(require(QStringLiteral("YENI")), vexa::platform::Abort) << "the check stops even while the card opens";
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("YENI\n\n Kod bulunamadı. Yeni Kayıt?")});
    EXPECT_TRUE(opened);
}

TEST_P(ValueLookup, TheDispatcherMatchesTablesExactlyAndIgnoresTablesWithoutACard)
{
    recordOpening(QStringLiteral("TSTKOD"));
    // The lower-case name has no opener because the match is exact, and DOVIZ has none registered.
    // Both calls return without a form or an exception.
    TanimFormuAc(session(), QStringLiteral("tstkod"), {}, {QStringLiteral("X")}, QString(), nullptr);
    TanimFormuAc(session(), QStringLiteral("DOVIZ"), {}, {QStringLiteral("X")}, QString(), nullptr);
    EXPECT_FALSE(opened);
    TanimFormuAc(session(), QStringLiteral("TSTKOD"), {}, {QStringLiteral("X")}, QStringLiteral("MARKA"), nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->extraValue, QStringLiteral("MARKA"));
}

TEST_P(ValueLookup, ACardsOwnerGivesWhatItsNewRecordStartsFrom)
{
    recordOpening(QStringLiteral("TSTKOD"));
    DefinitionForms &forms = session().registry().part<DefinitionForms>();
    // Replaces the plain default, the code alone, by the code followed by the extra value when the
    // filter is on GRUP.
    forms.registerDefaults(QStringLiteral("TSTKOD"), codeWithFilterValue(QStringLiteral("GRUP"), QStringLiteral("Grup girilmemiş")));
    // Filtered by GRUP with "C", the new record starts from YENI and C. With a blank value the
    // warning appears instead of the form. Without a filter the "C" is ignored and only the code
    // is passed.
    const struct { const char *filterColumn; const char *extra; QStringList defaults; const char *warning; } cases[] = {
        {"GRUP", "C", {QStringLiteral("YENI"), QStringLiteral("C")}, nullptr},
        {"GRUP", "  ", {}, "Grup girilmemiş"},
        {nullptr, "C", {QStringLiteral("YENI")}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.extra);
        opened.reset();
        messages.clear();
        messages.answer(mesajSonucu::Evet);
        const SqlCondition filter = c.filterColumn ? SqlCondition::equals(QLatin1String(c.filterColumn), QString::fromUtf8(c.extra))
                                                   : SqlCondition();
        EXPECT_EQ(kodKontrol(QStringLiteral("TSTKOD"), QStringLiteral("KODU"), filter, QString::fromUtf8(c.extra),
                             CodeCheck::MustExist, QStringLiteral("YENI")),
                  CodeCheckResult::Missing);
        if (c.warning) {
            EXPECT_FALSE(opened);
            // The first message is the question whether to create the record, the second the
            // warning. The defaults are thus worked out only after the user has agreed.
            ASSERT_EQ(messages.shown().size(), 2);
            EXPECT_EQ(messages.shown()[1].text, QString::fromUtf8(c.warning));
        } else {
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->defaultValues, c.defaults);
        }
    }
}

// Must name the fixture class exactly, as that is the suite the tests above belong to.
VEXA_INSTANTIATE_BACKENDS(ValueLookup);

} // namespace
