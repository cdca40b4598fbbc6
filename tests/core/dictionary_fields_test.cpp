/*
 * Checks what the core derives from a table's dictionary definition: dataset fields with their
 * types, labels and number formats, the update statements, and the condition that finds a row by
 * its key. A test that concerns decimals sets them in the session's Formats slot, defines its
 * table, and then has AlanlariOlustur add the fields to an empty dataset. Tables defined with
 * Create::No are used through the dictionary alone, while the others are filled with SQL and read
 * back through a QueryDataset, whose fields are added before it is opened. The blank-field check
 * is the exception: its fields are built by hand.
 */
#include "core/dictionary/columndecimals.h"
#include "core/dictionary/fielddictionary.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/dictionary/generatedsql.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "tests/core/dictionarytest.h"

using namespace vexa::core;
using vexa::platform::FieldType;
using vexa::platform::MemoryDataset;

namespace {

// Adds nothing to the shared fixture. The separate type gives these tests a suite of their own,
// which the instantiation at the end names.
class DictionaryFields : public vexa::testing::DictionaryTest
{
};

TEST_P(DictionaryFields, EachKnownTypeLetterGivesItsFieldInColumnOrder)
{
    // Three decimals for quantities are what the MIKTAR row below expects: ",0.000" for display
    // and "#.###" for editing.
    session().slot<vexa::core::Formats>().StkMikDec = 3;
    // MIKTAR has no label and TARIH only blanks, so both must fall back to the column name. The
    // letter X of GARIP is not a known type, so seven columns give six fields.
    defineTable(QStringLiteral("TSTALAN"),
                {{QStringLiteral("KODU"), QLatin1Char('V'), 30, QStringLiteral("Kod"), true},
                 {QStringLiteral("MIKTAR"), QLatin1Char('F'), 8},
                 {QStringLiteral("ADET"), QLatin1Char('I'), 4, QStringLiteral("Adet")},
                 {QStringLiteral("TARIH"), QLatin1Char('D'), 8, QStringLiteral("  ")},
                 {QStringLiteral("GARIP"), QLatin1Char('X'), 8},
                 {QStringLiteral("NOTLAR"), QLatin1Char('T'), 16},
                 {QStringLiteral("RESIM"), QLatin1Char('R'), 16}},
                {QStringLiteral("KODU")}, Create::No);
    MemoryDataset ds;
    AlanlariOlustur(session(), QStringLiteral("TSTALAN"), ds);

    // An assertion that stops the test, because the loop below indexes fields 0 to 5.
    ASSERT_EQ(ds.fieldCount(), 6);
    struct Expected
    {
        const char *name;
        FieldType type;
        // Only the text field carries its defined length. The others report 0 although their
        // columns are defined with 4, 8 or 16.
        int size;
        const char *label;
        bool required;
        bool key;
        const char *format;
        const char *editFormat;
    };
    // The rows follow the column order with GARIP left out, so NOTLAR is expected at index 4 and
    // not 5.
    const Expected expected[] = {
        {"KODU", FieldType::Text, 30, "Kod", true, true, "", ""},
        {"MIKTAR", FieldType::Float, 0, "MIKTAR", false, false, ",0.000", "#.###"},
        {"ADET", FieldType::Integer, 0, "Adet", false, false, "0", "#"},
        {"TARIH", FieldType::DateTime, 0, "TARIH", false, false, "", ""},
        {"NOTLAR", FieldType::Memo, 0, "NOTLAR", false, false, "", ""},
        {"RESIM", FieldType::Blob, 0, "RESIM", false, false, "", ""},
    };
    for (int i = 0; i < 6; ++i) {
        const auto &f = ds.field(i);
        const Expected &e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(f.name(), QLatin1String(e.name));
        EXPECT_EQ(f.type(), e.type);
        EXPECT_EQ(f.size(), e.size);
        EXPECT_EQ(f.label(), QLatin1String(e.label));
        EXPECT_EQ(f.isRequired(), e.required);
        EXPECT_EQ(f.isKey(), e.key);
        EXPECT_EQ(f.displayFormat(), QLatin1String(e.format));
        EXPECT_EQ(f.editFormat(), QLatin1String(e.editFormat));
    }
    // floatFormats gives the formats without a dataset and must agree with the field built above.
    // The last argument says that the column is not a key.
    EXPECT_EQ(floatFormats(session(), QStringLiteral("TSTALAN"), QStringLiteral("MIKTAR"), false).edit, QStringLiteral("#.###"));

    EXPECT_THROW(AlanlariOlustur(session(), QStringLiteral("TSTALAN"), ds), vexa::platform::LogicError)
        << "the fields already there stay, so their names are taken";
}

// The decimals are registered under "tekhar" while the table is defined as TEKHAR, so the
// expectations hold only if the letter case of the table name does not matter.
TEST_P(DictionaryFields, FloatDecimalsFollowTheColumnNameAndTable)
{
    Session &s = session();
    // As the quotations module registers its lines' decimals.
    s.registry().part<ColumnDecimals>().add(QStringLiteral("tekhar"), {&Formats::BFiyatDecTek, &Formats::CarDecTeklif});
    // Each setting gets a different number, so the count of decimals in a format shows which
    // setting it came from.
    s.slot<vexa::core::Formats>().CarDec = 2;
    s.slot<vexa::core::Formats>().StkMikDec = 3;
    s.slot<vexa::core::Formats>().CarDovDec = 4;
    s.slot<vexa::core::Formats>().BFiyatDec = 5;
    s.slot<vexa::core::Formats>().CarDecTeklif = 1;
    s.slot<vexa::core::Formats>().BFiyatDecTek = 6;
    // FISNO, PRJNO and REFNOK are floats by type but are expected as whole numbers, "0" and "#".
    // For PRJNO and REFNOK this must come from the name, as they are not key columns.
    const QList<Column> columns{{QStringLiteral("FISNO"), QLatin1Char('F'), 8},   {QStringLiteral("FIYAT"), QLatin1Char('F'), 8},
                                {QStringLiteral("TUTAR"), QLatin1Char('F'), 8},   {QStringLiteral("MIKTAR"), QLatin1Char('F'), 8},
                                {QStringLiteral("DOVKUR"), QLatin1Char('F'), 8},  {QStringLiteral("EURODOVKUR"), QLatin1Char('F'), 8},
                                {QStringLiteral("USDDOVKUR"), QLatin1Char('F'), 8}, {QStringLiteral("STERLINDOVKUR"), QLatin1Char('F'), 8},
                                {QStringLiteral("YENDOVKUR"), QLatin1Char('F'), 8}, {QStringLiteral("PRJNO"), QLatin1Char('F'), 8},
                                {QStringLiteral("REFNOK"), QLatin1Char('F'), 8}};
    // Neither table exists: the fields come from the dictionary alone.
    defineTable(QStringLiteral("TEKHAR"), columns, {QStringLiteral("FISNO")}, Create::No);
    // SIPH has the same columns but no registration, so it shows the general decimals beside the
    // special ones of TEKHAR.
    defineTable(QStringLiteral("SIPH"), columns, {QStringLiteral("FISNO")}, Create::No);

    struct Case
    {
        const char *table;
        const char *column;
        const char *display;
        const char *edit;
    };
    // FIYAT has 6 decimals in TEKHAR (BFiyatDecTek) and 5 in SIPH (BFiyatDec); TUTAR has 1
    // (CarDecTeklif) and 2 (CarDec). MIKTAR keeps 3 in both, since the registration covers only
    // prices and amounts, and the exchange rate columns take the 4 of CarDovDec.
    const Case cases[] = {
        {"TEKHAR", "FIYAT", ",0.000000", "#.######"},     {"SIPH", "FIYAT", ",0.00000", "#.#####"},
        {"TEKHAR", "TUTAR", ",0.0", "#.#"},               {"SIPH", "TUTAR", ",0.00", "#.##"},
        {"TEKHAR", "FISNO", "0", "#"},                    {"SIPH", "FISNO", "0", "#"},
        {"TEKHAR", "PRJNO", "0", "#"},                    {"SIPH", "REFNOK", "0", "#"},
        {"TEKHAR", "MIKTAR", ",0.000", "#.###"},          {"SIPH", "MIKTAR", ",0.000", "#.###"},
        {"SIPH", "DOVKUR", ",0.0000", "#.####"},          {"SIPH", "EURODOVKUR", ",0.0000", "#.####"},
        {"SIPH", "USDDOVKUR", ",0.0000", "#.####"},       {"SIPH", "STERLINDOVKUR", ",0.0000", "#.####"},
        {"TEKHAR", "YENDOVKUR", ",0.0000", "#.####"},
    };
    // Two datasets are needed because the tables share their column names, and a dataset refuses a
    // name it already has.
    MemoryDataset tekhar, siph;
    AlanlariOlustur(s, QStringLiteral("TEKHAR"), tekhar);
    AlanlariOlustur(s, QStringLiteral("SIPH"), siph);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        MemoryDataset &ds = QLatin1String(c.table) == QLatin1String("TEKHAR") ? tekhar : siph;
        EXPECT_EQ(ds.fieldByName(QLatin1String(c.column)).displayFormat(), QLatin1String(c.display));
        EXPECT_EQ(ds.fieldByName(QLatin1String(c.column)).editFormat(), QLatin1String(c.edit));
        // The key flag is taken from the built field, so that floatFormats decides from the same
        // facts as AlanlariOlustur did. FISNO is the key here.
        EXPECT_EQ(floatFormats(s, QLatin1String(c.table), QLatin1String(c.column), ds.fieldByName(QLatin1String(c.column)).isKey()).edit,
                  QLatin1String(c.edit));
    }

    // With no decimals the point still stays at the end of both formats: ",0." and "#.". A fresh
    // dataset is filled, as the earlier ones already have their fields.
    s.slot<vexa::core::Formats>().CarDec = 0;
    MemoryDataset none;
    AlanlariOlustur(s, QStringLiteral("SIPH"), none);
    EXPECT_EQ(none.fieldByName(QStringLiteral("TUTAR")).displayFormat(), QStringLiteral(",0."));
    EXPECT_EQ(none.fieldByName(QStringLiteral("TUTAR")).editFormat(), QStringLiteral("#."));
    EXPECT_EQ(floatFormats(s, QStringLiteral("SIPH"), QStringLiteral("TUTAR"), false).edit, QStringLiteral("#."));
}

TEST_P(DictionaryFields, DictionaryFieldsReadTheTableThroughAQueryDataset)
{
    defineTable(QStringLiteral("TSTOKU"), {{QStringLiteral("KODU"), QLatin1Char('V'), 10}, {QStringLiteral("TUTAR"), QLatin1Char('F'), 8}},
                {QStringLiteral("KODU")});
    db().exec(QStringLiteral("INSERT INTO TSTOKU (KODU, TUTAR) VALUES ('A', 12.5)"));
    vexa::platform::QueryDataset q(session().DBConn);
    q.setSql(QStringLiteral("SELECT KODU, TUTAR FROM TSTOKU"));
    // The fields come before open(), so the rows are read into the fields the dictionary
    // describes.
    AlanlariOlustur(session(), QStringLiteral("TSTOKU"), q);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    // 12.5 has an exact binary form, so comparing with EXPECT_EQ is sound here.
    EXPECT_EQ(q.fieldByName(QStringLiteral("TUTAR")).asFloat(), 12.5);
    EXPECT_EQ(q.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("A"));
}

TEST_P(DictionaryFields, TypedNumbersFollowTheSessionsDecimalsAndReachTheTable)
{
    session().slot<vexa::core::Formats>().StkMikDec = 3;
    session().slot<vexa::core::Formats>().CarDec = 2;
    defineTable(QStringLiteral("TSTSAYI"),
                {{QStringLiteral("KODU"), QLatin1Char('V'), 10}, {QStringLiteral("MIKTAR"), QLatin1Char('F'), 8},
                 {QStringLiteral("TUTAR"), QLatin1Char('F'), 8}, {QStringLiteral("ADET"), QLatin1Char('I'), 4}},
                {QStringLiteral("KODU")});
    db().exec(QStringLiteral("INSERT INTO TSTSAYI (KODU, MIKTAR, TUTAR, ADET) VALUES ('A', 1.5, 0.125, 3)"));
    vexa::platform::QueryDataset q(session().DBConn);
    q.setSql(QStringLiteral("SELECT KODU, MIKTAR, TUTAR, ADET FROM TSTSAYI"));
    AlanlariOlustur(session(), QStringLiteral("TSTSAYI"), q);
    // The updater is what lets post() write the edited row to the table. Its statements are built
    // from the same dictionary definition as the fields.
    q.setUpdater(UpdateSQLOlustur(session(), QStringLiteral("TSTSAYI")).updater());
    q.open();
    vexa::platform::Field &miktar = q.fieldByName(QStringLiteral("MIKTAR"));
    vexa::platform::Field &tutar = q.fieldByName(QStringLiteral("TUTAR"));
    vexa::platform::Field &adet = q.fieldByName(QStringLiteral("ADET"));
    // The edit text uses a decimal comma and drops what "#" leaves optional: 1.5 with three
    // decimals is "1,5", and 0.125 with two is rounded to ",13" without a leading zero.
    EXPECT_EQ(miktar.text(), QStringLiteral("1,5"));
    EXPECT_EQ(tutar.text(), QStringLiteral(",13"));
    EXPECT_EQ(adet.text(), QStringLiteral("3"));

    q.edit();
    // A whole-number field refuses a fraction when the text is set, not at post(), and the refused
    // text must leave the row unmodified.
    EXPECT_THROW(adet.setText(QStringLiteral("1,5")), vexa::platform::UserError);
    EXPECT_FALSE(q.isModified());
    // In typed text the point groups thousands and the comma starts the decimals, so "2.500" is
    // 2500, "1.234,567" is 1234.567 and "1.234" is 1234.
    miktar.setText(QStringLiteral("2.500"));
    tutar.setText(QStringLiteral("1.234,567"));
    adet.setText(QStringLiteral("1.234"));
    EXPECT_EQ(miktar.text(), QStringLiteral("2500"));
    // Two decimals limit only what is shown. The field still holds 1234.567, which the query after
    // post() confirms.
    EXPECT_EQ(tutar.text(), QStringLiteral("1234,57"));
    q.post();

    // Reads through a separate query, so the values come from the table and not from the dataset's
    // own row.
    vexa::platform::Query check(db(), QStringLiteral("SELECT MIKTAR, TUTAR, ADET FROM TSTSAYI"));
    check.exec();
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.number(QStringLiteral("MIKTAR")), 2500.0);
    EXPECT_EQ(check.number(QStringLiteral("TUTAR")), 1234.567) << "the typed decimals are kept";
    EXPECT_EQ(check.value(QStringLiteral("ADET")).toLongLong(), 1234);
}

TEST_P(DictionaryFields, TheFirstBlankRequiredFieldSelectsItsColumnWarnsAndAborts)
{
    // Four required fields, tried in field order: KODU is filled, MIKTAR is 0, ADI holds only
    // blanks and TARIH is never set. ADI must therefore be reported before TARIH.
    MemoryDataset ds;
    ds.addField(QStringLiteral("KODU"), FieldType::Text, 10).setRequired(true);
    ds.addField(QStringLiteral("MIKTAR"), FieldType::Float).setRequired(true);
    auto &adi = ds.addField(QStringLiteral("ADI"), FieldType::Text, 10);
    adi.setRequired(true);
    adi.setLabel(QStringLiteral("Adı"));
    ds.addField(QStringLiteral("TARIH"), FieldType::DateTime).setRequired(true);
    ds.open();
    ds.append();
    ds.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("K1"));
    ds.fieldByName(QStringLiteral("MIKTAR")).setValue(0);
    ds.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("   "));
    // Controls are disabled beforehand so that the test can see the check enable them again before
    // it aborts.
    ds.disableControls();

    QStringList selected;
    EXPECT_THROW(BosAlanKontrol(ds, [&](const vexa::platform::Field &f) { selected << f.name(); }), vexa::platform::Abort);
    EXPECT_EQ(selected, QStringList{QStringLiteral("ADI")}) << "0 counts as filled; blanks do not";
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Adı alanı boş geçilemez"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_FALSE(ds.controlsDisabled());

    // With ADI filled, the next empty field is TARIH. It was given no label, so the message uses
    // its name.
    ds.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Ayşe"));
    messages.clear();
    EXPECT_THROW(BosAlanKontrol(ds), vexa::platform::Abort) << "no grid: the warning alone";
    EXPECT_EQ(messages.lastText(), QStringLiteral("TARIH alanı boş geçilemez"));

    ds.fieldByName(QStringLiteral("TARIH")).setValue(vexa::platform::civilDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    messages.clear();
    EXPECT_NO_THROW(BosAlanKontrol(ds));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(DictionaryFields, TheKeyConditionFindsExactlyTheCurrentRow)
{
    defineTable(QStringLiteral("TSTPK"),
                {{QStringLiteral("KODU"), QLatin1Char('V'), 20}, {QStringLiteral("SISNO"), QLatin1Char('F'), 8},
                 {QStringLiteral("ADI"), QLatin1Char('V'), 20}},
                {QStringLiteral("KODU"), QStringLiteral("SISNO")});
    // Three codes times two numbers make six rows, so a condition that lost SISNO would match two.
    // As a LIKE pattern, "O%" would match all three codes and "O_NEIL" would match "O'NEIL" as
    // well.
    for (const char *kodu : {"O'NEIL", "O%", "O_NEIL"})
        for (int sisno : {1, 2})
            db().exec(QStringLiteral("INSERT INTO TSTPK (KODU, SISNO, ADI) VALUES (:K, :S, :A)"),
                      {{QStringLiteral("K"), QString::fromUtf8(kodu)}, {QStringLiteral("S"), sisno}, {QStringLiteral("A"), QStringLiteral("x")}});

    vexa::platform::QueryDataset q(session().DBConn);
    q.setSql(QStringLiteral("SELECT KODU, SISNO, ADI FROM TSTPK ORDER BY KODU, SISNO"));
    AlanlariOlustur(session(), QStringLiteral("TSTPK"), q);
    q.open();
    while (!q.eof()) {
        const vexa::platform::SqlCondition c = PkWhereAl(session(), QStringLiteral("TSTPK"), q);
        // where() is appended directly to the table name, so it must bring its own WHERE and the
        // blank before it. The key values travel separately, in params().
        vexa::platform::Query check(db(), QStringLiteral("SELECT KODU, SISNO FROM TSTPK") + c.where());
        check.exec(c.params());
        ASSERT_TRUE(check.next());
        EXPECT_EQ(check.text(QStringLiteral("KODU")), q.fieldByName(QStringLiteral("KODU")).asString());
        EXPECT_EQ(check.number(QStringLiteral("SISNO")), q.fieldByName(QStringLiteral("SISNO")).asFloat());
        EXPECT_FALSE(check.next()) << "one row only: " << qPrintable(c.sql());
        q.next();
    }

    // Without key columns the result is an empty condition and not an exception, so a caller must
    // test isEmpty() before relying on it to pick one row.
    defineTable(QStringLiteral("TSTNOPK"), {{QStringLiteral("KODU"), QLatin1Char('V'), 20}}, {}, Create::No);
    EXPECT_TRUE(PkWhereAl(session(), QStringLiteral("TSTNOPK"), q).isEmpty());
}

// Tests written with TEST_P run only once their suite is instantiated, here with the backends as
// parameters.
VEXA_INSTANTIATE_BACKENDS(DictionaryFields);

} // namespace
