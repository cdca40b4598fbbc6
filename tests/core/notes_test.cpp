/*
 * Exercises notes kept as numbered lines in a database. Splitting text and numbering lines are
 * tested alone first; replacing, reading and counting then run against a session's database. The
 * owner decides where a note goes: one without a SISNO has its lines in NOTYAZ under YAZIKODU, one
 * with a SISNO in NOTYAZT. Replacing works on the whole note, so the tests store one, store
 * another over it and compare what is left.
 */
#include "core/notes/notes.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

using namespace vexa::core;

// Three digits are a minimum, not a limit: 7 gives "007" while 1000 keeps its four digits. From
// there on text order and numeric order of the numbers differ.
TEST(NoteLines, LineNumbersArePaddedToThreeDigitsOnly)
{
    const struct
    {
        int index;
        const char *notno;
    } cases[] = {{0, "000"}, {7, "007"}, {11, "011"}, {999, "999"}, {1000, "1000"}, {12345, "12345"}};
    for (const auto &c : cases)
        EXPECT_EQ(noteLineNumber(c.index), QLatin1String(c.notno));
}

// A break closes a line and does not open another, so "bir\n" is one line and "bir\n\n" is two,
// the second empty. Empty text has no lines, yet a lone break has one empty line.
TEST(NoteLines, AFinalLineBreakEndsTheLastLine)
{
    const struct
    {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"bir", {"bir"}},
        {"bir\n", {"bir"}},
        {"bir\n\n", {"bir", ""}},
        {"bir\n\niki", {"bir", "", "iki"}},
        {"\niki", {"", "iki"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(noteLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

// Reads the tables directly beside the functions under test, so a wrong number or column shows
// even where readNote would give the right text back.
class Notes : public vexa::testing::SessionTest
{
protected:
    /// The rows of `table` as "NOTNO|YAZI|AKTAR|AKTAR2" under `where`, in
    /// NOTNO order.
    QStringList rows(const QString &table, const QString &where, const vexa::platform::SqlParams &params)
    {
        // Table and condition are pasted into the SQL, so values have to come through the bound
        // parameters. Sorting by length first puts "999" before "1000", which text order alone
        // would reverse.
        vexa::platform::Query q(db(), QStringLiteral("SELECT NOTNO, YAZI, AKTAR, AKTAR2 FROM %1 WHERE %2 "
                                                     "ORDER BY LENGTH(NOTNO), NOTNO")
                                          .arg(table, where));
        q.exec(params);
        QStringList result;
        while (q.next()) {
            QStringList cells;
            for (const char *column : {"NOTNO", "YAZI", "AKTAR", "AKTAR2"}) {
                const QVariant v = q.value(QLatin1String(column));
                // NULL is spelled out to keep it apart from empty text: an expected "000|bir||"
                // fails if a transfer mark is NULL.
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }

    QStringList recordRows(const QString &yaziKodu)
    {
        return rows(QStringLiteral("NOTYAZ"), QStringLiteral("YAZIKODU = :K"), {{QStringLiteral("K"), yaziKodu}});
    }

    static QStringList numbered(int count, const QString &prefix)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << prefix + QString::number(i);
        return lines;
    }

    // Both codes end in 000123 and differ only in their prefix, so a lookup that ignored the
    // prefix would mix the two notes.
    const NoteOwner quotation{QStringLiteral("TEKLIF~000123"), QString()};
    const NoteOwner order{QStringLiteral("SIPARIS~000123"), QString()};
};

TEST_P(Notes, TwelveLinesAreStoredAsLines000To011WithEmptyTransferMarks)
{
    QStringList lines = numbered(12, QStringLiteral("satır "));
    // An empty line and one of blanks only, both in the middle: each must keep its number and be
    // stored as empty text, or the lines after them would move up.
    lines[4] = QString();
    lines[5] = QStringLiteral("   ");
    replaceNote(session(), quotation, lines);

    QStringList expected;
    for (int i = 0; i < 12; ++i)
        expected << QStringLiteral("%1|%2||").arg(noteLineNumber(i), i == 4 || i == 5 ? QString() : lines[i]);
    EXPECT_EQ(recordRows(quotation.yaziKodu), expected);
    EXPECT_EQ(countNoteLines(session(), quotation), 12);
    lines[5] = QString(); // stored texts keep no trailing blanks
    EXPECT_EQ(readNote(session(), quotation), lines);
}

TEST_P(Notes, SavingAgainReplacesTheLinesAndAnEmptyNoteLeavesNone)
{
    replaceNote(session(), quotation, numbered(5, QStringLiteral("eski ")));
    replaceNote(session(), order, {QStringLiteral("sipariş notu")});

    replaceNote(session(), quotation, {QStringLiteral("yeni")});
    EXPECT_EQ(readNote(session(), quotation), QStringList{QStringLiteral("yeni")});

    // An empty list removes the rows and stores no empty line in their place, hence a count of 0.
    // The note of the other owner shows that the removal stays within one YAZIKODU.
    replaceNote(session(), quotation, {});
    EXPECT_EQ(countNoteLines(session(), quotation), 0);
    EXPECT_TRUE(readNote(session(), quotation).isEmpty());
    EXPECT_EQ(readNote(session(), order), QStringList{QStringLiteral("sipariş notu")}) << "another record's note";
}

TEST_P(Notes, ADeviceNoteIsKeptBySisNoAloneUnderItsAccountCode)
{
    // Three owners share the account code 120.01, so selecting by YAZIKODU would touch the notes
    // of the others.
    const NoteOwner device{QStringLiteral("120.01"), QStringLiteral("S-1")};
    const NoteOwner sameAccount{QStringLiteral("120.01"), QStringLiteral("S-2")};
    const NoteOwner account{QStringLiteral("120.01"), QString()};
    replaceNote(session(), account, {QStringLiteral("cari notu")});
    replaceNote(session(), sameAccount, {QStringLiteral("ikinci cihaz")});

    replaceNote(session(), device, {QStringLiteral("bir"), QStringLiteral("iki")});
    EXPECT_EQ(rows(QStringLiteral("NOTYAZT"), QStringLiteral("SISNO = :S AND YAZIKODU = :K"),
                   {{QStringLiteral("S"), device.sisNo}, {QStringLiteral("K"), device.yaziKodu}}),
              (QStringList{QStringLiteral("000|bir||"), QStringLiteral("001|iki||")}));
    // The device card may not know the account any more: SISNO alone selects.
    const NoteOwner byDeviceOnly{QString(), device.sisNo};
    EXPECT_EQ(readNote(session(), byDeviceOnly), (QStringList{QStringLiteral("bir"), QStringLiteral("iki")}));
    // Clearing through the owner without an account must remove rows that were stored with one;
    // the count then asks with the full owner.
    replaceNote(session(), byDeviceOnly, {});
    EXPECT_EQ(countNoteLines(session(), device), 0);

    EXPECT_EQ(readNote(session(), sameAccount), QStringList{QStringLiteral("ikinci cihaz")});
    EXPECT_EQ(readNote(session(), account), QStringList{QStringLiteral("cari notu")});
}

TEST_P(Notes, LinesComeBackInNumericOrderPastLine999)
{
    // The lines run from 000 to 1002. In plain text order "1000" would come between "100" and
    // "101", so this list comes back intact only if the reading sorts by number.
    const QStringList lines = numbered(1003, QStringLiteral("L"));
    replaceNote(session(), quotation, lines);
    EXPECT_EQ(readNote(session(), quotation), lines);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT YAZI FROM NOTYAZ WHERE NOTNO = '1000'")).toString(),
              QStringLiteral("L1000"));
}

TEST_P(Notes, AFailedLineKeepsTheOldNote)
{
    // NOTYAZ anew, refusing the eighth line.
    db().exec(QStringLiteral("DROP TABLE NOTYAZ"));
    const vexa::platform::SqlDialect &d = db().dialect();
    // The CHECK refuses number 007, so notes of up to seven lines fit (000 to 006) and a longer
    // one fails partway. %4 serves both transfer columns.
    db().exec(QStringLiteral("CREATE TABLE NOTYAZ (YAZIKODU %1 NOT NULL, NOTNO %2 NOT NULL, YAZI %3, AKTAR %4, "
                             "AKTAR2 %4, PRIMARY KEY (YAZIKODU, NOTNO), CHECK (NOTNO <> '007'))")
                  .arg(d.columnType(QLatin1Char('V'), 100), d.columnType(QLatin1Char('V'), 10),
                       d.columnType(QLatin1Char('T'), 16), d.columnType(QLatin1Char('V'), 1)));
    const QStringList old = numbered(3, QStringLiteral("eski "));
    replaceNote(session(), quotation, old);

    EXPECT_THROW(replaceNote(session(), quotation, numbered(10, QStringLiteral("yeni "))), vexa::platform::DbError);
    // Depth 0 means that the failed call left no transaction open, and the old lines being
    // readable means that its partial work was undone.
    EXPECT_EQ(session().DBConn.transactionDepth(), 0);
    EXPECT_EQ(readNote(session(), quotation), old);
    // Seven lines end at 006, the last number before the refused one.
    replaceNote(session(), quotation, numbered(7, QStringLiteral("yeni ")));
    EXPECT_EQ(countNoteLines(session(), quotation), 7) << "the connection is usable after the failure";
}

// TEST_P bodies run only for the parameters a suite is instantiated with; without this line none
// of the Notes tests would run.
VEXA_INSTANTIATE_BACKENDS(Notes);
