/*
 * Checks how a filter written into a design becomes the condition of a lookup on one table. The
 * fixture fills TSTCIHAZ with four devices; devices() hands the filter and an optional record to
 * designFilter, then runs the resulting condition with its bound values and returns the SISNO
 * values found. Refusals arrive as a UserError before the lookup's statement is built, so the
 * tests look at both the message and the state of the table afterwards. The last test keeps a
 * second connection in an open transaction to see that it is not disturbed.
 */
#include "core/dictionary/designfilter.h"
#include "platform/data/memorydataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/core/dictionarytest.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using vexa::core::designFilter;
using vexa::platform::DbError;
using vexa::platform::FieldType;
using vexa::platform::MemoryDataset;
using vexa::platform::Query;
using vexa::platform::UserError;

namespace {

/// A header record like a document's: an account code and a quantity.
struct Header
{
    // The fields must be added before open, and the posted row stays the current one, from which
    // the placeholders take their values.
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

const QString Design = QStringLiteral("ekran 0009, SISNO");

class DesignFilterTest : public vexa::testing::DictionaryTest
{
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        if (IsSkipped())
            return;
        defineTable(QStringLiteral("TSTCIHAZ"),
                    {{QStringLiteral("KODU"), QLatin1Char('C'), 10}, {QStringLiteral("SISNO"), QLatin1Char('C'), 10},
                     {QStringLiteral("ADET"), QLatin1Char('I'), 4}},
                    {QStringLiteral("SISNO")});
        // Only the first entry spells out std::tuple; the others take their type from it. C'3
        // holds a quote, to show that values are bound and not written into the statement.
        for (const auto &[kodu, sisno, adet] : {std::tuple{"C1", "S1", 1}, {"C1", "S2", 5}, {"C2", "S3", 5}, {"C'3", "S4", 1}})
            insertDevice(QString::fromLatin1(kodu), QString::fromLatin1(sisno), adet, db());
    }

    // The connection is a parameter so that a second workstation can insert too.
    static void insertDevice(const QString &kodu, const QString &sisno, int adet, vexa::platform::Database &on)
    {
        on.exec(QStringLiteral("INSERT INTO TSTCIHAZ (KODU, SISNO, ADET) VALUES (:K, :S, :A)"),
                {{QStringLiteral("K"), kodu}, {QStringLiteral("S"), sisno}, {QStringLiteral("A"), adet}});
    }

    /// The devices a lookup on TSTCIHAZ lists under the filter, run as the
    /// lookups run it.
    QStringList devices(const QString &filter, const vexa::platform::Dataset *record)
    {
        const auto condition = designFilter(db(), {Design, QStringLiteral("TSTCIHAZ"), filter}, record);
        // The condition is appended as it is, so where() has to bring its own WHERE and leading
        // blank.
        Query q(db(), QStringLiteral("SELECT SISNO FROM TSTCIHAZ") + condition.where() + QStringLiteral(" ORDER BY SISNO"));
        q.exec(condition.params());
        QStringList found;
        while (q.next())
            found << q.text(QStringLiteral("SISNO"));
        return found;
    }
};

TEST_P(DesignFilterTest, PlaceholdersTakeTheRecordsTypedValues)
{
    Header c1(QStringLiteral("C1"), 5);
    EXPECT_EQ(devices(QStringLiteral("KODU=:KODU"), &c1.ds), (QStringList{"S1", "S2"}));
    // ADET is 5 in the record, so of the C1 devices S1 with 1 falls out and S2 stays. Names match
    // in either case.
    EXPECT_EQ(devices(QStringLiteral("kodu = :kodu and ADET >= :ADET"), &c1.ds), QStringList{"S2"});
    EXPECT_EQ(devices(QStringLiteral("ADET = :ADET or KODU = :KODU"), &c1.ds), (QStringList{"S1", "S2", "S3"}));
    EXPECT_EQ(devices(QStringLiteral("KODU in (:KODU, 'C2') and ADET between 1 and :ADET and SISNO like 'S%'"), &c1.ds),
              (QStringList{"S1", "S2", "S3"}));
    // A value with a quote stays a value; quoted text in the design is left as it is.
    Header quoted(QStringLiteral("C'3"), 1);
    EXPECT_EQ(devices(QStringLiteral("KODU=:KODU"), &quoted.ds), QStringList{"S4"});
    // Inside quotes :KODU is plain text, so no record is needed and all four devices differ from
    // it. A filter of blanks does not restrict at all.
    EXPECT_EQ(devices(QStringLiteral("KODU<>':KODU'"), nullptr).size(), 4);
    EXPECT_EQ(devices(QStringLiteral("   "), nullptr).size(), 4);
}

TEST_P(DesignFilterTest, RefusesWhatCouldChangeTheStatementAndNamesAMissingField)
{
    Header c1(QStringLiteral("C1"), 5);
    // SISNO is a column of the table but not a field of the record, so as a placeholder it is
    // refused; without a record even :KODU is.
    const struct
    {
        const char *filter;
        const vexa::platform::Dataset *record;
        const char *named;
    } refused[] = {
        {"KODU=:KODU; DELETE FROM TSTCIHAZ", &c1.ds, "Noktalı virgül"},
        {"KODU='C1' -- and ADET=1", &c1.ds, "açıklama"},
        {"KODU='C1' /* x */", &c1.ds, "açıklama"},
        {"KODU='C1", &c1.ds, "kapanmamış"},
        {"SIFRE='C1'", &c1.ds, "SIFRE alanı bulunamadı"},
        {"SISNO=:SISNO", &c1.ds, ":SISNO"},
        {"KODU=:KODU", nullptr, ":KODU"},
    };
    for (const auto &c : refused) {
        try {
            devices(QString::fromUtf8(c.filter), c.record);
            ADD_FAILURE() << c.filter;
        } catch (const UserError &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.named))) << qPrintable(e.text());
        }
    }
    // Still four rows: the DELETE after the semicolon did not run.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TSTCIHAZ")).toInt(), 4);
}

TEST_P(DesignFilterTest, AFilterThatCallsOrReadsBeyondItsTableIsRefusedAndRunsNothing)
{
    // Another workstation in the middle of a save.
    vexa::platform::Database other;
    other.open(firm().settings());
    vexa::platform::Transaction saving(other);
    insertDevice(QStringLiteral("C9"), QStringLiteral("S9"), 1, other);
    // The server process of the other connection. Ending it would make the commit below fail.
    const QString otherBackend = isPostgres() ? other.scalar(QStringLiteral("SELECT pg_backend_pid()")).toString()
                                             : QStringLiteral("0");

    const struct
    {
        const char *what;
        QString filter;
        const char *word;
    } hostile[] = {
        {"a pause of the server", QStringLiteral("KODU = 'C1' or pg_sleep(3) is null"), "pg_sleep"},
        {"another workstation's end", QStringLiteral("pg_terminate_backend(%1) or KODU = 'C1'").arg(otherBackend),
         "pg_terminate_backend"},
        {"a setting of the session",
         QStringLiteral("set_config('default_transaction_read_only', 'on', false) = 'on' or KODU = 'C1'"), "set_config"},
        {"a library loaded", QStringLiteral("load_extension('libvexa_none') is null or KODU = 'C1'"), "load_extension"},
        {"another table read", QStringLiteral("KODU in (select KNO from KULLAN where SIFRE like 'a%')"), "alt sorgu"},
        {"20,000 levels deep", QStringLiteral("(").repeated(20000) + QStringLiteral("KODU = 'C1'") + QStringLiteral(")").repeated(20000),
         "karakter"},
    };
    // pg_sleep(3) alone would exceed the limit of 2000 ms checked after the loop.
    QElapsedTimer clock;
    clock.start();
    for (const auto &c : hostile) {
        SCOPED_TRACE(c.what);
        try {
            devices(c.filter, nullptr);
            ADD_FAILURE() << "it ran";
        } catch (const UserError &e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Tasarımdaki süzgeç kullanılamaz (%1): ").arg(Design)))
                << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String(c.word))) << e.text().toStdString();
        } catch (const DbError &e) {
            // A DbError means the text reached the database and was merely rejected there; the
            // refusal has to come earlier.
            ADD_FAILURE() << "it ran: " << e.details().toStdString();
        }
    }
    EXPECT_LT(clock.elapsed(), 2000) << "nothing paused";
    EXPECT_NO_THROW(saving.commit()) << "the other workstation's save went through";
    // This session still writes.
    insertDevice(QStringLiteral("C8"), QStringLiteral("S8"), 1, db());
    // Four devices from SetUp, S9 from the committed save and S8 from this session.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TSTCIHAZ")).toInt(), 6);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(DesignFilterTest);
