/*
 * Checks how locate() finds a record in an in-memory dataset holding Turkish text, numbers, dates
 * and nulls. The fixture stores five records through append() and post() and goes back to the
 * first. One test runs a table of searches, each from the same starting record, and compares both
 * the answer and the record the cursor ends on. The other searches while an edit is still open.
 */
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"

#include <gtest/gtest.h>

using namespace vexa::platform;

namespace {

class DatasetLocateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.addField(QStringLiteral("KODU"), FieldType::Text, 10);
        ds.addField(QStringLiteral("SEHIR"), FieldType::Text, 30);
        ds.addField(QStringLiteral("TUTAR"), FieldType::Float);
        ds.addField(QStringLiteral("TARIH"), FieldType::DateTime);
        ds.open();
        // The rows overlap on purpose. K1 and K3 differ only in letter case, K2 and K5 differ in
        // dotted and dotless I, and K2 and K4 share the amount 10, so a case can tell the first
        // match from a later one. K3 has neither amount nor date, for the searches by null.
        const struct
        {
            const char *kod;
            const char *sehir;
            QVariant tutar;
            QVariant tarih;
        } rows[] = {
            {"K1", "ISPARTA", 1234.5, QDate(2026, 3, 5)},
            {"K2", "İSTANBUL", 10, vexa::platform::civilDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))},
            {"K3", "ısparta", QVariant(), QVariant()},
            {"K4", "İzmir", 10, QDate(2026, 3, 6)},
            {"K5", "Istanbul", 20, QVariant()},
        };
        for (const auto &r : rows) {
            ds.append();
            ds.field(0).setValue(QString::fromUtf8(r.kod));
            ds.field(1).setValue(QString::fromUtf8(r.sehir));
            ds.field(2).setValue(r.tutar);
            ds.field(3).setValue(r.tarih);
            ds.post();
        }
        ds.first();
    }

    MemoryDataset ds;
};

struct LocateCase
{
    QStringList fields;
    QVariantList values;
    LocateOptions options;
    const char *found; // KODU of the record found, or nullptr
};

TEST_F(DatasetLocateTest, FindsTheFirstMatchingRecord)
{
    const auto ci = LocateOptions(LocateOption::CaseInsensitive);
    const auto partial = LocateOptions(LocateOption::PartialKey);
    const auto both = ci | partial;
    const LocateCase cases[] = {
        {{"KODU"}, {"K3"}, {}, "K3"},
        {{"KODU"}, {"k3"}, {}, nullptr},
        {{"kodu"}, {"k3"}, ci, "K3"},
        // Turkish case: "i" pairs with "İ", "ı" with "I".
        {{"SEHIR"}, {QStringLiteral("istanbul")}, ci, "K2"},
        {{"SEHIR"}, {QStringLiteral("ISTANBUL")}, ci, "K5"},
        {{"SEHIR"}, {QStringLiteral("isparta")}, ci, nullptr},
        {{"SEHIR"}, {QStringLiteral("Isparta")}, ci, "K1"},
        {{"SEHIR"}, {QStringLiteral("ıSPARTA")}, ci, "K1"},
        {{"SEHIR"}, {QStringLiteral("İS")}, partial, "K2"},
        {{"SEHIR"}, {QStringLiteral("is")}, partial, nullptr},
        {{"SEHIR"}, {QStringLiteral("iz")}, both, "K4"},
        {{"SEHIR"}, {QStringLiteral("ıs")}, both, "K1"},
        {{"SEHIR"}, {QString()}, both, "K1"},
        {{"SEHIR"}, {QStringLiteral("İST")}, ci, nullptr},
        // Other types compare by value, whatever the options; keys convert.
        {{"TUTAR"}, {10}, {}, "K2"},
        {{"TUTAR"}, {QStringLiteral("1.234,5")}, {}, "K1"},
        {{"TUTAR"}, {QStringLiteral("12")}, partial, nullptr},
        {{"TUTAR"}, {QStringLiteral("abc")}, {}, nullptr},
        {{"TUTAR"}, {QVariant()}, {}, "K3"},
        {{"TARIH"}, {QStringLiteral("2026-03-05 14:07:09")}, {}, "K2"},
        {{"TARIH"}, {QDate(2026, 3, 6)}, {}, "K4"},
        {{"TUTAR", "SEHIR"}, {10, QStringLiteral("İZMİR")}, ci, "K4"},
        {{"TUTAR", "TARIH"}, {20, QVariant()}, {}, "K5"},
        {{"TUTAR", "SEHIR"}, {20, QStringLiteral("İzmir")}, {}, nullptr},
    };
    for (const LocateCase &c : cases) {
        SCOPED_TRACE(c.fields.join(QLatin1Char(';')).toStdString() + " = "
                     + QVariant(c.values).toStringList().join(QLatin1Char(';')).toStdString());
        // Each search starts on K3. Matches at K1 and K2 lie before it, so the search has to cover
        // the whole dataset and not just the records after the cursor. A search that finds nothing
        // must leave the cursor on K3, which is what the last check expects.
        ds.setRecNo(3);
        const bool found = ds.locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.found != nullptr);
        EXPECT_EQ(ds.field(0).asString(), QLatin1String(c.found ? c.found : "K3"));
    }
}

TEST_F(DatasetLocateTest, PostsAPendingEditBeforeSearching)
{
    // Record 4 is K4 with "İzmir". No stored city begins with "çanak", so the search can succeed
    // only if the edited text was posted first.
    ds.setRecNo(4);
    ds.edit();
    ds.field(1).setValue(QStringLiteral("Çanakkale"));
    ASSERT_TRUE(ds.locate(QStringLiteral("SEHIR"), QStringLiteral("çanak"), LocateOption::CaseInsensitive | LocateOption::PartialKey));
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.recNo(), 4);
}

} // namespace
