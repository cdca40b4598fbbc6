#include "framework/forms/lineswriter.h"

#include "core/dictionary/fielddictionary.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"
#include "tests/framework/documenttest.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::LinesWriter;

namespace {

const framework::LineTable Lines{QStringLiteral("ORNEKBELGEH"), {QStringLiteral("BELGENO")}, QStringLiteral("SIRANO")};

class LinesWriterTest : public vexa::testing::DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (IsSkipped())
            return;
        core::AlanlariOlustur(session(), QStringLiteral("ORNEKBELGEH"), edited);
        edited.open();
    }

    void add(const QVariant &belgeno, const QVariant &sirano, const QString &malzeme, const QVariant &miktar)
    {
        edited.append();
        edited.fieldByName(QStringLiteral("BELGENO")).setValue(belgeno);
        edited.fieldByName(QStringLiteral("SIRANO")).setValue(sirano);
        edited.fieldByName(QStringLiteral("MALZEME")).setValue(malzeme);
        edited.fieldByName(QStringLiteral("MIKTAR")).setValue(miktar);
        edited.post();
    }

    platform::MemoryDataset edited;
};

TEST_P(LinesWriterTest, AWriteReplacesTheDocumentsLinesUnderItsKey)
{
    LinesWriter writer(conn(), Lines);
    // Out of line order, one carrying another document's key, one still
    // being edited.
    add(1, 3, QStringLiteral("Üçüncü"), 3.25);
    add(99, 1, QStringLiteral("Birinci"), QVariant());
    add(1, 2, QStringLiteral("İkinci"), 2);
    edited.edit();
    edited.fieldByName(QStringLiteral("MALZEME")).setValue(QStringLiteral("İkinci, düzeltildi"));
    writer.write({1}, edited);

    EXPECT_EQ(lines(1), (QStringList{QStringLiteral("1 Birinci "), QStringLiteral("2 İkinci, düzeltildi 2"),
                                     QStringLiteral("3 Üçüncü 3.25")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORNEKBELGEH WHERE BELGENO = 99")), 0);
    EXPECT_EQ(lines(2).size(), 2) << "another document's lines stay";

    // Read back in line order, whatever the dataset held before.
    platform::MemoryDataset read;
    core::AlanlariOlustur(session(), QStringLiteral("ORNEKBELGEH"), read);
    writer.read({1}, read);
    EXPECT_EQ(read.state(), platform::Dataset::State::Browse);
    EXPECT_EQ(read.recNo(), 1);
    QStringList order;
    for (read.first(); !read.eof(); read.next())
        order << read.fieldByName(QStringLiteral("MALZEME")).asString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Birinci"), QStringLiteral("İkinci, düzeltildi"), QStringLiteral("Üçüncü")}));
    EXPECT_EQ(read.fieldByName(QStringLiteral("BELGENO")).asInteger(), 1);

    // A document not yet numbered has no lines; writing them is a mistake.
    writer.read({QVariant()}, read);
    EXPECT_TRUE(read.isEmpty());
    EXPECT_THROW(writer.write({QVariant()}, edited), platform::LogicError);

    writer.remove({1});
    EXPECT_TRUE(lines(1).isEmpty());
    EXPECT_EQ(lines(2).size(), 2);
}

TEST_P(LinesWriterTest, AFailingLineUndoesTheDocumentsLinesButNotItsCallersWork)
{
    LinesWriter writer(conn(), Lines);
    add(1, 1, QStringLiteral("Yeni"), 1);
    add(1, 2, QStringLiteral("Yeni"), 2);
    add(1, 2, QStringLiteral("Aynı sıra"), 3);

    platform::Transaction caller(conn());
    insertDocument(7, QStringLiteral("E7"), QStringLiteral("Arayanın"));
    EXPECT_THROW(writer.write({1}, edited), platform::DbError);
    EXPECT_EQ(conn().transactionDepth(), 1);
    // The statement is kept: the next write, corrected, goes through it.
    edited.last();
    edited.edit();
    edited.fieldByName(QStringLiteral("SIRANO")).setValue(3);
    edited.post();
    writer.write({7}, edited);
    caller.commit();

    EXPECT_EQ(lines(1), (QStringList{QStringLiteral("1 A1 1.5"), QStringLiteral("2 B1 2")}));
    EXPECT_EQ(text(QStringLiteral("SELECT ACIKLAMA FROM ORNEKBELGE WHERE BELGENO = 7")), QStringLiteral("Arayanın"));
    EXPECT_EQ(lines(7).size(), 3);
}

// Rows another writer keeps under the same key (here those with a negative
// quantity) are neither read, replaced nor removed.
TEST_P(LinesWriterTest, ARowConditionLeavesOtherWritersRowsAlone)
{
    framework::LineTable own = Lines;
    own.rowCondition = platform::SqlCondition(QStringLiteral("COALESCE(MIKTAR, 0) >= 0"));
    LinesWriter writer(conn(), own);
    conn().exec(QStringLiteral("INSERT INTO ORNEKBELGEH (BELGENO, SIRANO, MALZEME, MIKTAR) VALUES (1, 9, 'Türetilmiş', -1)"));
    add(1, 1, QStringLiteral("Kendi"), 1);
    writer.write({1}, edited);
    EXPECT_EQ(lines(1), (QStringList{QStringLiteral("1 Kendi 1"), QStringLiteral("9 Türetilmiş -1")}));

    platform::MemoryDataset read;
    core::AlanlariOlustur(session(), QStringLiteral("ORNEKBELGEH"), read);
    writer.read({1}, read);
    EXPECT_EQ(read.recordCount(), 1);
    EXPECT_EQ(read.fieldByName(QStringLiteral("MALZEME")).asString(), QStringLiteral("Kendi"));

    writer.write({1}, read);
    writer.remove({1});
    EXPECT_EQ(lines(1), QStringList{QStringLiteral("9 Türetilmiş -1")});
}

// The stored lines are read as they stand: no field's change handler runs
// (the item's name it would propose stays as stored), a field the table
// lacks and a null column stay null, and a grid hears the read once.
TEST_P(LinesWriterTest, ReadLinesAreTheStoredRowsToldOnce)
{
    LinesWriter writer(conn(), Lines);
    add(1, 1, QStringLiteral("Vida"), 3.25);
    add(1, 2, QStringLiteral("Somun"), QVariant());
    writer.write({1}, edited);

    platform::MemoryDataset read;
    core::AlanlariOlustur(session(), QStringLiteral("ORNEKBELGEH"), read);
    read.addField(QStringLiteral("STOKADI"), platform::FieldType::Text, 40);
    int handled = 0;
    read.fieldByName(QStringLiteral("MALZEME")).setOnChange([&handled](platform::Field &) { ++handled; });
    read.open();
    QList<platform::DatasetChange::Kind> told;
    const auto listening = read.subscribe([&told](const platform::DatasetChange &change) { told << change.kind; });
    writer.read({1}, read);

    EXPECT_EQ(handled, 0);
    EXPECT_EQ(told, QList<platform::DatasetChange::Kind>{platform::DatasetChange::Kind::Reset});
    ASSERT_EQ(read.recordCount(), 2);
    EXPECT_EQ(read.recNo(), 1);
    EXPECT_DOUBLE_EQ(read.fieldByName(QStringLiteral("MIKTAR")).asFloat(), 3.25);
    EXPECT_TRUE(read.fieldByName(QStringLiteral("STOKADI")).isNull());
    read.next();
    EXPECT_EQ(read.fieldByName(QStringLiteral("MALZEME")).asString(), QStringLiteral("Somun"));
    EXPECT_TRUE(read.fieldByName(QStringLiteral("MIKTAR")).isNull());
}

// A save writes the difference: a line as stored keeps its row, a changed
// one is updated (in its row: SQLite keeps its rowid), a removed one is
// deleted and a new one inserted; saved again unchanged, nothing is written.
TEST_P(LinesWriterTest, ASaveWritesTheDifferenceAndUnchangedLinesKeepTheirRows)
{
    LinesWriter writer(conn(), Lines);
    insertLine(1, 3, QStringLiteral("C1"), 3);
    // A row stored after the document's, so that a line inserted again
    // could not take its old place on SQLite.
    insertLine(4, 1, QStringLiteral("A4"), 1);
    // Where each line's row stands: a row deleted and inserted again stands elsewhere.
    const auto places = [this] {
        return rows(QStringLiteral("SELECT SIRANO, %1 FROM ORNEKBELGEH WHERE BELGENO = 1 ORDER BY SIRANO")
                        .arg(isPostgres() ? QStringLiteral("CAST(ctid AS TEXT)") : QStringLiteral("rowid")));
    };
    const QStringList before = places();
    platform::MemoryDataset read;
    core::AlanlariOlustur(session(), QStringLiteral("ORNEKBELGEH"), read);
    writer.read({1}, read);
    read.setRecNo(2);
    read.edit();
    read.fieldByName(QStringLiteral("MALZEME")).setValue(QStringLiteral("B1, düzeltildi"));
    read.post();
    read.setRecNo(3);
    read.deleteRecord();
    read.append();
    read.fieldByName(QStringLiteral("SIRANO")).setValue(4);
    read.fieldByName(QStringLiteral("MALZEME")).setValue(QStringLiteral("D1"));
    read.fieldByName(QStringLiteral("MIKTAR")).setValue(4);
    read.post();
    writer.write({1}, read);

    EXPECT_EQ(lines(1), (QStringList{QStringLiteral("1 A1 1.5"), QStringLiteral("2 B1, düzeltildi 2"), QStringLiteral("4 D1 4")}));
    const QStringList after = places();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after.at(0), before.at(0)) << "the unchanged line keeps its row";
    if (!isPostgres()) {
        EXPECT_EQ(after.at(1), before.at(1)) << "the changed line is updated in its row";
    }
    EXPECT_EQ(lines(4), QStringList{QStringLiteral("1 A4 1")});

    writer.read({1}, read);
    writer.write({1}, read);
    EXPECT_EQ(places(), after) << "nothing changed, nothing written";
}

// A line is known by its line key: the primary key's column beside the
// document's, or the column the table names; a line without a value in it
// is new. A table that names none and whose key is the document's alone
// cannot tell its lines apart.
TEST_P(LinesWriterTest, ALineIsKnownByItsLineKey)
{
    EXPECT_THROW(LinesWriter(conn(), {QStringLiteral("ORNEKBELGE"), {QStringLiteral("BELGENO")}, QStringLiteral("EVRAKNO")}),
                 platform::LogicError);
    framework::LineTable byMaterial = Lines;
    byMaterial.lineKeyColumn = QStringLiteral("MALZEME");
    LinesWriter writer(conn(), byMaterial);
    add(1, 1, QStringLiteral("A1"), 5);
    add(1, 3, QString(), 7);
    writer.write({1}, edited);
    EXPECT_EQ(lines(1), (QStringList{QStringLiteral("1 A1 5"), QStringLiteral("3  7")}));
}

// The lines' numbers follow the records' order when they have another: the
// numbers held go to the records ascending, a missing or repeated one
// taking the one before's plus 1; lines in order keep theirs, and so do
// lines numbered by their line key. Written, they are stored in the order
// the records had.
TEST_P(LinesWriterTest, TheNumbersFollowTheRecordsOrder)
{
    framework::LineTable byMaterial = Lines;
    byMaterial.lineKeyColumn = QStringLiteral("MALZEME");
    const LinesWriter writer(conn(), byMaterial);
    struct Case
    {
        QVariantList held;
        QList<double> numbers;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{30, 10, 20}, {10, 20, 30}},
        {{20, 11, 12}, {11, 12, 20}},
        {{10, QVariant(), 20}, {10, 20, 21}},
        {{5, 5, 5}, {5, 6, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.numbers.last());
        edited.close();
        edited.open();
        for (int i = 0; i < int(c.held.size()); ++i)
            add(1, c.held.at(i), QStringLiteral("M%1").arg(i + 1), i + 1);
        edited.setRecNo(2);
        writer.followRecordOrder(edited);
        QList<double> numbers;
        for (int recNo = 1; recNo <= edited.recordCount(); ++recNo)
            numbers << edited.valueAt(recNo, edited.fieldByName(QStringLiteral("SIRANO")).index()).toDouble();
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(edited.recNo(), 2) << "the cursor stays";
        EXPECT_EQ(edited.state(), platform::Dataset::State::Browse);
    }
    LinesWriter(conn(), byMaterial).write({1}, edited);
    QStringList stored;
    for (const QString &line : lines(1))
        stored << line.section(QLatin1Char(' '), 1, 1);
    EXPECT_EQ(stored, (QStringList{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")}));

    edited.close();
    edited.open();
    add(1, 3, QStringLiteral("A"), 1);
    add(1, 1, QStringLiteral("B"), 2);
    LinesWriter(conn(), Lines).followRecordOrder(edited);
    EXPECT_EQ(edited.valueAt(1, edited.fieldByName(QStringLiteral("SIRANO")).index()).toInt(), 3) << "a line key stays";
}

VEXA_INSTANTIATE_BACKENDS(LinesWriterTest);

} // namespace
