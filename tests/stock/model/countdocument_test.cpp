#include "stock/counts/countdocument.h"

#include "core/dictionary/fielddictionary.h"
#include "core/settings/formats.h"
#include "framework/progress/progress.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "stock/movements/stockmovement.h"
#include "tests/core/sessiontest.h"

#include <QStringList>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using platform::Dataset;
using platform::MemoryDataset;

namespace {

QDateTime day(int d)
{
    return platform::civilDateTime(QDate(2024, 3, d));
}

/// One workstation's count window without the window: the header, the
/// lines and the serials, and the document over them.
struct CountDesk
{
    explicit CountDesk(core::Session &s)
        : session(s)
    {
        core::AlanlariOlustur(s, u"SAYIMM"_s, header);
        header.open();
        document = std::make_unique<CountDocument>(s, header, lines, serials);
    }

    /// A new count of `depot`, as "Yeni Kayıt" starts one.
    void start(const QString &depot)
    {
        header.append();
        document->newCount();
        header.fieldByName(u"DEPOKOD"_s).setValue(depot);
    }

    /// Adds from the entry panel: the balance BakiyeHesap shows, then the line.
    bool add(const QString &stock, const QString &shelf, double counted)
    {
        double balance = 0;
        double difference = 0;
        document->BakiyeHesap(stock, shelf, counted, balance, difference);
        return document->SatirEkle(stock, shelf, QString(), counted, balance, true, true);
    }

    /// The save as the record editor runs it: the checks, then the write in
    /// one transaction. Empty when it saved, else the refusal's text ("-"
    /// for a silent abort).
    QString save()
    {
        try {
            document->checkRecord(header);
        } catch (const platform::Abort &) {
            return u"-"_s;
        }
        try {
            platform::Transaction tx(session.DBConn);
            document->writeRecord(tx, header);
            tx.commit();
        } catch (const platform::UserError &refused) {
            return refused.text();
        }
        header.post(Dataset::RowWrite::AlreadyStored);
        document->recordCommitted();
        header.edit();
        return {};
    }

    /// A line's columns by stock and shelf.
    QVariant line(const QString &stock, const QString &shelf, const char *column) const
    {
        for (int rec = 1; rec <= lines.recordCount(); ++rec)
            if (lines.valueAt(rec, lines.fieldByName(u"STOKKOD"_s).index()).toString() == stock
                && lines.valueAt(rec, lines.fieldByName(u"RAFKODU"_s).index()).toString() == shelf)
                return lines.valueAt(rec, lines.fieldByName(QLatin1String(column)).index());
        return {};
    }

    core::Session &session;
    MemoryDataset header;
    MemoryDataset lines;
    MemoryDataset serials;
    std::unique_ptr<CountDocument> document;
};

/// The local currency and the year 2024 as the open period.
void openYear(core::Session &s)
{
    s.slot<core::Formats>().DovKod1 = u"TL"_s;
    s.DonemBaslangic = QDate(2024, 1, 1);
    s.DonemBitis = QDate(2024, 12, 31);
}

/// Depots D1 and D2, shelves R1 and R2, the cards ABC (shelf R1, price 10
/// in the local currency), SER (serials, price 2) and EUR (priced in euros)
/// and their movements in D1.
class CountDocumentTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        openYear(session());
        for (const char *depot : {"D1", "D2"})
            db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES (:K, :K)"_s, {{u"K"_s, QString::fromLatin1(depot)}});
        for (const char *shelf : {"R1", "R2"})
            db().exec(u"INSERT INTO STOKRAF (RAFKODU, RAFADI) VALUES (:K, :K)"_s, {{u"K"_s, QString::fromLatin1(shelf)}});
        card("ABC", "R1", 10, "");
        card("SER", "", 2, "TL");
        card("EUR", "", 3, "EUR");
        db().exec(u"INSERT INTO KUR (TARIH, DOVKOD, SATIS) VALUES (:T, 'EUR', 30)"_s, {{u"T"_s, day(4)}});
    }

    void card(const char *code, const char *shelf, double price, const char *currency)
    {
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, RAFKODU, GIRFIYAT, GIRPCNS) VALUES (:K, :C, 'ADET', :R, :F, :P)"_s,
                  platform::SqlParams{{u"K"_s, QVariant(QString::fromUtf8(code))},
                                      {u"C"_s, QVariant(QString::fromUtf8(code) + u" ürün"_s)},
                                      {u"R"_s, QVariant(QString::fromLatin1(shelf))},
                                      {u"F"_s, QVariant(price)},
                                      {u"P"_s, QVariant(QString::fromLatin1(currency))}});
    }

    void move(const char *code, const char *gc, double quantity, const char *shelf = "R1", const char *depot = "D1",
              int date = 4, double factor = 1)
    {
        StockMovement m;
        m.REFNO = ++m_refno;
        m.STOKKOD = QString::fromUtf8(code);
        m.GC = QLatin1String(gc);
        m.MIKTAR = quantity;
        m.BCARPAN = factor;
        m.DEPOKOD = QLatin1String(depot);
        m.RAFKODU = QLatin1String(shelf);
        m.TARIH = day(date);
        insertMovement(db(), m);
    }

    double m_refno = 0;
};

// The balance of a stock and shelf: entries less exits in base units, up
// to and including the count's date, at its depot, a blank shelf only the
// movements without one.
TEST_P(CountDocumentTest, TheBalanceIsTheShelfsAtTheDepotUpToTheCountsDate)
{
    move("ABC", "G", 5);
    move("ABC", "C", 1);
    move("ABC", "G", 2, "R1", "D1", 5, 12); // a box of 12, on the count's date
    move("ABC", "G", 7, "R1", "D1", 6);     // after it
    move("ABC", "G", 4, "R2");
    move("ABC", "G", 3, "");
    move("ABC", "G", 9, "R1", "D2");
    const struct
    {
        const char *stock;
        const char *depot;
        const char *shelf;
        double balance;
    } cases[] = {
        {"ABC", "D1", "R1", 28}, {"ABC", "D1", "R2", 4}, {"ABC", "D1", "", 3},
        {"ABC", "", "R1", 37},   {"ABC", "D2", "", 0},   {"", "D1", "R1", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromLatin1("%1 %2 %3").arg(c.stock, c.depot, c.shelf).toStdString());
        EXPECT_DOUBLE_EQ(SayimBakiyeAl(db(), QLatin1String(c.stock), QLatin1String(c.depot), QLatin1String(c.shelf),
                                       QDate(2024, 3, 5)),
                         c.balance);
    }

    CountDesk desk(session());
    desk.start(u"D1"_s);
    double balance = -1;
    double difference = -1;
    desk.document->BakiyeHesap(u"abc"_s, u"R1"_s, 30, balance, difference);
    EXPECT_DOUBLE_EQ(balance, 28) << "the card of the code typed in other letters";
    EXPECT_DOUBLE_EQ(difference, 2);
    desk.document->BakiyeHesap(u"YOK"_s, u"R1"_s, 30, balance, difference);
    EXPECT_EQ(balance, 0);
    EXPECT_EQ(difference, 0);
}

// The card of a code typed in other letters is found as the database compares
// codes, with the Turkish pairs: "ı" with "I", "i" with "İ", never "i" with "I".
TEST_P(CountDocumentTest, AStockTypedInOtherLettersIsFoundByTheTurkishPairs)
{
    const struct
    {
        const char *card;
        double balance;
    } cards[] = {{"ISPARTA", 1}, {"İZMİR", 2}, {"İ", 3}, {"I", 4}};
    for (const auto &c : cards) {
        card(c.card, "", 1, "");
        move(c.card, "G", c.balance);
    }
    const struct
    {
        const char *typed;
        const char *card; ///< empty: none
    } cases[] = {
        {"ısparta", "ISPARTA"}, {"ISPARTA", "ISPARTA"}, {"Isparta", "ISPARTA"}, {"isparta", ""}, {"İSPARTA", ""},
        {"izmir", "İZMİR"},     {"İzmir", "İZMİR"},     {"IZMIR", ""},          {"ızmır", ""},
        {"i", "İ"},             {"İ", "İ"},             {"ı", "I"},             {"I", "I"},
    };
    CountDesk desk(session());
    desk.start(u"D1"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        const QString card = QString::fromUtf8(c.card);
        double expected = 0;
        for (const auto &k : cards)
            if (card == QString::fromUtf8(k.card))
                expected = k.balance;
        double balance = -1;
        double difference = -1;
        desk.document->BakiyeHesap(typed, u"R1"_s, 0, balance, difference);
        EXPECT_DOUBLE_EQ(balance, expected);
        EXPECT_EQ(desk.document->SatirEkle(typed, u"R1"_s, QString(), 1, balance, true, false), !card.isEmpty());
        if (!card.isEmpty()) {
            EXPECT_EQ(desk.lines.fieldByName(u"STOKKOD"_s).asString(), card) << "the line takes the card's own code";
        }
    }
    EXPECT_EQ(desk.lines.recordCount(), 4);
    messages.clear();
}

// The panel's lines: one per stock and shelf, the card's own code, the sum
// of what was added with its warning, a shelf of its own on another line.
TEST_P(CountDocumentTest, OneStockAndShelfAddedTwiceIsOneLineWithTheSum)
{
    move("ABC", "G", 5);
    CountDesk desk(session());
    desk.start(u"D1"_s);
    EXPECT_TRUE(desk.add(u"ABC"_s, u"R1"_s, 2));
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    EXPECT_TRUE(desk.add(u"abc"_s, u"R1"_s, 1.5));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"\"ABC\" Belirtilen stok kodunun \"R1\" rafında sayım girişi yapılmış"_s});
    EXPECT_TRUE(desk.add(u"ABC"_s, u"R2"_s, 4));
    ASSERT_EQ(desk.lines.recordCount(), 2);
    EXPECT_DOUBLE_EQ(desk.line(u"ABC"_s, u"R1"_s, "DEPOSAY").toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(desk.line(u"ABC"_s, u"R1"_s, "DEPOMIK").toDouble(), 5);
    EXPECT_DOUBLE_EQ(desk.line(u"ABC"_s, u"R1"_s, "DEPOFARK").toDouble(), -1.5);
    EXPECT_DOUBLE_EQ(desk.line(u"ABC"_s, u"R1"_s, "TUTAR").toDouble(), -15);
    EXPECT_DOUBLE_EQ(desk.line(u"ABC"_s, u"R1"_s, "TUTARTL").toDouble(), -15);
    EXPECT_EQ(desk.line(u"ABC"_s, u"R1"_s, "STOKADI").toString(), u"ABC ürün"_s);
    EXPECT_EQ(desk.line(u"ABC"_s, u"R1"_s, "DOVKOD").toString(), u"TL"_s) << "no purchase currency: the local one";
    EXPECT_DOUBLE_EQ(desk.line(u"ABC"_s, u"R2"_s, "DEPOFARK").toDouble(), 4);
    EXPECT_TRUE(desk.header.isEditing());
}

// What SatirEkle refuses, stopping or going on as its caller asks.
TEST_P(CountDocumentTest, AnUnknownStockAndANegativeCountAreRefusedOrTakenAsTheCallerAsks)
{
    CountDesk desk(session());
    desk.start(u"D1"_s);
    EXPECT_FALSE(desk.document->SatirEkle(u"YOK"_s, u"R1"_s, QString(), 1, 0, true, true));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"\"YOK\" stok kodu bulunamadı"_s});
    EXPECT_FALSE(desk.document->SatirEkle(u"ABC"_s, u"R1"_s, QString(), -2, 0, true, true));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"\"ABC\" Sayılan adet \"0\" (Sıfır)'dan küçük girilemez"_s});
    EXPECT_EQ(desk.lines.recordCount(), 0);
    EXPECT_TRUE(desk.document->SatirEkle(QString(), u"R1"_s, QString(), 1, 0, true, true)) << "a blank code adds nothing";
    EXPECT_EQ(desk.lines.recordCount(), 0);

    // An import goes on, its warnings gathered for one list.
    QStringList warnings;
    desk.document->collectWarnings(&warnings);
    EXPECT_FALSE(desk.document->SatirEkle(u"YOK"_s, u"R1"_s, u"S-1"_s, 1, 0, false, false));
    EXPECT_FALSE(desk.document->SatirEkle(u"ABC"_s, u"R1"_s, QString(), -2, 0, false, false));
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    EXPECT_EQ(warnings, (QStringList{u"\"YOK\" stok kodu bulunamadı"_s, u"\"ABC\" Sayılan adet \"0\" (Sıfır)'dan küçük girilemez"_s}));
    EXPECT_DOUBLE_EQ(desk.line(u"YOK"_s, u"R1"_s, "DEPOSAY").toDouble(), 1) << "added under its text";
    EXPECT_DOUBLE_EQ(desk.line(u"ABC"_s, u"R1"_s, "DEPOSAY").toDouble(), 0) << "a negative count read as 0";
    ASSERT_EQ(desk.serials.recordCount(), 1);
    EXPECT_EQ(desk.serials.fieldByName(u"SERINO"_s).asString(), u"S-1"_s);
    EXPECT_EQ(desk.serials.fieldByName(u"STHARREFNO"_s).asFloat(), desk.line(u"YOK"_s, u"R1"_s, "REFNO").toDouble());
}

// A line priced in a foreign currency takes the rate nearest the count's
// date, and its local value with it; 0 counted against 5 is a shortage of 5.
TEST_P(CountDocumentTest, AZeroCountAgainstABalanceOfFiveIsAShortageOfFiveAtTheCardsPrice)
{
    move("EUR", "G", 5, "");
    CountDesk desk(session());
    desk.start(u"D1"_s);
    ASSERT_TRUE(desk.add(u"EUR"_s, QString(), 0));
    EXPECT_DOUBLE_EQ(desk.line(u"EUR"_s, QString(), "DEPOFARK").toDouble(), -5);
    EXPECT_DOUBLE_EQ(desk.line(u"EUR"_s, QString(), "TUTAR").toDouble(), -15);
    EXPECT_DOUBLE_EQ(desk.line(u"EUR"_s, QString(), "DOVKUR").toDouble(), 30);
    EXPECT_DOUBLE_EQ(desk.line(u"EUR"_s, QString(), "TUTARTL").toDouble(), -450);

    // A count typed in the grid recomputes the line.
    desk.lines.first();
    desk.lines.edit();
    desk.lines.fieldByName(u"DEPOSAY"_s).setValue(7);
    desk.document->recomputeLine();
    desk.lines.post();
    EXPECT_DOUBLE_EQ(desk.line(u"EUR"_s, QString(), "DEPOFARK").toDouble(), 2);
    EXPECT_DOUBLE_EQ(desk.line(u"EUR"_s, QString(), "TUTARTL").toDouble(), 180);
}

// A line appended in the grid, not by the program, is refused silently.
TEST_P(CountDocumentTest, TheGridCannotAppendALine)
{
    CountDesk desk(session());
    desk.start(u"D1"_s);
    desk.lines.open();
    EXPECT_THROW(desk.lines.append(), platform::Abort);
    EXPECT_EQ(desk.lines.recordCount(), 0);
}

// The save writes the lines with the header's depot and date and reads as
// it wrote; the delete takes the lines and their serials with it.
TEST_P(CountDocumentTest, ASavedCountComesBackAndItsDeleteTakesItsLinesAndSerials)
{
    move("ABC", "G", 5);
    CountDesk desk(session());
    desk.start(u"D1"_s);
    EXPECT_EQ(desk.header.fieldByName(u"TARIH"_s).asDateTime(), day(5)) << "the working date";
    ASSERT_TRUE(desk.add(u"ABC"_s, u"R1"_s, 4));
    ASSERT_TRUE(desk.document->SatirEkle(u"SER"_s, QString(), u"X1"_s, 1, 0, true, true));
    ASSERT_EQ(desk.save(), QString()) << qPrintable(messages.lastText());
    const double fisno = desk.document->fisno();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIMM"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM WHERE DEPOKOD = 'D1' AND FISNO = %1"_s.arg(fisno)), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM_SNO WHERE SERINO = 'X1'"_s), 1);

    // Saved again after a change: the lines replaced, not added.
    ASSERT_TRUE(desk.add(u"ABC"_s, u"R1"_s, 1));
    messages.clear();
    ASSERT_EQ(desk.save(), QString());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM_SNO"_s), 1);
    // The lines as they were before, in their history.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM_LOG WHERE LOGTIP = 'U' AND STOKKOD = 'ABC' AND DEPOSAY = 4"_s), 1);

    CountDesk again(session());
    again.header.append();
    again.header.fieldByName(u"FISNO"_s).setValue(fisno);
    again.header.fieldByName(u"DEPOKOD"_s).setValue(u"D1"_s);
    again.header.fieldByName(u"TARIH"_s).setValue(day(5));
    again.header.post(Dataset::RowWrite::AlreadyStored);
    again.document->load();
    EXPECT_DOUBLE_EQ(again.line(u"ABC"_s, u"R1"_s, "DEPOSAY").toDouble(), 5);
    EXPECT_DOUBLE_EQ(again.line(u"ABC"_s, u"R1"_s, "DEPOFARK").toDouble(), 0);
    EXPECT_EQ(again.line(u"SER"_s, QString(), "STOKADI").toString(), u"SER ürün"_s);
    EXPECT_EQ(again.serials.recordCount(), 1);

    {
        platform::Transaction tx(session().DBConn);
        again.document->removeRecord(tx, again.header);
        tx.commit();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIMM"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM_SNO"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM_LOG WHERE LOGTIP = 'D'"_s), 2);
}

// What the save refuses, each with its message and nothing written.
TEST_P(CountDocumentTest, TheSaveRefusesAnIncompleteCount)
{
    const struct
    {
        const char *name;
        std::function<void(CountDesk &)> make;
        QString message;
    } cases[] = {
        {"no depot", [](CountDesk &d) { d.header.fieldByName(u"DEPOKOD"_s).clear(); }, u"Eksik bilgi girdiniz"_s},
        {"no lines", [](CountDesk &) {}, u"Sayim hareket bilgileri girilmemiş"_s},
        {"a serial twice",
         [](CountDesk &d) {
             d.document->SatirEkle(u"SER"_s, QString(), u"X1"_s, 1, 0, true, true);
             d.document->SatirEkle(u"SER"_s, u"R2"_s, u"X1"_s, 1, 0, true, true);
         },
         u"\"SER\" kodlu ürün için \"X1\" seri numarası tekrarlanmış"_s},
        {"serials not as many as counted",
         [](CountDesk &d) { d.document->SatirEkle(u"SER"_s, QString(), u"X1"_s, 2, 0, true, true); },
         u"Miktardan farklı sayıda seri numarası girişi yapılmış"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CountDesk desk(session());
        desk.start(u"D1"_s);
        c.make(desk);
        messages.clear();
        EXPECT_EQ(desk.save(), u"-"_s);
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIMM"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM"_s), 0);
        desk.header.cancel();
    }
}

// One count per depot: a second one is refused before its transaction, and
// also when both passed that check before either stored, inside the second
// one's transaction; the unique key backs both.
TEST_P(CountDocumentTest, ASecondCountOfADepotIsRefusedAlsoWhenTwoSessionsSaveAtOnce)
{
    const QString taken = u"Bir depo için aynı anda birden fazla sayım kaydı olamaz."_s;
    CountDesk first(session());
    first.start(u"D1"_s);
    ASSERT_TRUE(first.add(u"ABC"_s, u"R1"_s, 1));

    const std::unique_ptr<core::Session> other = newSession(u"7"_s);
    openYear(*other);
    CountDesk second(*other);
    second.start(u"D1"_s);
    ASSERT_TRUE(second.add(u"ABC"_s, u"R1"_s, 2));

    // Both pass the check while neither has stored; the first stores.
    ASSERT_NO_THROW(first.document->checkRecord(first.header));
    ASSERT_NO_THROW(second.document->checkRecord(second.header));
    {
        platform::Transaction tx(session().DBConn);
        first.document->writeRecord(tx, first.header);
        tx.commit();
    }
    {
        platform::Transaction tx(other->DBConn);
        try {
            second.document->writeRecord(tx, second.header);
            FAIL() << "the second count was written";
        } catch (const platform::UserError &refused) {
            EXPECT_EQ(refused.text(), taken);
        }
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIMM"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM"_s), 1);

    // Later, the check before the transaction tells it.
    messages.clear();
    EXPECT_EQ(second.save(), u"-"_s);
    EXPECT_EQ(messages.lastText(), taken);
    // Another depot is free.
    CountDesk third(*other);
    third.start(u"D2"_s);
    ASSERT_TRUE(third.add(u"ABC"_s, u"R1"_s, 2));
    EXPECT_EQ(third.save(), QString());

    // Without the check, the database keeps one count per depot.
    EXPECT_THROW(db().exec(u"INSERT INTO SAYIMM (FISNO, DEPOKOD, TARIH) VALUES (99, 'D1', :T)"_s, {{u"T"_s, day(5)}}),
                 platform::DbError);
}

// Two sessions saving counts of one depot at the same moment on the
// server: the second's save waits for the first's to commit, then refuses.
TEST_P(CountDocumentTest, TwoSessionsSavingAtOnceOnTheServerStoreOneCount)
{
    if (db().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "SQLite takes one writer at a time";
    CountDesk first(session());
    first.start(u"D1"_s);
    ASSERT_TRUE(first.add(u"ABC"_s, u"R1"_s, 1));
    ASSERT_NO_THROW(first.document->checkRecord(first.header));

    std::promise<void> checked;
    std::promise<void> firstWriting;
    std::future<void> go = firstWriting.get_future();
    std::atomic<bool> stored{false};
    QString outcome;
    std::thread second([&] {
        // The other workstation, its connection made in its own thread.
        const std::unique_ptr<core::Session> other = newSession(u"7"_s);
        openYear(*other);
        CountDesk desk(*other);
        desk.start(u"D1"_s);
        desk.add(u"ABC"_s, u"R1"_s, 2);
        desk.document->checkRecord(desk.header);
        checked.set_value();
        go.wait();
        try {
            platform::Transaction tx(other->DBConn);
            desk.document->writeRecord(tx, desk.header);
            tx.commit();
            outcome = u"saved"_s;
        } catch (const platform::UserError &refused) {
            outcome = refused.text();
        } catch (const std::exception &failed) {
            outcome = QString::fromLocal8Bit(failed.what());
        }
        EXPECT_TRUE(stored.load()) << "the second save ended before the first had committed";
    });
    checked.get_future().wait();
    {
        platform::Transaction tx(session().DBConn);
        first.document->writeRecord(tx, first.header);
        firstWriting.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stored = true;
        tx.commit();
    }
    second.join();
    EXPECT_EQ(outcome, u"Bir depo için aynı anda birden fazla sayım kaydı olamaz."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIMM"_s), 1);
    EXPECT_EQ(count(u"SELECT SUM(DEPOSAY) FROM SAYIM"_s), 1);
}

// Zero counts: a line of 0 for each uncounted stock and shelf whose balance
// is not 0, in stock and shelf order; nothing for a pair with a line or a
// balance of exactly 0; refused while the count holds changes.
TEST_P(CountDocumentTest, ZeroCountsAddLinesForUncountedBalancesOnly)
{
    move("ABC", "G", 5);       // counted below
    move("ABC", "G", 4, "R2"); // uncounted: 4
    move("SER", "G", 2, "");
    move("SER", "C", 2, "");   // a balance of 0
    move("EUR", "G", 3, "");   // uncounted: 3 at 30
    move("EUR", "G", 6, "", "D2");
    move("EUR", "G", 1, "", "D1", 6); // after the count's date
    CountDesk desk(session());
    desk.start(u"D1"_s);
    ASSERT_TRUE(desk.add(u"ABC"_s, u"R1"_s, 5));
    framework::Progress progress;
    messages.clear();
    EXPECT_FALSE(run([&] { desk.document->addZeroCounts(progress); }));
    EXPECT_EQ(messages.lastText(), u"Önce kaydetmelisiniz"_s);
    ASSERT_EQ(desk.save(), QString());
    desk.header.post(Dataset::RowWrite::AlreadyStored);

    desk.document->addZeroCounts(progress);
    EXPECT_EQ(progress.total(), 2);
    EXPECT_EQ(progress.done(), 2);
    QStringList lines;
    for (desk.lines.first(); !desk.lines.eof(); desk.lines.next())
        lines << u"%1/%2 %3 %4 %5 %6"_s.arg(desk.lines.fieldByName(u"STOKKOD"_s).asString(),
                                            desk.lines.fieldByName(u"RAFKODU"_s).asString())
                     .arg(desk.lines.fieldByName(u"DEPOSAY"_s).asFloat())
                     .arg(desk.lines.fieldByName(u"DEPOMIK"_s).asFloat())
                     .arg(desk.lines.fieldByName(u"DEPOFARK"_s).asFloat())
                     .arg(desk.lines.fieldByName(u"TUTARTL"_s).asFloat());
    EXPECT_EQ(lines, (QStringList{u"ABC/R1 5 5 0 0"_s, u"ABC/R2 0 4 -4 -40"_s, u"EUR/ 0 3 -3 -270"_s}));

    // Run again, they are counted: nothing more.
    desk.document->addZeroCounts(progress);
    EXPECT_EQ(desk.lines.recordCount(), 3);
}

// A cancel of the zero counts leaves the count as it was.
TEST_P(CountDocumentTest, ACancelledZeroCountAddsNothing)
{
    move("ABC", "G", 4, "R2");
    move("EUR", "G", 3, "");
    CountDesk desk(session());
    desk.start(u"D1"_s);
    ASSERT_TRUE(desk.add(u"ABC"_s, u"R1"_s, 5));
    ASSERT_EQ(desk.save(), QString());
    desk.header.post(Dataset::RowWrite::AlreadyStored);
    struct CancelAfterOne final : framework::Progress
    {
        void poll() override
        {
            if (done() >= 1)
                cancel();
        }
    } progress;
    EXPECT_THROW(desk.document->addZeroCounts(progress), framework::WorkCancelled);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM"_s), 1);
}

VEXA_INSTANTIATE_BACKENDS(CountDocumentTest);

} // namespace
