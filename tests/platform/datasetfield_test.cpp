/*
 * Checks how a Field converts what is assigned to it, how it reads back as other types, and when
 * it refuses. Every test starts inside one new, unposted record with a field of each type, so
 * values can be assigned at once without edit(). A value that cannot be converted is a UserError
 * and leaves the field as it was, while a wrong state, a read-only field or an unknown name is a
 * LogicError. The closing tests cover the change handler, which runs with the new value already in
 * place and can throw Abort to take it back.
 */
#include "platform/abort.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <gtest/gtest.h>

using namespace vexa::platform;

namespace {

/// One field of every type on a memory dataset holding one new record.
class DatasetFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.addField(QStringLiteral("KODU"), FieldType::Text, 5);
        ds.addField(QStringLiteral("NOTLAR"), FieldType::Memo);
        ds.addField(QStringLiteral("TUTAR"), FieldType::Float);
        ds.addField(QStringLiteral("ADET"), FieldType::Integer);
        ds.addField(QStringLiteral("TARIH"), FieldType::DateTime);
        ds.addField(QStringLiteral("AKTIF"), FieldType::Boolean);
        ds.addField(QStringLiteral("RESIM"), FieldType::Blob);
        ds.open();
        // Leaves the dataset in Insert for the test body; in Browse each setValue() would be
        // refused.
        ds.append();
    }

    MemoryDataset ds;
};

// Day 15 cannot be taken for a month, so a parser that swaps the two fails, and the 120
// milliseconds show whether the fraction survives.
const QDateTime When = vexa::platform::civilDateTime(QDate(2026, 12, 15), QTime(23, 59, 58, 120));

struct Assignment
{
    const char *field;
    QVariant given;
    QVariant stored; // an invalid QVariant: null
};

TEST_F(DatasetFieldTest, AssignmentConvertsToTheFieldType)
{
    // Text is cut to the field size in characters: "Çekirdek" becomes the five of "Çekir", though
    // Ç takes two bytes in UTF-8. Float text may use either form, "1.234,5" or "1234.5", which is
    // looser than typed edit text. Numbers given to an integer field round halves away from zero,
    // 12.5 to 13 and -12.5 to -13. Blank text clears the 7.0 set before it to null. The blob's
    // length is passed explicitly because its first byte is zero.
    const Assignment cases[] = {
        {"KODU", QStringLiteral("Çekirdek"), QStringLiteral("Çekir")},
        {"KODU", 12.5, QStringLiteral("12,5")},
        {"KODU", 42, QStringLiteral("42")},
        {"NOTLAR", QString(300, QLatin1Char('x')), QString(300, QLatin1Char('x'))},
        {"TUTAR", QStringLiteral("1.234,5"), 1234.5},
        {"TUTAR", QStringLiteral("1234.5"), 1234.5},
        {"TUTAR", 7, 7.0},
        {"TUTAR", QStringLiteral("  "), QVariant()},
        {"ADET", 12.5, qlonglong(13)},
        {"ADET", -12.5, qlonglong(-13)},
        {"ADET", QStringLiteral(" 42 "), qlonglong(42)},
        {"ADET", true, qlonglong(1)},
        {"TARIH", QStringLiteral("2026-12-15 23:59:58.120"), When},
        {"TARIH", QStringLiteral("2026-12-15T23:59:58.120"), When},
        {"TARIH", QStringLiteral("15.12.2026 23:59:58.120"), When},
        {"TARIH", QStringLiteral("15.12.2026"), vexa::platform::civilDateTime(QDate(2026, 12, 15))},
        {"TARIH", QDate(2026, 12, 15), vexa::platform::civilDateTime(QDate(2026, 12, 15))},
        {"AKTIF", 2, true},
        {"AKTIF", QStringLiteral("0"), false},
        {"AKTIF", QStringLiteral("True"), true},
        {"RESIM", QByteArray("\x00\xff", 2), QByteArray("\x00\xff", 2)},
        {"TUTAR", QVariant(), QVariant()},
    };
    for (const Assignment &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.given.toString().toStdString());
        Field &f = ds.fieldByName(QLatin1String(c.field));
        f.setValue(c.given);
        EXPECT_EQ(f.isNull(), !c.stored.isValid());
        EXPECT_EQ(f.value(), c.stored);
        // A null has no type worth comparing, so the type is checked only where a value is stored.
        if (c.stored.isValid()) {
            EXPECT_EQ(f.value().metaType(), c.stored.metaType());
        }
    }
}

TEST_F(DatasetFieldTest, ValueThatDoesNotConvertIsRefusedAndTheFieldKeepsItsValue)
{
    // The text "12,5" is refused for an integer field although the number 12.5 is rounded: text
    // must already spell a whole number. A bare number is no date either.
    const std::pair<const char *, QVariant> cases[] = {
        {"TUTAR", QStringLiteral("abc")},
        {"ADET", QStringLiteral("4x")},
        {"ADET", QStringLiteral("12,5")},
        {"TARIH", QStringLiteral("32.13.2026")},
        {"TARIH", 5},
        {"AKTIF", QStringLiteral("evet")},
    };
    for (const auto &[name, given] : cases) {
        SCOPED_TRACE(std::string(name) + " <- " + given.toString().toStdString());
        Field &f = ds.fieldByName(QLatin1String(name));
        EXPECT_THROW(f.setValue(given), UserError);
        EXPECT_TRUE(f.isNull());
    }
    // A refused value must not count as an edit, so after six refusals the new record is still
    // untouched.
    EXPECT_FALSE(ds.isModified());
}

TEST_F(DatasetFieldTest, TypedReadsConvertAndTextUsesTurkishForms)
{
    ds.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("12,5"));
    // A memo holds the date as plain text; asDateTime() parses it on reading, while asFloat() on
    // the same text is a UserError.
    ds.fieldByName(QStringLiteral("NOTLAR")).setValue(QStringLiteral("2026-12-15 23:59:58.120"));
    ds.fieldByName(QStringLiteral("TUTAR")).setValue(1234.5);
    ds.fieldByName(QStringLiteral("ADET")).setValue(7);
    ds.fieldByName(QStringLiteral("TARIH")).setValue(When);
    ds.fieldByName(QStringLiteral("AKTIF")).setValue(true);

    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("KODU")).asFloat(), 12.5);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NOTLAR")).asDateTime(), When);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TUTAR")).asString(), QStringLiteral("1234,5"));
    // Reading as an integer rounds as assignment does, 1234.5 to 1235, and does not cut off the
    // fraction.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TUTAR")).asInteger(), 1235);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ADET")).asString(), QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("ADET")).asFloat(), 7.0);
    // The text form stops at seconds, so the 120 milliseconds are absent here though the value
    // still holds them.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TARIH")).asString(), QStringLiteral("15.12.2026 23:59:58"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("AKTIF")).asString(), QStringLiteral("True"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("AKTIF")).asInteger(), 1);
    EXPECT_THROW(ds.fieldByName(QStringLiteral("NOTLAR")).asFloat(), UserError);

    ds.fieldByName(QStringLiteral("TARIH")).setValue(QDate(2026, 1, 2));
    // A value given as a day alone reads back without a time part.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TARIH")).asString(), QStringLiteral("02.01.2026"));

    const Field &empty = ds.fieldByName(QStringLiteral("RESIM"));
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty.asString(), QString());
    // Typed reads of a null do not throw: an integer gives 0 and a string is empty, so only
    // isNull() tells a null from a real zero.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("RESIM")).asInteger(), 0);
}

TEST_F(DatasetFieldTest, LookupIgnoresCaseAndNamesAreUnique)
{
    // Addresses are compared to prove that the lookup returns the dataset's own field, the third
    // one added, and not a lookalike.
    EXPECT_EQ(&ds.fieldByName(QStringLiteral("tutar")), &ds.field(2));
    EXPECT_EQ(ds.findField(QStringLiteral("Yok")), nullptr);
    EXPECT_THROW(ds.fieldByName(QStringLiteral("YOK")), LogicError);
    // A name spelt in code finds the same, in any case and at any length.
    EXPECT_EQ(&ds.fieldByName(QLatin1StringView("Tutar")), &ds.field(2));
    EXPECT_EQ(ds.findField(QLatin1StringView("YOK")), nullptr);
    EXPECT_THROW(ds.fieldByName(QLatin1StringView("YOK")), LogicError);

    MemoryDataset other;
    // The name is long so that the lookup by Latin-1 view is also tried well beyond the length of
    // ordinary field names.
    const QString longName(70, u'A');
    other.addField(longName, FieldType::Text, 10);
    EXPECT_EQ(other.findField(QLatin1StringView(longName.toLatin1())), &other.field(0));
    other.addField(QStringLiteral("KODU"), FieldType::Text, 10);
    // Uniqueness ignores case just as lookup does; otherwise "kodu" could name two fields.
    EXPECT_THROW(other.addField(QStringLiteral("kodu"), FieldType::Integer), LogicError);
    EXPECT_THROW(ds.addField(QStringLiteral("YENI"), FieldType::Text), LogicError); // open
}

TEST_F(DatasetFieldTest, FieldCarriesItsDictionaryProperties)
{
    Field &f = ds.fieldByName(QStringLiteral("TUTAR"));
    // Until a label is set, the field's name stands in for it.
    EXPECT_EQ(f.label(), QStringLiteral("TUTAR"));
    f.setLabel(QStringLiteral("Tutar"));
    f.setRequired(true);
    f.setKey(true);
    f.setDisplayFormat(QStringLiteral(",0.00"));
    EXPECT_EQ(f.label(), QStringLiteral("Tutar"));
    EXPECT_TRUE(f.isRequired());
    EXPECT_TRUE(f.isKey());
    EXPECT_EQ(f.displayFormat(), QStringLiteral(",0.00"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("KODU")).size(), 5);
    // A field added without a size reports 0, which means no limit: the memo above keeps all 300
    // characters.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NOTLAR")).size(), 0);
}

TEST_F(DatasetFieldTest, AssignmentIsRefusedOnReadOnlyFieldsAndWhileBrowsing)
{
    Field &kodu = ds.fieldByName(QStringLiteral("KODU"));
    kodu.setReadOnly(true);
    // The record is in Insert, where assignment is normally allowed, so the refusal comes from the
    // read-only flag alone. After the post below it comes from the state.
    EXPECT_THROW(kodu.setValue(QStringLiteral("A")), LogicError);
    kodu.setReadOnly(false);
    kodu.setValue(QStringLiteral("A"));
    ds.post();
    EXPECT_THROW(kodu.setValue(QStringLiteral("B")), LogicError);
    EXPECT_EQ(kodu.asString(), QStringLiteral("A"));
}

TEST_F(DatasetFieldTest, ChangeHandlerSeesTheNewValueAndAbortRefusesIt)
{
    Field &adet = ds.fieldByName(QStringLiteral("ADET"));
    Field &tutar = ds.fieldByName(QStringLiteral("TUTAR"));
    adet.setValue(2);
    ds.post();
    ds.edit();

    std::vector<qint64> seen;
    // The handler may assign other fields: 4 in ADET puts 4 * 1.5 = 6 in TUTAR. For a negative
    // number it throws before that line, so TUTAR is left alone.
    adet.setOnChange([&](Field &f) {
        seen.push_back(f.asInteger());
        if (f.asInteger() < 0)
            throw Abort();
        tutar.setValue(f.asInteger() * 1.5);
    });
    adet.setValue(4);
    EXPECT_THROW(adet.setValue(-1), Abort);

    EXPECT_EQ(seen, (std::vector<qint64>{4, -1}));
    // The refusal restores the value from just before it, 4, and not the posted 2, which only
    // oldValue() still gives.
    EXPECT_EQ(adet.asInteger(), 4);
    EXPECT_DOUBLE_EQ(tutar.asFloat(), 6.0);
    EXPECT_EQ(adet.oldValue(), QVariant(qlonglong(2)));

    // Refused as the first assignment of an edit, the field reads as stored
    // again, and the post keeps it so beside what was assigned.
    ds.post();
    ds.edit();
    // Here nothing was assigned earlier in this edit, so there is no pending value to return to
    // and the field must fall back to the stored 4.
    EXPECT_THROW(adet.setValue(-3), Abort);
    EXPECT_EQ(adet.asInteger(), 4);
    tutar.setValue(7.5);
    ds.post();
    EXPECT_EQ(adet.asInteger(), 4);
    EXPECT_DOUBLE_EQ(tutar.asFloat(), 7.5);
}

// A handler that posts, edits again and then refuses: the value before the
// refused one stands in the new edit and is written by its post.
TEST_F(DatasetFieldTest, ARefusalAfterTheHandlersOwnPostKeepsTheNewEditWhole)
{
    Field &adet = ds.fieldByName(QStringLiteral("ADET"));
    adet.setValue(5);
    adet.setOnChange([&](Field &f) {
        if (f.asInteger() < 0) {
            // The field still reads -9 when this post runs, so putting 5 back has to act on the
            // edit opened after it, not on the one in which -9 was assigned.
            ds.post();
            ds.edit();
            throw Abort();
        }
    });
    EXPECT_THROW(adet.setValue(-9), Abort);
    EXPECT_EQ(adet.asInteger(), 5);
    ds.post();
    // After a post oldValue() is the stored value, so this shows that the 5 was written and not
    // merely displayed.
    EXPECT_EQ(adet.oldValue(), QVariant(qlonglong(5)));
    ds.edit();
    EXPECT_EQ(adet.asInteger(), 5);
}

} // namespace
