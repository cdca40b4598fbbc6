/*
 * Exercises the check that runs when a lookup field is left: it looks for the typed code in the
 * lookup table, asks whether to create a missing one, and on yes opens a definition form. SetUp
 * fills small code tables, registers openers that copy their request into `opened`, and appends a
 * record whose fields supply filter parameters and default values. The main test walks a table of
 * cases through `check`, then compares the outcome, the messages shown and the captured request.
 * Further tests cover filters that must be refused, the transaction the count runs in, and table
 * and key names that do not exist.
 */
#include "framework/lookups/lookupexitcheck.h"

#include "core/dictionary/definitionforms.h"
#include "core/dictionary/designstatement.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncards.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/connectionsetup.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "tests/core/dictionarytest.h"

#include <gtest/gtest.h>
#include <optional>

using namespace vexa;
using framework::LookupExit;
using framework::LookupSettings;

namespace {

/// What a definition card was opened with.
struct Opened
{
    QString table;
    // Holds the SQL text only; bound values are not copied, so a parameter shows up here by its
    // name, as in KODU=:KODU.
    QString filter;
    QStringList defaults;
    QString extra;
    // Kept for an identity comparison with the fixture's own `sender`.
    QObject *sender;
};

/// Code tables of every kind the exit check meets, a record of the fields
/// their filters and defaults name, and a recording opener for each table.
class LookupExitCheck : public vexa::testing::DictionaryTest
{
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        // A skip raised inside the base SetUp ends only that function, so it has to be tested here
        // before the session or the database is touched.
        if (IsSkipped())
            return;
        framework::DefinitionCards cards;
        cards.registerInto(session().registry());

        const auto text = [](const char *name) { return Column{QLatin1String(name), QLatin1Char('V'), 20}; };
        defineTable(QStringLiteral("SEMT"), {text("SEMT"), text("SEHIR")}, {QStringLiteral("SEMT")});
        // The key spans both columns, so the same contact name can exist under several accounts
        // and a filter on KODU decides which one counts. CIHAZ below is keyed by SISNO alone, so a
        // device has one account.
        defineTable(QStringLiteral("YETKILI"), {text("KODU"), text("YETKILI")}, {QStringLiteral("KODU"), QStringLiteral("YETKILI")});
        defineTable(QStringLiteral("CIHAZ"), {text("KODU"), text("SISNO")}, {QStringLiteral("SISNO")});
        defineTable(QStringLiteral("URUN"), {text("URUNKOD"), text("SEVIYE")}, {QStringLiteral("URUNKOD")});
        defineTable(QStringLiteral("SAYAC"), {Column{QStringLiteral("NO"), QLatin1Char('I')}}, {QStringLiteral("NO")});
        // TEL and ZIY sit in different FALAN groups on purpose: with the filter FALAN='AKTIVITE',
        // TEL is found while ZIY is reported missing although OKOD holds it.
        for (const char *sql : {"INSERT INTO OKOD (FALAN, OKOD) VALUES ('AKTIVITE', 'TEL')",
                                "INSERT INTO OKOD (FALAN, OKOD) VALUES ('STHAR', 'ZIY')",
                                "INSERT INTO SEMT (SEMT, SEHIR) VALUES ('KIZILAY', 'ANKARA')",
                                "INSERT INTO YETKILI (KODU, YETKILI) VALUES ('120.01', 'AHMET')",
                                "INSERT INTO CIHAZ (KODU, SISNO) VALUES ('120.01', 'D1')",
                                "INSERT INTO CIHAZ (KODU, SISNO) VALUES ('120.02', 'D2')",
                                "INSERT INTO URUN (URUNKOD, SEVIYE) VALUES ('U1', '1')",
                                "INSERT INTO SAYAC (NO) VALUES (7)"})
            db().exec(QLatin1String(sql));

        core::DefinitionForms &forms = session().registry().part<core::DefinitionForms>();
        for (const char *table : {"OKOD", "SEMT", "YETKILI", "CIHAZ", "URUN", "SAYAC"})
            forms.registerOpener(QLatin1String(table), [this](const core::DefinitionFormRequest &r) {
                // Each call overwrites the last capture, so a test has to reset `opened` before
                // the check it wants to observe.
                opened = Opened{r.table, r.filter.sql(), r.defaultValues, r.extraValue, r.sender};
            });

        // The device field: the device the record names counts as its account's.
        framework::LookupExitRules &rules = session().registry().part<framework::LookupExitRules>();
        framework::ExitCountSource devices;
        devices.table = QStringLiteral("CIHAZ");
        // The union adds a row pairing the record's KODU with the record's SISNO. With KODU 120.01
        // and SISNO D2 on the record it yields (120.01, D2) beside the stored (120.02, D2), so the
        // filter KODU=:KODU finds D2. With SISNO D1 on the record the added row is (120.01, D1),
        // and a typed D2 stays unfound.
        devices.from = [](const platform::Dataset &r) {
            return platform::SqlCondition(
                QStringLiteral("(SELECT KODU, SISNO FROM CIHAZ UNION ALL SELECT CAST(:XKODU AS VARCHAR(20)) AS KODU, SISNO "
                               "FROM CIHAZ WHERE SISNO = :XSISNO) XXX"),
                {{QStringLiteral("XKODU"), r.fieldByName(QStringLiteral("KODU")).value()},
                 {QStringLiteral("XSISNO"), r.fieldByName(QStringLiteral("SISNO")).value()}});
        };
        rules.registerCountSource(QStringLiteral("CIHAZ_VIEW"), devices);
        // The product tree: the code of its own table, without the tree's filter.
        framework::ExitCountSource tree;
        tree.table = QStringLiteral("URUN");
        // Replaces the key the lookup asks with: the cases pass AGACKOD, a column URUN does not
        // have, and U1 is still found through URUNKOD.
        tree.key = QStringLiteral("URUNKOD");
        // The cases pass SEVIYE=:YOK, which names a field the record lacks, so applying the filter
        // would raise an error instead of giving an outcome.
        tree.useFilter = false;
        rules.registerCountSource(QStringLiteral("URUNAGAC"), tree);

        // These are the names a filter parameter can be bound from; tests that need an unbindable
        // one use a name outside this list, such as :YOK or :GRUP.
        for (const char *name : {"KODU", "SEHIR", "SISNO"})
            record.addField(QLatin1String(name), platform::FieldType::Text, 20);
        record.open();
        // Gives the record a current row, which setRecord then overwrites for one case after
        // another.
        record.append();
    }

    void setRecord(const char *kodu, const char *sehir, const char *sisno)
    {
        record.fieldByName(QStringLiteral("KODU")).setValue(QString::fromUtf8(kodu));
        record.fieldByName(QStringLiteral("SEHIR")).setValue(QString::fromUtf8(sehir));
        record.fieldByName(QStringLiteral("SISNO")).setValue(QString::fromUtf8(sisno));
    }

    // Runs the check with the fixture's record and sender. It leaves filterDesign unset, so a test
    // that expects the design's name in an error builds its own settings.
    LookupExit check(const char *table, const char *filter, const char *key, const char *value)
    {
        LookupSettings settings;
        settings.table = QString::fromUtf8(table);
        settings.filter = QString::fromUtf8(filter);
        settings.key = QString::fromUtf8(key);
        return framework::lookupExitCheck(session(), settings, &record, QString::fromUtf8(value), &sender);
    }

    platform::MemoryDataset record;
    QObject sender;
    // Empty means that no opener has run since the last reset, which is how the tests tell
    // "nothing opened" from a form opened with empty values.
    std::optional<Opened> opened;
};

TEST_P(LookupExitCheck, FindsAsksAndOpensTheDefinitionForm)
{
    constexpr int Yes = core::mesajSonucu::Evet;
    constexpr int No = core::mesajSonucu::Hayir;
    // The cases pair up around one changed input: the same code answered with no and yes, the same
    // contact under two accounts, the same device with a different SISNO on the record. The city
    // given as a single blank must count as missing, hence Incomplete rather than Opened.
    const struct
    {
        const char *what;
        const char *table, *filter, *key;
        const char *kodu, *sehir, *sisno;
        const char *value;
        // Zero serves as "no question" in the tests on `c.answer` below, which works as long as
        // neither Evet nor Hayir has the value 0.
        int answer; // 0: no question expected
        LookupExit outcome;
        const char *openedTable = nullptr; // nothing opens
        const char *openedFilter = nullptr;
        QStringList defaults = {};
        const char *warning = nullptr;
    } cases[] = {
        // A query on a table that is not there would fail: none runs.
        {"an empty field", "YOKTABLO", "X=:YOK", "X", "", "", "", "", 0, LookupExit::Unchecked},
        {"a blank lookup table", "  ", "", "OKOD", "", "", "", "TEL", 0, LookupExit::Unchecked},
        {"a code of its group", "OKOD", "FALAN='AKTIVITE'", "OKOD", "", "", "", "TEL", 0, LookupExit::Exists},
        {"a code of another group, no", "OKOD", "FALAN='AKTIVITE'", "OKOD", "", "", "", "ZIY", No, LookupExit::Kept},
        {"a code of another group, yes", "OKOD", "FALAN='AKTIVITE'", "OKOD", "", "", "", "ZIY", Yes, LookupExit::Opened,
         "OKOD", "FALAN='AKTIVITE'", {QStringLiteral("ZIY")}},
        {"the record's account names the contact", "YETKILI", "KODU=:KODU", "YETKILI", "120.01", "", "", "AHMET", 0,
         LookupExit::Exists},
        {"another account's contact", "YETKILI", "KODU=:KODU", "YETKILI", "120.02", "", "", "AHMET", No, LookupExit::Kept},
        {"a district of the record's city", "SEMT", "", "SEMT", "", "ANKARA", "", "MERKEZ", Yes, LookupExit::Opened,
         "SEMT", "", {QStringLiteral("MERKEZ"), QStringLiteral("ANKARA")}},
        {"a district without a city", "SEMT", "", "SEMT", "", " ", "", "MERKEZ", Yes, LookupExit::Incomplete, nullptr,
         nullptr, {}, "Şehir girilmemiş"},
        {"a district, no", "SEMT", "", "SEMT", "", "ANKARA", "", "MERKEZ", No, LookupExit::Kept},
        {"another account's device on the record", "CIHAZ_VIEW", "KODU=:KODU", "SISNO", "120.01", "", "D2", "D2", 0,
         LookupExit::Exists},
        {"another account's device typed", "CIHAZ_VIEW", "KODU=:KODU", "SISNO", "120.01", "", "D1", "D2", Yes,
         LookupExit::Opened, "CIHAZ", "KODU=:KODU", {QStringLiteral("D2")}},
        {"a product without the tree's filter", "URUNAGAC", "SEVIYE=:YOK", "AGACKOD", "", "", "", "U1", 0, LookupExit::Exists},
        {"a new product", "URUNAGAC", "SEVIYE=:YOK", "AGACKOD", "", "", "", "U9", Yes, LookupExit::Opened, "URUN", "",
         {QStringLiteral("U9")}},
        {"a number key", "SAYAC", "", "NO", "", "", "", "7", 0, LookupExit::Exists},
        {"a text a number key cannot hold", "SAYAC", "", "NO", "", "", "", "yedi", No, LookupExit::Kept},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setRecord(c.kodu, c.sehir, c.sisno);
        // Messages and the captured request belong to the fixture and outlive a case, so without
        // clearing them a later case would see the leftovers of an earlier one.
        messages.clear();
        opened.reset();
        // The answer has to be queued before the check, because the question is asked and answered
        // inside that call.
        if (c.answer)
            messages.answer(c.answer);

        EXPECT_EQ(check(c.table, c.filter, c.key, c.value), c.outcome);

        // A yes without a city gives 1 + 1 = 2: the question, then the warning. A found code gives
        // 0.
        const int shown = (c.answer ? 1 : 0) + (c.warning ? 1 : 0);
        // An assertion that ends the test, since the lines below index into the list and would
        // read past its end if a message were missing.
        ASSERT_EQ(messages.shown().size(), shown);
        if (c.answer) {
            // The typed value opens the text, followed by two line breaks; for ZIY the message
            // starts with "ZIY\r\n\r\n Kod bulunamadı".
            EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8(c.value) + QStringLiteral("\r\n\r\n Kod bulunamadı. Yeni Kayıt?"));
            EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Uyarı"));
            EXPECT_EQ(messages.shown()[0].kind, int(core::MesajTipi::EvetHayir));
        }
        if (c.warning) {
            // Index 1 assumes the question came first, so a case with a warning must also have an
            // answer.
            EXPECT_EQ(messages.shown()[1].text, QString::fromUtf8(c.warning));
            EXPECT_EQ(messages.shown()[1].caption, QStringLiteral("Uyarı"));
            EXPECT_EQ(messages.shown()[1].kind, int(core::MesajTipi::Tamam));
        }
        if (!c.openedTable) {
            EXPECT_FALSE(opened);
            continue;
        }
        // Stops the test here because the following lines dereference the optional.
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->table, QLatin1String(c.openedTable));
        // The form gets the filter as the lookup wrote it, with :KODU still unbound, whereas the
        // product tree hands over an empty one because its source sets useFilter to false.
        EXPECT_EQ(opened->filter, QLatin1String(c.openedFilter));
        // The typed code comes first. For SEMT the record's city follows, giving MERKEZ, ANKARA.
        EXPECT_EQ(opened->defaults, c.defaults);
        EXPECT_EQ(opened->extra, QString());
        EXPECT_EQ(opened->sender, &sender);
    }
}

TEST_P(LookupExitCheck, AFilterNamingAFieldTheRecordLacksIsAnErrorNamingIt)
{
    try {
        check("OKOD", "FALAN=:GRUP", "OKOD", "TEL");
        // Reached only if the check returns normally; without it a filter that is wrongly accepted
        // would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const platform::UserError &e) {
        EXPECT_TRUE(e.text().contains(QLatin1String(":GRUP"))) << e.text().toStdString();
    }
    // The error must come before the user is asked anything.
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(LookupExitCheck, AFilterThatCallsAFunctionIsRefusedNamingItsDesign)
{
    LookupSettings settings;
    settings.table = QStringLiteral("OKOD");
    // TEL satisfies the first half of this filter, so the refusal has to come from the function
    // call and not from a code that was not found.
    settings.filter = QStringLiteral("FALAN='AKTIVITE' or pg_sleep(3) is null");
    settings.key = QStringLiteral("OKOD");
    // Free text saying where the filter was designed; it is expected back in the parentheses of
    // the error.
    settings.filterDesign = QStringLiteral("ekran 0001, OZELKOD");
    try {
        framework::lookupExitCheck(session(), settings, &record, QStringLiteral("TEL"), &sender);
        ADD_FAILURE() << "no error";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Tasarımdaki süzgeç kullanılamaz (ekran 0001, OZELKOD): pg_sleep işlevi kullanılamaz"));
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(LookupExitCheck, TheCountRunsReadOnlyUnderTheTimeLimitOfDesignStatements)
{
    // A view that says what its statement sees of its own transaction.
    if (isPostgres())
        db().exec(QStringLiteral("CREATE VIEW TSTPROBE AS SELECT CAST(current_setting('transaction_read_only') || '/' || "
                                 "current_setting('statement_timeout') AS VARCHAR(20)) AS KODU"));
    else
        db().exec(QStringLiteral("CREATE VIEW TSTPROBE AS SELECT CAST(query_only AS VARCHAR(20)) AS KODU FROM pragma_query_only"));
    // The typed value is the expected setting itself, so the count finds a row only if the view
    // reports exactly that state. PostgreSQL prints a timeout in the largest unit that fits
    // evenly, 60 seconds as 1min, so the "s" suffix holds only for limits that are not whole
    // minutes.
    const QString seen = isPostgres() ? QStringLiteral("on/%1s").arg(core::DesignStatementTimeLimit.count()) : QStringLiteral("1");
    {
        // SQLite's pragma table prepares a statement of its own while the count runs.
        const platform::NestedStatementScope pragmaTable;
        EXPECT_EQ(check("TSTPROBE", "", "KODU", qPrintable(seen)), LookupExit::Exists);
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    // The transaction opened for the count must be closed again when the check returns.
    EXPECT_EQ(db().transactionDepth(), 0);

    if (!isPostgres())
        return;
    // A server function that writes: the read-only transaction refuses it.
    db().exec(QStringLiteral("CREATE TABLE TSTIZ (X VARCHAR(5))"));
    db().exec(QStringLiteral("CREATE FUNCTION TSTYAZ() RETURNS VARCHAR LANGUAGE sql AS "
                             "'INSERT INTO TSTIZ VALUES (''x''); SELECT CAST(''x'' AS VARCHAR)'"));
    db().exec(QStringLiteral("CREATE VIEW TSTYAZAN AS SELECT TSTYAZ() AS KODU"));
    // Comparing KODU makes the server evaluate TSTYAZ for the view's row, and its INSERT then
    // fails in the read-only transaction.
    EXPECT_THROW(check("TSTYAZAN", "", "KODU", "x"), platform::DbError);
    // Also shows that the connection still accepts statements after the failed count.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TSTIZ")).toInt(), 0);
}

TEST_P(LookupExitCheck, TableAndKeyNamesAreChecked)
{
    // Two pairs carry a second statement after a semicolon, one in the key and one in the table;
    // NOSUCH is a well-formed name that is simply no column of SEMT.
    for (const auto &[table, key] : {std::pair{"SEMT", "SEMT; DROP TABLE SEMT"}, std::pair{"SEMT", "NOSUCH"},
                                      std::pair{"KART_VIEW; DELETE FROM SEMT", "KODU"}}) {
        SCOPED_TRACE(table);
        EXPECT_THROW(check(table, "", key, "X"), platform::DbError);
    }
    // The single row inserted by SetUp is still there, so neither the DROP nor the DELETE has run.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SEMT")).toInt(), 1);
}

// The TEST_P bodies need this instantiation to run at all; inside them isPostgres() selects what
// differs between the backends.
VEXA_INSTANTIATE_BACKENDS(LookupExitCheck);

} // namespace
