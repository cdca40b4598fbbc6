/*
 * Checks how lookup fields are described from the YDBLOOKUP rows of a form. The form's name is
 * first reduced to its base name, then the matching rows are turned into field descriptions, with
 * a callback that resolves dataset names to objects. Rows that cannot be used are left out of the
 * result and reported as messages, which the test reads from the session fixture.
 */
#include "core/dictionary/virtualfields.h"
#include "core/session/session.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <QHash>

using namespace vexa::core;
using vexa::platform::FieldType;
using vexa::platform::MemoryDataset;

namespace {

TEST(FormBaseName, DropsTheSuffixOfASecondOrLaterCopy)
{
    // The suffixes _1, _10 and _12 are dropped, but _13 and _0 stay, as does an underscore that is
    // not followed by a number. A form whose own name ends in a number outside the range is thus
    // not cut short.
    const std::pair<const char *, const char *> cases[] = {
        {"Tfstok", "Tfstok"},     {"Tfstok_1", "Tfstok"},   {"Tfstok_10", "Tfstok"}, {"Tfstok_12", "Tfstok"},
        {"Tfstok_13", "Tfstok_13"}, {"Tfstok_0", "Tfstok_0"}, {"Tf_stok", "Tf_stok"},
    };
    for (const auto &[name, base] : cases)
        EXPECT_EQ(formBaseName(QLatin1String(name)), QLatin1String(base)) << name;
}

class VirtualFields : public vexa::testing::SessionTest
{
protected:
    // Enters one lookup row. The key field STOKKOD, the lookup key KODU and the result field ADI
    // are the same for all rows; the parameters vary what decides whether a row is used.
    void addLookup(int refno, const char *form, const char *dosya, const char *field, const char *tip, int boy,
                   const char *ldosya, const char *aktif = "E")
    {
        db().exec(QStringLiteral("INSERT INTO YDBLOOKUP (REFNO, MENU_DEFINE, DOSYA, FFIELD, FKEYFIELD, BOY, TIP, LDOSYA, "
                                 "LKEYFIELD, LRFIELD, AKTIF) VALUES (:REFNO, :MENU, :DOSYA, :FFIELD, 'STOKKOD', :BOY, :TIP, "
                                 ":LDOSYA, 'KODU', 'ADI', :AKTIF)"),
                  {{QStringLiteral("REFNO"), refno},
                   {QStringLiteral("MENU"), QLatin1String(form)},
                   {QStringLiteral("DOSYA"), QLatin1String(dosya)},
                   {QStringLiteral("FFIELD"), QLatin1String(field)},
                   {QStringLiteral("BOY"), boy},
                   {QStringLiteral("TIP"), QLatin1String(tip)},
                   {QStringLiteral("LDOSYA"), QLatin1String(ldosya)},
                   {QStringLiteral("AKTIF"), QLatin1String(aktif)}});
    }
};

TEST_P(VirtualFields, TheLookupsOfTheFormsBaseNameAreDescribedInOrder)
{
    // The rows go in with REFNO 3 first, so the expected order proves sorting by REFNO. This row
    // also spells the form name in capitals, which must still match.
    addLookup(3, "TFSTHAR", "sthar", "STOKFIYAT", "F", 8, "stok");
    addLookup(1, "TfStHar", "sthar", "STOKADI", "V", 50, "stok");
    addLookup(2, "TfStHar", "sthar", "BIRIMNO", "I", 4, "stok");
    // Switched off with H, so it is passed over without a message, unlike the three rows after it.
    addLookup(4, "TfStHar", "sthar", "PASIF", "V", 10, "stok", "H");
    // Rows 5 to 7 each fail for one reason: an unknown dataset, an unknown lookup dataset, and a
    // field name that sthar already has. Row 8 belongs to another form and is ignored.
    addLookup(5, "TfStHar", "yok", "YOKALAN", "V", 10, "stok");
    addLookup(6, "TfStHar", "sthar", "YOKBAGLI", "V", 10, "yok");
    addLookup(7, "TfStHar", "sthar", "KODU", "V", 10, "stok");
    addLookup(8, "TfBaska", "sthar", "BASKA", "V", 10, "stok");

    MemoryDataset sthar, stok;
    sthar.addField(QStringLiteral("KODU"), FieldType::Text, 10);
    sthar.addField(QStringLiteral("STOKKOD"), FieldType::Text, 10);
    const QHash<QString, vexa::platform::Dataset *> components{{QStringLiteral("sthar"), &sthar}, {QStringLiteral("stok"), &stok}};
    // The _10 suffix has to be removed before the rows are searched. For an unknown name such as
    // "yok" the callback returns a null pointer, because QHash::value gives a default value for a
    // missing key.
    const QList<LookupField> fields = SanalAlanOlustur(session(), QStringLiteral("TfStHar_10"), [&](const QString &name) {
        return components.value(name);
    });

    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0].name, QStringLiteral("STOKADI"));
    EXPECT_EQ(fields[0].type, FieldType::Text);
    EXPECT_EQ(fields[0].size, 50);
    // The label is the dataset name followed directly by the field name.
    EXPECT_EQ(fields[0].label, QStringLiteral("stharSTOKADI"));
    EXPECT_EQ(fields[0].dataset, &sthar);
    EXPECT_EQ(fields[0].lookupDataset, &stok);
    EXPECT_EQ(fields[0].keyFields, QStringList{QStringLiteral("STOKKOD")});
    EXPECT_EQ(fields[0].lookupKeyFields, QStringList{QStringLiteral("KODU")});
    EXPECT_EQ(fields[0].resultField, QStringLiteral("ADI"));
    EXPECT_EQ(fields[1].name, QStringLiteral("BIRIMNO"));
    EXPECT_EQ(fields[1].type, FieldType::Integer);
    EXPECT_EQ(fields[2].name, QStringLiteral("STOKFIYAT"));
    EXPECT_EQ(fields[2].type, FieldType::Float);

    QStringList warnings;
    for (const auto &shown : messages.shown())
        warnings << shown.text;
    // One message comes for each unusable row, in REFNO order; the inactive row and the other
    // form's row leave none.
    EXPECT_EQ(warnings, (QStringList{QStringLiteral("YOKALAN sanal alanı oluşturulamadı"), QStringLiteral("YOKBAGLI sanal alanı oluşturulamadı"),
                                     QStringLiteral("KODU sanal alanı oluşturulamadı")}));
}

VEXA_INSTANTIATE_BACKENDS(VirtualFields);

} // namespace
