/*
 * Checks how the serial numbers of stock lines are saved, loaded, deleted and judged to be in
 * stock, against a real database session. The fixture keeps two in-memory datasets, the serials
 * entered and the lines they belong to, and the tests hand both to the functions, which work
 * either on the line under the cursor or on every line. Outcomes are read back as sorted strings
 * from the table or from the memory, so a test compares whole contents and also notices rows that
 * should have stayed or gone.
 */
#include "stock/serials/serialnumbers.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "stock/movements/stockmovement.h"
#include "stock/stockmessages.h"
#include "tests/core/sessiontest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using platform::FieldType;
using platform::MemoryDataset;

namespace {

struct Serial
{
    double stharRefNo;
    const char *serial;
    // Stays 0 where serials belong to a movement; the work order test sets it and leaves
    // stharRefNo at 0 for the save to supply.
    double urefNo = 0;
};

class SerialNumbers : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to
        // leave by itself.
        if (IsSkipped())
            return;
        defineSerialFields(session(), memory);
        memory.open();
        for (const char *name : {"REFNO", "UREFNO", "REFNOK", "MIKTAR", "DEPOSAY"})
            lines.addField(QLatin1String(name), FieldType::Float);
        lines.open();
    }

    // The quantity goes into both MIKTAR and DEPOSAY, so one helper serves the document's saves
    // and the count's. Tests that use SerialLines::Current rely on the added line being the
    // current one after the post.
    void addLine(double refNo, double quantity, double refNoK = 0, double urefNo = 0)
    {
        lines.append();
        lines.fieldByName(QStringLiteral("REFNO")).setValue(refNo);
        lines.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
        lines.fieldByName(QStringLiteral("DEPOSAY")).setValue(quantity);
        lines.fieldByName(QStringLiteral("REFNOK")).setValue(refNoK);
        lines.fieldByName(QStringLiteral("UREFNO")).setValue(urefNo);
        lines.post();
    }

    void remember(const Serial &s)
    {
        memory.append();
        memory.fieldByName(QStringLiteral("STHARREFNO")).setValue(s.stharRefNo);
        memory.fieldByName(QStringLiteral("SERINO")).setValue(QLatin1String(s.serial));
        // The note is derived from the serial, "not B" for B, so a test can tell that a note
        // travelled with its own serial.
        memory.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QString(QStringLiteral("not ") + QLatin1String(s.serial)));
        memory.fieldByName(QStringLiteral("UREFNO")).setValue(s.urefNo);
        memory.post();
    }

    // Writes straight to the table, past the functions under test, and gives no SIRANO, which
    // makes these rows the ones without a place.
    void store(const char *table, const Serial &s)
    {
        // A table name cannot be a bound parameter, so it is put into the text; the values are
        // bound.
        db().exec(QStringLiteral("INSERT INTO %1 (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (:R, :S, 'eski', :U)")
                      .arg(QLatin1String(table)),
                  {{QStringLiteral("R"), s.stharRefNo},
                   {QStringLiteral("S"), QLatin1String(s.serial)},
                   {QStringLiteral("U"), s.urefNo}});
    }

    /// The stored rows as "STHARREFNO SERINO UREFNO", in order.
    QStringList stored(const char *table = "STOKHAR_SNO")
    {
        platform::Query q(db(), QStringLiteral("SELECT STHARREFNO, SERINO, UREFNO FROM %1 ORDER BY STHARREFNO, SERINO")
                                    .arg(QLatin1String(table)));
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3").arg(q.number(QStringLiteral("STHARREFNO"))).arg(q.text(QStringLiteral("SERINO")))
                        .arg(q.number(QStringLiteral("UREFNO")));
        return rows;
    }

    /// The memory's rows the same way.
    QStringList remembered()
    {
        QStringList rows;
        // The walk moves the memory's cursor to the end, so a test that needs a certain current
        // row must set it afterwards.
        for (memory.first(); !memory.eof(); memory.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(memory.fieldByName(QStringLiteral("STHARREFNO")).asFloat())
                        .arg(memory.fieldByName(QStringLiteral("SERINO")).asString())
                        .arg(memory.fieldByName(QStringLiteral("UREFNO")).asFloat());
        // Sorted as text, unlike stored(), which orders by the numeric key: here "11 A 0" would
        // come before "2 B 0".
        rows.sort();
        return rows;
    }

    MemoryDataset memory;
    MemoryDataset lines;
};

// The document's serials go into the table by line and come back into a
// memory emptied first; working on every line leaves the lines on the
// first.
TEST_P(SerialNumbers, ADocumentsSerialsAreSavedAndLoadedByLine)
{
    addLine(1, 2);
    addLine(2, 1);
    // Four pieces and no serials: the save must accept this line and write nothing for it.
    addLine(3, 4);
    for (const Serial &s : {Serial{1, "A"}, Serial{1, "B"}, Serial{2, "C"}})
        remember(s);
    lines.setRecNo(3);
    SeriNoKaydet(session(), SerialKey::Refno, memory, lines, 0, SerialLines::All);
    EXPECT_EQ(stored(), (QStringList{"1 A 0", "1 B 0", "2 C 0"}));
    EXPECT_EQ(lines.recNo(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ACIKLAMA FROM STOKHAR_SNO WHERE SERINO = 'B'")).toString(),
              QStringLiteral("not B"));

    // A stray row that belongs to no line; if the load did not empty the memory first, "9 X 0"
    // would show up in the next comparison.
    remember({9, "X"});
    lines.setRecNo(2);
    SeriNoYukle(session(), SerialKey::Refno, memory, lines, SerialLines::Current);
    EXPECT_EQ(remembered(), QStringList{"2 C 0"});
    SeriNoYukle(session(), SerialKey::Refno, memory, lines, SerialLines::All);
    EXPECT_EQ(remembered(), (QStringList{"1 A 0", "1 B 0", "2 C 0"}));
    EXPECT_EQ(lines.recNo(), 1);
}

// Each line's serials keep the order they were entered in (their place,
// SIRANO), through a load and a save again; rows copied without a place
// come by serial.
TEST_P(SerialNumbers, ALinesSerialsKeepTheOrderTheyWereEnteredIn)
{
    addLine(1, 3);
    addLine(2, 2);
    for (const Serial &s : {Serial{1, "Z9"}, Serial{2, "B2"}, Serial{1, "A1"}, Serial{2, "A0"}, Serial{1, "M5"}})
        remember(s);
    SeriNoKaydet(session(), SerialKey::Refno, memory, lines, 0, SerialLines::All);
    EXPECT_EQ(rows(QStringLiteral("SELECT STHARREFNO, SERINO, SIRANO FROM STOKHAR_SNO ORDER BY STHARREFNO, SIRANO")),
              (QStringList{"1|Z9|1", "1|A1|2", "1|M5|3", "2|B2|1", "2|A0|2"}));
    EXPECT_EQ(lineSerials(db(), 1), (QStringList{"Z9", "A1", "M5"}));

    SeriNoYukle(session(), SerialKey::Refno, memory, lines, SerialLines::All);
    QStringList loaded;
    for (memory.first(); !memory.eof(); memory.next())
        loaded << memory.fieldByName(QStringLiteral("SERINO")).asString();
    EXPECT_EQ(loaded, (QStringList{"Z9", "A1", "M5", "B2", "A0"}));
    // The second save numbers the places anew from the memory's row order, so this holds only if
    // the load kept that order.
    SeriNoKaydet(session(), SerialKey::Refno, memory, lines, 0, SerialLines::All);
    EXPECT_EQ(lineSerials(db(), 1), (QStringList{"Z9", "A1", "M5"}));
    EXPECT_EQ(lineSerials(db(), 2), (QStringList{"B2", "A0"}));

    store("STOKHAR_SNO", {3, "K"});
    store("STOKHAR_SNO", {3, "C"});
    // K was inserted before C, but with no place to go by the two come back alphabetically.
    EXPECT_EQ(lineSerials(db(), 3), (QStringList{"C", "K"}));
}

// A line whose serials are not as many as its quantity stops the save
// before anything is deleted or written; a line without serials passes.
TEST_P(SerialNumbers, SerialsOtherThanTheQuantityChangeNothing)
{
    // A quantity of 2.5 fails with 2 serials and with 3, so the comparison must not round or
    // truncate. No serials at all pass even for a quantity of 3.
    const struct
    {
        const char *what;
        double quantity;
        int serials;
        bool passes;
    } cases[] = {
        {"3 with 2", 3, 2, false}, {"2.5 with 2", 2.5, 2, false}, {"2.5 with 3", 2.5, 3, false},
        {"3 with 4", 3, 4, false}, {"3 with none", 3, 0, true},   {"2 with 2", 2, 2, true},
    };
    for (const auto &c : cases) {
        db().exec(QStringLiteral("DELETE FROM STOKHAR_SNO"));
        // A marker for what the table held before: it must survive a refused save and a line
        // without serials, and be replaced when "2 with 2" is saved, which leaves 2 rows and not
        // 3.
        store("STOKHAR_SNO", {1, "ESKI"});
        // Closing and opening again drops the rows, so a case does not inherit lines or serials
        // from the one before.
        lines.close();
        lines.open();
        memory.close();
        memory.open();
        addLine(1, c.quantity);
        for (int i = 0; i < c.serials; ++i)
            remember({1, i == 0 ? "S0" : i == 1 ? "S1" : i == 2 ? "S2" : "S3"});
        EXPECT_EQ(serialCountsMatch(SerialKey::Refno, memory, lines, SerialLines::All), c.passes) << c.what;
        if (c.passes) {
            EXPECT_NO_THROW(SeriNoKaydet(session(), SerialKey::Refno, memory, lines, 0, SerialLines::All)) << c.what;
            EXPECT_TRUE(messages.takeTexts().isEmpty()) << c.what;
            // The memory holds no row of the stored serial, which stays.
            EXPECT_EQ(stored().size(), c.serials == 0 ? 1 : c.serials) << c.what;
        } else {
            // The refusal is an exception together with one message to the user; both are checked,
            // and the marker row shows that nothing was deleted before the check.
            EXPECT_THROW(SeriNoKaydet(session(), SerialKey::Refno, memory, lines, 0, SerialLines::All), platform::Abort)
                << c.what;
            EXPECT_EQ(messages.takeTexts(), QStringList{messages::SerialCountDiffers}) << c.what;
            EXPECT_EQ(stored(), QStringList{"1 ESKI 0"}) << c.what;
        }
    }
}

// A line removed from the document takes its stored serials with it; the
// memory keeps no row of it.
TEST_P(SerialNumbers, ARemovedLinesSerialsGo)
{
    store("STOKHAR_SNO", {1, "A"});
    store("STOKHAR_SNO", {3, "C"});
    addLine(1, 1);
    addLine(3, 1);
    // Loading first matters: it brings "3 C" into the memory. The quantity test above shows that a
    // stored serial the memory has no row of is left alone.
    SeriNoYukle(session(), SerialKey::Refno, memory, lines, SerialLines::All);
    // Record numbers start at 1, so this is the line with key 3.
    lines.setRecNo(2);
    lines.deleteRecord();
    SeriNoKaydet(session(), SerialKey::Refno, memory, lines, 0, SerialLines::All);
    EXPECT_EQ(stored(), QStringList{"1 A 0"});
    EXPECT_EQ(remembered(), QStringList{"1 A 0"});
}

// Saving every line removes the serials of the lines' counterparts; one
// current line removes its counterpart's, and a current counterpart its
// origin's.
TEST_P(SerialNumbers, CounterpartsSerialsGoWithTheirLines)
{
    StockMovement origin;
    origin.REFNO = 1;
    insertMovement(db(), origin);
    StockMovement counterpart;
    counterpart.REFNO = 11;
    counterpart.REFNOK = 1;
    insertMovement(db(), counterpart);
    // Puts back the same three rows before each step: the origin's, its counterpart's and "2 B",
    // which belongs to neither and shows when a delete reaches too far.
    const auto reset = [this] {
        db().exec(QStringLiteral("DELETE FROM STOKHAR_SNO"));
        for (const Serial &s : {Serial{1, "A"}, Serial{11, "A"}, Serial{2, "B"}})
            store("STOKHAR_SNO", s);
        lines.close();
        lines.open();
        memory.close();
        memory.open();
    };

    reset();
    addLine(1, 1);
    remember({1, "A"});
    SeriNoKaydet(session(), SerialKey::Refno, memory, lines, 0, SerialLines::All);
    EXPECT_EQ(stored(), (QStringList{"1 A 0", "2 B 0"})) << "every line";

    reset();
    addLine(1, 1);
    remember({1, "A"});
    SeriNoSil(session(), SerialKey::Refno, memory, lines, SerialLines::Current);
    EXPECT_EQ(stored(), QStringList{"2 B 0"}) << "the current line";

    reset();
    // Now the line itself is the counterpart and carries its origin's key 1 in REFNOK, so the rows
    // of 11 and of 1 both go.
    addLine(11, 1, 1);
    remember({11, "A"});
    SeriNoSil(session(), SerialKey::Refno, memory, lines, SerialLines::Current);
    EXPECT_EQ(stored(), QStringList{"2 B 0"}) << "a current counterpart";

    reset();
    addLine(2, 1);
    remember({2, "B"});
    // All three stored rows have UREFNO 0, so deleting by that key alone would empty the table;
    // only the row the memory holds may go.
    SeriNoSil(session(), SerialKey::Urefno, memory, lines, SerialLines::Current);
    EXPECT_EQ(stored(), (QStringList{"1 A 0", "11 A 0"})) << "by work order";
}

// A work order's serials are stored under the movement its posting wrote
// and found again by the work order's key.
TEST_P(SerialNumbers, AWorkOrdersSerialsAreStoredUnderItsMovement)
{
    addLine(0, 2, 0, 500);
    remember({0, "U1", 500});
    remember({0, "U2", 500});
    // The rows were remembered with STHARREFNO 0; the 77 passed here is the key they are stored
    // under, while UREFNO 500 is kept.
    SeriNoKaydet(session(), SerialKey::Urefno, memory, lines, 77, SerialLines::Current);
    EXPECT_EQ(stored(), (QStringList{"77 U1 500", "77 U2 500"}));

    // Left closed on purpose: the load has to make the memory usable by itself.
    memory.close();
    SeriNoYukle(session(), SerialKey::Urefno, memory, lines, SerialLines::Current);
    EXPECT_EQ(remembered(), (QStringList{"77 U1 500", "77 U2 500"}));

    // Saved again, the rows are replaced, not doubled.
    SeriNoKaydet(session(), SerialKey::Urefno, memory, lines, 78, SerialLines::Current);
    // The loaded rows carried 77 but are now saved under 78, so the old ones can only be matched
    // by their work order key 500.
    EXPECT_EQ(stored(), (QStringList{"78 U1 500", "78 U2 500"}));
}

// An assembly's product line: the slip's lowest-key line of the direction.
TEST_P(SerialNumbers, ASlipsLineOfADirectionLosesItsSerials)
{
    const struct
    {
        double refNo;
        const char *gc;
    } slip[] = {{6, "G"}, {5, "G"}, {7, "C"}};
    // Key 6 is inserted before key 5, so taking the first line written instead of the lowest key
    // would fail.
    for (const auto &l : slip) {
        StockMovement m;
        m.REFNO = l.refNo;
        m.FISNO = 9;
        m.GC = QLatin1String(l.gc);
        insertMovement(db(), m);
        store("STOKHAR_SNO", {l.refNo, "A"});
    }
    SeriNoFisSil(session(), QStringLiteral("G"), 9);
    EXPECT_EQ(stored(), (QStringList{"6 A 0", "7 A 0"}));
    SeriNoFisSil(session(), QStringLiteral("C"), 10);
    // Neither an unknown slip nor a direction without lines is an error; both leave the table as
    // it was.
    SeriNoFisSil(session(), QStringLiteral("X"), 9);
    EXPECT_EQ(stored(), (QStringList{"6 A 0", "7 A 0"}));
}

// The count's serials: by the counted quantity, into their own table,
// keeping the counterparts' serials but a current counterpart's origin's.
TEST_P(SerialNumbers, TheCountsSerialsKeepToTheirTable)
{
    addLine(1, 2);
    addLine(2, 1);
    remember({1, "A"});
    remember({1, "B"});
    remember({2, "C"});
    remember({2, "D"});
    EXPECT_FALSE(countSerialCountsMatch(memory, lines, SerialLines::All));
    EXPECT_THROW(SayimSeriNoKaydet(session(), memory, lines, SerialLines::All), platform::Abort);
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::SerialCountDiffers});
    EXPECT_TRUE(stored("SAYIM_SNO").isEmpty());

    // The fourth row is "2 D", the surplus one; without it both lines match their quantities.
    memory.setRecNo(4);
    memory.deleteRecord();
    SayimSeriNoKaydet(session(), memory, lines, SerialLines::All);
    EXPECT_EQ(stored("SAYIM_SNO"), (QStringList{"1 A 0", "1 B 0", "2 C 0"}));
    // The document's own serial table must stay untouched by a count.
    EXPECT_TRUE(stored().isEmpty());

    memory.close();
    SayimSeriNoYukle(session(), memory, lines, SerialLines::All);
    EXPECT_EQ(remembered(), (QStringList{"1 A 0", "1 B 0", "2 C 0"}));

    store("SAYIM_SNO", {5, "E"});
    lines.close();
    lines.open();
    addLine(3, 1, 5);
    memory.close();
    memory.open();
    remember({3, "F"});
    SayimSeriNoSil(session(), memory, lines, SerialLines::Current);
    EXPECT_EQ(stored("SAYIM_SNO"), (QStringList{"1 A 0", "1 B 0", "2 C 0"}));
}

// The in-stock rule: more entry lines than exit lines before the line in
// question, at the depot, for the stock.
TEST_P(SerialNumbers, ASerialIsInStockWhenItsEntriesBeforeTheLineOutnumberItsExits)
{
    const auto day = [](int d) { return platform::civilDateTime(QDate(2024, 3, d)); };
    // One serial per rule: GONE has one entry and one exit, TWICE two entries and one exit,
    // OTHERDEPOT and OTHERSTOCK differ in a single key, and the rest test what counts as before
    // the line.
    const struct
    {
        double refNo;
        double refNoK;
        const char *gc;
        int date;
        const char *serial;
        const char *code;
        const char *depot;
    } movements[] = {
        {20, 0, "G", 5, "SAMEDAY", "K", "D"},   {40, 0, "G", 4, "EARLIER", "K", "D"},
        {50, 5, "G", 9, "COUNTER", "K", "D"},   {51, 15, "G", 9, "LATECOUNTER", "K", "D"},
        {1, 0, "G", 1, "GONE", "K", "D"},       {2, 0, "C", 2, "GONE", "K", "D"},
        {3, 0, "G", 1, "OTHERDEPOT", "K", "E"}, {4, 0, "G", 1, "OTHERSTOCK", "L", "D"},
        {6, 0, "G", 1, "TWICE", "K", "D"},      {7, 0, "G", 2, "TWICE", "K", "D"},
        {8, 0, "C", 3, "TWICE", "K", "D"},      {60, 0, "G", 6, "LATER", "K", "D"},
    };
    for (const auto &m : movements) {
        StockMovement line;
        line.REFNO = m.refNo;
        line.REFNOK = m.refNoK;
        line.GC = QLatin1String(m.gc);
        line.TARIH = day(m.date);
        line.STOKKOD = QLatin1String(m.code);
        line.DEPOKOD = QLatin1String(m.depot);
        insertMovement(db(), line);
        store("STOKHAR_SNO", {m.refNo, m.serial});
    }
    const QString K = QStringLiteral("K");
    const QString D = QStringLiteral("D");
    // Before a line of day 5 with key 10: EARLIER counts by its date despite key 40, SAMEDAY does
    // not because 20 is above 10. COUNTER is dated day 9 but counts, since a counterpart is placed
    // by its origin's key, 5; LATECOUNTER's origin 15 is too high.
    EXPECT_EQ(serialsInStock(db(), serialStockCondition(K, D, BeforeLine{day(5), 10})),
              (QStringList{"COUNTER", "EARLIER", "TWICE"}));
    // Raising the key to 30 on the same day lets in SAMEDAY (20) and LATECOUNTER (origin 15);
    // LATER, of day 6, is still out.
    EXPECT_EQ(serialsInStock(db(), serialStockCondition(K, D, BeforeLine{day(5), 30})),
              (QStringList{"COUNTER", "EARLIER", "LATECOUNTER", "SAMEDAY", "TWICE"}));
    // Without a line to stand before, every movement of the stock at the depot counts, so LATER
    // joins; GONE stays out at one in, one out.
    EXPECT_EQ(serialsInStock(db(), serialStockCondition(K, D, std::nullopt)),
              (QStringList{"COUNTER", "EARLIER", "LATECOUNTER", "LATER", "SAMEDAY", "TWICE"}));
    EXPECT_FALSE(isSerialInStock(db(), QStringLiteral("SAMEDAY"), serialStockCondition(K, D, BeforeLine{day(5), 10})));
    // One day later the key no longer matters for SAMEDAY: day 5 is before day 6, although 20 is
    // above 10.
    EXPECT_TRUE(isSerialInStock(db(), QStringLiteral("SAMEDAY"), serialStockCondition(K, D, BeforeLine{day(6), 10})));
    EXPECT_FALSE(isSerialInStock(db(), QStringLiteral("GONE"), serialStockCondition(K, D, std::nullopt)));
    EXPECT_TRUE(isSerialInStock(db(), QStringLiteral("OTHERDEPOT"), serialStockCondition(K, QStringLiteral("E"), std::nullopt)));
    EXPECT_FALSE(isSerialInStock(db(), QStringLiteral("OTHERSTOCK"), serialStockCondition(K, D, std::nullopt)));
}

// The TEST_P bodies above run only through an instantiation of the suite; without this line none
// of them would be executed.
VEXA_INSTANTIATE_BACKENDS(SerialNumbers);

} // namespace
