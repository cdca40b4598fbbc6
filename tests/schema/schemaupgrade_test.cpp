/*
 * Runs the schema upgrade against real firm databases and compares the columns, rows, log lines
 * and warnings it leaves with literal expectations. A short table source is compiled into a
 * definition file, the upgrade applies that file, and the dictionary copy follows when the run
 * succeeded. Set-up has already done one such run and inserted two cards, so an upgrade inside a
 * test normally meets existing data that it has to carry over. Each call of upgrade() replaces the
 * shared log and the list of rebuilt tables, so both have to be read before the next call. Some
 * tests drive the phase object directly to reach a single step of it.
 */
#include "platform/usererror.h"
#include "platform/db/civiltime.h"
#include "schema/schemaversion.h"
#include "tests/schema/schematest.h"

#include <QRegularExpression>

using namespace vexa;
using vexa::testing::SchemaTest;

namespace {

// The order of these lines matters: the same columns in another order already count as a different
// table.
const QString BaseColumns = QStringLiteral("  KODU V10 notnull \"Kodu\"\n"
                                           "  ADI  V50 \"Adı\"\n"
                                           "  ADET I   \"Adet\"\n");
// The index names ADI and ADET, so sources that drop or rename one of them pass keys of their own.
// Its descending second column lets a case change nothing but the sort direction.
const QString BaseKeys = QStringLiteral("  pk PK_TKART (KODU)\n"
                                        "  index IX_TKART_ADI (ADI, ADET desc)\n");
// Has no line break at its end, because tests append the word "log" to it to ask for a history
// table; tkart() adds the break.
const QString BaseTableLine = QStringLiteral("table TKART \"Test Kartı\"");

/// The source of the test table TKART, with parts replaced.
QString tkart(const QString &columns = BaseColumns, const QString &keys = BaseKeys,
              const QString &tableLine = BaseTableLine)
{
    // Columns and keys are joined as they stand, so each of their lines must end with its own line
    // break. With BaseColumns plus a line for YENI, the result is the table line, four column
    // lines, two key lines and the closing "end".
    return tableLine + QLatin1Char('\n') + columns + keys + QLatin1String("end\n");
}

/// A firm database already brought to the base definition of TKART, with
/// two cards in it.
class SchemaUpgradeTest : public SchemaTest
{
protected:
    // Builds the table through the upgrade itself, not by hand, so that the dictionary in the firm
    // database describes TKART just as it is before a test changes the definition.
    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip in the base set-up returns only from that function, so it has to be asked for
        // here before the database is used.
        if (IsSkipped())
            return;
        ASSERT_TRUE(upgrade(compile(tkart()))) << qPrintable(messages.lastText());
        firstRun = rebuilt;
        db().exec(QStringLiteral("INSERT INTO TKART (KODU, ADI, ADET) VALUES ('A1', 'Çay', 3)"));
        // ADET is left out, so B2 holds null there; every later copy has to keep it null and not
        // turn it into 0.
        db().exec(QStringLiteral("INSERT INTO TKART (KODU, ADI) VALUES ('B2', 'Şeker')"));
    }

    // A rebuild parks the rows of a table in TEMPTABLE. If the table outlived a run, the next run
    // would refuse to start.
    bool tempTableLeft() { return db().dialect().tableExists(db(), QStringLiteral("TEMPTABLE")); }

    // The tables built by the set-up run, copied because the next upgrade() overwrites the
    // inherited list.
    QStringList firstRun;
};

TEST_P(SchemaUpgradeTest, FirstRunCreatesEveryTableAndASecondRunRebuildsNothing)
{
    // Starting from an empty database, the run has to build the dictionary's tables along with
    // TKART. The comparison is exact and in alphabetical order, so one more table built by the run
    // makes it fail.
    EXPECT_EQ(firstRun, (QStringList{QStringLiteral("PARL"), QStringLiteral("TKART"), QStringLiteral("YDOSYAL"),
                                     QStringLiteral("YIND"), QStringLiteral("YINDFIELD"), QStringLiteral("YMSG"),
                                     QStringLiteral("YOKOD"), QStringLiteral("YSAHA"), QStringLiteral("YVIEW")}));
    EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "KODU,ADI,ADET");
    // A refused duplicate proves that the primary key exists in the database and not only in the
    // dictionary.
    EXPECT_FALSE(db().tryExec(QStringLiteral("INSERT INTO TKART (KODU) VALUES ('A1')")));
    EXPECT_EQ(rows(QStringLiteral("SELECT SADI FROM YSAHA WHERE DOSYA = 'TKART' ORDER BY SIRA")), "KODU\nADI\nADET");

    // Compiled again into a new file, so the run has to find the definitions equal by their
    // content.
    const QString file = compile(tkart());
    ASSERT_TRUE(upgrade(file));
    EXPECT_TRUE(rebuilt.isEmpty()) << qPrintable(rebuilt.join(QLatin1Char(',')));
    for (const QString &line : log->lines())
        EXPECT_FALSE(line.contains(QStringLiteral("dosyası oluşturuldu"))) << qPrintable(line);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TKART")), "2");
}

TEST_P(SchemaUpgradeTest, LogLinesCarryTheTimeAndTheText)
{
    // The added column forces a rebuild, and the rebuild writes the lines checked below. The count
    // of 2 in both directions stands for the two cards from set-up.
    ASSERT_TRUE(upgrade(compile(tkart(BaseColumns + QStringLiteral("  YENI V20\n")))));
    const QRegularExpression line(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d : \"TKART\" dosyası oluşturuldu$"));
    EXPECT_TRUE(log->lines().indexOf(line) >= 0) << qPrintable(log->lines().join(QLatin1Char('\n')));
    EXPECT_TRUE(logged(QStringLiteral("TKART -> TEMPTABLE (Kayıt Sayısı: 2)")));
    EXPECT_TRUE(logged(QStringLiteral("TEMPTABLE -> TKART (Kayıt Sayısı: 2)")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(schema::UpgradeLogFileName));
    // Another log is saved to the same path first, so that replacing can be told from appending:
    // afterwards the file may hold only the lines of the last run, each ended by a line break.
    schema::UpgradeLog previous;
    previous.LogEkle(QStringLiteral("önceki çalışma"));
    previous.save(path);
    log->save(path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), log->lines().join(QLatin1Char('\n')) + QLatin1Char('\n'))
        << "the file of the previous run is replaced";
}

TEST_P(SchemaUpgradeTest, AddedColumnKeepsTheRowsAndIsNullInThem)
{
    // YENI stands in the middle on purpose. Were values copied by position, the 3 of A1 would land
    // in YENI; copied by name, it stays in ADET.
    const QString columns = QStringLiteral("  KODU V10 notnull\n  ADI V50\n  YENI V20\n  ADET I\n");
    ASSERT_TRUE(upgrade(compile(tkart(columns)))) << qPrintable(messages.lastText());
    EXPECT_EQ(rebuilt, QStringList{QStringLiteral("TKART")});
    EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "KODU,ADI,YENI,ADET");
    EXPECT_EQ(rows(QStringLiteral("SELECT KODU, ADI, YENI, ADET FROM TKART ORDER BY KODU")),
              "A1|Çay|<null>|3\nB2|Şeker|<null>|<null>");
    EXPECT_FALSE(tempTableLeft());
}

TEST_P(SchemaUpgradeTest, RemovedColumnLosesItsData)
{
    // The index is dropped from the source together with ADI, which it names; only the primary key
    // stays.
    ASSERT_TRUE(upgrade(compile(tkart(QStringLiteral("  KODU V10 notnull\n  ADET I\n"), QStringLiteral("  pk PK_TKART (KODU)\n")))));
    EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "KODU,ADET");
    EXPECT_EQ(rows(QStringLiteral("SELECT KODU, ADET FROM TKART ORDER BY KODU")), "A1|3\nB2|<null>");
}

TEST_P(SchemaUpgradeTest, ReorderedAndRetypedColumnsKeepTheirValues)
{
    ASSERT_TRUE(upgrade(compile(tkart(QStringLiteral("  ADET F\n  KODU V10 notnull\n  ADI V80\n")))))
        << qPrintable(messages.lastText());
    EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "ADET,KODU,ADI");
    // The multiplication shows that ADET still is a number: 3 gives 6, and null stays null.
    EXPECT_EQ(rows(QStringLiteral("SELECT ADET * 2, KODU, ADI FROM TKART ORDER BY KODU")), "6|A1|Çay\n<null>|B2|Şeker");
}

// A number column that becomes text keeps the numbers as they read: a
// whole number without decimals, on both servers.
TEST_P(SchemaUpgradeTest, ANumberColumnTurnedTextKeepsTheNumbersAsTheyRead)
{
    // Goes through F first, since the integer column could not hold the 2.5 that is to stand
    // beside the whole number 3 when the column becomes text.
    ASSERT_TRUE(upgrade(compile(tkart(QStringLiteral("  KODU V10 notnull\n  ADI V50\n  ADET F\n")))))
        << qPrintable(messages.lastText());
    db().exec(QStringLiteral("UPDATE TKART SET ADET = 2.5 WHERE KODU = 'B2'"));
    ASSERT_TRUE(upgrade(compile(tkart(QStringLiteral("  KODU V10 notnull\n  ADI V50\n  ADET V20\n")))))
        << qPrintable(messages.lastText());
    EXPECT_EQ(rows(QStringLiteral("SELECT KODU, ADET FROM TKART ORDER BY KODU")), "A1|3\nB2|2.5");
}

TEST_P(SchemaUpgradeTest, NewNotNullColumnFailsTheCopyAndLeavesTheTableAsItWas)
{
    // The two cards have no value for ZORUNLU, so copying them back into the new table fails. By
    // then the rows have been saved and the table made anew, so the checks below show that the
    // whole rebuild is undone and not just its last statement.
    EXPECT_FALSE(upgrade(compile(tkart(BaseColumns + QStringLiteral("  ZORUNLU V10 notnull\n")))));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün\r\n\r\n")))
        << qPrintable(messages.lastText());
    bool copyFailureLogged = false;
    // Only the fixed start of the line is matched; the text after the slashes is left open.
    for (const QString &line : log->lines())
        copyFailureLogged = copyFailureLogged || line.contains(QLatin1String(" : TEMPTABLE -> TKART /// "));
    EXPECT_TRUE(copyFailureLogged) << qPrintable(log->lines().join(QLatin1Char('\n')));

    EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "KODU,ADI,ADET");
    EXPECT_EQ(rows(QStringLiteral("SELECT KODU, ADI, ADET FROM TKART ORDER BY KODU")), "A1|Çay|3\nB2|Şeker|<null>");
    EXPECT_FALSE(tempTableLeft());
    EXPECT_FALSE(db().tryExec(QStringLiteral("INSERT INTO TKART (KODU) VALUES ('A1')"))) << "the key went with the rollback";
}

TEST_P(SchemaUpgradeTest, MissingTableIsCreatedEmpty)
{
    // The dictionary still describes TKART and the definition is the same as before, so the
    // absence of the table is the only reason for a rebuild.
    db().exec(QStringLiteral("DROP TABLE TKART"));
    ASSERT_TRUE(upgrade(compile(tkart())));
    EXPECT_EQ(rebuilt, QStringList{QStringLiteral("TKART")});
    EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "KODU,ADI,ADET");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TKART")), "0");
    // Without an old table there are no rows to save, so the line about saving must be absent,
    // even with a count of 0.
    EXPECT_FALSE(logged(QStringLiteral("TKART -> TEMPTABLE (Kayıt Sayısı: 0)")));
}

TEST_P(SchemaUpgradeTest, HistoryTableGetsTheSixColumnPrefixAndItsOwnKey)
{
    // The word "log" is the only change, and TKART keeps its own columns. It is listed all the
    // same, because the missing history table is built along with it.
    const QString file = compile(tkart(BaseColumns, BaseKeys, BaseTableLine + QLatin1String(" log")));
    ASSERT_TRUE(upgrade(file)) << qPrintable(messages.lastText());
    EXPECT_EQ(rebuilt, QStringList{QStringLiteral("TKART")});
    EXPECT_EQ(columnsOf(QStringLiteral("TKART_LOG")), "LOGREFNO,LOGREFNOUST,LOGUSER,LOGTARIH,LOGTIP,LOGACIK,KODU,ADI,ADET");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TKART")), "2");

    const QString insert = QStringLiteral("INSERT INTO TKART_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, KODU) "
                                          "VALUES (1, 0, '99', :TARIH, 'I', 'A1')");
    // The time is bound as a parameter, which spares the statement a date literal that both
    // servers would have to accept.
    const platform::SqlParams when{{QStringLiteral("TARIH"), vexa::platform::civilDateTime(QDate(2026, 1, 2), QTime(3, 4))}};
    EXPECT_TRUE(db().tryExec(insert, when));
    EXPECT_FALSE(db().tryExec(insert, when)) << "PK_TKART_LOG is on LOGREFNO";

    // The copied dictionary describes the history table too.
    EXPECT_EQ(rows(QStringLiteral("SELECT LOGDOSYA FROM YDOSYAL WHERE DOSYA = 'TKART_LOG'")), "H");
    // SIRA counts from 1 and includes the prefix: LOGUSER is third, and KODU, the first column of
    // TKART, comes to 6 + 1 = 7 with its type and size unchanged.
    EXPECT_EQ(rows(QStringLiteral("SELECT SIRA, SADI, TIP, BOY FROM YSAHA WHERE DOSYA = 'TKART_LOG' AND SIRA IN (3, 7) ORDER BY SIRA")),
              "3|LOGUSER|V|10\n7|KODU|V|10");

    // With both tables in place, the same file leads to no rebuild. That makes the dropped history
    // table the only cause of the rebuild that follows.
    ASSERT_TRUE(upgrade(file));
    EXPECT_TRUE(rebuilt.isEmpty());
    db().exec(QStringLiteral("DROP TABLE TKART_LOG"));
    ASSERT_TRUE(upgrade(file));
    EXPECT_EQ(rebuilt, QStringList{QStringLiteral("TKART")}) << "a missing history table rebuilds its table";
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TKART")), "2");
}

TEST_P(SchemaUpgradeTest, LeftoverTempTableRefusesTheRun)
{
    // Stands for the remains of a run that broke off. The new definition would call for a rebuild
    // of TKART, so the empty list and the old columns show that the run stops before doing any
    // work.
    db().exec(QStringLiteral("CREATE TABLE TEMPTABLE AS SELECT * FROM TKART"));
    EXPECT_FALSE(upgrade(compile(tkart(BaseColumns + QStringLiteral("  YENI V20\n")))));
    const QString text = QStringLiteral("Önceki sürüm yenileme işleminde bir hata oluşmuş, işleme devam edemezsiniz.");
    EXPECT_EQ(messages.lastText(), text);
    EXPECT_TRUE(logged(text));
    EXPECT_TRUE(rebuilt.isEmpty());
    EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "KODU,ADI,ADET");
}

TEST_P(SchemaUpgradeTest, RebuildAnswersFalseWhenTheRowsCannotBeSaved)
{
    // The name is already taken, so the rows of TKART cannot be saved. TabloOlustur is called
    // directly because a full run would stop at the leftover table and never get as far as saving.
    db().exec(QStringLiteral("CREATE TABLE TEMPTABLE (X INTEGER)"));
    schema::SystemDefinition definition(compile(tkart(BaseColumns + QStringLiteral("  YENI V20\n"))));
    schema::UpgradeLog runLog;
    schema::SchemaUpgrade phase(db(), definition, runLog);
    EXPECT_FALSE(phase.TabloOlustur(QStringLiteral("TKART"), QStringLiteral("TKART"), schema::TableRole::Data));
    EXPECT_TRUE(runLog.lines().last().endsWith(QStringLiteral(" : TKART -> TEMPTABLE (Hata oluştu)")));
    EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "KODU,ADI,ADET");
    // The table that was in the way keeps its single column: a failed save neither replaces nor
    // drops it.
    EXPECT_EQ(columnsOf(QStringLiteral("TEMPTABLE")), "X");
}

// One change made to a compiled definition file, and what the upgrade has to answer to it.
struct FileCheckCase
{
    const char *what;
    // A single statement, run on the file before the upgrade opens it.
    const char *change;
    // The whole warning, line break included, or null where the run has to succeed.
    const char *message;
};

TEST_P(SchemaUpgradeTest, RefusesASystemDefinitionFileWithMissingOrForeignTables)
{
    // The product case alters a single YSAHA row, so one foreign row among many must be enough to
    // refuse the file. The case that succeeds has to stay last: its run adds YENI to TKART, while
    // the refused cases expect the old three columns.
    const FileCheckCase cases[] = {
        {"missing table", "DROP TABLE YVIEW", "YVIEW dosyası bulunamadı\r\n"},
        {"another build", "UPDATE PARL SET VERSNO = '8.1950.01'", "PARL dosyası farklı üretimden\r\n"},
        {"another product", "UPDATE YSAHA SET URUNKODU = 'ZPN00000001' WHERE DOSYA = 'TKART' AND SADI = 'ADET'",
         "YSAHA dosyası farklı üretimden\r\n"},
        {"an empty table passes", "DELETE FROM YMENUSYS", nullptr},
    };
    for (const FileCheckCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case compiles its own file, so the changes do not add up. The PARL row gives the
        // UPDATE something to alter, and the YMENUSYS row gives the DELETE something to remove.
        const QString file = compile(tkart(BaseColumns + QStringLiteral("  YENI V20\n"))
                                     + QStringLiteral("rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI\n  TEST | TEST | 00 | Test\nend\nrows YMENUSYS\n  ID\n  1\nend\n"));
        {
            // The inner block closes this connection before the upgrade opens the same file.
            platform::Database writable;
            platform::ConnectionSettings settings;
            settings.database = file;
            writable.open(settings);
            writable.exec(QString::fromUtf8(c.change));
            // Leaving write-ahead mode brings any pending log into the database file, so that the
            // change is contained in the one file the upgrade reads.
            writable.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        // Messages would otherwise pile up over the cases, and exactly one is expected below.
        messages.clear();
        const bool done = upgrade(file);
        if (!c.message) {
            EXPECT_TRUE(done) << qPrintable(messages.lastText());
            continue;
        }
        EXPECT_FALSE(done);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Uyarı"));
        EXPECT_TRUE(rebuilt.isEmpty());
        EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "KODU,ADI,ADET");
    }
}

TEST_P(SchemaUpgradeTest, ListsAllMissingAndForeignTablesInOneWarning)
{
    const QString file = compile(tkart() + QStringLiteral("rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI\n  TEST | TEST | 00 | Test\nend\n"));
    {
        platform::Database writable;
        platform::ConnectionSettings settings;
        settings.database = file;
        writable.open(settings);
        writable.exec(QStringLiteral("DROP TABLE YITML"));
        writable.exec(QStringLiteral("UPDATE PARL SET URUNKODU = 'X'"));
        writable.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    // Both findings arrive in one message, a line for each, so the check does not stop at the
    // first. The log gets them as two separate lines without the line breaks.
    EXPECT_FALSE(upgrade(file));
    EXPECT_EQ(messages.lastText(), QStringLiteral("YITML dosyası bulunamadı\r\nPARL dosyası farklı üretimden\r\n"));
    EXPECT_TRUE(logged(QStringLiteral("YITML dosyası bulunamadı")));
    EXPECT_TRUE(logged(QStringLiteral("PARL dosyası farklı üretimden")));
}

// One altered definition of TKART, and whether the difference check has to list the table for it.
struct DifferenceCase
{
    const char *what;
    QString source;
    // Handed to TabloFarkKontrol: "E" where a history table is wanted, "H" where it is not.
    const char *logDosya;
    bool rebuilds;
};

TEST_P(SchemaUpgradeTest, DifferenceCheckRebuildsOnlyForWhatTheTableIsMadeOf)
{
    const QString kodu = QStringLiteral("  KODU V10 notnull \"Kodu\"\n");
    const QString adi = QStringLiteral("  ADI  V50 \"Adı\"\n");
    const QString adet = QStringLiteral("  ADET I   \"Adet\"\n");
    const QString pk = QStringLiteral("  pk PK_TKART (KODU)\n");
    // Captions, sort direction and the split between key and included columns do not count: (ADI,
    // ADET desc) and (ADI) include (ADET) name the same two columns and pass as equal. The case of
    // the unique index also loses its "desc", but as that alone changes nothing, uniqueness is
    // what makes the difference.
    const QList<DifferenceCase> cases{
        {"nothing changed", tkart(), "H", false},
        {"captions changed", tkart(QStringLiteral("  KODU V10 notnull \"Kart Kodu\"\n  ADI V50 \"Unvan\"\n") + adet,
                                   BaseKeys, QStringLiteral("table TKART \"Kartlar\"")),
         "H", false},
        {"only a sort order changed", tkart(BaseColumns, pk + QStringLiteral("  index IX_TKART_ADI (ADI, ADET asc)\n")), "H", false},
        {"a key column became an included one",
         tkart(BaseColumns, pk + QStringLiteral("  index IX_TKART_ADI (ADI) include (ADET)\n")), "H", false},
        {"columns in another order", tkart(kodu + adet + adi), "H", true},
        {"a type changed", tkart(kodu + adi + QStringLiteral("  ADET F\n")), "H", true},
        {"a size changed", tkart(kodu + QStringLiteral("  ADI V60\n") + adet), "H", true},
        {"a column became NOT NULL", tkart(kodu + QStringLiteral("  ADI V50 notnull\n") + adet), "H", true},
        {"a column added", tkart(BaseColumns + QStringLiteral("  YENI V20\n")), "H", true},
        {"a column renamed", tkart(kodu + adi + QStringLiteral("  MIKTAR I\n"), pk + QStringLiteral("  index IX_TKART_ADI (ADI, MIKTAR desc)\n")), "H", true},
        {"an index added", tkart(BaseColumns, BaseKeys + QStringLiteral("  index IX_TKART_ADET (ADET)\n")), "H", true},
        {"an index column added",
         tkart(BaseColumns, pk + QStringLiteral("  index IX_TKART_ADI (ADI, ADET desc, KODU)\n")), "H", true},
        {"an index made unique", tkart(BaseColumns, pk + QStringLiteral("  unique IX_TKART_ADI (ADI, ADET)\n")), "H", true},
        {"an index renamed", tkart(BaseColumns, pk + QStringLiteral("  index IX_TKART_AD (ADI, ADET desc)\n")), "H", true},
        {"a described-only key added", tkart(BaseColumns, BaseKeys + QStringLiteral("  describe DX_TKART (ADET)\n")), "H", true},
        {"history wanted but missing", tkart(BaseColumns, BaseKeys, BaseTableLine + QLatin1String(" log")), "E", true},
    };
    // All cases compare against the state left by set-up. They rely on the check only listing
    // tables; if it rebuilt TKART, a later case would meet the definition of an earlier one.
    for (const DifferenceCase &c : cases) {
        SCOPED_TRACE(c.what);
        schema::SystemDefinition definition(compile(c.source));
        schema::UpgradeLog caseLog;
        schema::SchemaUpgrade phase(db(), definition, caseLog);
        phase.TabloFarkKontrol(QStringLiteral("TKART"), QLatin1String(c.logDosya));
        EXPECT_EQ(phase.tblnames().contains(QStringLiteral("TKART")), c.rebuilds);
    }
}

TEST_P(SchemaUpgradeTest, ColumnChangedBehindTheDictionaryIsSeenOnlyByItsCount)
{
    // The dictionary does not learn of this column and still equals the definition. TKART is
    // listed only because it now has four columns where three are described.
    db().exec(QStringLiteral("ALTER TABLE TKART ADD ELLE_EKLENEN INTEGER"));
    schema::SystemDefinition definition(compile(tkart()));
    schema::UpgradeLog caseLog;
    schema::SchemaUpgrade phase(db(), definition, caseLog);
    phase.TabloFarkKontrol(QStringLiteral("TKART"), QStringLiteral("H"));
    EXPECT_EQ(phase.tblnames(), QStringList{QStringLiteral("TKART")});
}

TEST_P(SchemaUpgradeTest, ChooserEditsTheListOfTablesToRebuild)
{
    // Gives the chooser two tables to decide on: TKART with an added column and TIKINCI, which
    // does not exist yet.
    const QString file = compile(tkart(BaseColumns + QStringLiteral("  YENI V20\n"))
                                 + QStringLiteral("table TIKINCI\n  KOD V10\nend\n"));
    QStringList offered;
    ASSERT_TRUE(upgrade(file, [&offered](QStringList &tables) {
        offered = tables;
        // The edited list is not taken literally: "tikinci" is found without regard to case, while
        // the unknown name and the blank entry drop out, which leaves TIKINCI alone.
        tables = QStringList{QStringLiteral("tikinci"), QStringLiteral("YOKBOYLE"), QStringLiteral("  ")};
    })) << qPrintable(messages.lastText());
    EXPECT_EQ(offered, (QStringList{QStringLiteral("TIKINCI"), QStringLiteral("TKART")}));
    EXPECT_EQ(rebuilt, QStringList{QStringLiteral("TIKINCI")});
    EXPECT_EQ(columnsOf(QStringLiteral("TIKINCI")), "KOD");
    // A table taken off the list keeps its old columns although its definition differs, and the
    // run still counts as successful.
    EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "KODU,ADI,ADET");
}

TEST_P(SchemaUpgradeTest, CancelledChooserEndsTheRunWithItsText)
{
    const QString file = compile(tkart(BaseColumns + QStringLiteral("  YENI V20\n")));
    // The exception does not reach the caller: the run answers false, shows the text below its
    // general message and logs it in brackets on one line.
    EXPECT_FALSE(upgrade(file, [](QStringList &) { throw platform::UserError(QStringLiteral("Tablo seçimi kesildi")); }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün\r\n\r\nTablo seçimi kesildi"));
    EXPECT_TRUE(logged(QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün. ( Tablo seçimi kesildi )")));
    EXPECT_EQ(columnsOf(QStringLiteral("TKART")), "KODU,ADI,ADET");
}

TEST_P(SchemaUpgradeTest, KeysIndexesAndReservedColumnNamesWorkOnBothServers)
{
    // USER is a reserved word in PostgreSQL and has to be quoted in statements. The closing "end"
    // is left off so that a second version can append a column to the same text.
    const QString table = QStringLiteral("table TANAH\n"
                                         "  KOD   V10 notnull\n"
                                         "  NO    I   notnull\n"
                                         "  USER  V10\n"
                                         "  TUTAR F\n"
                                         "  pk     PK_TANAH (KOD, NO desc)\n"
                                         "  unique UQ_TANAH (USER)\n"
                                         "  index  IX_TANAH (TUTAR desc) include (USER)\n"
                                         "  describe DX_TANAH unique (TUTAR)\n");
    ASSERT_TRUE(upgrade(compile(tkart() + table + QStringLiteral("end\n")))) << qPrintable(messages.lastText());
    // TUTAR is 1.5 in each row, so the second insert would be refused if the described unique key
    // on TUTAR had really been created.
    const QString insert = QStringLiteral("INSERT INTO TANAH (KOD, NO, \"USER\", TUTAR) VALUES (:KOD, :NO, :USER, 1.5)");
    const auto row = [](const char *kod, int no, const char *user) {
        return platform::SqlParams{{QStringLiteral("KOD"), QString::fromUtf8(kod)}, {QStringLiteral("NO"), no},
                                   {QStringLiteral("USER"), QString::fromUtf8(user)}};
    };
    EXPECT_TRUE(db().tryExec(insert, row("K", 1, "ali")));
    EXPECT_TRUE(db().tryExec(insert, row("K", 2, "veli"))) << "the key has two columns; the described key makes nothing";
    // Each refused row breaks one key only. This one has a new user name and fails on (KOD, NO);
    // the next has a new KOD and fails on USER, where the dotted capital in "ALİ" has to match the
    // small letter in "ali".
    EXPECT_FALSE(db().tryExec(insert, row("K", 1, "ayşe"))) << "primary key";
    EXPECT_FALSE(db().tryExec(insert, row("L", 1, "ALİ"))) << "unique, compared without case";
    EXPECT_FALSE(db().tryExec(QStringLiteral("DROP INDEX DX_TANAH")));

    // EK forces a rebuild, which has to carry the quoted column over and create the indexes again;
    // dropping IX_TANAH below succeeds only if it did.
    ASSERT_TRUE(upgrade(compile(tkart() + table + QStringLiteral("  EK V5\nend\n")))) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(QStringLiteral("SELECT KOD, NO, \"USER\", EK FROM TANAH ORDER BY NO")), "K|1|ali|<null>\nK|2|veli|<null>");
    EXPECT_TRUE(db().tryExec(QStringLiteral("DROP INDEX IX_TANAH"))) << "the plain index exists";
}

VEXA_INSTANTIATE_BACKENDS(SchemaUpgradeTest);

} // namespace
