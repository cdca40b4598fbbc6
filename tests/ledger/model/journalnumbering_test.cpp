// The journal numbering on both backends: the order within a year, a run
// that renumbers the year after its range, the refused ranges, a failure
// that keeps every number, and two workstations numbering one year at once.
#include "ledger/books/journalnumbering.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "tests/schema/refusedrows.h"

#include <gtest/gtest.h>

#include <future>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::numberJournal;

namespace {

// The tests fill MHFISM through voucher() and read it back through numbers(), so the numbering run
// itself is the code under test between the two. Rows go in by plain SQL, which lets a test choose
// keys, dates and existing numbers freely.
class JournalNumbering : public vexa::testing::SessionTest
{
protected:
    // Without a number the column gets a NULL that still carries the Double type, so an unnumbered
    // voucher stays apart from one numbered 0. The time part of the date is left null.
    void voucher(double fisNo, const QDate &date, const QString &kind = u"54"_s, const QVariant &number = QVariant())
    {
        db().exec(u"INSERT INTO MHFISM (FISNO, TARIH, FISTURU, YEVMIYENO) VALUES (:FISNO, :TARIH, :FISTURU, :YEVMIYENO)"_s,
                  {{u"FISNO"_s, fisNo},
                   {u"TARIH"_s, QDateTime(date, QTime())},
                   {u"FISTURU"_s, kind},
                   {u"YEVMIYENO"_s, number.isValid() ? number : QVariant(QMetaType(QMetaType::Double))}});
    }

    /// "FISNO:YEVMIYENO" of every voucher in FISNO order, "-" for none.
    QStringList numbers()
    {
        platform::Query q(db(), u"SELECT FISNO, YEVMIYENO FROM MHFISM ORDER BY FISNO"_s);
        q.exec();
        QStringList out;
        // The null test reads column 1, the second one selected, so YEVMIYENO must keep its place
        // in the SELECT. An unnumbered voucher 8 gives "8:-", and one numbered 5 gives "8:5".
        while (q.next())
            out << QString::number(q.integer(u"FISNO"_s)) + u':'
                       + (q.value(1).isNull() ? u"-"_s : QString::number(q.integer(u"YEVMIYENO"_s)));
        return out;
    }
};

TEST_P(JournalNumbering, ARunNumbersItsRangeByDateThenVoucherKeyWhateverTheKind)
{
    // With no numbered voucher in the year, the start falls back to 1 January of the year asked
    // for, not to the date passed in, and the last number is 0.
    const ledger::JournalNumberStart empty = ledger::journalNumberStart(db(), QDate(2024, 3, 1));
    EXPECT_EQ(empty.lastDate, QDate(2024, 1, 1));
    EXPECT_EQ(empty.lastNumber, 0);
    EXPECT_EQ(empty.firstNumber(), 1);

    // Keys, dates and insertion order disagree on purpose. Voucher 4 of 9 January gets 1, vouchers
    // 3 and 5 share 10 January and get 2 and 3 by key, voucher 6 gets 4 and voucher 7 gets 5.
    voucher(5, QDate(2024, 1, 10));
    voucher(3, QDate(2024, 1, 10));
    voucher(4, QDate(2024, 1, 9));
    voucher(6, QDate(2024, 1, 11), u"55"_s);
    voucher(7, QDate(2024, 1, 31));
    voucher(8, QDate(2024, 2, 1));
    const ledger::JournalNumbering run = numberJournal(db(), QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(numbers(), (QStringList{u"3:2"_s, u"4:1"_s, u"5:3"_s, u"6:4"_s, u"7:5"_s, u"8:-"_s}))
        << "one date in key order, a special voucher numbered too, the range's last day included";
    EXPECT_EQ(run.first, 1);
    EXPECT_EQ(run.last, 5);
    // Voucher 8 lies after the range but carries no number yet, so the run neither numbers nor
    // counts it. Only later vouchers that already have a number are moved on.
    EXPECT_EQ(run.following, 0);

    const ledger::JournalNumberStart next = ledger::journalNumberStart(db(), QDate(2024, 2, 1));
    EXPECT_EQ(next.lastDate, QDate(2024, 1, 31));
    EXPECT_EQ(next.firstNumber(), 6);
    EXPECT_EQ(numberJournal(db(), QDate(2024, 1, 1), QDate(2024, 1, 31)).first, 1) << "a new run over it starts it again";
    EXPECT_EQ(numbers().at(0), u"3:2"_s);
}

TEST_P(JournalNumbering, ARunInTheMiddleOfTheYearRenumbersTheYearAfterItWithoutAGapOrADouble)
{
    // Vouchers 1 and 8 stand on the two sides of 2024 with numbers of their own. They show that a
    // run neither continues from the year before nor renumbers the year after.
    voucher(1, QDate(2023, 12, 31), u"54"_s, 77);
    voucher(2, QDate(2024, 1, 5));
    voucher(3, QDate(2024, 1, 20));
    voucher(4, QDate(2024, 2, 2));
    voucher(5, QDate(2024, 2, 9));
    voucher(6, QDate(2024, 3, 3));
    voucher(7, QDate(2024, 3, 8));
    voucher(8, QDate(2025, 1, 2), u"54"_s, 1);
    numberJournal(db(), QDate(2024, 1, 1), QDate(2024, 1, 31));
    const ledger::JournalNumbering march = numberJournal(db(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(march.first, 3) << "after January's last number, February having none";
    EXPECT_EQ(numbers(), (QStringList{u"1:77"_s, u"2:1"_s, u"3:2"_s, u"4:-"_s, u"5:-"_s, u"6:3"_s, u"7:4"_s, u"8:1"_s}));

    // February takes 3 and 4, the numbers March held until now, so March has to move on to 5 and
    // 6. Those two moved vouchers are what `following` counts.
    const ledger::JournalNumbering february = numberJournal(db(), QDate(2024, 2, 1), QDate(2024, 2, 29));
    EXPECT_EQ(numbers(), (QStringList{u"1:77"_s, u"2:1"_s, u"3:2"_s, u"4:3"_s, u"5:4"_s, u"6:5"_s, u"7:6"_s, u"8:1"_s}))
        << "March follows February; the years before and after keep theirs";
    EXPECT_EQ(february.last, 4);
    EXPECT_EQ(february.following, 2);

    // A voucher entered later in January keeps the year in order once January runs again.
    voucher(9, QDate(2024, 1, 25));
    numberJournal(db(), QDate(2024, 1, 1), QDate(2024, 1, 31));
    // Voucher 9 of 25 January comes after voucher 3 of 20 January and takes 3 in spite of its
    // highest key. The numbered vouchers 4 to 7 each move on by one.
    EXPECT_EQ(numbers(), (QStringList{u"1:77"_s, u"2:1"_s, u"3:2"_s, u"4:4"_s, u"5:5"_s, u"6:6"_s, u"7:7"_s, u"8:1"_s, u"9:3"_s}));
}

TEST_P(JournalNumbering, ARefusedRangeOrAFailureHalfWayLeavesEveryNumber)
{
    voucher(2, QDate(2024, 1, 5));
    voucher(3, QDate(2024, 2, 20));
    voucher(4, QDate(2024, 3, 2));
    voucher(5, QDate(2024, 3, 9));
    numberJournal(db(), QDate(2024, 1, 1), QDate(2024, 12, 31));
    const QStringList before = numbers();
    ASSERT_EQ(before, (QStringList{u"2:1"_s, u"3:2"_s, u"4:3"_s, u"5:4"_s}));

    // The first two ranges cross a year's end, one at each side of 2024. The others have their
    // ends reversed or one end null, and each kind has a refusal text of its own.
    const struct
    {
        QDate from;
        QDate to;
        const char16_t *refusal;
    } refused[] = {
        {QDate(2023, 12, 1), QDate(2024, 1, 31), ledger::JournalRangeTwoYears},
        {QDate(2024, 1, 1), QDate(2025, 12, 31), ledger::JournalRangeTwoYears},
        {QDate(2024, 3, 1), QDate(2024, 2, 1), ledger::JournalRangeReversed},
        {QDate(), QDate(2024, 2, 1), ledger::JournalRangeMissing},
        {QDate(2024, 3, 1), QDate(), ledger::JournalRangeMissing},
    };
    // The numbers are read again after every refusal, so a range that was partly numbered before
    // being refused would show up at the case that caused it.
    for (const auto &c : refused) {
        try {
            numberJournal(db(), c.from, c.to);
            ADD_FAILURE() << "numbered " << qPrintable(c.from.toString()) << " to " << qPrintable(c.to.toString());
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), QString::fromUtf16(c.refusal));
        }
        EXPECT_EQ(numbers(), before);
    }

    // A voucher entered in January moves every later one on; the last of them is refused.
    voucher(6, QDate(2024, 1, 9));
    // Voucher 6 takes 2, which moves vouchers 3, 4 and 5 on to 3, 4 and 5. Only voucher 5 meets
    // the refused value, so the run has valid changes to undo when the database throws.
    vexa::testing::refuseRows(db(), u"MHFISM"_s, u"YEVMIYENO"_s, u"%1 = 5"_s, true);
    EXPECT_THROW(numberJournal(db(), QDate(2024, 1, 1), QDate(2024, 1, 31)), platform::DbError);
    EXPECT_EQ(numbers(), before + QStringList{u"6:-"_s});
}

// Another workstation numbers February while January's run is not yet
// committed: it waits for that run and goes on from its last number.
TEST_P(JournalNumbering, ASecondWorkstationNumberingTheSameYearWaitsForTheFirstAndFollowsIt)
{
    if (!isPostgres())
        GTEST_SKIP() << "a writing transaction on SQLite holds the whole file";
    // Each month has one voucher a day from the 1st to the 20th, so January should end at 20 and
    // February at 40. Voucher 3000 gives the run over 2025 something to number.
    constexpr int PerMonth = 20;
    for (int i = 0; i < PerMonth; ++i) {
        voucher(1000 + i, QDate(2024, 1, 1 + i));
        voucher(2000 + i, QDate(2024, 2, 1 + i));
    }
    voucher(3000, QDate(2025, 2, 1));
    const platform::ConnectionSettings settings = firm().settings();
    // Every call opens a connection of its own, as a separate workstation would. The inner lambda
    // copies the settings and dates because it goes on running after this call has returned.
    const auto workstation = [&settings](QDate from, QDate to) {
        return std::async(std::launch::async, [settings, from, to] {
            platform::Database other;
            other.open(settings);
            return numberJournal(other, from, to);
        });
    };
    // The futures are declared outside the block so that they outlive tx. A future from std::async
    // waits for its task when destroyed, and February's task cannot finish while tx is open.
    std::future<ledger::JournalNumbering> february;
    std::future<ledger::JournalNumbering> nextYear;
    {
        platform::Transaction tx(db());
        // This run takes part in the open transaction, so its lock and its new numbers are held
        // until the commit below.
        numberJournal(db(), QDate(2024, 1, 1), QDate(2024, 1, 31));
        february = workstation(QDate(2024, 2, 1), QDate(2024, 2, 29));
        nextYear = workstation(QDate(2025, 1, 1), QDate(2025, 12, 31));
        EXPECT_EQ(nextYear.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "another year has a lock of its own";
        // No result after 400 ms is taken as waiting for the lock. The 2025 run is awaited first,
        // which also gives the February thread time to reach its lock.
        EXPECT_EQ(february.wait_for(std::chrono::milliseconds(400)), std::future_status::timeout);
        tx.commit();
    }
    // The value 21 shows that February read January's committed numbers. Had it gone ahead without
    // waiting, it would have found no number in the year and started at 1.
    EXPECT_EQ(february.get().first, PerMonth + 1);
    EXPECT_EQ(nextYear.get().first, 1);

    platform::Query q(db(), u"SELECT YEVMIYENO FROM MHFISM WHERE TARIH < :NEXTYEAR ORDER BY TARIH, FISNO"_s);
    q.exec({{u"NEXTYEAR"_s, QDateTime(QDate(2025, 1, 1), QTime())}});
    qint64 expected = 1;
    while (q.next())
        ASSERT_EQ(q.integer(u"YEVMIYENO"_s), expected++);
    // The loop alone would pass on an empty result. Ending at 41 proves that all 40 vouchers of
    // 2024 were read, numbered 1 to 40 without a gap.
    EXPECT_EQ(expected, 2 * PerMonth + 1);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(JournalNumbering);
