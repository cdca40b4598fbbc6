#include "stock/serials/bulkserials.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "stock/movements/stockmovement.h"
#include "stock/serials/bulkserialsmessages.h"
#include "tests/core/sessiontest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using platform::FieldType;
using platform::MemoryDataset;

namespace {

// A run from a start serial: the prefix keeps all but the last (digits of
// the quantity + 1) characters, the rest counts on with leading zeros and
// is not cut when it grows; a tail that is no number gives nothing.
TEST(GenerateSerials, ARunCountsOnFromTheStartSerialsTail)
{
    const struct
    {
        const char *start;
        int quantity;
        QStringList serials;
    } cases[] = {
        {"AB0197", 5, {u"AB0197"_s, u"AB0198"_s, u"AB0199"_s, u"AB01100"_s, u"AB01101"_s}},
        {"7", 12, {u"007"_s, u"008"_s, u"009"_s, u"010"_s, u"011"_s, u"012"_s, u"013"_s, u"014"_s, u"015"_s, u"016"_s,
                   u"017"_s, u"018"_s}},
        {"SN-0998", 100, {}},
        {"X12", 1, {u"X12"_s}},
        {"AB01X7", 5, {}},
        {"AB01 7", 5, {}},
        {"AB-1", 5, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        const QStringList serials = generateSerials(QLatin1String(c.start), c.quantity);
        if (QLatin1String(c.start) == "SN-0998"_L1) {
            ASSERT_EQ(serials.size(), 100);
            EXPECT_EQ(serials.first(), u"SN-0998"_s);
            EXPECT_EQ(serials[1], u"SN-0999"_s);
            EXPECT_EQ(serials.last(), u"SN-1097"_s);
        } else {
            EXPECT_EQ(serials, c.serials);
        }
    }
}

class BulkSerials : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        defineSerialFields(session(), memory);
        memory.open();
        for (const char *name : {"REFNO", "UREFNO", "MIKTAR", "DEPOSAY"})
            lines.addField(QLatin1String(name), FieldType::Float);
        for (const char *name : {"STOKKOD", "GC", "DEPOKOD"})
            lines.addField(QLatin1String(name), FieldType::Text, 30);
        lines.addField(u"TARIH"_s, FieldType::DateTime);
        lines.open();
    }

    static QDateTime day(int d) { return platform::civilDateTime(QDate(2024, 3, d)); }

    void setLine(double refNo, double quantity, const char *gc, int date = 5, double urefNo = 0)
    {
        if (lines.isEmpty())
            lines.append();
        else
            lines.edit();
        lines.fieldByName(u"REFNO"_s).setValue(refNo);
        lines.fieldByName(u"UREFNO"_s).setValue(urefNo);
        lines.fieldByName(u"MIKTAR"_s).setValue(quantity);
        lines.fieldByName(u"DEPOSAY"_s).setValue(quantity);
        lines.fieldByName(u"STOKKOD"_s).setValue(u"K"_s);
        lines.fieldByName(u"GC"_s).setValue(QLatin1String(gc));
        lines.fieldByName(u"DEPOKOD"_s).setValue(u"D"_s);
        lines.fieldByName(u"TARIH"_s).setValue(day(date));
        lines.post();
    }

    SerialEntryLine movementLine(const QString &refField = u"REFNO"_s)
    {
        const std::optional<SerialEntryLine> line = movementSerialLine(lines, refField);
        EXPECT_TRUE(line);
        return line.value_or(SerialEntryLine{});
    }

    void remember(double stharRefNo, const char *serial, double urefNo = 0)
    {
        memory.append();
        memory.fieldByName(u"STHARREFNO"_s).setValue(stharRefNo);
        memory.fieldByName(u"SERINO"_s).setValue(QLatin1String(serial));
        memory.fieldByName(u"ACIKLAMA"_s).setValue(u"not"_s);
        memory.fieldByName(u"UREFNO"_s).setValue(urefNo);
        memory.post();
    }

    /// The memory's rows as "STHARREFNO SERINO UREFNO", sorted.
    QStringList remembered()
    {
        QStringList rows;
        for (memory.first(); !memory.eof(); memory.next())
            rows << u"%1 %2 %3"_s.arg(memory.fieldByName(u"STHARREFNO"_s).asFloat())
                        .arg(memory.fieldByName(u"SERINO"_s).asString())
                        .arg(memory.fieldByName(u"UREFNO"_s).asFloat());
        rows.sort();
        return rows;
    }

    /// A stored movement of stock K carrying `serial`, with its note.
    void stockMovement(double refNo, const char *gc, int date, const char *serial, const char *depot = "D",
                       const char *note = "")
    {
        StockMovement line;
        line.REFNO = refNo;
        line.GC = QLatin1String(gc);
        line.TARIH = day(date);
        line.STOKKOD = u"K"_s;
        line.DEPOKOD = QLatin1String(depot);
        insertMovement(db(), line);
        db().exec(u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (:R, :S, :A, 0)"_s,
                  {{u"R"_s, refNo}, {u"S"_s, QLatin1String(serial)}, {u"A"_s, QLatin1String(note)}});
    }

    /// The rows of a serial list's statement as "SERINO ACIKLAMA".
    QStringList listed(const SerialListStatement &statement)
    {
        platform::Query q(db(), statement.sql);
        q.bind(statement.params).exec();
        QStringList rows;
        while (q.next())
            rows << QString(q.text(u"SERINO"_s) + u' ' + q.text(u"ACIKLAMA"_s)).trimmed();
        return rows;
    }

    MemoryDataset memory;
    MemoryDataset lines;
};

// A line whose key or quantity is below 1 opens nothing; a work order's
// line always enters and keeps its multi-pick, an entry line of a slip has
// neither the picker nor the multi-pick, an exit line both.
TEST_P(BulkSerials, TheLineDecidesWhatTheDialogOffers)
{
    setLine(0, 3, "G");
    EXPECT_FALSE(movementSerialLine(lines, u"REFNO"_s));
    setLine(4, 0, "G");
    EXPECT_FALSE(movementSerialLine(lines, u"REFNO"_s));
    EXPECT_FALSE(countSerialLine(lines));

    setLine(4, 3.0, "C", 5, 9);
    const SerialEntryLine exit = movementLine();
    EXPECT_EQ(exit.quantity, 3);
    EXPECT_FALSE(exit.entry);
    EXPECT_TRUE(exit.hasPicker());
    EXPECT_TRUE(exit.hasMultiPick());
    const SerialEntryLine workOrder = movementLine(u"UREFNO"_s);
    EXPECT_EQ(workOrder.refNo, 9);
    EXPECT_TRUE(workOrder.entry);
    EXPECT_FALSE(workOrder.hasPicker());
    EXPECT_TRUE(workOrder.hasMultiPick());
    setLine(4, 3, "G");
    const SerialEntryLine entry = movementLine();
    EXPECT_FALSE(entry.hasPicker());
    EXPECT_FALSE(entry.hasMultiPick());
    const std::optional<SerialEntryLine> count = countSerialLine(lines);
    ASSERT_TRUE(count);
    EXPECT_FALSE(count->hasPicker());
    EXPECT_FALSE(count->hasMultiPick());
}

// The dialog works on its line's rows; "&Oluştur" replaces them by the run,
// and a start that is blank or whose tail is no number is refused with the
// rows kept. "Kaydet" puts the rows back in place of the line's, leaving
// the other lines' alone.
TEST_P(BulkSerials, TheDialogGeneratesARunAndSavesItInPlaceOfTheLinesSerials)
{
    remember(4, "OLD1");
    remember(4, "OLD2");
    remember(5, "OTHER");
    setLine(4, 5, "G");
    BulkSerialEntry entry(session(), memory, movementLine());
    EXPECT_EQ(entry.serials(), (QStringList{u"OLD1"_s, u"OLD2"_s}));

    for (const QString &start : {QString(), u"AB01X7"_s}) {
        SCOPED_TRACE(start.toStdString());
        EXPECT_THROW(entry.generate(start), platform::Abort);
        EXPECT_EQ(entry.serials(), (QStringList{u"OLD1"_s, u"OLD2"_s}));
    }
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::NoStartSerial, messages::BadStartSerial}));

    entry.generate(u"AB0197"_s);
    EXPECT_EQ(entry.serials(), (QStringList{u"AB0197"_s, u"AB0198"_s, u"AB0199"_s, u"AB01100"_s, u"AB01101"_s}));
    entry.save();
    EXPECT_EQ(remembered(), (QStringList{u"4 AB01100 0"_s, u"4 AB01101 0"_s, u"4 AB0197 0"_s, u"4 AB0198 0"_s,
                                         u"4 AB0199 0"_s, u"5 OTHER 0"_s}));
}

// "Kaydet" refuses, changing nothing, when the rows are some but not the
// quantity, when a serial repeats an earlier one (case and trailing blanks
// ignored, as the tables compare), when an entry's serial is in stock or an
// exit's is not before the line at its depot.
TEST_P(BulkSerials, SavingRefusesWhatTheStockAndTheQuantityDoNotAllow)
{
    stockMovement(1, "G", 1, "INSTOCK");
    stockMovement(2, "G", 5, "LATER");       // the same day, a higher key than the line's
    stockMovement(3, "G", 1, "ELSEWHERE", "E");
    remember(4, "KEPT");
    const struct
    {
        const char *gc;
        double quantity;
        QStringList serials;
        QString message;
    } cases[] = {
        {"G", 3, {u"A"_s, u"B"_s}, messages::EnterQuantitySerials + messages::SerialsEntered + u"2"_s},
        {"G", 2, {u"ab1"_s, u"AB1 "_s}, messages::SerialRepeated},
        {"G", 2, {u"NEW"_s, u"INSTOCK"_s}, u"\"INSTOCK\""_s + messages::SerialInStock},
        {"C", 1, {u"LATER"_s}, u"\"LATER\""_s + messages::SerialNotInStock},
        {"C", 1, {u"ELSEWHERE"_s}, u"\"ELSEWHERE\""_s + messages::SerialNotInStock},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        setLine(4, c.quantity, c.gc, 5);
        // A key below the stored LATER's, so that LATER is after the line.
        lines.edit();
        lines.fieldByName(u"REFNO"_s).setValue(1.5);
        lines.post();
        BulkSerialEntry entry(session(), memory, movementLine());
        for (const QString &serial : c.serials)
            entry.SatirEkle(serial);
        EXPECT_THROW(entry.save(), platform::Abort);
        EXPECT_EQ(messages.takeTexts(), QStringList{c.message});
        EXPECT_EQ(remembered(), QStringList{u"4 KEPT 0"_s});
    }
    // An exit of a serial in stock and an entry of one that is not pass.
    setLine(7, 1, "C", 5);
    BulkSerialEntry exit(session(), memory, movementLine());
    exit.SatirEkle(u"INSTOCK"_s);
    exit.save();
    setLine(8, 1, "G", 5);
    BulkSerialEntry entry(session(), memory, movementLine());
    entry.SatirEkle(u"NEW"_s);
    entry.save();
    EXPECT_EQ(remembered(), (QStringList{u"4 KEPT 0"_s, u"7 INSTOCK 0"_s, u"8 NEW 0"_s}));
}

// An empty dialog passes and clears the line's serials; blank rows are no
// serials; a work order's serials go back under its UREFNO.
TEST_P(BulkSerials, AnEmptyDialogClearsTheLineAndAWorkOrderKeepsItsKey)
{
    remember(4, "A");
    remember(9, "W1", 9);
    remember(6, "OTHER");
    setLine(4, 2, "G", 5, 9);
    {
        BulkSerialEntry entry(session(), memory, movementLine());
        platform::Dataset &rows = entry.rows();
        rows.first();
        rows.deleteRecord(platform::Dataset::RowWrite::AlreadyStored);
        rows.append();
        rows.post(platform::Dataset::RowWrite::AlreadyStored);
        entry.save();
    }
    EXPECT_EQ(remembered(), (QStringList{u"6 OTHER 0"_s, u"9 W1 9"_s}));

    BulkSerialEntry workOrder(session(), memory, movementLine(u"UREFNO"_s));
    EXPECT_EQ(workOrder.serials(), QStringList{u"W1"_s});
    workOrder.SatirEkle(u"W2"_s);
    workOrder.SatirEkle(u"  "_s);
    workOrder.save();
    EXPECT_EQ(remembered(), (QStringList{u"6 OTHER 0"_s, u"9 W1 9"_s, u"9 W2 9"_s}));
}

// A count line's dialog keeps its rows by STHARREFNO with UREFNO 0 and
// checks only the count.
TEST_P(BulkSerials, ACountLinesSerialsAreCheckedByTheCountOnly)
{
    stockMovement(1, "G", 1, "INSTOCK");
    setLine(4, 2, "G");
    const std::optional<SerialEntryLine> line = countSerialLine(lines);
    ASSERT_TRUE(line);
    BulkSerialEntry entry(session(), memory, *line);
    entry.SatirEkle(u"INSTOCK"_s);
    EXPECT_THROW(entry.save(), platform::Abort);
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::EnterQuantitySerials + messages::SerialsEntered + u"1"_s});
    entry.SatirEkle(u"C2"_s);
    entry.save();
    EXPECT_EQ(remembered(), (QStringList{u"4 C2 0"_s, u"4 INSTOCK 0"_s}));
}

// The picker and the multi-pick offer the serials in stock at the line's
// depot before it, each with the note of an entry; the multi-pick narrows
// them to those holding its text. "Serino Liste" gives the item's last
// entered serials, highest first.
TEST_P(BulkSerials, TheListsOfferTheSerialsInStockBeforeTheLineAndTheLastEntered)
{
    stockMovement(1, "G", 1, "SN100", "D", "kutu");
    stockMovement(2, "G", 2, "SN200", "D", "raf");
    stockMovement(3, "C", 3, "SN200");
    stockMovement(5, "G", 4, "XY300", "D");
    stockMovement(6, "G", 1, "SN400", "E");
    stockMovement(20, "G", 9, "SN500");
    setLine(10, 1, "C", 5);
    BulkSerialEntry entry(session(), memory, movementLine());
    EXPECT_EQ(listed(entry.serialsInStock()), (QStringList{u"SN100 kutu"_s, u"XY300"_s}));
    EXPECT_EQ(listed(entry.serialsInStock(u"n1"_s)), QStringList{u"SN100 kutu"_s});
    EXPECT_EQ(listed(entry.serialsInStock(u"%"_s)), QStringList());
    EXPECT_EQ(listed(entry.lastSerials()), (QStringList{u"XY300"_s, u"SN500"_s, u"SN400"_s, u"SN200 raf"_s,
                                                        u"SN100 kutu"_s}));
}

VEXA_INSTANTIATE_BACKENDS(BulkSerials);

} // namespace
