/*
 * Checks the text and rows built for an order's outputs: the name of its output file, its lines
 * merged for printing totals, and its SMS text. Each test fills in-memory datasets through the two
 * helpers, passes them to the function and compares the result with literal values, so no database
 * or session takes part. The helpers define the fields before opening the dataset and append rows
 * after that, so each call needs a fresh dataset.
 */
#include "orders/outputs/orderoutputnames.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

/// A header of account `kodu`, number `evrakNo` and note `note`.
void orderHeader(platform::MemoryDataset &h, const QString &kodu, const QString &evrakNo, const QString &note = {})
{
    for (const char *name : {"KODU", "EVRAKNO", "ACIKLAMA"})
        h.addField(QLatin1String(name), platform::FieldType::Text, 255);
    h.open();
    h.append();
    h.fieldByName(u"KODU"_s).setValue(kodu);
    h.fieldByName(u"EVRAKNO"_s).setValue(evrakNo);
    h.fieldByName(u"ACIKLAMA"_s).setValue(note);
    h.post();
}

struct OrderLine
{
    const char *stock;
    double quantity;
    double price;
    const char *unit;
    const char *currency;
    const char *note;
};

void orderLines(platform::MemoryDataset &l, std::initializer_list<OrderLine> rows)
{
    for (const char *name : {"STOKKOD", "BIRIM", "DOVKOD", "ACIKLAMA"})
        l.addField(QLatin1String(name), platform::FieldType::Text, 50);
    for (const char *name : {"SIPHNO", "MIKTAR", "FIYAT", "TUTAR", "TUTARTL"})
        l.addField(QLatin1String(name), platform::FieldType::Float);
    l.open();
    double key = 0;
    for (const OrderLine &row : rows) {
        l.append();
        // Keys count from 1 in list order, so a test can tell which source line a merged row took
        // its columns from.
        l.fieldByName(u"SIPHNO"_s).setValue(++key);
        l.fieldByName(u"STOKKOD"_s).setValue(QLatin1String(row.stock));
        l.fieldByName(u"MIKTAR"_s).setValue(row.quantity);
        l.fieldByName(u"FIYAT"_s).setValue(row.price);
        l.fieldByName(u"TUTAR"_s).setValue(row.quantity * row.price);
        // Twice TUTAR whatever the currency, so a sum taken from the wrong column shows: 2 at 50
        // give 100 in TUTAR and 200 here.
        l.fieldByName(u"TUTARTL"_s).setValue(row.quantity * row.price * 2);
        l.fieldByName(u"BIRIM"_s).setValue(QLatin1String(row.unit));
        l.fieldByName(u"DOVKOD"_s).setValue(QLatin1String(row.currency));
        // Notes may hold letters outside Latin-1, such as the last one of "pahalı"; the other
        // texts are plain ASCII.
        l.fieldByName(u"ACIKLAMA"_s).setValue(QString::fromUtf8(row.note));
        l.post();
    }
}

} // namespace

// Case and outer blanks of the format don't matter. An empty format or one with an unknown part
// falls back to the account alone: FIRMA+EVRAKNO gives 120.01, not the number it also names. Slash
// and colon become blanks, while dot and hyphen stay.
TEST(OrderOutputName, ByTheFormatEachPartFitForAFileName)
{
    platform::MemoryDataset plain;
    orderHeader(plain, u"120.01"_s, u"S-15"_s);
    platform::MemoryDataset slashed;
    orderHeader(slashed, u"120.01"_s, u"S/16:2"_s);
    const struct
    {
        const char *format;
        const platform::MemoryDataset &header;
        QString name;
    } cases[] = {
        {"KODU+EVRAKNO", plain, u"120.01S-15"_s},  {" kodu+evrakno ", plain, u"120.01S-15"_s},
        {"EVRAKNO", plain, u"S-15"_s},             {"", plain, u"120.01"_s},
        {"TEKLIFKONU", plain, u"120.01"_s},        {"FIRMA+EVRAKNO", plain, u"120.01"_s},
        {"KODU+EVRAKNO", slashed, u"120.01S 16 2"_s}, {"EVRAKNO", slashed, u"S 16 2"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(orders::orderOutputName(QLatin1String(c.format), c.header), c.name) << c.format;
}

// Lines of one stock, price, unit and currency make one row with their
// sums, the last line's other columns; another price stays its own row.
TEST(OrderOutputName, EqualLinesMergeIntoOneRow)
{
    platform::MemoryDataset l;
    orderLines(l, {{"POMPA", 2, 50, "ADET", "TL", "ilk"},
              {"VANA", 1, 10, "ADET", "TL", ""},
              {"POMPA", 3, 50, "ADET", "TL", "son"},
              {"POMPA", 1, 55, "ADET", "TL", "pahalı"},
              {"POMPA", 1, 50, "KOLI", "TL", ""},
              {"POMPA", 1, 50, "ADET", "USD", ""}});
    // A row at neither end, so a merge that walks the lines without restoring the position is
    // noticed.
    l.setRecNo(2);
    platform::MemoryDataset merged;
    orders::mergeOrderLines(l, merged);
    EXPECT_EQ(l.recNo(), 2) << "the lines stay where they were";
    QStringList rows;
    for (merged.first(); !merged.eof(); merged.next())
        rows << u"%1 %2 %3 %4 %5 %6 %7 %8"_s.arg(merged.fieldByName(u"STOKKOD"_s).asString())
                    .arg(merged.fieldByName(u"MIKTAR"_s).asFloat())
                    .arg(merged.fieldByName(u"FIYAT"_s).asFloat())
                    .arg(merged.fieldByName(u"BIRIM"_s).asString(), merged.fieldByName(u"DOVKOD"_s).asString())
                    .arg(merged.fieldByName(u"TUTAR"_s).asFloat())
                    .arg(merged.fieldByName(u"TUTARTL"_s).asFloat())
                    .arg(merged.fieldByName(u"ACIKLAMA"_s).asString());
    // Rows come in the order their first lines appeared; an expected text ending in a blank has an
    // empty note.
    EXPECT_EQ(rows, (QStringList{u"POMPA 5 50 ADET TL 250 500 son"_s, u"VANA 1 10 ADET TL 10 20 "_s,
                                 u"POMPA 1 55 ADET TL 55 110 pahalı"_s, u"POMPA 1 50 KOLI TL 50 100 "_s,
                                 u"POMPA 1 50 ADET USD 50 100 "_s}));
    merged.first();
    EXPECT_DOUBLE_EQ(merged.fieldByName(u"SIPHNO"_s).asFloat(), 3) << "the last merged line's key";

    platform::MemoryDataset none;
    orderLines(none, {});
    // The target still holds the five rows from above, so this also shows that merging replaces
    // earlier contents.
    orders::mergeOrderLines(none, merged);
    EXPECT_TRUE(merged.isEmpty());
}

TEST(OrderOutputName, TheSmsTextCodesTheNoteAndTheLines)
{
    platform::MemoryDataset noted;
    orderHeader(noted, u"120.01"_s, u"S-15"_s, u"  Acil  "_s);
    platform::MemoryDataset two;
    orderLines(two, {{" POMPA ", 2, 50, "ADET", "TL", ""}, {"VANA", 1.5, 10, "ADET", "TL", ""}});
    // Company, note and stock code are trimmed. The decimal sign is a comma too, so "VANA,1,5" is
    // one line of 1.5.
    EXPECT_EQ(orders::orderSmsText(u" Vexa Ltd "_s, noted, two), u"/SIPARIS/Vexa Ltd/Not:Acil/POMPA,2/VANA,1,5"_s);

    platform::MemoryDataset bare;
    orderHeader(bare, u"120.01"_s, u"S-16"_s, u"  "_s);
    platform::MemoryDataset empty;
    orderLines(empty, {});
    // A note of blanks counts as none and drops its whole "/Not:" part.
    EXPECT_EQ(orders::orderSmsText(u"Vexa Ltd"_s, bare, empty), u"/SIPARIS/Vexa Ltd"_s);
    EXPECT_EQ(orders::orderSmsText(QString(), bare, empty), u"/SIPARIS/"_s);
}
