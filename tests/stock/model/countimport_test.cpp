#include "stock/counts/countimport.h"

#include "platform/abort.h"
#include "core/dictionary/fielddictionary.h"
#include "core/settings/formats.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "stock/counts/countdocument.h"
#include "stock/counts/countimportmessages.h"
#include "stock/counts/countmessages.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/stepprogress.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

using vexa::testing::StepProgress;

namespace {

/// A count that records what an import asks of it and warns as SatirEkle
/// warns of a stock without card.
class RecordingCount final : public CountImportTarget
{
public:
    double balance(const QString &stockCode, const QString &shelf) override
    {
        asked << stockCode + u'/' + shelf;
        return 5;
    }
    void fillingStarts() override { events << u"starts"_s; }
    void add(const CountRecord &r, double balance) override
    {
        events << u"%1/%2/%3/%4/%5"_s.arg(r.STOKKOD, r.RAFKODU, r.SERINO).arg(r.MIKTAR).arg(balance);
        if (r.STOKKOD == u"YOK"_s)
            core::UyariGoster(u"\"YOK\" stok kodu bulunamadı"_s);
    }
    void fillingEnds() override { events << u"ends"_s; }

    QStringList asked;
    QStringList events;
};

class CountImport : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOKBARKOD (STBARKOD, STOKKOD, BIRIM) VALUES ('869001', 'KALEM', 'ADET')"_s);
    }
};

// The records of a file: the columns in the list's order, a known barcode
// giving its card and an unknown one its own text, missing columns empty,
// a quantity of 0 or less read as 0, "2,5" as 2.5, text cut to its length,
// blank lines skipped and a quantity that is no number left out with its
// line named.
TEST_P(CountImport, RecordsAreReadByTheColumnList)
{
    const QStringList lines{u"KALEM;R1;S1;3"_s,
                            u"X;R1;;-2;869001"_s,
                            u""_s,
                            u"Y;;;2,5;999"_s,
                            u"UZUNKODLU;R2;;üç"_s,
                            u"Z"_s};
    const CountRecords read =
        readCountRecords(db(), lines, u"STOKKOD:$6,RAFKODU:$5,SERINO:$30,MIKTAR:&,STBARKOD:$20,BOS:%"_s);
    QStringList records;
    for (const CountRecord &r : read.records)
        records << u"%1/%2/%3/%4"_s.arg(r.STOKKOD, r.RAFKODU, r.SERINO).arg(r.MIKTAR);
    EXPECT_EQ(records, (QStringList{u"KALEM/R1/S1/3"_s, u"KALEM/R1//0"_s, u"999///2.5"_s, u"Z///0"_s}));
    EXPECT_EQ(read.warnings, QStringList{u"5"_s + countimport::QuantityUnreadable});


    // The terminal's own default list.
    const CountRecords terminal = readCountRecords(
        db(), {u"A;SN;4;E;K;1"_s}, u"STOKKOD:$30,SERINO:$30,MIKTAR:&,EVRAKNO:$15,KODU:$20,SIRANO:%"_s);
    ASSERT_EQ(terminal.records.size(), 1);
    EXPECT_EQ(terminal.records[0].SERINO, u"SN"_s);
    EXPECT_EQ(terminal.records[0].MIKTAR, 4);
}

// A quantity that is no finite number a count may hold is left out with its
// line named, as one that is no number is: a count of 0 for it would post
// the whole balance as a shortage, an infinite one a difference no amount
// can carry.
TEST_P(CountImport, AQuantityThatIsNoCountIsLeftOutWithItsLine)
{
    const QString tooLarge = u"MIKTAR alanının değeri geçersiz: %1 (-10.000.000.000.000 ile 10.000.000.000.000 arasında olmalı)"_s;
    const struct
    {
        const char *quantity;
        QString warning;
    } cases[] = {
        {"nan", countimport::QuantityUnreadable},
        {"NaN", countimport::QuantityUnreadable},
        {"inf", countimport::QuantityRefused + tooLarge.arg(u"inf"_s)},
        {"-inf", countimport::QuantityRefused + tooLarge.arg(u"-inf"_s)},
        {"1e308", countimport::QuantityRefused + tooLarge.arg(u"1E+308"_s)},
        {"-1e308", countimport::QuantityRefused + tooLarge.arg(u"-1E+308"_s)},
        {"20000000000000", countimport::QuantityRefused + tooLarge.arg(u"20.000.000.000.000"_s)},
    };
    QStringList lines{u"A;1"_s};
    QStringList warnings;
    for (const auto &c : cases) {
        lines << u"A;"_s + QLatin1String(c.quantity);
        warnings << QString::number(lines.size()) + c.warning;
    }
    lines << u"A;10000000000000"_s << u"A;-5"_s;
    const CountRecords read = readCountRecords(db(), lines, u"STOKKOD:$30,MIKTAR:&"_s);
    QList<double> quantities;
    for (const CountRecord &r : read.records)
        quantities << r.MIKTAR;
    EXPECT_EQ(quantities, (QList<double>{1, 1e13, 0}));
    EXPECT_EQ(read.warnings, warnings);
}

TEST_P(CountImport, AFileWithoutAQuantityColumnAddsNothing)
{
    EXPECT_THROW(readCountRecords(db(), {u"A;3"_s}, u"STOKKOD:$30,ADET:&"_s), platform::Abort);
    EXPECT_EQ(messages.takeTexts(), QStringList{countimport::NoQuantityColumn});
}

// Every record is added with its place's balance, asked once per place,
// between the filling flag's start and end; the warnings of the reading
// and of the adding are shown once, as one list.
TEST_P(CountImport, RecordsAreAddedWithTheirBalancesAndTheWarningsShownOnce)
{
    CountRecords records{.records = {{u"A"_s, u"R"_s, u"S1"_s, 1}, {u"YOK"_s, {}, {}, 2}, {u"A"_s, u"R"_s, u"S2"_s, 1}},
                         .warnings = {u"4"_s + countimport::QuantityUnreadable}};
    RecordingCount count;
    StepProgress progress;
    showImportWarnings(importCountRecords(count, records, progress));
    EXPECT_EQ(count.asked, (QStringList{u"A/R"_s, u"YOK/"_s}));
    EXPECT_EQ(count.events, (QStringList{u"starts"_s, u"A/R/S1/1/5"_s, u"YOK///2/5"_s, u"A/R/S2/1/5"_s, u"ends"_s}));
    EXPECT_EQ(progress.total(), 3);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, u"4"_s + countimport::QuantityUnreadable + u"\n\"YOK\" stok kodu bulunamadı"_s);
    EXPECT_EQ(messages.shown()[0].caption, countimport::Warnings);
}

TEST_P(CountImport, ACancelledImportAddsNothing)
{
    CountRecords records{.records = {{u"A"_s, {}, {}, 1}, {u"B"_s, {}, {}, 1}}, .warnings = {}};
    RecordingCount count;
    StepProgress progress;
    progress.cancelAt = 2;
    EXPECT_THROW(importCountRecords(count, records, progress), platform::Abort);
    EXPECT_EQ(count.events, QStringList{});
    EXPECT_EQ(messages.takeTexts(), QStringList{});
}

// A file imported into a count document: two records of one stock and
// shelf (one typed in other letter case) make one line of their sum
// against the place's balance, an unknown barcode is added under its text,
// −2 is read as 0; the warnings come once, as one list.
TEST_P(CountImport, AFileIntoTheCountMakesOneLinePerStockAndShelf)
{
    session().slot<core::Formats>().DovKod1 = u"TL"_s;
    db().exec(u"INSERT INTO STOKRAF (RAFKODU, RAFADI) VALUES ('R1', 'R1')"_s);
    db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS) VALUES ('KALEM', 'Kalem', 'ADET', 2, 'TL')"_s);
    db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, RAFKODU, GC, MIKTAR, BCARPAN, TARIH) "
              "VALUES (1, 'KALEM', 'D1', 'R1', 'G', 4, 1, :T)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 1))}});
    platform::MemoryDataset header;
    platform::MemoryDataset lines;
    platform::MemoryDataset serials;
    core::AlanlariOlustur(session(), u"SAYIMM"_s, header);
    header.open();
    CountDocument document(session(), header, lines, serials);
    header.append();
    document.newCount();
    header.fieldByName(u"DEPOKOD"_s).setValue(u"D1"_s);

    const CountRecords records = readCountRecords(
        db(), {u"KALEM;R1;;2;"_s, u"kalem;R1;;3;"_s, u";;;1;999"_s, u"KALEM;;;-2;"_s},
        u"STOKKOD:$30,RAFKODU:$20,SERINO:$30,MIKTAR:&,STBARKOD:$20"_s);
    CountDocumentImport target(document);
    StepProgress progress;
    showImportWarnings(importCountRecords(target, records, progress));
    EXPECT_FALSE(document.filling);

    QStringList got;
    for (int rec = 1; rec <= lines.recordCount(); ++rec) {
        lines.setRecNo(rec);
        got << u"%1/%2 %3 %4"_s.arg(lines.fieldByName(u"STOKKOD"_s).asString(), lines.fieldByName(u"RAFKODU"_s).asString())
                   .arg(lines.fieldByName(u"DEPOSAY"_s).asFloat())
                   .arg(lines.fieldByName(u"DEPOMIK"_s).asFloat());
    }
    got.sort();
    EXPECT_EQ(got, (QStringList{u"999/ 1 0"_s, u"KALEM/ 0 0"_s, u"KALEM/R1 5 4"_s}));
    ASSERT_EQ(messages.shown().size(), 1);
    const QString shown = messages.shown()[0].text;
    EXPECT_TRUE(shown.contains(u"\"999\""_s + messages::CountStockNotFound)) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(messages::CountAlreadyEntered)) << qPrintable(shown);
}

VEXA_INSTANTIATE_BACKENDS(CountImport);

} // namespace
