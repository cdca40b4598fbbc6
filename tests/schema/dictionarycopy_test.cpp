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

const QString ShippedDesigns = QStringLiteral(R"(rows YRAPHARM
  RAPHARNO | RKODU   | RAPNO | SECTIP | SECDIZ | SADI     | XLEFT | GETDEC
  1        | L_TKART | 01    | M      | L      | Kartlar  |       | 2
  2        | L_TKART | 01    |        | L      | KODU     | 10    |
end
)");

const QString ShippedScreen = QStringLiteral(R"(rows YITML
  XOBJ | XITM | XTYP   | XITMGET | XTAB
  0901 | 0000 |        |         | 0
  0901 | 0001 | dbedit | KODU    | 1
end
)");

class DictionaryCopyTest : public SchemaTest
{
protected:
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
    db().exec(QStringLiteral("INSERT INTO YRAPHARM (RAPHARNO, RKODU) VALUES (9, 'L_ESKI')"));

    copyShippedTables(file);
    const std::string designs = "1|L_TKART|01|M|L|Kartlar|<null>\n2|L_TKART|01||L|KODU|10";
    const std::string screen = "0901|0000||0\n0901|0001|dbedit|1";
    const QString readDesigns = QStringLiteral("SELECT RAPHARNO, RKODU, RAPNO, SECTIP, SECDIZ, SADI, XLEFT FROM YRAPHARM ORDER BY RAPHARNO");
    const QString readScreen = QStringLiteral("SELECT XOBJ, XITM, XTYP, XTAB FROM YITML ORDER BY XOBJ, XITM");
    EXPECT_EQ(rows(readDesigns), designs) << "the firm's old rows go";
    EXPECT_EQ(rows(readScreen), screen);
    EXPECT_TRUE(logged(QStringLiteral("YRAPHARM (Kayıt Sayısı: 1)")));

    copyShippedTables(file);
    EXPECT_EQ(rows(readDesigns), designs) << "a second copy adds nothing";

    // A file without screens leaves the firm's as they are.
    copyShippedTables(compile(FirmTables + ShippedDesigns));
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

TEST_P(DictionaryCopyTest, MenuActionCatalogueAndViewDefinitionsAreReplacedEachInATransactionOfItsOwn)
{
    const QString file = compile(ShippedMenuRightsAndViews);
    ASSERT_TRUE(upgrade(file)) << qPrintable(messages.lastText());
    const QString readMenu = QStringLiteral("SELECT ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE FROM YMENUSYS ORDER BY ID");
    const QString readActions = QStringLiteral("SELECT MODUL, YETKIKODU, ACIKLAMA FROM YETKIHM ORDER BY YETKIKODU");
    const QString readViews = QStringLiteral("SELECT VIEWNO, VIEWADI, VIEWKOMUT_PG, VIEWKOMUT_SQLITE FROM YVIEW ORDER BY VIEWNO");
    const std::string menu = "1|-1|02|Cari|M_CARI\n2|1|0201|Cari Kartlar|M_CARI_KART";
    const std::string actions = "M_CARI_KART|DEL|Kayıt silme\nM_CARI_KART|INS|Kayıt ekleme";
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
    db().exec(QStringLiteral("DROP TABLE YETKIHM"));
    db().exec(QStringLiteral("CREATE TABLE YETKIHM (MODUL %1, YETKIKODU %2)")
                  .arg(db().dialect().columnType(QLatin1Char('V'), 50), db().dialect().columnType(QLatin1Char('V'), 20)));
    db().exec(QStringLiteral("INSERT INTO YETKIHM (MODUL, YETKIKODU) VALUES ('M_ESKI', 'ESK')"));
    EXPECT_THROW(copyShippedTables(file), platform::DbError);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(rows(readMenu), menu);
    EXPECT_EQ(rows(QStringLiteral("SELECT MODUL, YETKIKODU FROM YETKIHM")), "M_ESKI|ESK");
    EXPECT_EQ(rows(readViews), views + "\n9|TV_ESKI|<null>|<null>");
}

VEXA_INSTANTIATE_BACKENDS(DictionaryCopyTest);

} // namespace
