#include "stock/counts/countacceptance.h"

#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "stock/counts/countacceptancemessages.h"
#include "stock/movements/stockmovement.h"
#include "stock/serials/serialnumbers.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/stepprogress.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

using vexa::testing::StepProgress;

namespace {

/// A count line: its stock, shelf, difference and counted serials.
struct Line
{
    double refNo;
    const char *stock;
    const char *shelf;
    double difference;
    QStringList serials = {};
};

class CountAcceptance : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        for (const char *code : {"A", "B"})
            db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, RAFKODU) VALUES (:K, :K, 'ADET', 'ESKI')"_s,
                      {{u"K"_s, QLatin1String(code)}});
        db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('A', 'KOLI', 12)"_s);
        db().exec(u"INSERT INTO SAYIMM (FISNO, DEPOKOD, TARIH) VALUES (1, 'D1', :T)"_s,
                  {{u"T"_s, QDateTime(QDate(2024, 3, 5), QTime())}});
    }

    void addLines(const QList<Line> &lines)
    {
        for (const Line &l : lines) {
            db().exec(u"INSERT INTO SAYIM (REFNO, FISNO, STOKKOD, RAFKODU, DEPOKOD, TARIH, DEPOSAY, DEPOMIK, DEPOFARK, "
                      "BIRIM, FIYAT, DOVKOD, DOVKUR, TUTAR, TUTARTL, LOTNO, ACIKLAMA) VALUES (:R, 1, :S, :RAF, 'D1', :T, "
                      "0, 0, :F, 'ADET', 10, 'TL', 1, :TUTAR, :TUTAR, 'L1', 'not')"_s,
                      {{u"R"_s, l.refNo},
                       {u"S"_s, QLatin1String(l.stock)},
                       {u"RAF"_s, QLatin1String(l.shelf)},
                       {u"T"_s, QDateTime(QDate(2024, 3, 5), QTime())},
                       {u"F"_s, l.difference},
                       {u"TUTAR"_s, l.difference * 10}});
            for (const QString &serial : l.serials)
                db().exec(u"INSERT INTO SAYIM_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (:R, :S, 'sayıldı', 0)"_s,
                          {{u"R"_s, l.refNo}, {u"S"_s, serial}});
        }
    }

    /// A movement before the count at the depot (entry or exit) with serials.
    void stored(double refNo, const char *stock, const char *gc, const QStringList &serials, const char *depot = "D1")
    {
        db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, TARIH, FISTURU) "
                  "VALUES (:R, :S, :D, :GC, :M, 1, :T, 'Alış')"_s,
                  {{u"R"_s, refNo},
                   {u"S"_s, QLatin1String(stock)},
                   {u"D"_s, QLatin1String(depot)},
                   {u"GC"_s, QLatin1String(gc)},
                   {u"M"_s, double(serials.size())},
                   {u"T"_s, QDateTime(QDate(2024, 3, 1), QTime())}});
        for (const QString &serial : serials)
            db().exec(u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (:R, :S, '', 0)"_s,
                      {{u"R"_s, refNo}, {u"S"_s, serial}});
    }

    /// Accepts with the warning read and the question answered yes.
    double accept(StepProgress &progress)
    {
        messages.answer(core::mesajSonucu::Tamam);
        messages.answer(core::mesajSonucu::Evet);
        return SayimKabul(session(), 1, progress);
    }
    double accept()
    {
        StepProgress progress;
        return accept(progress);
    }

    /// The count's movements as "GC MIKTAR STOKKOD RAFKODU [serials]", in key order.
    QStringList movements()
    {
        QStringList rows;
        for (const StockMovement &m : readMovements(db(), platform::SqlCondition::equals(u"FISTURU"_s, u"Sayım"_s))) {
            QStringList serials;
            platform::Query q(db(), u"SELECT SERINO FROM STOKHAR_SNO WHERE STHARREFNO = :R ORDER BY SERINO"_s);
            q.bind(u"R"_s, m.REFNO).exec();
            while (q.next())
                serials << q.value(0).toString();
            rows << u"%1 %2 %3 %4 [%5]"_s.arg(m.GC).arg(m.MIKTAR).arg(m.STOKKOD, m.RAFKODU, serials.join(u','));
        }
        return rows;
    }

    QStringList inStock(const char *stock)
    {
        return serialsInStock(db(), serialStockCondition(QLatin1String(stock), u"D1"_s, std::nullopt));
    }

    /// What the count and its posting hold: count header, lines, serials,
    /// slips, movements.
    QString state()
    {
        return u"%1 %2 %3 %4 %5"_s.arg(count(u"SELECT COUNT(*) FROM SAYIMM"_s))
            .arg(count(u"SELECT COUNT(*) FROM SAYIM"_s))
            .arg(count(u"SELECT COUNT(*) FROM SAYIM_SNO"_s))
            .arg(count(u"SELECT COUNT(*) FROM STKFIS"_s))
            .arg(count(u"SELECT COUNT(*) FROM STOKHAR WHERE FISTURU = 'Sayım'"_s));
    }
};

// A surplus without serials writes one entry of the difference on a closed
// "Sayım" slip of no totals, with the line's values; the shelf becomes the
// card's; the lines go to their history and the count is gone.
TEST_P(CountAcceptance, ASurplusWithoutSerialsWritesOneEntryOnAClosedSlip)
{
    addLines({{1, "A", "R1", 2}});
    db().exec(u"UPDATE SAYIM SET BIRIM = 'KOLI'"_s);
    const double slip = accept();
    ASSERT_GT(slip, 0);
    EXPECT_EQ(movements(), QStringList{u"G 2 A R1 []"_s});
    const StockMovement m = readMovements(db(), platform::SqlCondition::equals(u"FISNO"_s, slip)).value(0);
    EXPECT_EQ(m.SIRANO, m.REFNO);
    EXPECT_EQ(m.BCARPAN, 12);
    EXPECT_EQ(m.BIRIM, u"KOLI"_s);
    EXPECT_EQ(m.TUTAR, 20);
    EXPECT_EQ(m.NETTUTARD, 20);
    EXPECT_EQ(m.NETFIYAT, 10);
    EXPECT_EQ(m.ACIKLAMA, u"Sayım not"_s);
    EXPECT_EQ(m.LOTNO, u"L1"_s);
    EXPECT_EQ(m.DEPOKOD, u"D1"_s);
    EXPECT_EQ(m.HASARLI, u"H"_s);
    EXPECT_EQ(m.MD, u"M"_s);
    EXPECT_EQ(m.TARIH.date(), QDate(2024, 3, 5));
    EXPECT_EQ(text(u"SELECT FISTURU || GC || MD || KAPALI || DEPOKOD || ACIKLAMA FROM STKFIS"_s), u"SayımCMED1Sayım"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE GENTOP = 0 AND TOPTUTAR = 0 AND KDVTOP = 0 AND GENTOPC = 0"_s), 1);
    EXPECT_EQ(text(u"SELECT RAFKODU FROM STOK WHERE STOKKOD = 'A'"_s), u"R1"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIM_LOG WHERE LOGTIP = 'R' AND STOKKOD = 'A'"_s), 1);
    EXPECT_EQ(state(), u"0 0 0 1 1"_s);
}

// A shortage of a stock whose serials are in stock and none counted: an
// exit carrier of no quantity takes them all out, then the exit of the
// difference; a line of no difference writes nothing and keeps the card's
// shelf.
TEST_P(CountAcceptance, AShortageTakesTheSerialsInStockOutAndNoDifferenceWritesNothing)
{
    stored(100, "B", "G", {u"S1"_s, u"S2"_s, u"S3"_s});
    stored(101, "B", "C", {u"S3"_s});
    stored(102, "B", "G", {u"S9"_s}, "D2");
    addLines({{1, "A", "R1", 0}, {2, "B", "R2", -1}});
    accept();
    EXPECT_EQ(movements(), (QStringList{u"C 0 B R2 [S1,S2]"_s, u"C 1 B R2 []"_s}));
    EXPECT_EQ(inStock("B"), QStringList{});
    EXPECT_EQ(text(u"SELECT RAFKODU FROM STOK WHERE STOKKOD = 'A'"_s), u"ESKI"_s);
    const StockMovement carrier = readMovements(db(), platform::SqlCondition::equals(u"FISTURU"_s, u"Sayım"_s)).value(0);
    EXPECT_EQ(carrier.TUTAR, 10);
    EXPECT_EQ(carrier.TUTARTL, 10);
}

// A stock counted on two shelves keeps both shelves' counted serials: one
// exit carrier with all in stock, then each line's entry carrier.
TEST_P(CountAcceptance, AStockCountedOnTwoShelvesKeepsBothShelvesSerials)
{
    stored(100, "B", "G", {u"S1"_s, u"S2"_s});
    addLines({{1, "B", "R1", -1, {u"S1"_s}}, {2, "A", "R1", 3}, {3, "B", "R2", 1, {u"S3"_s, u"S4"_s}},
              {4, "B", "R3", 0, {u"S5"_s}}});
    accept();
    EXPECT_EQ(movements(), (QStringList{u"C 0 B R1 [S1,S2]"_s, u"G 0 B R1 [S1]"_s, u"C 1 B R1 []"_s, u"G 3 A R1 []"_s,
                                        u"G 0 B R2 [S3,S4]"_s, u"G 1 B R2 []"_s, u"G 0 B R3 [S5]"_s}));
    EXPECT_EQ(inStock("B"), (QStringList{u"S1"_s, u"S3"_s, u"S4"_s, u"S5"_s}));
    EXPECT_EQ(text(u"SELECT RAFKODU FROM STOK WHERE STOKKOD = 'B'"_s), u"R2"_s);
}

// What stops before anything is written: a line without card, a count
// without depot, the question answered no, a date outside the period.
TEST_P(CountAcceptance, ACountThatCannotBeAcceptedIsLeftAsItWas)
{
    addLines({{1, "A", "R1", 2}, {2, "YOK", "R1", 1}});
    EXPECT_FALSE(run([&] { accept(); }));
    EXPECT_EQ(messages.takeTexts().value(2), u"\"YOK\""_s + countacceptance::NoCard);
    EXPECT_EQ(state(), u"1 2 0 0 0"_s);

    db().exec(u"DELETE FROM SAYIM WHERE STOKKOD = 'YOK'"_s);
    messages.answer(core::mesajSonucu::Tamam);
    messages.answer(core::mesajSonucu::Hayir);
    StepProgress progress;
    EXPECT_EQ(SayimKabul(session(), 1, progress), 0);
    EXPECT_EQ(state(), u"1 1 0 0 0"_s);

    db().exec(u"UPDATE SAYIMM SET DEPOKOD = ''"_s);
    messages.clear();
    EXPECT_FALSE(run([&] { accept(); }));
    EXPECT_EQ(messages.lastText(), countacceptance::NothingDone);

    session().DonemBitis = QDate(2024, 3, 4);
    messages.clear();
    EXPECT_FALSE(run([&] { accept(); }));
    EXPECT_EQ(messages.takeTexts().size(), 1);
    EXPECT_EQ(state(), u"1 1 0 0 0"_s);
}

// A failure in the middle of the writes, or a cancel, rolls the slip, the
// movements, the cards' shelves and the count's deletion back.
TEST_P(CountAcceptance, AFailureOrACancelLeavesEverythingAsBefore)
{
    stored(100, "B", "G", {u"S1"_s});
    addLines({{1, "A", "R1", 2}, {2, "B", "R2", -1}});
    const QString before = state();
    // The exit carrier's serial repeats the stored one.
    db().exec(u"CREATE UNIQUE INDEX UX_TEST_SERINO ON STOKHAR_SNO (SERINO)"_s);
    EXPECT_THROW(accept(), platform::DbError);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(text(u"SELECT RAFKODU FROM STOK WHERE STOKKOD = 'A'"_s), u"ESKI"_s);
    db().exec(u"DROP INDEX UX_TEST_SERINO"_s);

    StepProgress progress;
    progress.cancelAt = 2;
    EXPECT_FALSE(run([&] { accept(progress); }));
    EXPECT_EQ(progress.total(), 2);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(text(u"SELECT RAFKODU FROM STOK WHERE STOKKOD = 'A'"_s), u"ESKI"_s);

    accept();
    EXPECT_EQ(state(), u"0 0 0 1 3"_s);
}

// With the balance check stopping, a shortage that finds less on its shelf
// than it takes out (something was sold since the count) is refused inside
// the acceptance's transaction, naming what is there, and the count stays.
TEST_P(CountAcceptance, AShortageTakingMoreThanTheShelfHoldsIsRefusedAndTheCountStays)
{
    setParameter(u"STK_BAKIYE_KONT"_s, u"E"_s);
    const auto move = [&](double refNo, const char *gc, double quantity) {
        db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, RAFKODU, GC, MIKTAR, BCARPAN, TARIH, FISTURU) "
                  "VALUES (:R, 'A', 'D1', 'R1', :GC, :M, 1, :T, 'Alış')"_s,
                  {{u"R"_s, refNo}, {u"GC"_s, QLatin1String(gc)}, {u"M"_s, quantity}, {u"T"_s, QDateTime(QDate(2024, 3, 1), QTime())}});
    };
    move(100, "G", 5);
    // Counted 3 of 5; then 4 are sold before the acceptance.
    addLines({{1, "A", "R1", -2}});
    move(101, "C", 4);
    try {
        accept();
        ADD_FAILURE() << "accepted";
    } catch (const platform::UserError &refused) {
        EXPECT_EQ(refused.text(), u"Stok Kod: A\r\nEksi bakiye veriyor.\r\nMevcut bakiye: 1"_s);
    }
    EXPECT_EQ(state(), u"1 1 0 0 0"_s);

    db().exec(u"DELETE FROM STOKHAR WHERE REFNO = 101"_s);
    accept();
    EXPECT_EQ(state(), u"0 0 0 1 1"_s);
    EXPECT_EQ(movements(), QStringList{u"C 2 A R1 []"_s});
}

// Two workstations accepting one count at once post it once: the one that
// has answered its questions while the other posted finds the count gone
// once it holds it, and writes nothing.
TEST_P(CountAcceptance, ACountAcceptedTwiceAtOnceIsPostedOnce)
{
    addLines({{1, "A", "R1", 2}});
    const std::unique_ptr<core::Session> other = newSession(u"8"_s);
    other->DonemBaslangic = session().DonemBaslangic;
    other->DonemBitis = session().DonemBitis;
    messages.answer(core::mesajSonucu::Tamam);
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(confirmCountAcceptance(session(), 1));
    messages.answer(core::mesajSonucu::Tamam);
    messages.answer(core::mesajSonucu::Evet);
    StepProgress progress;
    EXPECT_GT(SayimKabul(*other, 1, progress), 0);
    try {
        postCountAcceptance(session(), 1, progress);
        ADD_FAILURE() << "accepted twice";
    } catch (const platform::UserError &refused) {
        EXPECT_EQ(refused.text(), countacceptance::NothingDone);
    }
    EXPECT_EQ(state(), u"0 0 0 1 1"_s);
}

VEXA_INSTANTIATE_BACKENDS(CountAcceptance);

} // namespace
