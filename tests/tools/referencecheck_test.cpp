/*
 * Checks that what a source names exists: tables, columns, menu parents, modules and parameter
 * groups. The refused cases sit in one table, mostly built with withBase(), which puts a small
 * defined table ahead of the case's own files; the other test compiles two files whose names are
 * all accepted. Together they draw the border between a missing name and one that is declared or
 * comes from a later file. A name can be resolved only after the last source is read, yet the
 * error must still point to the line that used it.
 */
#include "tests/tools/sysdeftest.h"

using vexa::testing::BadSysdef;
using vexa::testing::SysdefSource;

namespace {

/// The tables the cases refer to.
const SysdefSource Base{"base.sysdef", R"src(
table TKART "Kart"
  KODU  V10 notnull "Kodu"
  ADI   V50         "Adı"
  pk PK_TKART (KODU)
end
)src"};

// Puts the shared table ahead of a case's files. It runs while badReferences is being initialised,
// so Base has to stay defined above that list in this file: objects of one source file are
// initialised in order of definition, and a Base placed below would still be empty of its text
// here.
QList<SysdefSource> withBase(QList<SysdefSource> sources)
{
    // The list came by value, so the caller's own is untouched. Base goes first because an extend
    // block needs its table defined before it; the case that extends TKART would otherwise fail
    // with another message.
    sources.prepend(Base);
    return sources;
}

const QList<BadSysdef> badReferences{
    {"a relation to a missing table", withBase({{"bad.sysdef", "table T\n  K V10 PDOSYA=TYOK PSAHA=KODU\nend\n"}}),
     "bad.sysdef:2: column K of table T names table TYOK, which no source defines or declares"},
    {"a relation to a missing column", withBase({{"bad.sysdef", "table T\n  K V10 PDOSYA=TKART PSAHA=NO\nend\n"}}),
     "bad.sysdef:2: column K of table T names column TKART.NO, which no source defines or declares"},
    {"a relation without its column", withBase({{"bad.sysdef", "table T\n  K V10 PDOSYA=TKART\nend\n"}}),
     "bad.sysdef:2: column K of table T: PDOSYA and PSAHA go together"},
    {"a related table that is missing", withBase({{"bad.sysdef", "table T RLTNDOSYA=TYOK\n  K V10\nend\n"}}),
     "bad.sysdef:1: the RLTNDOSYA of table T names table TYOK"},
    {"a relation of an extension", withBase({{"bad.sysdef", "extend table TKART\n  USTKODU V10 PDOSYA=TKART PSAHA=UST\nend\n"}}),
     "bad.sysdef:2: column USTKODU of table TKART names column TKART.UST"},

    {"a screen of a missing table", withBase({{"bad.sysdef", "screen 0027 \"Kart\" TYOK\nend\n"}}),
     "bad.sysdef:1: screen 0027 names table TYOK, which no source defines or declares"},
    {"a screen item on a missing column",
     withBase({{"bad.sysdef", "screen 0027 TKART\n  dbedit KODU\n  dbedit SOYADI 10,35 120x21\nend\n"}}),
     "bad.sysdef:3: screen 0027 item 0002 names column TKART.SOYADI, which no source defines or declares"},
    {"a lookup of a missing table", withBase({{"bad.sysdef", "screen 0027 TKART\n  dbledit KODU XLTABLE=TYOK\nend\n"}}),
     "bad.sysdef:2: screen 0027 item 0001 names table TYOK"},
    {"a lookup key that its table lacks",
     withBase({{"bad.sysdef", "screen 0027 TKART\n  dbledit KODU XLTABLE=TKART XLKEY=KOD\nend\n"}}),
     "bad.sysdef:2: screen 0027 item 0001 names column TKART.KOD"},
    {"a screen item written as rows on a missing column",
     withBase({{"bad.sysdef", "rows YITML\n  XOBJ | XITM | XTABLE | XITMGET\n  0027 | 0000 | TKART |\n"
                              "  0027 | 0001 |       | SOYADI\nend\n"}}),
     "bad.sysdef:4: screen 0027 item 0001 names column TKART.SOYADI"},
    {"two files with one screen", withBase({{"a.sysdef", "screen 0027\nend\n"}, {"b.sysdef", "\nscreen 0027\nend\n"}}),
     "b.sysdef:2: screen 0027 is defined twice (first at a.sysdef:1)"},

    {"a query lookup of a missing table", withBase({{"bad.sysdef", "query Q\n  lookup Edit1 TYOK.KODU\nend\n"}}),
     "bad.sysdef:2: query Q line 1 names table TYOK, which no source defines or declares"},
    {"a query lookup key that its table lacks",
     withBase({{"bad.sysdef", "query Q\n  text Edit1\n  lookup Edit2,Edit3 TKART.KOD\nend\n"}}),
     "bad.sysdef:3: query Q line 2 names column TKART.KOD, which no source defines or declares"},
    {"a free condition on a missing table", withBase({{"bad.sysdef", "query Q\n  free C1,C2,E1 TYOK\nend\n"}}),
     "bad.sysdef:2: query Q line 1 names table TYOK"},
    {"a free condition starting on a missing column",
     withBase({{"bad.sysdef", "query Q\n  free C1,C2,E1 TKART XDEFVALUE=SOYADI\nend\n"}}),
     "bad.sysdef:2: query Q line 1 names column TKART.SOYADI"},
    {"two files with one query", withBase({{"a.sysdef", "query Q\nend\n"}, {"b.sysdef", "\nquery Q\nend\n"}}),
     "b.sysdef:2: query Q is defined twice (first at a.sysdef:1)"},

    {"a list design on a missing column", withBase({{"bad.sysdef", "design L_TKART\n  KODU\n  SOYADI \"Soyadı\"\nend\n"}}),
     "bad.sysdef:3: design L_TKART 01 names column TKART.SOYADI, which no source defines or declares"},
    {"a list design on a column declared for another list",
     withBase({{"bad.sysdef", "declare list L_TISLEM (BAKIYE)\ndesign L_TKART\n  KODU\n  BAKIYE\nend\n"}}),
     "bad.sysdef:4: design L_TKART 01 names column TKART.BAKIYE, which no source defines or declares"},
    {"a report column of a missing table", withBase({{"bad.sysdef", "design R_KART\n  KODU DOSYA=TYOK\nend\n"}}),
     "bad.sysdef:2: design R_KART 01 names table TYOK"},
    {"a report relation to a missing column",
     withBase({{"bad.sysdef", "design R_KART\n  KODU DOSYA=TKART RDOSYA=TKART RSAHA=UST\nend\n"}}),
     "bad.sysdef:2: design R_KART 01 names column TKART.UST"},
    {"two files numbering the same design",
     withBase({{"a.sysdef", "design L_TKART 02\n  KODU\nend\n"}, {"b.sysdef", "design L_TKART 02 \"Kopya\"\n  ADI\nend\n"}}),
     "b.sysdef:1: design L_TKART 02 is numbered twice (first at a.sysdef:1)"},
    {"one number for designs of two kinds",
     withBase({{"a.sysdef", "design F_KART\nend\n"}, {"b.sysdef", "design F_KART SECDIZ=R\nend\n"}}),
     "b.sysdef:1: design F_KART 01 is numbered twice (first at a.sysdef:1)"},

    {"a menu row without its parent",
     {{"bad.sysdef", "menu\n  02 \"Cari\" M_CARI\n  0201 \"Kartlar\" M_CARI_KART\n  020801 \"Liste\" M_CARI_LIS\nend\n"}},
     "bad.sysdef:4: menu row 020801 has no parent: no menu row has the code 0208"},
    {"a menu row written as rows without its parent",
     {{"bad.sysdef", "rows YMENUSYS\n  ID | PARENT_ID | MENU_SIRA | MENU_DEFINE\n  1  | -1        | 0201      | M_X\nend\n"}},
     "bad.sysdef:3: menu row 0201 has no parent: no menu row has the code 02"},
    {"two files with one menu code",
     {{"a.sysdef", "menu\n  02 \"Cari\" M_CARI\nend\n"}, {"b.sysdef", "menu\n  02 \"Hesaplar\" M_HESAP\nend\n"}},
     "b.sysdef:2: menu code 02 is given twice (first at a.sysdef:2)"},
    {"an action of a module that no menu row has",
     {{"bad.sysdef", "menu\n  02 \"Cari\" M_CARI\nend\nrows YETKIH\n  MODUL  | YETKIKODU\n  M_CARI | INS\n  M_CARY | DEL\nend\n"}},
     "bad.sysdef:7: action DEL names module M_CARY, which no menu row has as MENU_DEFINE"},
    {"a parameter of a group without its row",
     {{"bad.sysdef", "rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI | PARTIP\n  Cari   | Cari   | 00 | Cari Ayarları |\n  X_DEC  | Stok   | 01 | Ondalık | C\nend\n"}},
     "bad.sysdef:4: parameter X_DEC names group Stok, which has no group row (PARSIRA 00)"},
    {"a parameter without its caption",
     {{"bad.sysdef", "rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI | PARTIP\n  Cari   | Cari   | 00 | Cari Ayarları |\n  X_DEC  | Cari   | 01 |         | C\nend\n"}},
     "bad.sysdef:4: parameter X_DEC needs its group (PARGRP), caption (PARADI) and kind (PARTIP); PARADI is empty"},
    {"a parameter without its kind",
     {{"bad.sysdef", "rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI | PARTIP\n  Cari   | Cari   | 00 | Cari Ayarları |\n  X_DEC  | Cari   | 01 | Ondalık |\nend\n"}},
     "bad.sysdef:4: parameter X_DEC needs its group (PARGRP), caption (PARADI) and kind (PARTIP); PARTIP is empty"},
    {"a parameter without its group",
     {{"bad.sysdef", "rows PARL\n  PARKOD | PARSIRA | PARADI | PARTIP\n  X_DEC | 01 | Ondalık | C\nend\n"}},
     "bad.sysdef:3: parameter X_DEC needs its group (PARGRP), caption (PARADI) and kind (PARTIP); PARGRP is empty"},
    {"a parameter block in a block row without its kind",
     {{"a.sysdef", "rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI | PARTIP\n  Cari   | Cari   | 00 | Cari Ayarları |\nend\n"},
      {"bad.sysdef", "row PARL\n  PARKOD = X_DEC\n  PARGRP = Cari\n  PARSIRA = 01\n  PARADI = Ondalık\nend\n"}},
     "bad.sysdef:1: parameter X_DEC needs its group (PARGRP), caption (PARADI) and kind (PARTIP); PARTIP is empty"},
    {"a group row without its caption",
     {{"bad.sysdef", "rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI | PARTIP\n  Cari   | Cari   | 00 |  |\nend\n"}},
     "bad.sysdef:3: group row Cari needs its group (PARGRP) and caption (PARADI)"},
    {"a group with two group rows",
     {{"a.sysdef", "rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI | PARTIP\n  Cari   | Cari   | 00 | Cari Ayarları |\nend\n"},
      {"b.sysdef", "rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI | PARTIP\n  Cari2  | Cari   | 00 | Cariler |\nend\n"}},
     "b.sysdef:3: group Cari has a second group row (first at a.sysdef:3)"},
    {"a service password as a parameter",
     {{"bad.sysdef", "rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI | PARTIP\n  EF     | EF     | 00 | E-Fatura |\n  EFPASS | EF     | 01 | Şifre | V\nend\n"}},
     "bad.sysdef:4: parameter EFPASS is a credential of an outside service: it is a setting of the installation, "
     "not a row of PARL"},
    // A firm's keys compare without regard to case, the compiler's the same.
    {"a service access key in another case",
     {{"bad.sysdef", "rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI | PARTIP\n  PaKey  | Cari   | 00 | Cari Ayarları |\nend\n"}},
     "bad.sysdef:3: parameter PaKey is a credential of an outside service"},

    {"a declaration that a definition made true",
     withBase({{"later.sysdef", "declare table TKART (ADRES, ADI)\n"}}),
     "later.sysdef:1: declare table TKART: column ADI is defined at base.sysdef:4; take it out of the declaration"},
    {"a column that the declaration does not promise",
     {{"bad.sysdef", "declare table KART (KODU)\ntable T\n  K V10 PDOSYA=KART PSAHA=FIRMA\nend\n"}},
     "bad.sysdef:3: column K of table T names column KART.FIRMA, which no source defines or declares"},
};

class ReferenceCheckTest : public vexa::testing::SysdefTest
{
};

// The sources here can be read line by line without trouble; what is refused is a name that leads
// nowhere, an entry given twice, a required value left empty or a parameter that does not belong
// in PARL.
TEST_F(ReferenceCheckTest, RefusesWhatNamesAMissingPartAtItsLine)
{
    // Cases about menus, parameters and actions go without Base, since they name no table of it. A
    // case that needs TKART but is added without withBase() would be refused for the missing table
    // instead of for its own fault.
    expectRefused(badReferences);
}

// The counterpart of the refusals: names that look missing when a line is read but must be
// accepted. A check made too early, while the first file is being read, would break this test,
// because the view, the menu row 09 and the group row of Cari stand only in the second file.
TEST_F(ReferenceCheckTest, TakesDeclaredTablesViewsListNamesAndPartsOfLaterFiles)
{
    // KART exists by declaration alone, which is enough for a relation, a lookup and a list
    // design. ADRES is declared onto TKART, a table that is also defined; this is allowed as long
    // as the column itself is not defined there. BAKIYE is promised to the list L_TKART only.
    // ANYFIELD is a column of no table here, yet the design L_TKART_MAILMERGE may name it, and
    // XCOLOR passes as a lookup table though these sources neither define nor declare it. M_ALT
    // points the other way: the second file's action names a menu row of the first.
    EXPECT_EQ(compile(withBase({{"a.sysdef", R"src(
# The accounts are a later subsystem's; what is named of them is declared.
declare table KART (KODU, FIRMA)
declare table TKART (ADRES)

table TISLEM "İşlem"
  NO    I   notnull
  KODU  V10          PDOSYA=KART PSAHA=KODU
  ADRES V100         PDOSYA=TKART PSAHA=ADRES
  RENK  I
  pk PK_TISLEM (NO)
end

screen 0101 "İşlem" TISLEM
  dbledit KODU  XLTABLE=KART XLKEY=KODU XLORDER=FIRMA
  dbledit RENK  XLTABLE=XCOLOR
end

design L_KART "Hesaplar"
  FIRMA
end

# The cards' list reads their balance beside the table's columns.
declare list L_TKART (BAKIYE)

design L_TKART "Kartlar"
  KODU
  BAKIYE
end

design L_TKART_MAILMERGE "Mektup"
  ANYFIELD
end

design R_ISLEM "İşlemler"
  KODU DOSYA=TISLEM RDOSYA=KART RSAHA=FIRMA
  XSTOKBAKIYE DOSYA=STOKDURUM_VIEW
end

menu
  0901 "Alt" M_ALT
end

rows PARL
  PARKOD | PARGRP | PARSIRA | PARADI  | PARTIP
  X_DEC  | Cari   | 01      | Ondalık | C
end
)src"},
                                {"b.sysdef", R"src(
row YVIEW
  VIEWNO  = 1
  VIEWADI = STOKDURUM_VIEW
end

rows YMENUSYS
  ID | PARENT_ID | MENU_SIRA | MENU_ADI | MENU_DEFINE
  40 | -1        | 09        | Diğer    | M_DIGER
end

rows YETKIH
  MODUL | YETKIKODU
  M_ALT | INS
end

rows PARL
  PARKOD | PARGRP | PARSIRA | PARADI
  Cari   | Cari   | 00      | Cari Ayarları
end
)src"}})),
              QString());
}

} // namespace
