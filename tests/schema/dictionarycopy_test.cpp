#include "schema/dictionarycopy.h"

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
    void copyDesigns(const QString &file)
    {
        schema::SystemDefinition definition(file);
        schema::DictionaryCopy(db(), definition, *log).copyDesigns();
    }
};

TEST_P(DictionaryCopyTest, ShippedDesignsReplaceTheFirmsCopyWhereTheFileHasRows)
{
    const QString file = compile(FirmTables + ShippedDesigns + ShippedScreen);
    ASSERT_TRUE(upgrade(file)) << qPrintable(messages.lastText());
    db().exec(QStringLiteral("INSERT INTO YRAPHARM (RAPHARNO, RKODU) VALUES (9, 'L_ESKI')"));

    copyDesigns(file);
    const std::string designs = "1|L_TKART|01|M|L|Kartlar|<null>\n2|L_TKART|01||L|KODU|10";
    const std::string screen = "0901|0000||0\n0901|0001|dbedit|1";
    const QString readDesigns = QStringLiteral("SELECT RAPHARNO, RKODU, RAPNO, SECTIP, SECDIZ, SADI, XLEFT FROM YRAPHARM ORDER BY RAPHARNO");
    const QString readScreen = QStringLiteral("SELECT XOBJ, XITM, XTYP, XTAB FROM YITML ORDER BY XOBJ, XITM");
    EXPECT_EQ(rows(readDesigns), designs) << "the firm's old rows go";
    EXPECT_EQ(rows(readScreen), screen);
    EXPECT_TRUE(logged(QStringLiteral("YRAPHARM (Kayıt Sayısı: 1)")));

    copyDesigns(file);
    EXPECT_EQ(rows(readDesigns), designs) << "a second copy adds nothing";

    // A file without screens leaves the firm's as they are.
    copyDesigns(compile(FirmTables + ShippedDesigns));
    EXPECT_EQ(rows(readScreen), screen);
}

VEXA_INSTANTIATE_BACKENDS(DictionaryCopyTest);

} // namespace
