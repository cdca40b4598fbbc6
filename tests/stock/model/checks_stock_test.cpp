/*
 * Runs the stock checks against small hand-filled tables and compares both the verdict returned
 * and the exact texts shown to the user. A base fixture creates the tables, switches the checks
 * off and supplies helpers that insert rows; two derived fixtures add shelf movements or order
 * lines with known balances. A test then switches on the parameter it is about, calls the check
 * and reads the shown texts. Reading them also empties the message log, so a text left unread
 * would turn up in the next comparison.
 */
#include "stock/checks/stockchecks.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "stock/stockmessages.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa::core;
using namespace vexa::stock;
using vexa::platform::FieldType;
using vexa::platform::MemoryDataset;

namespace {

// The stock code the fixtures fill in. Movement::stockCode repeats it as a plain literal, so the
// two have to change together.
const QString S1 = QStringLiteral("S1");

/// The stock tables the checks read, with every check switched off.
class StockChecks : public vexa::testing::SessionTest
{
protected:
    // The tables must exist before stock() can insert S1, and a derived fixture has to call this
    // before adding rows of its own.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it is tested here
        // again before the database is touched.
        if (IsSkipped())
            return;
        // STOKKOD is the key, so a code can have one row; stock() relies on this by deleting
        // before it inserts.
        createTable(QStringLiteral("STOK"), QStringLiteral("STOKKOD V 20 key, STOKTIPI V 1, KRTSTOK F 0, SERINOKNT V 5"));
        createTable(QStringLiteral("STOKHAR"),
                    QStringLiteral("REFNO F 0, STOKKOD V 20, DEPOKOD V 10, RAFKODU V 10, GC V 1, MIKTAR F 0, BCARPAN F 0, "
                                   "TARIH D 0, FISTURU V 20, LOTNO V 20, KONTEYNO V 20"));
        createTable(QStringLiteral("STOKBIRIM"), QStringLiteral("STOKKOD V 20, BIRIM V 10, BCARPAN F 0"));
        // A plain table takes the place of the view, which lets stockState() write reservation and
        // balance figures directly, independent of the movements.
        createTable(QStringLiteral("STOKDURUM_VIEW"), QStringLiteral("STOKKOD V 20, XREZERVE F 0, XSTOKBAKIYE F 0"));
        createTable(QStringLiteral("SIPH"), QStringLiteral("SIPHNO F 0, FISTURU V 20, STOKKOD V 20, MIKTAR F 0, BCARPAN F 0, "
                                                           "TESLIMEDILEN F 0, REZERVE V 1, KAPALI V 1"));
        // Every switch starts at "H", so a test that turns one on sees the effect of that one
        // alone.
        for (const char *key : {"STK_BAKIYE_KONT", "STK_BAKIYE_UYAR", "STK_ASGARI", "STK_REZERVE", "SIP_REZERVE",
                                "SIP_RZVGECIS", "STK_LOTKNT"})
            setParameter(QLatin1String(key), QStringLiteral("H"));
        // S1 starts with no type, a critical level of 0 and a NULL SERINOKNT; tests that need
        // other values call stock() again.
        stock(S1, QString(), 0);
    }

    // Sets the item's card, replacing an earlier one with the same code, so a test can change the
    // type, critical level or serial mode midway. Leaving out `serials` stores NULL.
    void stock(const QString &code, const QString &type, double criticalLevel, const QVariant &serials = {})
    {
        db().exec(QStringLiteral("DELETE FROM STOK WHERE STOKKOD = :K"), {{QStringLiteral("K"), code}});
        db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, STOKTIPI, KRTSTOK, SERINOKNT) VALUES (:K, :T, :C, :S)"),
                  {{QStringLiteral("K"), code},
                   {QStringLiteral("T"), type},
                   {QStringLiteral("C"), criticalLevel},
                   {QStringLiteral("S"), serials}});
    }

    // One STOKHAR row, filled by position: the fields without a default must be given, and a later
    // one can be set only by also giving those before it. The stock effect is quantity times
    // factor, so 5 with factor 12 moves 60.
    struct Movement
    {
        double refNo;
        const char *depot;
        const char *shelf; // nullptr: no shelf (NULL)
        const char *gc;
        double quantity;
        double factor;
        QDateTime day = vexa::platform::civilDateTime(QDate(2024, 3, 1));
        // The default kind is a purchase. The lot and container tests override it, because there
        // the kind decides whether an incoming row counts as a receipt.
        const char *kind = "Alış";
        const char *lot = "";
        const char *container = "";
        const char *stockCode = "S1";
    };

    // Stores the row as given, with no check of its own. Texts are read as UTF-8 because kinds
    // such as "Alış" hold non-Latin-1 letters, and a null shelf is bound as an empty QVariant so
    // that the column becomes NULL and not an empty string.
    void move(const Movement &m)
    {
        db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, RAFKODU, GC, MIKTAR, BCARPAN, TARIH, FISTURU, "
                                 "LOTNO, KONTEYNO) VALUES (:R, :K, :D, :RAF, :GC, :M, :B, :T, :F, :L, :KON)"),
                  {{QStringLiteral("R"), m.refNo},
                   {QStringLiteral("K"), QString::fromUtf8(m.stockCode)},
                   {QStringLiteral("D"), QString::fromUtf8(m.depot)},
                   {QStringLiteral("RAF"), m.shelf ? QVariant(QString::fromUtf8(m.shelf)) : QVariant()},
                   {QStringLiteral("GC"), QString::fromUtf8(m.gc)},
                   {QStringLiteral("M"), m.quantity},
                   {QStringLiteral("B"), m.factor},
                   {QStringLiteral("T"), m.day},
                   {QStringLiteral("F"), QString::fromUtf8(m.kind)},
                   {QStringLiteral("L"), QString::fromUtf8(m.lot)},
                   {QStringLiteral("KON"), QString::fromUtf8(m.container)}});
    }

    // Inserts without deleting first, unlike stock(), so a second call for the same code would
    // leave two rows.
    void stockState(const QString &code, double reserved, double balance)
    {
        db().exec(QStringLiteral("INSERT INTO STOKDURUM_VIEW (STOKKOD, XREZERVE, XSTOKBAKIYE) VALUES (:K, :R, :B)"),
                  {{QStringLiteral("K"), code}, {QStringLiteral("R"), reserved}, {QStringLiteral("B"), balance}});
    }

    /// The texts shown since the last call.
    QStringList shownTexts()
    {
        // The captions are checked here, before takeTexts() clears the log, so each test that
        // reads the texts also verifies the caption.
        for (const auto &shown : messages.shown())
            EXPECT_EQ(shown.caption, QStringLiteral("Uyarı"));
        return messages.takeTexts();
    }
};

/// S1 holds 50 on shelf R1 of depot D1 (60 in, 10 out as the line with REFNO
/// 7); other depots and shelves hold more.
class StockBalance : public StockChecks
{
protected:
    // The rows outside depot D1 and shelf R1 hold 100 each, so a check that mixed in even one of
    // them would find at least 150 and let through the quantities the tests expect to be refused.
    void SetUp() override
    {
        StockChecks::SetUp();
        if (IsSkipped())
            return;
        // 5 units of 12 pieces, which is the 60 coming in; a check that ignored the factor would
        // see 5.
        move({1, "D1", "R1", "G", 5, 12});
        move({7, "D1", "R1", "C", 10, 1});
        move({2, "D2", "R1", "G", 100, 1});
        move({3, "D1", nullptr, "G", 100, 1});
        move({4, "D1", "R2", "G", 100, 1});
    }

    // Checks an outgoing line of S1 at depot D1. A refNo of 0 stands for a line not saved yet;
    // another value names the stored movement the line would replace.
    bool check(double quantity, double factor, double refNo = 0, StopNotice notice = StopNotice::Add,
               const QString &shelf = QStringLiteral("R1"))
    {
        return StokBakiyeKontrol(session(), S1, QStringLiteral("D1"), shelf, refNo, quantity, factor, QStringLiteral("C"),
                                 notice);
    }
};

TEST_P(StockBalance, AnOutgoingLineBeyondTheShelfBalanceStopsOrWarnsByTheParameters)
{
    // The stop text has one line break after the code and the warning has two, so comparing whole
    // texts also shows which of the two paths ran.
    const QString stop = QStringLiteral("Stok Kod: S1\r\nEksi bakiye veriyor.");
    const QString warn = QStringLiteral("Stok Kod: S1\r\n\r\nEksi bakiye veriyor.");
    const struct
    {
        // The parameter switched on for this case and switched off again at the end of the loop.
        const char *on;
        StopNotice notice;
        bool result;
        QStringList shown;
    } cases[] = {
        {"STK_BAKIYE_KONT", StopNotice::Add, false, {stop + QStringLiteral("\r\nİşlem tamamlanamadı.")}},
        {"STK_BAKIYE_KONT", StopNotice::Omit, false, {stop}},
        {"STK_BAKIYE_UYAR", StopNotice::Add, true, {warn}},
        {"STK_ASGARI", StopNotice::Add, true, {warn}},
        {"STK_REZERVE", StopNotice::Add, true, {}}, // reservations alone check nothing
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.on);
        setParameter(QLatin1String(c.on), QStringLiteral("E"));
        // 5 x 12 = 60 against the 50 on the shelf leaves -10. S1's critical level is 0, yet
        // STK_ASGARI reports the negative balance here and not the critical level.
        EXPECT_EQ(check(5, 12, 0, c.notice), c.result);
        EXPECT_EQ(shownTexts(), c.shown);
        // What the shelf holds may go out.
        EXPECT_TRUE(check(50, 1));
        EXPECT_EQ(shownTexts(), QStringList());
        // Without this reset the stop parameter from the first cases would still be on and would
        // refuse the cases that should only warn.
        setParameter(QLatin1String(c.on), QStringLiteral("H"));
    }
}

TEST_P(StockBalance, TheStopModeWinsAndNeverWarnsOfTheCriticalLevel)
{
    // With 50 on the shelf, a critical level of 45 leaves room for 5 pieces before the warning
    // starts.
    stock(S1, QString(), 45);
    setParameter(QStringLiteral("STK_ASGARI"), QStringLiteral("E"));
    EXPECT_TRUE(check(2, 5)); // 40 left
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Stok Kod: S1\r\n\r\n kritik stok seviyesi altında.")});
    EXPECT_TRUE(check(1, 5)); // 45 left: not below
    EXPECT_EQ(shownTexts(), QStringList());

    // STK_ASGARI stays on, so the same 40 left that warned above now passes silently because the
    // stop mode takes precedence.
    setParameter(QStringLiteral("STK_BAKIYE_KONT"), QStringLiteral("E"));
    EXPECT_TRUE(check(2, 5));
    EXPECT_EQ(shownTexts(), QStringList());
    // 51 out of 50 leaves -1, which shows that the stop mode still refuses while the critical
    // level is ignored.
    EXPECT_FALSE(check(51, 1));
    EXPECT_EQ(shownTexts().size(), 1);
}

TEST_P(StockBalance, TheLinesOwnMovementAndTheReservationsCount)
{
    setParameter(QStringLiteral("STK_BAKIYE_KONT"), QStringLiteral("E"));
    // Saved before as REFNO 7 (10 out): without it the shelf holds 60.
    EXPECT_TRUE(check(60, 1, 7));
    // The limit is 50 plus the 10 of the line's own stored movement, so 60 passes and 61 is one
    // too many.
    EXPECT_FALSE(check(61, 1, 7));
    // A new line is balanced against every movement.
    EXPECT_FALSE(check(60, 1, 0));
    // Drops the texts of the two refusals above, so that the count at the end covers the
    // reservation part alone.
    shownTexts();

    // Reserves 15 and gives a balance of 0. Since 35 may still go out below, the check takes the
    // balance from the shelf's movements and only the reservation from this row.
    stockState(S1, 15, 0);
    EXPECT_TRUE(check(40, 1)); // reservations not asked for
    setParameter(QStringLiteral("STK_REZERVE"), QStringLiteral("E"));
    // 50 on the shelf less 15 reserved leaves exactly 35; 36 is refused.
    EXPECT_TRUE(check(35, 1));
    EXPECT_FALSE(check(36, 1));
    EXPECT_EQ(shownTexts().size(), 1);
}

TEST_P(StockBalance, IncomingLinesServiceItemsAndEmptyShelvesPassAsTheyShould)
{
    setParameter(QStringLiteral("STK_BAKIYE_KONT"), QStringLiteral("E"));
    // 1000 is far beyond the balance, but direction "G" brings stock in and so is not held against
    // it.
    EXPECT_TRUE(StokBakiyeKontrol(session(), S1, QStringLiteral("D1"), QStringLiteral("R1"), 0, 1000, 1, QStringLiteral("G"),
                                  StopNotice::Add));
    // The movement without a shelf counts for the empty shelf only.
    EXPECT_TRUE(check(100, 1, 0, StopNotice::Add, QString()));
    // An empty shelf argument matches the row whose shelf is NULL. That row holds 100, so 101
    // fails, and the stock on R1 and R2 is not added to it.
    EXPECT_FALSE(check(101, 1, 0, StopNotice::Add, QString()));
    // A shelf without movements holds nothing.
    EXPECT_FALSE(check(1, 1, 0, StopNotice::Add, QStringLiteral("R9")));
    EXPECT_EQ(shownTexts().size(), 2);

    // Type "H" exempts the item: 1000 out of 50 passes without a text although the stop and
    // minimum parameters are both on and the critical level is 1000.
    stock(S1, QStringLiteral("H"), 1000);
    setParameter(QStringLiteral("STK_ASGARI"), QStringLiteral("E"));
    EXPECT_TRUE(check(1000, 1));
    EXPECT_EQ(shownTexts(), QStringList());
}

/// S1 has a balance of 100; the other open, reserved lines of received
/// orders still have to deliver 20 of it. Unit "KOLI" is 10 pieces.
class OrderReservation : public StockChecks
{
protected:
    // Sets a balance of 100 with 0 reserved in the stock state, so the 20 held back can come only
    // from the order lines below.
    void SetUp() override
    {
        StockChecks::SetUp();
        if (IsSkipped())
            return;
        stockState(S1, 0, 100);
        db().exec(QStringLiteral("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('S1', 'KOLI', 10)"));
        const struct
        {
            double siphNo;
            const char *kind;
            double quantity, factor;
            QVariant delivered;
            const char *reserved;
            QVariant closed;
        } lines[] = {
            {1, "Alınan", 10, 2, 3, "E", QStringLiteral("H")}, // 14 still to deliver
            {2, "Alınan", 50, 1, 0, "E", QStringLiteral("E")},  // closed
            {3, "Alınan", 50, 1, 0, "H", QStringLiteral("H")},  // not reserved
            {4, "Verilen", 50, 1, 0, "E", QStringLiteral("H")}, // a supplier's order
            {5, "Alınan", 6, 1, QVariant(), "E", QVariant()},   // 6
        };
        for (const auto &l : lines)
            db().exec(QStringLiteral("INSERT INTO SIPH (SIPHNO, FISTURU, STOKKOD, MIKTAR, BCARPAN, TESLIMEDILEN, REZERVE, KAPALI) "
                                     "VALUES (:N, :F, 'S1', :M, :B, :T, :R, :K)"),
                      {{QStringLiteral("N"), l.siphNo},
                       {QStringLiteral("F"), QString::fromUtf8(l.kind)},
                       {QStringLiteral("M"), l.quantity},
                       {QStringLiteral("B"), l.factor},
                       {QStringLiteral("T"), l.delivered},
                       {QStringLiteral("R"), QLatin1String(l.reserved)},
                       {QStringLiteral("K"), l.closed}});
    }

    // `previous` is the quantity the line had when last saved, and siphNo is 0 for a new line. The
    // quantity is in `unit`, which the check converts through STOKBIRIM.
    bool check(double siphNo, double quantity, double previous, const char *unit, StopNotice notice = StopNotice::Add,
               const QString &kind = QStringLiteral("Alınan"))
    {
        return SiparisRezerveKontrol(session(), S1, QString(), siphNo, quantity, previous, QLatin1String(unit), kind, notice);
    }
};

TEST_P(OrderReservation, ALineMayTakeWhatTheOtherReservationsLeave)
{
    const QString stop = QStringLiteral("Stok Kod: S1\r\nEksi bakiye verir.");
    const struct
    {
        // This parameter holds a mode text and not the "E" or "H" of the other switches.
        const char *mode;
        StopNotice notice;
        bool result;
        QString shown;
    } cases[] = {
        {"İşlemi durdur", StopNotice::Add, false, stop + QStringLiteral("\r\nİşlem tamamlanamadı.")},
        {"İşlemi durdur", StopNotice::Omit, false, stop},
        {"Kullanıcıyı uyar", StopNotice::Add, true, QStringLiteral("Stok Kod: S1\r\n\r\nEksi bakiye verir.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        setParameter(QStringLiteral("SIP_REZERVE"), QString::fromUtf8(c.mode));
        // 8 KOLI are 80 pieces, exactly what 100 less the 20 reserved leaves, so nothing is shown.
        EXPECT_TRUE(check(0, 8, 0, "KOLI", c.notice)); // 80 of the free 80
        EXPECT_EQ(shownTexts(), QStringList());
        // ADET has no row in STOKBIRIM, so 81 stays 81 and exceeds the free 80 by one.
        EXPECT_EQ(check(0, 81, 0, "ADET", c.notice), c.result); // a unit without a factor counts 1
        EXPECT_EQ(shownTexts(), QStringList{c.shown});
    }
}

TEST_P(OrderReservation, ASavedLineGivesItsOwnQuantityBack)
{
    setParameter(QStringLiteral("SIP_REZERVE"), QStringLiteral("İşlemi durdur"));
    // Line 5 re-saved: the others hold 14, so 86 are free besides its own 6.
    EXPECT_TRUE(check(5, 6, 6, "ADET"));
    // The line's own row is left out of the reservations and its earlier 6 are added back: 100 -
    // 14 + 6 = 92, so 93 is refused.
    EXPECT_TRUE(check(5, 92, 6, "ADET"));
    EXPECT_FALSE(check(5, 93, 6, "ADET"));
    EXPECT_EQ(shownTexts().size(), 1);
}

TEST_P(OrderReservation, TheCriticalLevelWarnsOnlyChecksOfReceivedOrdersRun)
{
    // A single piece is enough to fall below this level: 100 - 20 - 1 = 79, under 85.
    stock(S1, QString(), 85);
    // Both modes give the critical level warning and let the line pass, unlike the shelf check,
    // where the stop mode silences it.
    for (const char *mode : {"Kullanıcıyı uyar", "İşlemi durdur"}) {
        setParameter(QStringLiteral("SIP_REZERVE"), QString::fromUtf8(mode));
        EXPECT_TRUE(check(0, 1, 0, "ADET"));
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Stok Kod: S1\r\n\r\n kritik stok seviyesi altında.")});
    }
    // The loop leaves the stop mode on, so this passes because of the order kind alone.
    EXPECT_TRUE(check(0, 1000, 0, "ADET", StopNotice::Add, QStringLiteral("Verilen")));
    // "E" is neither of the two mode texts, so the check does not run, even for 1000 pieces.
    setParameter(QStringLiteral("SIP_REZERVE"), QStringLiteral("E"));
    EXPECT_TRUE(check(0, 1000, 0, "ADET"));
    setParameter(QStringLiteral("SIP_REZERVE"), QStringLiteral("İşlemi durdur"));
    // The stop mode is on again, so it is type "H" that lets the 1000 through.
    stock(S1, QStringLiteral("H"), 85);
    EXPECT_TRUE(check(0, 1000, 0, "ADET"));
    EXPECT_EQ(shownTexts(), QStringList());
}

TEST_P(StockChecks, AnOrderIsDeliveredOnlyWithEveryLineReserved)
{
    MemoryDataset lines;
    lines.addField(QStringLiteral("FISTURU"), FieldType::Text, 20);
    lines.addField(QStringLiteral("REZERVE"), FieldType::Text, 1);
    lines.open();
    // Replaces all rows with one per entry of `reserved`, each of the given kind.
    const auto fill = [&](const QString &kind, const QStringList &reserved) {
        while (!lines.isEmpty())
            lines.deleteRecord();
        for (const QString &r : reserved) {
            lines.append();
            lines.fieldByName(QStringLiteral("FISTURU")).setValue(kind);
            lines.fieldByName(QStringLiteral("REZERVE")).setValue(r);
            lines.post();
        }
        // Appending leaves the cursor on the last row. Starting from the first makes the record
        // number checked afterwards the result of the check and not of the filling.
        lines.first();
    };

    fill(QStringLiteral("Alınan"), {"E", "E", "H", ""});
    EXPECT_TRUE(RezerveKontrol(session(), lines)); // SIP_RZVGECIS off
    setParameter(QStringLiteral("SIP_RZVGECIS"), QStringLiteral("E"));
    EXPECT_FALSE(RezerveKontrol(session(), lines));
    // The cursor stays on the first unreserved row, the third, so the user can see which line
    // blocks the delivery. The fourth, with a blank flag, is not reached.
    EXPECT_EQ(lines.recNo(), 3);
    // The controls must be enabled again on the refusing path too, or views bound to the dataset
    // would stop updating.
    EXPECT_FALSE(lines.controlsDisabled());
    EXPECT_EQ(shownTexts(), QStringList{vexa::stock::messages::NotReserved});

    fill(QStringLiteral("Alınan"), {"E", "E"});
    EXPECT_TRUE(RezerveKontrol(session(), lines));
    EXPECT_FALSE(lines.controlsDisabled());
    // An unreserved line of a supplier's order passes even with the parameter on.
    fill(QStringLiteral("Verilen"), {"H"});
    EXPECT_TRUE(RezerveKontrol(session(), lines));
    EXPECT_EQ(shownTexts(), QStringList());
}

TEST_P(StockChecks, ALotBalanceCountsUpToTheDocumentDayAndBeforeTheLine)
{
    using vexa::platform::civilDateTime;
    const QDate day(2024, 3, 5);
    move({1, "D1", "R1", "G", 10, 1, civilDateTime(QDate(2024, 3, 1)), "Alış", "L1"});
    move({5, "D1", "R1", "C", 2, 2, civilDateTime(day), "Satış", "L1"});
    // Stamped 14:30 while the document day has no time; it still has to count, so the cut-off is
    // the end of the day and not midnight.
    move({6, "D1", "R1", "G", 2, 1, civilDateTime(day, QTime(14, 30)), "Sayım", "L1"});
    move({9, "D1", "R1", "C", 3, 1, civilDateTime(day), "Satış", "L1"});      // later on the day
    move({2, "D1", "R1", "G", 100, 1, civilDateTime(QDate(2024, 3, 6)), "Alış", "L1"}); // after the day
    move({3, "D1", "R1", "G", 100, 1, civilDateTime(QDate(2024, 3, 1)), "Alış", "L1", "", "S2"});
    move({4, "D1", "R1", "G", 100, 1, civilDateTime(QDate(2024, 3, 1)), "Sayım", "L3"});

    setParameter(QStringLiteral("STK_LOTKNT"), QStringLiteral("Lot bakiye"));
    const QString sale = QStringLiteral("Satış");
    const QString shortOfLot = QStringLiteral("L1 nolu lot için yeterli stok bakiyesi yoktur");
    const struct
    {
        double quantity;
        double refNo;
        bool result;
    } cases[] = {
        {8, 7, true}, // 10 - 4 + 2 before line 7
        {9, 7, false},
        {5, 0, true}, // a new line: every movement up to the day
        {6, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(LotKontrol(session(), sale, QStringLiteral("L1"), S1, day, c.quantity, c.refNo), c.result);
        EXPECT_EQ(shownTexts(), c.result ? QStringList() : QStringList{shortOfLot});
    }

    // This mode asks only whether the lot was ever received, so 1000 passes although the balance
    // is far lower.
    setParameter(QStringLiteral("STK_LOTKNT"), QStringLiteral("Lot kontrol"));
    EXPECT_TRUE(LotKontrol(session(), sale, QStringLiteral("L1"), S1, day, 1000, 0));
    EXPECT_FALSE(LotKontrol(session(), sale, QStringLiteral("L3"), S1, day, 1, 0)); // counted in, never bought
    EXPECT_FALSE(LotKontrol(session(), sale, QStringLiteral("L2"), S1, day, 1, 0));
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("L3 nolu lot stok hareketlerde girişi bulunamadı"),
                                         QStringLiteral("L2 nolu lot stok hareketlerde girişi bulunamadı")}));

    // A blank lot and a purchase pass; so does every other parameter value.
    EXPECT_TRUE(LotKontrol(session(), sale, QStringLiteral("  "), S1, day, 1, 0));
    // A purchase may introduce a lot that has no movements yet; the same lot was refused for a
    // sale just above.
    EXPECT_TRUE(LotKontrol(session(), QStringLiteral("Alış"), QStringLiteral("L2"), S1, day, 1, 0));
    setParameter(QStringLiteral("STK_LOTKNT"), QStringLiteral("E"));
    EXPECT_TRUE(LotKontrol(session(), sale, QStringLiteral("L2"), S1, day, 1, 0));
    EXPECT_EQ(shownTexts(), QStringList());
}

TEST_P(StockChecks, AContainerMustHaveBeenReceivedForTheStock)
{
    move({1, "D1", "R1", "G", 1, 1, vexa::platform::civilDateTime(QDate(2024, 3, 1)), "Alış", "", "K1"});
    // K2 came in through a count and not a purchase, which is not accepted as a receipt.
    move({2, "D1", "R1", "G", 1, 1, vexa::platform::civilDateTime(QDate(2024, 3, 1)), "Sayım", "", "K2"});
    EXPECT_TRUE(KonteynerKontrol(session(), QStringLiteral("K1"), S1));
    EXPECT_TRUE(KonteynerKontrol(session(), QStringLiteral(" "), S1));
    EXPECT_EQ(shownTexts(), QStringList());
    // K1 was received for S1 only, so the pair of container and stock code has to match.
    EXPECT_FALSE(KonteynerKontrol(session(), QStringLiteral("K1"), QStringLiteral("S2")));
    EXPECT_FALSE(KonteynerKontrol(session(), QStringLiteral("K2"), S1));
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("Konteyner: K1\r\n\r\nStok Kod: S2 kart bilgisi bulunamadı"),
                                         QStringLiteral("Konteyner: K2\r\n\r\nStok Kod: S1 kart bilgisi bulunamadı")}));
}

TEST_P(StockChecks, ASerialTrackedLineNeedsItsSerialNumbers)
{
    MemoryDataset serials;
    serials.addField(QStringLiteral("STHARREFNO"), FieldType::Float);
    serials.open();
    for (double refNo : {4.0, 8.0}) {
        serials.append();
        serials.fieldByName(QStringLiteral("STHARREFNO")).setValue(refNo);
        serials.post();
    }
    const QString missing = QStringLiteral("Stok Kod: S1\r\n\r\nSerino girilmemiş.");
    const struct
    {
        // A QVariant, so that a case can store NULL. "1" warns and passes, "2" refuses, and other
        // values check nothing; the " 2" case shows that surrounding blanks are ignored.
        QVariant serinoknt;
        double line;
        bool result;
        QStringList shown;
    } cases[] = {
        {QStringLiteral("2"), 8, true, {}},
        {QStringLiteral("1"), 5, true, {missing}},
        {QStringLiteral(" 2"), 5, false, {missing + QStringLiteral("\r\n\r\nİşlem tamamlanamadı.")}},
        {QStringLiteral("3"), 5, true, {}},
        {QStringLiteral("x"), 5, true, {}},
        {QVariant(), 5, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serinoknt.toString().toStdString());
        stock(S1, QString(), 0, c.serinoknt);
        // The check can move the cursor, so each case starts from the same row.
        serials.first();
        EXPECT_EQ(SeriNoKontrol(session(), S1, serials, c.line), c.result);
        EXPECT_EQ(shownTexts(), c.shown);
    }
    stock(S1, QString(), 0, QStringLiteral("2"));
    ASSERT_TRUE(SeriNoKontrol(session(), S1, serials, 8));
    // A successful check leaves the cursor on the line's serial row, here the second, the one for
    // 8.
    EXPECT_EQ(serials.recNo(), 2);
}

// A TEST_P suite runs only once it is instantiated, and a derived fixture does not take over its
// base's tests, so a new fixture needs its own line here.
VEXA_INSTANTIATE_BACKENDS(StockChecks);
VEXA_INSTANTIATE_BACKENDS(StockBalance);
VEXA_INSTANTIATE_BACKENDS(OrderReservation);

} // namespace
