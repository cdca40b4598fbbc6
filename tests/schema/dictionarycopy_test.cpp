/*
 * Runs the dictionary copy on a firm database and checks what becomes of the rows the firm already
 * has. A test compiles a definition text into a file, upgrades the firm's schema from it, plants
 * rows of the firm, copies, and compares query results as text, with columns joined by "|" and
 * rows by line breaks. Three treatments are told apart: designs, screens, menu, action catalogue
 * and view definitions are replaced, parameters are merged with the firm's values, and lookup
 * fields are only added to. Copies are repeated to show that a second one changes nothing. The
 * last fixture does the same with the project's own definition file.
 */
#include "schema/dictionarycopy.h"

#include "platform/db/dberror.h"
#include "tests/schema/schematest.h"

using namespace vexa;
using vexa::testing::SchemaTest;

namespace {

/// The firm's tables of the shipped designs, with fewer columns than the
/// file's tables of the same names.
const QString FirmTables = QStringLiteral(R"(table YRAPHARM "Standart Tasarımlar"
  RAPHARNO  F    notnull
  RKODU     V30
  RAPNO     V2
  SECTIP    V1
  SECDIZ    V1
  SADI      V100
  XLEFT     I
  pk PK_YRAPHARM (RAPHARNO)
end

table YITML "Standart Ekran Tasarımları"
  XOBJ      V4   notnull
  XITM      V4   notnull
  XTYP      V10
  XITMGET   V50
  XTAB      I
  pk PK_YITML (XOBJ, XITM)
end
)");

// GETDEC is a column of the file's table that the firm's YRAPHARM lacks, so the copy has to pass
// over it. The blank cells differ by type: SECTIP, a text, is expected back as an empty string in
// row 2, while XLEFT, an integer, is expected as NULL in row 1.
const QString ShippedDesigns = QStringLiteral(R"(rows YRAPHARM
  RAPHARNO | RKODU   | RAPNO | SECTIP | SECDIZ | SADI     | XLEFT | GETDEC
  1        | L_TKART | 01    | M      | L      | Kartlar  |       | 2
  2        | L_TKART | 01    |        | L      | KODU     | 10    |
end
)");

// The XTAB of 0 in the first row must arrive as 0 and not as NULL, next to an XTYP that is blank.
const QString ShippedScreen = QStringLiteral(R"(rows YITML
  XOBJ | XITM | XTYP   | XITMGET | XTAB
  0901 | 0000 |        |         | 0
  0901 | 0001 | dbedit | KODU    | 1
end
)");

class DictionaryCopyTest : public SchemaTest
{
protected:
    // Opens the definition anew on every call, so one firm can be given different files one after
    // another within a test.
    void copyShippedTables(const QString &file)
    {
        schema::SystemDefinition definition(file);
        schema::DictionaryCopy(db(), definition, *log).copyShippedTables();
    }
};

TEST_P(DictionaryCopyTest, ShippedDesignsReplaceTheFirmsCopyWhereTheFileHasRows)
{
    const QString file = compile(FirmTables + ShippedDesigns + ShippedScreen);
    ASSERT_TRUE(upgrade(file)) << qPrintable(messages.lastText());
    // Neither the key 9 nor the name L_ESKI occurs in the file. A copy that merely inserted or
    // updated by key would leave this row behind, so its absence later proves that the table was
    // emptied first.
    db().exec(QStringLiteral("INSERT INTO YRAPHARM (RAPHARNO, RKODU) VALUES (9, 'L_ESKI')"));

    copyShippedTables(file);
    const std::string designs = "1|L_TKART|01|M|L|Kartlar|<null>\n2|L_TKART|01||L|KODU|10";
    const std::string screen = "0901|0000||0\n0901|0001|dbedit|1";
    const QString readDesigns = QStringLiteral("SELECT RAPHARNO, RKODU, RAPNO, SECTIP, SECDIZ, SADI, XLEFT FROM YRAPHARM ORDER BY RAPHARNO");
    const QString readScreen = QStringLiteral("SELECT XOBJ, XITM, XTYP, XTAB FROM YITML ORDER BY XOBJ, XITM");
    EXPECT_EQ(rows(readDesigns), designs) << "the firm's old rows go";
    EXPECT_EQ(rows(readScreen), screen);
    // The logged count is 1 although the file ships two designs: it matches the one row the firm
    // had before the copy.
    EXPECT_TRUE(logged(QStringLiteral("YRAPHARM (Kayıt Sayısı: 1)")));

    copyShippedTables(file);
    EXPECT_EQ(rows(readDesigns), designs) << "a second copy adds nothing";

    // A file without screens leaves the firm's as they are.
    copyShippedTables(compile(FirmTables + ShippedDesigns));
    // The screens compared here came from the first file. No YITML rows in a file therefore means
    // that nothing is shipped for that table, not that the firm's table is to be cleared.
    EXPECT_EQ(rows(readScreen), screen);
}

/// The firm's menu and action catalogue, and the file's rows of them and
/// of the view definitions (a table of every firm already).
const QString ShippedMenuRightsAndViews = QStringLiteral(R"(table YMENUSYS "Sistem Menüsü" like file YMENUSYS
  pk PK_YMENUSYS (ID)
end

table YETKIHM "İşlem Yetki Kataloğu" like file YETKIH
  pk PK_YETKIHM (MODUL, YETKIKODU)
end

menu
  02     "Cari"          M_CARI
  0201   "Cari Kartlar"  M_CARI_KART
end

rows YETKIH
  MODUL       | YETKIKODU | ACIKLAMA
  M_CARI_KART | INS       | Kayıt ekleme
  M_CARI_KART | DEL       | Kayıt silme
end

rows YVIEW
  VIEWNO | VIEWADI  | VIEWKOMUT_PG                        | VIEWKOMUT_SQLITE
  1      | TV_YENI  | CREATE VIEW TV_YENI AS SELECT 1 AS N | CREATE VIEW TV_YENI AS SELECT 2 AS N
end
)");

// Plants one old row in each of the three tables, copies, then plants them again with the middle
// table spoiled. The order menu, action catalogue, views matters for the second half: the state of
// the first and last table shows how far the copy got.
TEST_P(DictionaryCopyTest, MenuActionCatalogueAndViewDefinitionsAreReplacedEachInATransactionOfItsOwn)
{
    const QString file = compile(ShippedMenuRightsAndViews);
    ASSERT_TRUE(upgrade(file)) << qPrintable(messages.lastText());
    const QString readMenu = QStringLiteral("SELECT ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE FROM YMENUSYS ORDER BY ID");
    const QString readActions = QStringLiteral("SELECT MODUL, YETKIKODU, ACIKLAMA FROM YETKIHM ORDER BY YETKIKODU");
    const QString readViews = QStringLiteral("SELECT VIEWNO, VIEWADI, VIEWKOMUT_PG, VIEWKOMUT_SQLITE FROM YVIEW ORDER BY VIEWNO");
    // The menu block states no IDs. The entries are expected as 1 and 2, and the parent follows
    // from the code: 0201 extends 02, so its PARENT_ID is 1, while the top entry 02 has -1.
    const std::string menu = "1|-1|02|Cari|M_CARI\n2|1|0201|Cari Kartlar|M_CARI_KART";
    const std::string actions = "M_CARI_KART|DEL|Kayıt silme\nM_CARI_KART|INS|Kayıt ekleme";
    // Both servers' texts are stored in the firm whichever backend is running. They differ in
    // their number, 1 against 2, so that swapped columns would show.
    const std::string views = "1|TV_YENI|CREATE VIEW TV_YENI AS SELECT 1 AS N|CREATE VIEW TV_YENI AS SELECT 2 AS N";
    const QString oldMenuRow = QStringLiteral("INSERT INTO YMENUSYS (ID, MENU_SIRA, MENU_DEFINE) VALUES (9, '09', 'M_ESKI')");
    const QString oldViewRow = QStringLiteral("INSERT INTO YVIEW (VIEWNO, VIEWADI) VALUES (9, 'TV_ESKI')");
    db().exec(oldMenuRow);
    db().exec(QStringLiteral("INSERT INTO YETKIHM (MODUL, YETKIKODU) VALUES ('M_ESKI', 'ESK')"));
    db().exec(oldViewRow);

    copyShippedTables(file);
    EXPECT_EQ(rows(readMenu), menu) << "the firm's old rows go";
    EXPECT_EQ(rows(readActions), actions) << "the file's YETKIH is the catalogue";
    EXPECT_EQ(rows(readViews), views);
    EXPECT_TRUE(logged(QStringLiteral("YETKIHM (Kayıt Sayısı: 1)")));

    // A catalogue the file's rows do not fit: its copy fails and rolls back,
    // the menu before it stays copied, the views after it are not reached.
    db().exec(oldMenuRow);
    db().exec(oldViewRow);
    // The table is made again without ACIKLAMA, which the file's rows fill. The statements change
    // the table alone and leave the firm's dictionary rows as the upgrade wrote them.
    db().exec(QStringLiteral("DROP TABLE YETKIHM"));
    db().exec(QStringLiteral("CREATE TABLE YETKIHM (MODUL %1, YETKIKODU %2)")
                  .arg(db().dialect().columnType(QLatin1Char('V'), 50), db().dialect().columnType(QLatin1Char('V'), 20)));
    db().exec(QStringLiteral("INSERT INTO YETKIHM (MODUL, YETKIKODU) VALUES ('M_ESKI', 'ESK')"));
    EXPECT_THROW(copyShippedTables(file), platform::DbError);
    // A failed copy has to end its transaction. On PostgreSQL the queries below would otherwise be
    // refused, since a transaction with an error takes no further statements until it is rolled
    // back.
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(rows(readMenu), menu);
    EXPECT_EQ(rows(QStringLiteral("SELECT MODUL, YETKIKODU FROM YETKIHM")), "M_ESKI|ESK");
    // Row 9 is still beside the shipped row from the first copy. Had the copy of YVIEW gone
    // through, it would be gone as it was the first time.
    EXPECT_EQ(rows(readViews), views + "\n9|TV_ESKI|<null>|<null>");
}

// GRUP is a group row: its PARKOD equals its PARGRP and it has no PARTIP. The others are settings,
// each set against a different state of the firm's table, such as a changed value, a missing
// PARSIRA or no row at all.
const QString ShippedParameters = QStringLiteral(R"(rows PARL
  PARKOD    | PARGRP | PARSIRA | PARADI          | PARDATA     | PARTIP
  GRUP      | GRUP   | 00      | Grup Ayarları   | yeni başlık |
  KDV_ORAN  | GRUP   | 01      | KDV oranı       | 18          | I
  BOS_SIRA  | GRUP   | 02      | Sırasız ayar    | dosyanın    | V
  YENI_AYAR | GRUP   | 03      | Yeni ayar       | varsayılan  | V
  EVR_FMT   | GRUP   | 04      | Evrak no biçimi | YY-99       | V
end
)");

const QString ReadParameters = QStringLiteral("SELECT PARKOD, PARSIRA, PARDATA FROM PARL ORDER BY PARKOD");

/// The firm's parameters before the copy: its own values, a key written in
/// another letter case, one without PARSIRA, one the file no longer has and
/// one whose value ends in a blank.
void addFirmParameters(platform::Database &db)
{
    db.exec(QStringLiteral("INSERT INTO PARL (PARKOD, PARSIRA, PARDATA) VALUES "
                           "('GRUP', '00', 'eski başlık'), ('kdv_oran', '01', '20'), "
                           "('BOS_SIRA', NULL, 'firmanın'), ('KALKAN', '01', 'x'), ('EVR_FMT', '04', 'YY-99 ')"));
}

TEST_P(DictionaryCopyTest, ParametersTakeTheFilesRowsAndKeepTheFirmsValues)
{
    const QString file = compile(ShippedParameters);
    ASSERT_TRUE(upgrade(file)) << qPrintable(messages.lastText());
    addFirmParameters(db());

    // The upgrade above made the table; the parameters are copied by a call of their own, without
    // the other dictionary tables.
    schema::SystemDefinition definition(file);
    schema::DictionaryCopy(db(), definition, *log).copyParameters();
    // Traced for one row: the firm's kdv_oran with 20 is matched to KDV_ORAN despite its letter
    // case, takes the file's spelling, and keeps 20 instead of the file's 18. BOS_SIRA gets its
    // PARSIRA of 02 from the file although the firm had NULL there, and its own value stays.
    // KALKAN has no row in the file and disappears.
    const std::string copied =
        "BOS_SIRA|02|firmanın\nEVR_FMT|04|YY-99 \nGRUP|00|yeni başlık\nKDV_ORAN|01|20\nYENI_AYAR|03|varsayılan";
    EXPECT_EQ(rows(ReadParameters), copied)
        << "a group row takes the file's text, a setting keeps the firm's value (its trailing blank too), a new one "
           "comes with its default, a removed one goes";
    schema::DictionaryCopy(db(), definition, *log).copyParameters();
    EXPECT_EQ(rows(ReadParameters), copied) << "a second copy changes nothing";

    // Without this rule a file that ships no PARL rows would make every setting look removed, and
    // the copy would delete the firm's values.
    schema::SystemDefinition withoutParameters(compile(QString()));
    schema::DictionaryCopy(db(), withoutParameters, *log).copyParameters();
    EXPECT_EQ(rows(ReadParameters), copied) << "a file without parameters keeps the firm's";
}

/// The virtual lookup fields of one form, as the file ships them.
const QString ShippedLookupFields = QStringLiteral(R"(rows YDBLOOKUP
  REFNO | MENU_DEFINE | DOSYA | FFIELD | LDOSYA | LKEYFIELD | LRFIELD | AKTIF
  1     | M_TKART     | TKART | XADI   | KART   | KODU      | FIRMA   | E
  2     | M_TKART     | TKART | XSEHIR | KART   | KODU      | SEHIR   | E
end
)");

TEST_P(DictionaryCopyTest, LookupFieldsOnlyGainTheRowsTheFirmLacks)
{
    const QString file = compile(ShippedLookupFields, {QStringLiteral("01-core-dictionary.sysdef"), QStringLiteral("01-core-keys.sysdef")});
    ASSERT_TRUE(upgrade(file)) << qPrintable(messages.lastText());
    // The same form, table and field as the file's first row, but under another REFNO and with
    // other settings. The copy must recognise it by what it describes and not by its number.
    db().exec(QStringLiteral("INSERT INTO YDBLOOKUP (REFNO, MENU_DEFINE, DOSYA, FFIELD, LRFIELD, AKTIF) "
                             "VALUES (5, 'M_TKART', 'TKART', 'XADI', 'UNVAN', 'H')"));

    schema::SystemDefinition definition(file);
    const QString read = QStringLiteral("SELECT REFNO, FFIELD, LRFIELD, AKTIF FROM YDBLOOKUP ORDER BY REFNO");
    schema::DictionaryCopy(db(), definition, *log).addMissingLookupFields();
    // XSEHIR has REFNO 2 in the file but arrives as 6, one above the firm's highest number 5. The
    // file's own numbers are not carried over, so they cannot collide with rows of the firm.
    EXPECT_EQ(rows(read), "5|XADI|UNVAN|H\n6|XSEHIR|SEHIR|E") << "the firm's row keeps its settings, the new one a new key";
    // The new row now stands under 6 while the file still calls it 2. Matching by REFNO would add
    // it again on every run.
    schema::DictionaryCopy(db(), definition, *log).addMissingLookupFields();
    EXPECT_EQ(rows(read), "5|XADI|UNVAN|H\n6|XSEHIR|SEHIR|E");
}

/// Besides the shipped tables: the messages, the parameters, the code-group
/// catalogue and a table with its history.
const QString WholeCopy = FirmTables + ShippedDesigns + ShippedScreen + ShippedMenuRightsAndViews + ShippedParameters
                        + QStringLiteral(R"(rows YMSG
  MSGID | MSGDIL | MSG
  1     | TR     | Kayıt bulunamadı
end

rows YOKOD
  FALAN | ACIKLAMA
  ISLAH | Servis Durumları
end

table TKART "Kartlar" log
  KODU  V10  notnull
  ADI   V50
  ADET  I
  pk PK_TKART (KODU)
end
)");

// The first run is made to fail at the screens, and the tables checked afterwards show the order:
// designs and messages come before them, parameters, menu and code groups after them. The second
// run, on the repaired table, goes through to the end.
TEST_P(DictionaryCopyTest, TheWholeCopyGoesInItsOrderAndStopsAtAFailingTable)
{
    const QString file = compile(WholeCopy);
    ASSERT_TRUE(upgrade(file)) << qPrintable(messages.lastText());
    addFirmParameters(db());
    const QString readScreen = QStringLiteral("SELECT XOBJ, XITM FROM YITML ORDER BY XOBJ, XITM");
    const QString readMenu = QStringLiteral("SELECT MENU_SIRA FROM YMENUSYS ORDER BY ID");
    // Taken before the failing run, so that the parameters can be compared with exactly what the
    // firm had.
    const std::string firmParameters = rows(ReadParameters);

    // A screen table the file's rows do not fit: its copy fails and rolls
    // back, the tables before it stay copied, those after it are not reached.
    db().exec(QStringLiteral("DROP TABLE YITML"));
    // The single argument fills both places of %1, so both columns get the same type.
    db().exec(QStringLiteral("CREATE TABLE YITML (XOBJ %1, XITM %1)").arg(db().dialect().columnType(QLatin1Char('V'), 4)));
    // An item number the file does not ship. If the rollback missed the deletion of the old rows,
    // this one would be lost.
    db().exec(QStringLiteral("INSERT INTO YITML (XOBJ, XITM) VALUES ('0901', '0009')"));
    db().exec(QStringLiteral("INSERT INTO YMENUSYS (ID, MENU_SIRA, MENU_DEFINE) VALUES (9, '09', 'M_ESKI')"));
    {
        schema::SystemDefinition definition(file);
        EXPECT_THROW(schema::DictionaryCopy(db(), definition, *log).SistemTablolariKopyala(), platform::DbError);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(rows(readScreen), "0901|0009") << "the screens stay as they were";
    EXPECT_EQ(rows(QStringLiteral("SELECT RKODU FROM YRAPHARM ORDER BY RAPHARNO")), "L_TKART\nL_TKART");
    EXPECT_EQ(rows(QStringLiteral("SELECT MSG FROM YMSG")), "Kayıt bulunamadı");
    EXPECT_EQ(rows(ReadParameters), firmParameters);
    // Only the planted entry is there, so the menu was neither emptied nor filled in the failing
    // run.
    EXPECT_EQ(rows(readMenu), "09");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM YOKOD")), "0");

    {
        schema::SystemDefinition definition(file);
        // Rebuilds the table from the file's declaration, which brings back the columns that the
        // rows need. The copy then starts over from the half-done state, with designs and messages
        // already in place, and needs no clearing up first.
        ASSERT_TRUE(schema::SchemaUpgrade(db(), definition, *log).TabloOlustur(QStringLiteral("YITML"), QStringLiteral("YITML"),
                                                                              schema::TableRole::Data));
        schema::DictionaryCopy(db(), definition, *log).SistemTablolariKopyala();
    }
    EXPECT_EQ(rows(readScreen), "0901|0000\n0901|0001");
    EXPECT_EQ(rows(QStringLiteral("SELECT PARDATA FROM PARL WHERE PARKOD = 'GRUP'")), "yeni başlık");
    EXPECT_EQ(rows(readMenu), "02\n0201");
    EXPECT_EQ(rows(QStringLiteral("SELECT FALAN, ACIKLAMA FROM YOKOD")), "ISLAH|Servis Durumları");
    EXPECT_EQ(rows(QStringLiteral("SELECT VIEWADI FROM YVIEW")), "TV_YENI");
    // The text declares no TKART_LOG: it follows from the word log on TKART. The firm's dictionary
    // must describe it with 6 history columns plus KODU, ADI and ADET, which makes 9.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM YSAHA WHERE DOSYA = 'TKART_LOG'")), "9") << "six history columns and the table's";
}

VEXA_INSTANTIATE_BACKENDS(DictionaryCopyTest);

// Builds on BackendTest and not on SchemaTest, because it needs no compiled text: the firm comes
// with the full schema and the definition is the project's file.
class ShippedCopyTest : public vexa::testing::BackendTest
{
protected:
    vexa::testing::FirmDatabase::Content content() const override { return vexa::testing::FirmDatabase::Content::Schema; }
};

TEST_P(ShippedCopyTest, TheShippedFileCopiesWholeIntoAFirmAndAgainWithoutChange)
{
    schema::SystemDefinition definition(vexa::testing::FirmDatabase::systemDefinitionFile());
    schema::UpgradeLog log;
    // The file ships 2 for this setting, so a 3 after the copy can only be the value set here.
    db().exec(QStringLiteral("UPDATE PARL SET PARDATA = '3' WHERE PARKOD = 'CAR_DEC'"));
    // Puts two row counts and one setting into a single string that ends in "|3". Rows added twice
    // would raise a count, and a lost firm value would change the ending.
    const auto state = [this]() -> QString {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM YDBLOOKUP")).toString() + QLatin1Char('|')
             + db().scalar(QStringLiteral("SELECT COUNT(*) FROM PARL")).toString() + QLatin1Char('|')
             + db().scalar(QStringLiteral("SELECT PARDATA FROM PARL WHERE PARKOD = 'CAR_DEC'")).toString();
    };
    schema::DictionaryCopy(db(), definition, log).SistemTablolariKopyala();
    // The state is taken after the first copy, since that one may still change the firm. What must
    // not change anything is the second.
    const QString first = state();
    EXPECT_TRUE(first.endsWith(QLatin1String("|3"))) << qPrintable(first);
    schema::DictionaryCopy(db(), definition, log).SistemTablolariKopyala();
    EXPECT_EQ(state(), first);
}

VEXA_INSTANTIATE_BACKENDS(ShippedCopyTest);

} // namespace
