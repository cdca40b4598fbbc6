/*
 * Checks the history that is kept when records change: copies of table rows in the _LOG tables,
 * and single events in LOGBILGI. The fixture makes a header table, a line table and their history
 * tables, each with the dictionary rows that decide whether a table is logged, who its parent is
 * and what its key is. A test fills them, calls KayitLogla with a condition on the header, and
 * then follows LOGREFNOUST from each copied line to the copied header. Further tests cover notes,
 * lines tied by a registered rule, cached column lists and failures that must leave no rows
 * behind.
 */
#include "core/history/eventlog.h"
#include "core/history/historyrules.h"
#include "core/history/recordhistory.h"
#include "platform/db/civiltime.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "tests/core/sessiontest.h"

using namespace vexa::core;
using vexa::platform::DbError;
using vexa::platform::Query;
using vexa::platform::SqlCondition;

namespace {

// The columns that every history table starts with, written in the form that create() splits. The
// trailing comma and blank matter, because the table's own columns are appended directly.
const QString HistoryPrefix = QStringLiteral("LOGREFNO F 8, LOGREFNOUST F 8, LOGUSER V 10, LOGTARIH D 8, LOGTIP V 1, "
                                             "LOGACIK T 16, ");

/// The tables each test logs, made by the test: a slip header TFIS with its
/// lines TFISH, both marked for history, unless it says otherwise.
class History : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The base set-up may skip the test, and a skip does not stop this function by itself.
        // Without the check the table creation would go on without a usable session.
        if (IsSkipped())
            return;
        // TFIS has EXTRA, which its history lacks, and the history has LOGONLY, which TFIS lacks.
        // Copying must therefore use the columns that both have.
        table(QStringLiteral("TFIS"), QStringLiteral("FISNO F 8, ACIKLAMA V 50, EXTRA V 10"), QStringLiteral("E"), {},
              QStringLiteral("FISNO"));
        historyTable(QStringLiteral("TFIS"), QStringLiteral("FISNO F 8, ACIKLAMA V 50, LOGONLY V 10"));
        // Naming TFIS as the parent is what makes the lines follow their header into the history.
        table(QStringLiteral("TFISH"), QStringLiteral("REFNO F 8, FISNO F 8, STOKKOD V 20"), QStringLiteral("E"),
              QStringLiteral("TFIS"), QStringLiteral("REFNO"));
        historyTable(QStringLiteral("TFISH"), QStringLiteral("REFNO F 8, FISNO F 8, STOKKOD V 20"));
    }

    /// Columns as "NAME TYPE SIZE, …" with the dictionary's type letters.
    void create(const QString &name, const QString &columns)
    {
        // The dialect's drop takes the firm's views over the table with it.
        if (db().dialect().tableExists(db(), name))
            db().exec(db().dialect().dropTableSql(name));
        QStringList defs;
        // The separator is a comma with one blank, and each column has exactly three parts. "FISNO
        // F 8" gives the name FISNO, the type letter F and the size 8; a column with fewer parts
        // would be read past the end.
        for (const QString &column : columns.split(QStringLiteral(", "))) {
            const QStringList p = column.split(QLatin1Char(' '));
            defs << p[0] + QLatin1Char(' ') + db().dialect().columnType(p[1][0], p[2].toInt());
        }
        db().exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, defs.join(QLatin1String(", "))));
    }

    /// A table (made anew) with its dictionary rows: LOGDOSYA (null for
    /// none), parent and primary key (none when empty).
    void table(const QString &name, const QString &columns, const QVariant &logDosya, const QString &parent,
               const QString &key)
    {
        create(name, columns);
        const vexa::platform::SqlParams dosya{{QStringLiteral("DOSYA"), name}};
        // Old dictionary rows are removed first, so a test may define a table again with another
        // mark or key.
        for (const char *dictionary : {"YDOSYAL", "YIND", "YINDFIELD"})
            db().exec(QStringLiteral("DELETE FROM %1 WHERE DOSYA = :DOSYA").arg(QLatin1String(dictionary)), dosya);
        db().exec(QStringLiteral("INSERT INTO YDOSYAL (DOSYA, LOGDOSYA, RLTNDOSYA) VALUES (:DOSYA, :LOGDOSYA, :RLTNDOSYA)"),
                  {{QStringLiteral("DOSYA"), name}, {QStringLiteral("LOGDOSYA"), logDosya}, {QStringLiteral("RLTNDOSYA"), parent}});
        // A table without a key gets its YDOSYAL row but no index rows.
        if (key.isEmpty())
            return;
        const QString ikod = QLatin1String("PK_") + name;
        db().exec(QStringLiteral("INSERT INTO YIND (IKOD, DOSYA, PK, FK, IUNIQUE) VALUES (:IKOD, :DOSYA, 'T', 'T', 'T')"),
                  {{QStringLiteral("IKOD"), ikod}, {QStringLiteral("DOSYA"), name}});
        db().exec(QStringLiteral("INSERT INTO YINDFIELD (INDFLDNO, IKOD, ALANADI, IORDER, DOSYA) "
                                 "VALUES (1, :IKOD, :ALANADI, 'A', :DOSYA)"),
                  {{QStringLiteral("IKOD"), ikod}, {QStringLiteral("ALANADI"), key}, {QStringLiteral("DOSYA"), name}});
    }

    void historyTable(const QString &name, const QString &columns)
    {
        // The history table takes the name of its table with _LOG added, and HistoryPrefix comes
        // before the copied columns.
        create(name + QLatin1String("_LOG"), HistoryPrefix + columns);
    }

    // The names serve both as columns and as parameters, so there must be at least as many values
    // as names, in the same order. Columns that are not named stay null.
    void insert(const QString &name, const QString &columns, const QVariantList &values)
    {
        const QStringList names = columns.split(QStringLiteral(", "));
        QStringList placeholders;
        vexa::platform::SqlParams params;
        for (qsizetype i = 0; i < names.size(); ++i) {
            placeholders << QLatin1Char(':') + names[i];
            params.append({names[i], values[i]});
        }
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, columns, placeholders.join(QLatin1Char(','))),
                  params);
    }

    /// Header 1 with lines 11, 12, 13 and header 2 with line 21.
    void twoSlips()
    {
        insert(QStringLiteral("TFIS"), QStringLiteral("FISNO, ACIKLAMA, EXTRA"), {1, QStringLiteral("bir"), QStringLiteral("x")});
        insert(QStringLiteral("TFIS"), QStringLiteral("FISNO, ACIKLAMA, EXTRA"), {2, QStringLiteral("iki"), QStringLiteral("y")});
        const std::pair<int, int> lines[] = {{11, 1}, {12, 1}, {13, 1}, {21, 2}};
        for (const auto &[refno, fisno] : lines)
            insert(QStringLiteral("TFISH"), QStringLiteral("REFNO, FISNO, STOKKOD"),
                   {refno, fisno, refno == 12 ? QStringLiteral("S2") : QStringLiteral("S1")});
    }

    /// "column=value;…" per row of a query, in its order; a null shows as "~".
    QStringList rows(const QString &sql)
    {
        QStringList out;
        Query q(db(), sql);
        q.exec();
        while (q.next()) {
            QStringList fields;
            // Column names are put in capitals because servers differ in the case they report. The
            // "~" keeps a null apart from an empty text, which a plain toString would show alike.
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.fieldName(i).toUpper() + QLatin1Char('=')
                              + (q.value(i).isNull() ? QStringLiteral("~") : q.value(i).toString());
            out << fields.join(QLatin1Char(';'));
        }
        return out;
    }

    int count(const QString &name)
    {
        return db().scalar(QLatin1String("SELECT COUNT(*) FROM ") + name).toInt();
    }

    /// REFNO of each line history row with its header's FISNO, through LOGREFNOUST.
    QStringList linesUnderHeaders()
    {
        // An inner join: a line whose LOGREFNOUST fits no header copy drops out of the result, so
        // a wrong link shows up as a missing row.
        return rows(QStringLiteral("SELECT H.REFNO, F.FISNO FROM TFISH_LOG H JOIN TFIS_LOG F ON F.LOGREFNO = H.LOGREFNOUST "
                                   "ORDER BY H.REFNO"));
    }

};

TEST_P(History, AHeaderWithThreeLinesWritesFourRowsUnderTheHeadersLogRefNo)
{
    twoSlips();
    // One second of slack on either side allows for a column that stores the time less finely than
    // the server clock gives it.
    const QDateTime before = db().serverNow().addSecs(-1);

    // The last argument, 0, ends up as the LOGREFNOUST of the header row, since nothing stands
    // above it. U is stored as LOGTIP.
    EXPECT_TRUE(KayitLogla(session(), QStringLiteral("TFIS"), SqlCondition::equals(QStringLiteral("FISNO"), 1), {},
                           QStringLiteral("U"), 0));

    // EXTRA is not in the history table; LOGONLY is not in the table.
    EXPECT_EQ(rows(QStringLiteral("SELECT LOGREFNOUST, LOGUSER, LOGTIP, LOGACIK, FISNO, ACIKLAMA, LOGONLY FROM TFIS_LOG")),
              QStringList{QStringLiteral("LOGREFNOUST=0;LOGUSER=7;LOGTIP=U;LOGACIK=;FISNO=1;ACIKLAMA=bir;LOGONLY=~")});
    EXPECT_EQ(linesUnderHeaders(), (QStringList{QStringLiteral("REFNO=11;FISNO=1"), QStringLiteral("REFNO=12;FISNO=1"),
                                                QStringLiteral("REFNO=13;FISNO=1")}));
    // DISTINCT gives a single row only if all three lines carry the same type and user as the
    // header.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT LOGTIP, LOGUSER FROM TFISH_LOG")),
              QStringList{QStringLiteral("LOGTIP=U;LOGUSER=7")});
    const QDateTime stamped = Query::toDateTime(db().scalar(QStringLiteral("SELECT LOGTARIH FROM TFIS_LOG")));
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, db().serverNow().addSecs(1));
}

TEST_P(History, TwoHeadersAtOnceLogEachLineOnceUnderItsOwnHeader)
{
    twoSlips();
    EXPECT_TRUE(KayitLogla(session(), QStringLiteral("TFIS"), SqlCondition::in(QStringLiteral("FISNO"), {1, 2}), {},
                           QStringLiteral("D"), 0));

    // The counts guard against a line being copied once for every header in the condition.
    EXPECT_EQ(count(QStringLiteral("TFIS_LOG")), 2);
    EXPECT_EQ(linesUnderHeaders(), (QStringList{QStringLiteral("REFNO=11;FISNO=1"), QStringLiteral("REFNO=12;FISNO=1"),
                                                QStringLiteral("REFNO=13;FISNO=1"), QStringLiteral("REFNO=21;FISNO=2")}));
    // Every history row has a key of its own.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT LOGREFNO) FROM TFISH_LOG")).toInt(), 4);
}

TEST_P(History, AChildConditionNarrowsTheLinesOfEachHeader)
{
    twoSlips();
    EXPECT_TRUE(KayitLogla(session(), QStringLiteral("TFIS"), SqlCondition::in(QStringLiteral("FISNO"), {1, 2}),
                           SqlCondition::equals(QStringLiteral("STOKKOD"), QStringLiteral("S1")), QStringLiteral("U"), 0));
    EXPECT_EQ(linesUnderHeaders(), (QStringList{QStringLiteral("REFNO=11;FISNO=1"), QStringLiteral("REFNO=13;FISNO=1"),
                                                QStringLiteral("REFNO=21;FISNO=2")}));
}

TEST_P(History, OnlyTablesMarkedEKeepAHistory)
{
    twoSlips();
    // Only the mark E switches the history on; H, an empty text and a null must all behave as off.
    const std::pair<const char *, QVariant> marks[] = {
        {"H", QStringLiteral("H")}, {"empty", QStringLiteral("")}, {"null", QVariant()}};
    for (const auto &[name, mark] : marks) {
        SCOPED_TRACE(name);
        db().exec(QStringLiteral("UPDATE YDOSYAL SET LOGDOSYA = :LOGDOSYA WHERE DOSYA = 'TFIS'"),
                  {{QStringLiteral("LOGDOSYA"), mark}});
        EXPECT_FALSE(KayitLogla(session(), QStringLiteral("TFIS"), SqlCondition::equals(QStringLiteral("FISNO"), 1), {},
                                QStringLiteral("U"), 0));
        // Neither count can be negative, so a sum of 0 means that both tables are empty. The lines
        // stay out even though TFISH is still marked E, because their header is not logged.
        EXPECT_EQ(count(QStringLiteral("TFIS_LOG")) + count(QStringLiteral("TFISH_LOG")), 0);
    }
    // A table with no dictionary row at all is treated like an unmarked one: the call returns
    // false and raises no error.
    db().exec(QStringLiteral("DELETE FROM YDOSYAL WHERE DOSYA = 'TFIS'"));
    EXPECT_FALSE(KayitLogla(session(), QStringLiteral("TFIS"), SqlCondition::equals(QStringLiteral("FISNO"), 1), {},
                            QStringLiteral("U"), 0));

    // A child decides by its own mark.
    table(QStringLiteral("TFIS"), QStringLiteral("FISNO F 8, ACIKLAMA V 50, EXTRA V 10"), QStringLiteral("E"), {},
          QStringLiteral("FISNO"));
    // table() made TFIS anew and empty, so the header has to be entered again. The lines in TFISH
    // are still there, so the later count of 0 comes from the mark H and not from a lack of lines.
    insert(QStringLiteral("TFIS"), QStringLiteral("FISNO"), {1});
    db().exec(QStringLiteral("UPDATE YDOSYAL SET LOGDOSYA = 'H' WHERE DOSYA = 'TFISH'"));
    // The result is true as soon as the header is logged, even when its lines are not.
    EXPECT_TRUE(KayitLogla(session(), QStringLiteral("TFIS"), SqlCondition::equals(QStringLiteral("FISNO"), 1), {},
                           QStringLiteral("U"), 0));
    EXPECT_EQ(count(QStringLiteral("TFIS_LOG")), 1);
    EXPECT_EQ(count(QStringLiteral("TFISH_LOG")), 0);
}

TEST_P(History, AnAskedNoteIsRequiredAndGoesToTheHeaderRow)
{
    twoSlips();
    const SqlCondition first = SqlCondition::equals(QStringLiteral("FISNO"), 1);
    QStringList asked;
    // Builds a question that records what it was asked and gives a fixed answer. The list is
    // captured by reference so that all calls add to one record, while the answer is copied
    // because the returned function outlives the parameter.
    const auto answering = [&asked](std::optional<QString> answer) -> NoteQuestion {
        return [&asked, answer](const QString &caption, const QString &prompt) {
            asked << caption + QLatin1Char('|') + prompt;
            return answer;
        };
    };

    // No answer and an answer of nothing but white space both stop the call: it returns false and
    // writes neither header nor lines.
    EXPECT_FALSE(KayitLogla(session(), QStringLiteral("TFIS"), first, {}, QStringLiteral("U"), 0, answering(std::nullopt)));
    EXPECT_FALSE(KayitLogla(session(), QStringLiteral("TFIS"), first, {}, QStringLiteral("U"), 0,
                            answering(QStringLiteral(" \n "))));
    EXPECT_EQ(count(QStringLiteral("TFIS_LOG")) + count(QStringLiteral("TFISH_LOG")), 0);

    // Here the last argument is 5, which shows that the caller's value is stored in the
    // LOGREFNOUST of the header row as given.
    EXPECT_TRUE(KayitLogla(session(), QStringLiteral("TFIS"), first, {}, QStringLiteral("U"), 5,
                           answering(QStringLiteral("fiyat değişti"))));
    // Three entries for three calls: the question is put once per call, also in the two that were
    // refused, and not again for the lines.
    EXPECT_EQ(asked, QStringList(3, QStringLiteral("Revizyon Açıklaması|Revizyon açıklaması giriniz")));
    EXPECT_EQ(rows(QStringLiteral("SELECT LOGREFNOUST, LOGACIK FROM TFIS_LOG")),
              QStringList{QStringLiteral("LOGREFNOUST=5;LOGACIK=fiyat değişti")});
    // The lines have an empty LOGACIK and not a null, or the result would show "~".
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT LOGACIK FROM TFISH_LOG")), QStringList{QStringLiteral("LOGACIK=")});
}

TEST_P(History, ATableWithANoteOfItsOwnKeepsItAsTheRevisionNote)
{
    // As the quotations module registers its quotations.
    session().registry().part<HistoryRules>().addOwnNote(QStringLiteral("TEKLIF"), QStringLiteral("revacik"));
    // The rule was registered with the column in small letters, while the table has REVACIK, so
    // the match must not depend on case.
    table(QStringLiteral("TEKLIF"), QStringLiteral("FISNO F 8, REVACIK V 100"), QStringLiteral("E"), {},
          QStringLiteral("FISNO"));
    historyTable(QStringLiteral("TEKLIF"), QStringLiteral("FISNO F 8, REVACIK V 100"));
    insert(QStringLiteral("TEKLIF"), QStringLiteral("FISNO, REVACIK"), {1, QStringLiteral("ikinci revizyon")});

    // No question is passed in. The note in LOGACIK comes from the REVACIK value of the row that
    // is being logged.
    EXPECT_TRUE(KayitLogla(session(), QStringLiteral("TEKLIF"), SqlCondition::equals(QStringLiteral("FISNO"), 1), {},
                           QStringLiteral("R"), 0));
    EXPECT_EQ(rows(QStringLiteral("SELECT LOGTIP, LOGACIK FROM TEKLIF_LOG")),
              QStringList{QStringLiteral("LOGTIP=R;LOGACIK=ikinci revizyon")});
}

TEST_P(History, AWaybillTakesTheStockLinesThatCarryItsKeyInIfisno)
{
    // As the stock module registers its lines.
    session().registry().part<HistoryRules>().addFollowingLines(
        {QStringLiteral("IRSM"), QStringLiteral("STOKHAR"), QStringLiteral("I")});
    table(QStringLiteral("IRSM"), QStringLiteral("FISNO F 8"), QStringLiteral("E"), {}, QStringLiteral("FISNO"));
    historyTable(QStringLiteral("IRSM"), QStringLiteral("FISNO F 8"));
    // STOKHAR is given no parent, so the registered rule is the only thing that can bring its
    // lines along.
    table(QStringLiteral("STOKHAR"), QStringLiteral("REFNO F 8, FISNO F 8, IFISNO F 8"), QStringLiteral("E"), {},
          QStringLiteral("REFNO"));
    historyTable(QStringLiteral("STOKHAR"), QStringLiteral("REFNO F 8, FISNO F 8, IFISNO F 8"));
    for (int fisno : {5, 6})
        insert(QStringLiteral("IRSM"), QStringLiteral("FISNO"), {fisno});
    // Line 103 belongs to slip 5, not to waybill 5.
    const int lines[][3] = {{101, 0, 5}, {102, 0, 5}, {103, 5, 0}, {104, 0, 6}};
    for (const auto &line : lines)
        insert(QStringLiteral("STOKHAR"), QStringLiteral("REFNO, FISNO, IFISNO"), {line[0], line[1], line[2]});

    EXPECT_TRUE(KayitLogla(session(), QStringLiteral("IRSM"), SqlCondition::in(QStringLiteral("FISNO"), {5, 6}), {},
                           QStringLiteral("D"), 0));
    EXPECT_EQ(rows(QStringLiteral("SELECT H.REFNO, W.FISNO FROM STOKHAR_LOG H JOIN IRSM_LOG W ON W.LOGREFNO = H.LOGREFNOUST "
                                  "ORDER BY H.REFNO")),
              (QStringList{QStringLiteral("REFNO=101;FISNO=5"), QStringLiteral("REFNO=102;FISNO=5"),
                           QStringLiteral("REFNO=104;FISNO=6")}));

    // Lines that keep no history of their own do not follow.
    db().exec(QStringLiteral("UPDATE YDOSYAL SET LOGDOSYA = 'H' WHERE DOSYA = 'STOKHAR'"));
    EXPECT_TRUE(KayitLogla(session(), QStringLiteral("IRSM"), SqlCondition::equals(QStringLiteral("FISNO"), 6), {},
                           QStringLiteral("U"), 0));
    // Two waybill rows from the first call and one from the second make 3. STOKHAR_LOG also stands
    // at 3, but all of those came from the first call.
    EXPECT_EQ(count(QStringLiteral("IRSM_LOG")), 3);
    EXPECT_EQ(count(QStringLiteral("STOKHAR_LOG")), 3);
}

TEST_P(History, ColumnListsAreReadOncePerConnection)
{
    twoSlips();
    const SqlCondition first = SqlCondition::equals(QStringLiteral("FISNO"), 1);
    // The first call reads the column lists of both tables, at a time when the history still has
    // no EXTRA.
    ASSERT_TRUE(KayitLogla(session(), QStringLiteral("TFIS"), first, {}, QStringLiteral("U"), 0));
    db().exec(QStringLiteral("ALTER TABLE TFIS_LOG ADD EXTRA ") + db().dialect().columnType(QLatin1Char('V'), 10));

    // EXTRA now exists on both sides, but the list read before is still in use on this connection,
    // so the value is not copied.
    ASSERT_TRUE(KayitLogla(session(), QStringLiteral("TFIS"), first, {}, QStringLiteral("U"), 0));
    // A new connection drops the remembered lists. A change to the columns therefore takes effect
    // for logging after a reconnect.
    session().DBConn.reconnect();
    ASSERT_TRUE(KayitLogla(session(), QStringLiteral("TFIS"), first, {}, QStringLiteral("U"), 0));
    // The first row is null because the column did not exist when it was written, the second
    // because of the remembered list; the third has the value x.
    EXPECT_EQ(rows(QStringLiteral("SELECT EXTRA FROM TFIS_LOG ORDER BY LOGREFNO")),
              (QStringList{QStringLiteral("EXTRA=~"), QStringLiteral("EXTRA=~"), QStringLiteral("EXTRA=x")}));
}

TEST_P(History, FaultsOfTheCallerOrTheSchemaRaise)
{
    twoSlips();
    // An empty condition is refused with an error, so a caller that forgets it cannot copy the
    // whole table into the history.
    EXPECT_THROW(KayitLogla(session(), QStringLiteral("TFIS"), {}, {}, QStringLiteral("U"), 0), DbError);
    // The table name becomes part of the SQL text and cannot be passed as a parameter, so a name
    // with other characters in it must raise an error.
    EXPECT_THROW(KayitLogla(session(), QStringLiteral("TFIS;DROP"), SqlCondition::equals(QStringLiteral("FISNO"), 1), {},
                            QStringLiteral("U"), 0),
                 DbError);
    // A table marked for history without its history table cannot be saved.
    db().exec(QStringLiteral("DROP TABLE TFISH_LOG"));
    // TFIS itself could be logged; the error comes from its child TFISH, which is still marked E
    // but has lost its history table. The header copy must then not remain alone.
    EXPECT_THROW(KayitLogla(session(), QStringLiteral("TFIS"), SqlCondition::equals(QStringLiteral("FISNO"), 1), {},
                            QStringLiteral("U"), 0),
                 DbError);
    // The writes of the failed call went with it.
    EXPECT_EQ(count(QStringLiteral("TFIS_LOG")), 0);
}

TEST_P(History, LogBilgiYazWritesOneEventWithItsOwnKey)
{
    // These events are compared with the program's own clock, whereas the record history test
    // above compares with the server's. The second of slack allows for rounding when the time is
    // stored.
    const QDateTime before = vexa::platform::civilNow().addSecs(-1);
    LogBilgiYaz(session(), QStringLiteral("KART"), QStringLiteral("K"), QStringLiteral("120.01"), QStringLiteral("120.02"),
                QStringLiteral("kod değişti"));
    LogBilgiYaz(session(), QStringLiteral("TEKNIKT"), QStringLiteral("S"), QStringLiteral("120.01~SN1"),
                QStringLiteral("120.01~SN2"), QString());
    // A blank table name writes nothing and raises no error; the result below has two rows for
    // three calls.
    LogBilgiYaz(session(), QStringLiteral("  "), QStringLiteral("D"), QStringLiteral("x"), QString(), QString());

    // The keys 1 and 2 show that numbering starts at 1 in the empty table and goes up by one for
    // each event. An empty note is stored as an empty text, not as a null.
    EXPECT_EQ(rows(QStringLiteral("SELECT LOGID, DOSYA, KULNO, XWHERE, XSET, BILGI, TIP FROM LOGBILGI ORDER BY LOGID")),
              (QStringList{QStringLiteral("LOGID=1;DOSYA=KART;KULNO=7;XWHERE=120.01;XSET=120.02;BILGI=kod değişti;TIP=K"),
                           QStringLiteral("LOGID=2;DOSYA=TEKNIKT;KULNO=7;XWHERE=120.01~SN1;XSET=120.01~SN2;BILGI=;TIP=S")}));
    // The earliest stamp is checked against the start and the end of the test; the second event's
    // time is not looked at.
    const QDateTime stamped = Query::toDateTime(db().scalar(QStringLiteral("SELECT MIN(TARIH) FROM LOGBILGI")));
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, vexa::platform::civilNow().addSecs(1));
}

VEXA_INSTANTIATE_BACKENDS(History);

} // namespace
