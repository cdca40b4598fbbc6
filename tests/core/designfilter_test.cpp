#include "core/dictionary/designfilter.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using vexa::core::designFilter;
using vexa::platform::FieldType;
using vexa::platform::MemoryDataset;
using vexa::platform::Query;
using vexa::platform::UserError;

namespace {

/// A header record like a document's: an account code and a quantity.
struct Header
{
    Header(const QVariant &kodu, const QVariant &adet)
    {
        ds.addField(QStringLiteral("KODU"), FieldType::Text, 10);
        ds.addField(QStringLiteral("ADET"), FieldType::Integer);
        ds.open();
        ds.append();
        ds.fieldByName(QStringLiteral("KODU")).setValue(kodu);
        ds.fieldByName(QStringLiteral("ADET")).setValue(adet);
        ds.post();
    }
    MemoryDataset ds;
};

class DesignFilter : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        createTable(QStringLiteral("TSTCIHAZ"), QStringLiteral("KODU C 10, SISNO C 10 key, ADET I 4"));
        for (const auto &[kodu, sisno, adet] : {std::tuple{"C1", "S1", 1}, {"C1", "S2", 5}, {"C2", "S3", 5}, {"C'3", "S4", 1}})
            db().exec(QStringLiteral("INSERT INTO TSTCIHAZ (KODU, SISNO, ADET) VALUES (:K, :S, :A)"),
                      {{QStringLiteral("K"), QString::fromLatin1(kodu)},
                       {QStringLiteral("S"), QString::fromLatin1(sisno)},
                       {QStringLiteral("A"), adet}});
    }

    QStringList devices(const QString &filter, const vexa::platform::Dataset *record)
    {
        const auto condition = designFilter(filter, record);
        Query q(db(), QStringLiteral("SELECT SISNO FROM TSTCIHAZ") + condition.where() + QStringLiteral(" ORDER BY SISNO"));
        q.exec(condition.params());
        QStringList found;
        while (q.next())
            found << q.text(QStringLiteral("SISNO"));
        return found;
    }
};

TEST_P(DesignFilter, PlaceholdersTakeTheRecordsTypedValues)
{
    Header c1(QStringLiteral("C1"), 5);
    EXPECT_EQ(devices(QStringLiteral("KODU=:KODU"), &c1.ds), (QStringList{"S1", "S2"}));
    EXPECT_EQ(devices(QStringLiteral("kodu = :kodu and ADET >= :ADET"), &c1.ds), QStringList{"S2"});
    EXPECT_EQ(devices(QStringLiteral("ADET = :ADET or KODU = :KODU"), &c1.ds), (QStringList{"S1", "S2", "S3"}));
    // A value with a quote stays a value; quoted text in the design is left as it is.
    Header quoted(QStringLiteral("C'3"), 1);
    EXPECT_EQ(devices(QStringLiteral("KODU=:KODU"), &quoted.ds), QStringList{"S4"});
    EXPECT_EQ(devices(QStringLiteral("KODU<>':KODU'"), nullptr).size(), 4);
    EXPECT_EQ(devices(QStringLiteral("   "), nullptr).size(), 4);
}

TEST_P(DesignFilter, RefusesWhatCouldChangeTheStatementAndNamesAMissingField)
{
    Header c1(QStringLiteral("C1"), 5);
    const struct
    {
        const char *filter;
        const vexa::platform::Dataset *record;
        const char *named;
    } refused[] = {
        {"KODU=:KODU; DELETE FROM TSTCIHAZ", &c1.ds, "';'"},
        {"KODU='C1' -- and ADET=1", &c1.ds, "açıklama"},
        {"KODU='C1' /* x */", &c1.ds, "açıklama"},
        {"KODU='C1", &c1.ds, "kapanmamış"},
        {"SISNO=:SISNO", &c1.ds, ":SISNO"},
        {"KODU=:KODU", nullptr, ":KODU"},
    };
    for (const auto &c : refused) {
        try {
            designFilter(QString::fromUtf8(c.filter), c.record);
            ADD_FAILURE() << c.filter;
        } catch (const UserError &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.named))) << qPrintable(e.text());
        }
    }
    EXPECT_EQ(devices(QStringLiteral("1=1"), nullptr).size(), 4);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(DesignFilter);
