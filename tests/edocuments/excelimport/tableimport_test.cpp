// The spreadsheet import without its window, on both backends: the three
// modes against stored rows, the stock card's required defaults, units and
// opening balances, the cells that are no values, a failed row that undoes
// the whole import, and the targets, columns and users it refuses.
#include "edocuments/edocumentsmodule.h"
#include "edocuments/excelimport/importgrid.h"
#include "edocuments/excelimport/importmessages.h"
#include "edocuments/excelimport/importrights.h"
#include "edocuments/excelimport/tableimport.h"
#include "core/rights/rights.h"
#include "core/settings/formats.h"
#include "platform/db/sqldialect.h"
#include "platform/db/civiltime.h"
#include "platform/usererror.h"
#include "stock/stockmodule.h"
#include "tests/core/sessiontest.h"
#include "treasury/rates/paracevir.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::ImportCounts;
using edocuments::ImportGrid;
using edocuments::ImportMode;
using edocuments::TableImport;
namespace messages = edocuments::messages;

namespace {

ImportGrid gridOf(const QStringList &fields, const QString &pasted)
{
    ImportGrid grid;
    grid.setColumns(fields);
    EXPECT_TRUE(grid.paste(pasted));
    return grid;
}

class TableImportTest : public vexa::testing::SessionTest
{
protected:
    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Session &s = session();
        core::Formats &formats = s.slot<core::Formats>();
        formats.DovKod1 = u"TL"_s;
        formats.CarDec = 2;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
        stock::StockModule().registerInto(s.registry());
        edocuments::EDocumentsModule().registerInto(s.registry());
        s.registry().part<edocuments::ImportRights>().add(u"DEPO"_s, u"M_DEPO_KARTLARI"_s);
        grant(u"M_DEPO_KARTLARI"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        grant(u"M_STOK_KARTLARI"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        grant(u"M_STOK_HAREKET"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        setParameter(u"STK_DEPO"_s, u"A"_s);
        for (const char *sql :
             {"INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES ('A', 'Merkez', 'X'), ('B', 'Şube', 'Y')",
              "INSERT INTO STOK (STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS) VALUES ('VIDA', 'Vida', 'ADET', 2, 'TL'), "
              "('MOTOR', 'Motor', 'ADET', 100, 'TL')",
              "INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('MOTOR', 'ADET', 1)",
              "INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('EUR', 'Avro'), ('USD', 'Dolar')"})
            db().exec(QString::fromUtf8(sql));
        db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('EUR', :TARIH, 35)"_s,
                  {{u"TARIH"_s, platform::civilDateTime(QDate(2024, 3, 5))}});
    }

    /// The import's checks and run as "Aktar" makes them; the refusal's
    /// text when one stops it (a told one or a thrown one).
    std::optional<QString> import(const QString &table, ImportMode mode, ImportGrid &grid, ImportCounts *counts = nullptr)
    {
        messages.clear();
        const TableImport import(session(), table, mode);
        try {
            import.check(grid);
            const ImportCounts done = import.run(grid);
            if (counts)
                *counts = done;
            return std::nullopt;
        } catch (const platform::Abort &) {
            return messages.lastText();
        } catch (const platform::UserError &e) {
            return e.text();
        }
    }

    QStringList stock() { return rows(u"SELECT STOKKOD, CINSI, BIRIM FROM STOK ORDER BY STOKKOD"_s); }
    QStringList units() { return rows(u"SELECT STOKKOD, BIRIM, BCARPAN FROM STOKBIRIM ORDER BY STOKKOD, BIRIM"_s); }
    int movements() { return count(u"SELECT COUNT(*) FROM STOKHAR"_s); }
};

// A stored row and a new one through each mode: what stays, what is
// replaced (the columns the rows lack with it), and the two counts.
TEST_P(TableImportTest, EachModeMeetsTheStoredRowsItsWay)
{
    const struct
    {
        ImportMode mode;
        QStringList stored;
        int imported;
    } cases[] = {
        {ImportMode::DeleteAndInsert, {u"A|Ana Depo|"_s, u"B|Şube|Y"_s, u"C|Yeni|"_s}, 2},
        {ImportMode::UpdateExisting, {u"A|Ana Depo|X"_s, u"B|Şube|Y"_s}, 1},
        {ImportMode::InsertNew, {u"A|Merkez|X"_s, u"B|Şube|Y"_s, u"C|Yeni|"_s}, 1},
    };
    for (const auto &c : cases) {
        const QString mode = edocuments::modeCaption(c.mode);
        db().exec(u"DELETE FROM DEPO"_s);
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES ('A', 'Merkez', 'X'), ('B', 'Şube', 'Y')"_s);
        ImportGrid grid = gridOf({u"DEPOKOD"_s, u"DEPOADI"_s}, u"A\tAna Depo\r\nC\tYeni\r\n"_s);
        ImportCounts counts;
        EXPECT_EQ(import(u"DEPO"_s, c.mode, grid, &counts), std::nullopt) << qPrintable(mode);
        EXPECT_EQ(rows(u"SELECT DEPOKOD, DEPOADI, YER FROM DEPO ORDER BY DEPOKOD"_s), c.stored) << qPrintable(mode);
        EXPECT_EQ(counts.total, 2) << qPrintable(mode);
        EXPECT_EQ(counts.imported, c.imported) << qPrintable(mode);
    }
}

TEST_P(TableImportTest, AnUpdateNeedsAColumnBesidesTheKeysAndBooksNoBalance)
{
    ImportGrid keysOnly = gridOf({u"DEPOKOD"_s}, u"A\n"_s);
    EXPECT_EQ(import(u"DEPO"_s, ImportMode::UpdateExisting, keysOnly), messages::UpdateNeedsMoreColumns);
    ImportGrid balance = gridOf({u"STOKKOD"_s, u"CINSI"_s, edocuments::BalanceColumn}, u"VIDA\tVida M6\t5\n"_s);
    EXPECT_EQ(import(u"STOK"_s, ImportMode::UpdateExisting, balance), messages::RemoveBalanceColumn);
    EXPECT_EQ(stock(), QStringList({u"MOTOR|Motor|ADET"_s, u"VIDA|Vida|ADET"_s}));
    ImportGrid noKey = gridOf({u"DEPOADI"_s}, u"Ana\n"_s);
    EXPECT_EQ(import(u"DEPO"_s, ImportMode::InsertNew, noKey), u"\"DEPOKOD\""_s + messages::NoKeyColumn);
}

// A required field the rows lack becomes a column with the stock card's
// default, and the import stops so that the user sees it; the next one
// imports it, with the unit among the card's units.
TEST_P(TableImportTest, AMissingRequiredStockFieldIsAddedWithItsDefault)
{
    db().exec(u"UPDATE YSAHA SET "_s + platform::SqlDialect::identifier(u"NOTNULL"_s)
              + u" = 'E' WHERE DOSYA = 'STOK' AND SADI IN ('BIRIM', 'CINSI')"_s);
    ImportGrid grid = gridOf({u"STOKKOD"_s, u"CINSI"_s}, u"CIVATA\tCıvata\nPUL\t\n"_s);
    EXPECT_EQ(import(u"STOK"_s, ImportMode::DeleteAndInsert, grid), messages::RequiredColumnsAdded);
    EXPECT_EQ(grid.fieldNames(), QStringList({u"STOKKOD"_s, u"CINSI"_s, u"BIRIM"_s}));
    EXPECT_EQ(grid.row(1), QStringList({u"PUL"_s, QString(), u"ADET"_s}));
    EXPECT_EQ(stock(), QStringList({u"MOTOR|Motor|ADET"_s, u"VIDA|Vida|ADET"_s}));

    grid.setCell(0, 1, QString());
    EXPECT_EQ(import(u"STOK"_s, ImportMode::DeleteAndInsert, grid), messages::RequiredValuesMissing);
    grid.setCell(0, 1, u"Cıvata"_s);
    EXPECT_EQ(import(u"STOK"_s, ImportMode::DeleteAndInsert, grid), std::nullopt);
    EXPECT_EQ(stock(), QStringList({u"CIVATA|Cıvata|ADET"_s, u"MOTOR|Motor|ADET"_s, u"PUL||ADET"_s, u"VIDA|Vida|ADET"_s}));
    EXPECT_EQ(units(), QStringList({u"CIVATA|ADET|1"_s, u"MOTOR|ADET|1"_s, u"PUL|ADET|1"_s, u"VIDA|ADET|1"_s}));
}

TEST_P(TableImportTest, AKnownUnitAddsNoSecondRow)
{
    ImportGrid grid = gridOf({u"STOKKOD"_s, u"BIRIM"_s}, u"VIDA\tADET\nMOTOR\tKOLI\n"_s);
    ImportCounts counts;
    EXPECT_EQ(import(u"STOK"_s, ImportMode::UpdateExisting, grid, &counts), std::nullopt);
    EXPECT_EQ(counts.imported, 2);
    EXPECT_EQ(units(), QStringList({u"MOTOR|ADET|1"_s, u"MOTOR|KOLI|1"_s, u"VIDA|ADET|1"_s}));
}

// A balance above 0 is one incoming movement at the card's purchase price,
// a foreign price converted at the working day's rate; 0 or blank books
// none, and a working date outside the period books nothing.
TEST_P(TableImportTest, ABalanceBooksOneIncomingMovementAtThePurchasePrice)
{
    ImportGrid grid = gridOf({u"STOKKOD"_s, u"CINSI"_s, u"BIRIM"_s, u"GIRFIYAT"_s, u"GIRPCNS"_s, edocuments::BalanceColumn},
                             u"CIVATA\tCıvata\tADET\t2,5\tTL\t5\n"
                             "PUL\tPul\tKG\t1,5\tEUR\t4\n"
                             "SOMUN\tSomun\tADET\t1\tTL\t0\n"
                             "RONDELA\tRondela\tADET\t1\tTL\t\n"_s);
    // Outside the period nothing is booked, nor are the cards written.
    session().DonemBitis = QDate(2024, 3, 4);
    EXPECT_EQ(import(u"STOK"_s, ImportMode::InsertNew, grid), u"Dönem dışı, işlem yapamazsınız"_s);
    EXPECT_EQ(stock(), QStringList({u"MOTOR|Motor|ADET"_s, u"VIDA|Vida|ADET"_s}));
    session().DonemBitis = QDate(2024, 12, 31);
    ImportCounts counts;
    EXPECT_EQ(import(u"STOK"_s, ImportMode::InsertNew, grid, &counts), std::nullopt);
    EXPECT_EQ(counts.imported, 4);
    EXPECT_EQ(rows(u"SELECT STOKKOD, FISTURU, GC, KAYNAK, MD, DEPOKOD, BIRIM, MIKTAR, FIYAT, DOVKOD, DOVKUR, TUTAR, "
                   "TUTARTL, ACIKLAMA FROM STOKHAR ORDER BY STOKKOD"_s),
              QStringList({u"CIVATA|Alış|G|S|M|A|ADET|5|2.5|TL|1|12.5|12.5|Data Aktarım"_s,
                           u"PUL|Alış|G|S|M|A|KG|4|1.5|EUR|35|6|210|Data Aktarım"_s}));
    EXPECT_EQ(text(u"SELECT TARIH FROM STOKHAR WHERE STOKKOD = 'CIVATA'"_s).left(10), u"2024-03-05"_s);
}

// A balance in a currency without a rate on the working day stops the
// import at its row, and nothing of the rows before stays.
TEST_P(TableImportTest, AFailedRowLeavesTheTablesAsTheyWere)
{
    ImportGrid grid = gridOf({u"STOKKOD"_s, u"CINSI"_s, u"GIRFIYAT"_s, u"GIRPCNS"_s, edocuments::BalanceColumn},
                             u"C1\tBir\t1\tTL\t1\nC2\tİki\t1\tEUR\t2\nVIDA\tVida M6\t1\tTL\t3\n"
                             "C4\tDört\t1\tUSD\t4\nC5\tBeş\t1\tTL\t5\nC6\tAltı\t1\tTL\t6\n"_s);
    const std::optional<QString> refusal = import(u"STOK"_s, ImportMode::DeleteAndInsert, grid);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, messages::RowFailed.arg(4) + u"\n\n"_s + messages::NoRateForBalance.arg(u"USD"_s, u"05.03.2024"_s));
    EXPECT_EQ(stock(), QStringList({u"MOTOR|Motor|ADET"_s, u"VIDA|Vida|ADET"_s}));
    EXPECT_EQ(movements(), 0);
    EXPECT_EQ(units(), QStringList({u"MOTOR|ADET|1"_s, u"VIDA|ADET|1"_s}));
}

// A row the server refuses (a name a unique index holds already) stops the
// import there, naming the row, with nothing of it or the rows before left.
TEST_P(TableImportTest, ARowTheServerRefusesUndoesTheImport)
{
    db().exec(u"CREATE UNIQUE INDEX IX_TEST_STOK_CINSI ON STOK (CINSI)"_s);
    ImportGrid grid = gridOf({u"STOKKOD"_s, u"CINSI"_s, u"BIRIM"_s},
                             u"C1\tBir\tKOLI\nC2\tİki\tKOLI\nVIDA\tVida M6\tKOLI\nC4\tMotor\tKOLI\nC5\tBeş\tKOLI\n"
                             "C6\tAltı\tKOLI\n"_s);
    const std::optional<QString> refusal = import(u"STOK"_s, ImportMode::DeleteAndInsert, grid);
    ASSERT_TRUE(refusal);
    // The server's own words follow.
    EXPECT_TRUE(refusal->startsWith(messages::RowFailed.arg(4))) << qPrintable(*refusal);
    EXPECT_GT(refusal->size(), messages::RowFailed.arg(4).size() + 4) << qPrintable(*refusal);
    EXPECT_EQ(stock(), QStringList({u"MOTOR|Motor|ADET"_s, u"VIDA|Vida|ADET"_s}));
    EXPECT_EQ(units(), QStringList({u"MOTOR|ADET|1"_s, u"VIDA|ADET|1"_s}));
}

// A cell that is no value of its field is told with its row and column,
// and no row is written, not even the good ones before it.
TEST_P(TableImportTest, ACellThatIsNoValueIsToldAndNothingIsWritten)
{
    session().KullaniciKodu = core::AdministratorUser;
    const struct
    {
        const char *table;
        QStringList fields;
        const char *pasted;
        QString told;
    } cases[] = {
        {"KUR", {u"DOVKOD"_s, u"TARIH"_s, u"SATIS"_s}, "USD\t04.03.2024\t30\nUSD\t31.02.2024\t31\n",
         messages::BadCell.arg(u"2"_s, u"2"_s, u"TARIH"_s, u"31.02.2024"_s, messages::ADate)},
        {"KUR", {u"DOVKOD"_s, u"TARIH"_s, u"SATIS"_s}, "USD\t04.03.2024\t30\nUSD\t05.03.2024\tabc\n",
         messages::BadCell.arg(u"2"_s, u"3"_s, u"SATIS"_s, u"abc"_s, messages::ANumber)},
        {"STOK", {u"STOKKOD"_s, u"KDV"_s}, "VIDA\t18,5\n",
         messages::BadCell.arg(u"1"_s, u"2"_s, u"KDV"_s, u"18,5"_s, messages::AnInteger)},
        {"STOK", {u"STOKKOD"_s, u"CINSI"_s, edocuments::BalanceColumn}, "YENI\tYeni\tbeş\n",
         messages::BadCell.arg(u"1"_s, u"3"_s, edocuments::BalanceColumn, u"beş"_s, messages::ANumber)},
        {"STOK", {u"STOKKOD"_s, u"CINSI"_s}, "YENI\tYeni\n\tAdsız\n",
         messages::BlankKey.arg(u"2"_s, u"1"_s, u"STOKKOD"_s)},
    };
    for (const auto &c : cases) {
        ImportGrid grid = gridOf(c.fields, QString::fromUtf8(c.pasted));
        EXPECT_EQ(import(QString::fromLatin1(c.table), ImportMode::DeleteAndInsert, grid), c.told);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KUR"_s), 1);
    EXPECT_EQ(stock(), QStringList({u"MOTOR|Motor|ADET"_s, u"VIDA|Vida|ADET"_s}));
}

// The import writes only the tables the dictionary names, by their exact
// names, outside the program's own tables, and only their columns.
TEST_P(TableImportTest, TheProgramsTablesAndUnknownNamesAreRefused)
{
    session().KullaniciKodu = core::AdministratorUser;
    const struct
    {
        const char *table;
        QStringList fields;
        QString told;
    } cases[] = {
        {"KULLAN", {u"KNO"_s, u"ADI"_s}, u"\"KULLAN\""_s + messages::ProtectedTable},
        {"PARL", {u"PARKOD"_s, u"PARDATA"_s}, u"\"PARL\""_s + messages::ProtectedTable},
        {"YSAHA", {u"DOSYA"_s, u"SADI"_s}, u"\"YSAHA\""_s + messages::ProtectedTable},
        {"NOSUCH", {u"KODU"_s}, u"\"NOSUCH\""_s + messages::UnknownTable},
        {"stok", {u"STOKKOD"_s}, u"\"stok\""_s + messages::UnknownTable},
        {"STOK; DROP TABLE KART", {u"STOKKOD"_s}, u"\"STOK; DROP TABLE KART\""_s + messages::UnknownTable},
        {"STOK", {u"STOKKOD"_s, u"YOKALAN"_s}, messages::UnknownColumn.arg(u"YOKALAN"_s, u"STOK"_s)},
        {"STOK", {u"STOKKOD"_s, u"cinsi"_s}, messages::UnknownColumn.arg(u"cinsi"_s, u"STOK"_s)},
        {"STOK", {u"STOKKOD"_s, u"CINSI"_s, u"CINSI"_s}, u"\"CINSI\""_s + messages::RepeatedColumn},
        {"DEPO", {u"DEPOKOD"_s, edocuments::BalanceColumn}, messages::UnknownColumn.arg(edocuments::BalanceColumn, u"DEPO"_s)},
    };
    for (const auto &c : cases) {
        QStringList cells;
        for (int i = 1; i <= c.fields.size(); ++i)
            cells << u"X"_s + QString::number(i);
        ImportGrid grid = gridOf(c.fields, cells.join(u'\t'));
        EXPECT_EQ(import(QString::fromLatin1(c.table), ImportMode::InsertNew, grid), c.told) << c.table;
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KULLAN WHERE KNO = 'X1'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PARL WHERE PARKOD = 'X1'"_s), 0);
    EXPECT_EQ(stock(), QStringList({u"MOTOR|Motor|ADET"_s, u"VIDA|Vida|ADET"_s}));
}

// Each mode asks for the actions it performs in the target's right; a
// table no module gave a right is the administrator's.
TEST_P(TableImportTest, AModeNeedsItsActionsInTheTargetsRight)
{
    grant(u"M_STOK_KARTLARI"_s, {u"UPD"_s});
    const struct
    {
        const char *user;
        const char *table;
        ImportMode mode;
        bool allowed;
    } cases[] = {
        {"7", "STOK", ImportMode::InsertNew, false},
        {"7", "STOK", ImportMode::DeleteAndInsert, false},
        {"7", "STOK", ImportMode::UpdateExisting, true},
        {"7", "KUR", ImportMode::UpdateExisting, false},
        {"99", "KUR", ImportMode::UpdateExisting, true},
    };
    for (const auto &c : cases) {
        session().KullaniciKodu = QString::fromLatin1(c.user);
        const bool stock = QLatin1String(c.table) == "STOK"_L1;
        ImportGrid grid = stock ? gridOf({u"STOKKOD"_s, u"CINSI"_s}, u"YENI\tYeni\nVIDA\tVida M6\n"_s)
                                : gridOf({u"DOVKOD"_s, u"TARIH"_s, u"SATIS"_s}, u"EUR\t05.03.2024\t36\n"_s);
        const std::optional<QString> refusal = import(QString::fromLatin1(c.table), c.mode, grid);
        EXPECT_EQ(refusal, c.allowed ? std::nullopt : std::optional<QString>(core::NoRightWarning))
            << c.user << " " << c.table << " " << qPrintable(edocuments::modeCaption(c.mode));
    }
    EXPECT_EQ(stock(), QStringList({u"MOTOR|Motor|ADET"_s, u"VIDA|Vida M6|ADET"_s}));
    EXPECT_EQ(rows(u"SELECT DOVKOD, SATIS FROM KUR"_s), QStringList({u"EUR|36"_s}));
}

VEXA_INSTANTIATE_BACKENDS(TableImportTest);

} // namespace
