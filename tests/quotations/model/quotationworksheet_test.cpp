#include "quotations/document/quotationdocument.h"
#include "quotations/tools/worksheet/quotationworksheet.h"
#include "quotations/tools/worksheet/worksheetmessages.h"
#include "quotations/tools/worksheet/worksheettransfer.h"

#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "printing/excel/excelmessages.h"
#include "printing/excel/workbookcells.h"
#include "tests/core/sessiontest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using quotations::QuotationWorksheet;

namespace quotationworksheet {

/// Two stock cards with their three prices: the pump, whose equivalents
/// were entered as A-100, B-7 and C-3 but whose keys put B-7 first, then
/// C-3, then A-100; and the valve with six equivalents V1 … V6.
class QuotationWorksheetTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_system.isValid());
        session().SistemYolu = m_system.path();
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDecTeklif = 2;
        f.BFiyatDec = 2;
        setParameter(u"KDV"_s, u"20"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, SATFIYAT, SATFIYAT1, SATFIYAT2, SATPCNS, BIRIM, KSAYFANO, UBBNO, KDV) "
                  "VALUES ('POMPA', 'Pompa', 100, 90, 80, 'TL', 'ADET', 'K12', 'U1', 20), "
                  "('VANA', 'Vana', 10, 9, 8, 'D', 'KOLI', 'K30', 'U2', 20)"_s);
        db().exec(u"INSERT INTO STOKR (REFNO, STOKKOD, KODU, RSTOKKOD, CINSI, SATFIYAT) VALUES "
                  "(3, 'POMPA', 'A', 'A-100', 'A pompası', 95), (1, 'POMPA', 'B', 'B-7', 'B pompası', 97), "
                  "(2, 'POMPA', 'C', 'C-3', 'C pompası', 99)"_s);
        for (int n = 1; n <= 6; ++n)
            db().exec(u"INSERT INTO STOKR (REFNO, STOKKOD, KODU, RSTOKKOD, CINSI, SATFIYAT) VALUES (:R, 'VANA', :K, :C, :A, :F)"_s,
                      {{u"R"_s, 10 + n}, {u"K"_s, u"P%1"_s.arg(n)}, {u"C"_s, u"V%1"_s.arg(n)},
                       {u"A"_s, u"Vana %1"_s.arg(n)}, {u"F"_s, 5.0 + n}});
    }

    static QString text(const Dataset &d, const QString &field) { return d.fieldByName(field).asString(); }
    static double number(const Dataset &d, const QString &field) { return d.fieldByName(field).asFloat(); }

    /// A worksheet line appended for `code` (the stock fill runs), with a quantity.
    static void addLine(QuotationWorksheet &w, const QString &code, double quantity)
    {
        platform::MemoryDataset &lines = w.lines();
        lines.append();
        w.edtcolumn_exit(u"STOKKOD"_s, code);
        lines.fieldByName(u"MIKTAR"_s).setValue(quantity);
        lines.post();
    }

    /// Worksheet `fisno` stored with one line per code, in this order.
    void store(double fisno, const QString &title, const QStringList &codes)
    {
        for (int i = 0; i < codes.size(); ++i)
            db().exec(u"INSERT INTO TEKLIFHH (FISNO, REFNO, SIRANO, ACIKLAMA, STOKKOD, MIKTAR, BCARPAN) "
                      "VALUES (:F, :R, :S, :A, :K, 1, 1)"_s,
                      {{u"F"_s, fisno}, {u"R"_s, fisno * 100 + i}, {u"S"_s, 10 - i}, {u"A"_s, title}, {u"K"_s, codes.at(i)}});
    }

    QStringList storedCodes(double fisno)
    {
        QStringList codes;
        platform::Query q(db(), u"SELECT STOKKOD FROM TEKLIFHH WHERE FISNO = :F ORDER BY SIRANO"_s);
        q.bind(u"F"_s, fisno).exec();
        while (q.next())
            codes << q.text(u"STOKKOD"_s);
        return codes;
    }

    static QStringList codes(const Dataset &lines)
    {
        QStringList found;
        for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
            found << lines.valueTextAt(recNo, lines.fieldByName(u"STOKKOD"_s).index());
        return found;
    }

    void writeNumberFile(const QByteArray &content)
    {
        QFile file(QDir(m_system.path()).filePath(u"7DefTekHaz.txt"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_system;
};

// Without a number file and without stored worksheets the window opens an
// empty worksheet numbered 0; else the newest stored, or the one the file
// names, with its lines in their order and its title.
TEST_P(QuotationWorksheetTest, FirstUseOpensNumberZeroThenTheNewestOrTheRemembered)
{
    {
        QuotationWorksheet w(session());
        EXPECT_EQ(w.FisNoTxtAl(), 0);
        w.SorguAc(0);
        EXPECT_EQ(w.number(), 0);
        EXPECT_TRUE(w.lines().isEmpty());
        EXPECT_TRUE(w.editable());
        EXPECT_TRUE(w.title().isEmpty());
    }
    store(4, u"Dört"_s, {u"POMPA"_s, u"VANA"_s});
    store(9, u"Dokuz"_s, {u"VANA"_s});
    const struct
    {
        const char *file;
        double opened;
        const char *title;
    } cases[] = {{nullptr, 9, "Dokuz"}, {"4\n", 4, "Dört"}, {"abc\n", 9, "Dokuz"}, {"77\n", 0, ""}};
    for (const auto &c : cases) {
        if (c.file)
            writeNumberFile(c.file);
        QuotationWorksheet w(session());
        w.SorguAc(0);
        EXPECT_EQ(w.number(), c.opened) << (c.file ? c.file : "no file");
        EXPECT_EQ(w.title(), QString::fromUtf8(c.title));
    }
    QuotationWorksheet w(session());
    w.SorguAc(4);
    // SIRANO order: the stored VANA line carries the lower number.
    EXPECT_EQ(codes(w.lines()), (QStringList{u"VANA"_s, u"POMPA"_s}));
}

// A blank title saves nothing; a new worksheet saved twice is stored once,
// under the one number its first save took, which "Çıkış" remembers.
TEST_P(QuotationWorksheetTest, ANewWorksheetSavedTwiceIsStoredOnce)
{
    QuotationWorksheet w(session());
    w.SorguAc(0);
    addLine(w, u"POMPA"_s, 2);
    addLine(w, u"VANA"_s, 3);
    EXPECT_TRUE(w.hasChanges());
    EXPECT_FALSE(w.TempKaydet());
    EXPECT_EQ(messages.takeTexts(), QStringList{quotations::messages::WorksheetTitleMissing});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIFHH"_s), 0);

    w.setTitle(u"Otel projesi"_s);
    ASSERT_TRUE(w.TempKaydet());
    const double fisno = w.number();
    EXPECT_GT(fisno, 0);
    EXPECT_FALSE(w.hasChanges());
    ASSERT_TRUE(w.TempKaydet());
    EXPECT_EQ(w.number(), fisno);
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{quotations::messages::WorksheetSaved, quotations::messages::WorksheetSaved}));
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT FISNO) FROM TEKLIFHH"_s), 1);
    EXPECT_EQ(storedCodes(fisno), (QStringList{u"POMPA"_s, u"VANA"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIFHH WHERE ACIKLAMA = 'Otel projesi'"_s), 2);
    EXPECT_EQ(number(w.lines(), u"FISNO"_s), fisno);

    w.FisNoTxtSave();
    QuotationWorksheet other(session());
    EXPECT_EQ(other.FisNoTxtAl(), fisno);
}

// A save that fails rolls back whole: the worksheet stays new with its
// lines, and the number it would have taken is taken by the next save.
TEST_P(QuotationWorksheetTest, AFailedSaveKeepsTheWorksheetNewAndItsNumberFree)
{
    QuotationWorksheet w(session());
    w.SorguAc(0);
    addLine(w, u"POMPA"_s, 1);
    w.setTitle(u"Deneme"_s);
    db().exec(u"ALTER TABLE TEKLIFHH RENAME TO TEKLIFHHX"_s);
    EXPECT_FALSE(w.TempKaydet());
    EXPECT_TRUE(messages.lastText().startsWith(quotations::messages::WorksheetNotSaved + u"\r\n\r\n"_s))
        << qPrintable(messages.lastText());
    EXPECT_EQ(w.number(), 0);
    EXPECT_EQ(w.lines().recordCount(), 1);
    EXPECT_TRUE(w.hasChanges());
    db().exec(u"ALTER TABLE TEKLIFHHX RENAME TO TEKLIFHH"_s);
    ASSERT_TRUE(w.TempKaydet());
    EXPECT_EQ(w.number(), 1);
    EXPECT_EQ(storedCodes(1), QStringList{u"POMPA"_s});
}

// The stock fill: the card's name, prices, currency, unit, page and UBB
// number, and its first five equivalents in key order; another code empties
// the slots it has no equivalent for, a code without a card everything.
TEST_P(QuotationWorksheetTest, TheStockFillTakesTheCardAndItsFirstFiveEquivalentsInKeyOrder)
{
    QuotationWorksheet w(session());
    w.SorguAc(0);
    Dataset &line = w.lines();
    addLine(w, u"VANA"_s, 1);
    EXPECT_EQ(text(line, u"STOKADI"_s), u"Vana"_s);
    EXPECT_EQ(number(line, u"SATFIYAT"_s), 10);
    EXPECT_EQ(number(line, u"SATFIYAT1"_s), 9);
    EXPECT_EQ(number(line, u"SATFIYAT2"_s), 8);
    EXPECT_EQ(text(line, u"SATPCNS"_s), u"D"_s);
    EXPECT_EQ(text(line, u"BIRIM"_s), u"KOLI"_s);
    EXPECT_EQ(text(line, u"KSAYFANO"_s), u"K30"_s);
    EXPECT_EQ(text(line, u"UBBNO"_s), u"U2"_s);
    for (int slot = 1; slot <= 5; ++slot) {
        const QString n = QString::number(slot);
        EXPECT_EQ(text(line, u"RKODU"_s + n), u"P"_s + n);
        EXPECT_EQ(text(line, u"RSTOKKOD"_s + n), u"V"_s + n);
        EXPECT_EQ(text(line, u"RSTOKADI"_s + n), u"Vana "_s + n);
        EXPECT_EQ(number(line, u"RSATFIYAT"_s + n), 5 + slot);
    }

    w.edtcolumn_exit(u"STOKKOD"_s, u"POMPA"_s);
    line.post();
    const QStringList pumps{u"B-7"_s, u"C-3"_s, u"A-100"_s, QString(), QString()};
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(text(line, u"RSTOKKOD"_s + QString::number(slot)), pumps.at(slot - 1)) << slot;
    EXPECT_EQ(number(line, u"RSATFIYAT4"_s), 0);

    w.edtcolumn_exit(u"STOKKOD"_s, u"YOK"_s);
    line.post();
    EXPECT_EQ(text(line, u"STOKKOD"_s), u"YOK"_s);
    EXPECT_EQ(text(line, u"STOKADI"_s), QString());
    EXPECT_EQ(number(line, u"SATFIYAT"_s), 0);
    EXPECT_EQ(text(line, u"RSTOKKOD1"_s), QString());
}

// The workbook's rows after the heading become lines: a customer's code
// that STOKR lists as an equivalent of the pump gets the pump, its prices,
// the matched equivalent in slot 1 and the pump's others from slot 2; an
// own stock code not in STOKR gets its card; an unknown code only itself.
TEST_P(QuotationWorksheetTest, AnExcelRowsCustomerCodeIsMatchedThroughTheEquivalents)
{
    printing::WorkbookCells sheet;
    const auto put = [&sheet](int row, const QString &code, double quantity) {
        sheet.add(row, 1, {printing::WorkbookCell::Kind::Text, 0, code});
        sheet.add(row, 2, {printing::WorkbookCell::Kind::Number, quantity, {}});
    };
    put(1, u"B-7"_s, 99);
    put(2, u"C-3"_s, 4);
    put(3, u"VANA"_s, 2);
    put(4, u"ZZZ"_s, 1);
    QuotationWorksheet w(session());
    w.SorguAc(0);
    w.importSheet(sheet, u"RSTOKKOD1 ; miktar"_s);
    Dataset &lines = w.lines();
    ASSERT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(lines.recNo(), 1);

    EXPECT_EQ(text(lines, u"STOKKOD"_s), u"POMPA"_s);
    EXPECT_EQ(text(lines, u"STOKADI"_s), u"Pompa"_s);
    EXPECT_EQ(number(lines, u"SATFIYAT1"_s), 90);
    EXPECT_EQ(number(lines, u"MIKTAR"_s), 4);
    EXPECT_EQ(number(lines, u"BCARPAN"_s), 1);
    EXPECT_EQ(text(lines, u"RKODU1"_s), u"C"_s);
    EXPECT_EQ(text(lines, u"RSTOKKOD1"_s), u"C-3"_s);
    EXPECT_EQ(text(lines, u"RSTOKADI1"_s), u"C pompası"_s);
    EXPECT_EQ(number(lines, u"RSATFIYAT1"_s), 99);
    EXPECT_EQ(text(lines, u"RSTOKKOD2"_s), u"B-7"_s);
    EXPECT_EQ(text(lines, u"RKODU2"_s), u"B"_s);
    EXPECT_EQ(text(lines, u"RSTOKKOD3"_s), u"A-100"_s);
    EXPECT_EQ(text(lines, u"RSTOKKOD4"_s), QString());

    lines.next();
    EXPECT_EQ(text(lines, u"STOKKOD"_s), u"VANA"_s);
    EXPECT_EQ(number(lines, u"SATFIYAT"_s), 10);
    EXPECT_EQ(text(lines, u"RKODU1"_s), QString());
    EXPECT_EQ(text(lines, u"RSTOKKOD2"_s), QString());

    lines.next();
    EXPECT_EQ(text(lines, u"STOKKOD"_s), QString());
    EXPECT_EQ(text(lines, u"RSTOKKOD1"_s), u"ZZZ"_s);
    EXPECT_EQ(number(lines, u"MIKTAR"_s), 1);
    EXPECT_TRUE(w.hasChanges());
}

// The layout's names and the sheet's number cells are checked before a
// line is added: a name the worksheet has no column of, one of its keys, a
// blank layout, a text where a number goes.
TEST_P(QuotationWorksheetTest, TheLayoutAndTheNumberCellsAreCheckedBeforeAnyLine)
{
    printing::WorkbookCells sheet;
    sheet.add(2, 1, {printing::WorkbookCell::Kind::Text, 0, u"C-3"_s});
    sheet.add(2, 2, {printing::WorkbookCell::Kind::Number, 1, {}});
    sheet.add(3, 1, {printing::WorkbookCell::Kind::Text, 0, u"VANA"_s});
    sheet.add(3, 2, {printing::WorkbookCell::Kind::Text, 0, u"çok"_s});
    const struct
    {
        const char *layout;
        QString refusal;
    } cases[] = {
        {"RSTOKKOD1;ADET", quotations::messages::WorksheetLayoutName.arg(u"ADET"_s)},
        {"REFNO;MIKTAR", quotations::messages::WorksheetLayoutKey.arg(u"REFNO"_s)},
        {"  ", quotations::messages::WorksheetLayoutEmpty},
        {"RSTOKKOD1;MIKTAR", printing::messages::CellNotNumber.arg(3).arg(u"çok"_s, u"MIKTAR"_s)},
    };
    for (const auto &c : cases) {
        QuotationWorksheet w(session());
        w.SorguAc(0);
        try {
            w.importSheet(sheet, QString::fromUtf8(c.layout));
            ADD_FAILURE() << c.layout << " was taken";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), c.refusal);
        }
        EXPECT_TRUE(w.lines().isEmpty()) << c.layout;
    }
}

// Lines move by trading their order, go one at a time, and "İptal" deletes
// the stored worksheet and opens the next one.
TEST_P(QuotationWorksheetTest, LinesMoveAndGoAndTheWorksheetIsDeleted)
{
    store(3, u"Üç"_s, {u"X"_s, u"Y"_s});
    store(5, u"Beş"_s, {u"A"_s, u"B"_s, u"C"_s});
    QuotationWorksheet w(session());
    w.SorguAc(5);
    Dataset &lines = w.lines();
    // Stored in SIRANO order C, B, A.
    lines.first();
    EXPECT_FALSE(w.KayitTasi(invoicing::LineMove::tyYukari));
    EXPECT_TRUE(w.KayitTasi(invoicing::LineMove::tyAsagi));
    EXPECT_EQ(codes(lines), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    EXPECT_EQ(text(lines, u"STOKKOD"_s), u"C"_s);
    lines.last();
    EXPECT_FALSE(w.KayitTasi(invoicing::LineMove::tyAsagi));
    w.deleteLine();
    EXPECT_TRUE(w.TempKaydet());
    EXPECT_EQ(storedCodes(5), (QStringList{u"B"_s, u"C"_s}));

    messages.clear();
    EXPECT_TRUE(w.remove());
    EXPECT_EQ(messages.takeTexts().first(), quotations::messages::WorksheetDeleted);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIFHH WHERE FISNO = 5"_s), 0);
    EXPECT_EQ(w.number(), 3);
    EXPECT_EQ(w.title(), u"Üç"_s);
}

// A worksheet open in one session is read-only in another: its lines show,
// and every change is refused with the holder; once the first lets go, the
// other may change it.
TEST_P(QuotationWorksheetTest, AnotherSessionCannotChangeAnOpenWorksheet)
{
    store(5, u"Beş"_s, {u"A"_s, u"B"_s});
    auto first = std::make_unique<QuotationWorksheet>(session());
    first->SorguAc(5);
    ASSERT_TRUE(first->editable());

    std::unique_ptr<core::Session> otherSession = newSession(u"8"_s);
    otherSession->SistemYolu = m_system.path();
    QuotationWorksheet other(*otherSession);
    other.SorguAc(5);
    EXPECT_FALSE(other.editable());
    EXPECT_EQ(other.holder(), u"7"_s);
    EXPECT_EQ(other.lines().recordCount(), 2);
    EXPECT_TRUE(messages.takeTexts().last().endsWith(u"Kullanıcı kodu: 7"_s));

    const QString refusal = quotations::messages::WorksheetHeldBy + u"7"_s;
    printing::WorkbookCells sheet;
    sheet.add(2, 1, {printing::WorkbookCell::Kind::Text, 0, u"C-3"_s});
    const std::function<void()> changes[] = {
        [&] { other.TempKaydet(); },
        [&] { other.remove(); },
        [&] { other.deleteLine(); },
        [&] { other.KayitTasi(invoicing::LineMove::tyAsagi); },
        [&] { other.edtcolumn_exit(u"STOKKOD"_s, u"POMPA"_s); },
        [&] { other.importSheet(sheet, u"RSTOKKOD1"_s); },
    };
    other.setTitle(u"Değişti"_s);
    for (const auto &change : changes) {
        EXPECT_FALSE(run(change));
        EXPECT_EQ(messages.takeTexts(), QStringList{refusal});
    }
    EXPECT_FALSE(run([&] { other.lines().edit(); }));
    EXPECT_EQ(storedCodes(5), (QStringList{u"B"_s, u"A"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIFHH WHERE ACIKLAMA = 'Beş'"_s), 2);

    first->setTitle(u"Beş kalem"_s);
    EXPECT_TRUE(first->TempKaydet());
    first.reset();
    other.SorguAc(5);
    EXPECT_TRUE(other.editable());
    EXPECT_EQ(other.title(), u"Beş kalem"_s);
}

/// A new sales quotation being entered, on its first, empty line.
std::unique_ptr<quotations::QuotationDocument> newQuotation(core::Session &session)
{
    auto doc = std::make_unique<quotations::QuotationDocument>(session, u"Verilen"_s);
    doc->teklif.open();
    doc->tekhar.open();
    doc->teklif.append();
    doc->tekhar.append();
    return doc;
}

// "Teklif Oluştur" appends the lines with a quantity in worksheet order,
// priced by the column of the item chosen, the customer's code as the
// terms number (SARTNAMENO); a line the quotation refuses stops the transfer
// with a message naming it, the lines before it kept.
TEST_P(QuotationWorksheetTest, TheQuotationTakesTheLinesWithAQuantityAtThePriceChosen)
{
    QuotationWorksheet w(session());
    w.SorguAc(0);
    addLine(w, u"POMPA"_s, 2);
    w.lines().edit();
    w.lines().fieldByName(u"RSTOKKOD1"_s).setValue(u"C-3"_s);
    w.lines().post();
    addLine(w, u"VANA"_s, 0);
    addLine(w, u"VANA"_s, 3);

    auto doc = newQuotation(session());
    EXPECT_TRUE(quotations::Teklif_Aktar(session(), w.lines(), quotations::WorksheetPrice::Fiyat2, *doc));
    Dataset &quoted = doc->tekhar;
    ASSERT_EQ(quoted.recordCount(), 2);
    quoted.first();
    EXPECT_EQ(text(quoted, u"STOKKOD"_s), u"POMPA"_s);
    EXPECT_EQ(number(quoted, u"MIKTAR"_s), 2);
    EXPECT_EQ(number(quoted, u"FIYAT"_s), 90);
    EXPECT_EQ(text(quoted, u"SARTNAMENO"_s), u"C-3"_s);
    EXPECT_EQ(text(quoted, u"BIRIM"_s), u"ADET"_s);
    quoted.next();
    EXPECT_EQ(text(quoted, u"STOKKOD"_s), u"VANA"_s);
    EXPECT_EQ(number(quoted, u"MIKTAR"_s), 3);
    EXPECT_EQ(number(quoted, u"FIYAT"_s), 9);
    EXPECT_EQ(text(doc->teklif, u"FISTURU"_s), u"Verilen"_s);
    EXPECT_GT(number(doc->teklif, u"TOPTUTAR"_s), 0);

    // Only lines at 0: an empty quotation at zero totals.
    QuotationWorksheet zero(session());
    zero.SorguAc(0);
    addLine(zero, u"POMPA"_s, 0);
    auto empty = newQuotation(session());
    EXPECT_TRUE(quotations::Teklif_Aktar(session(), zero.lines(), quotations::WorksheetPrice::Fiyat1, *empty));
    EXPECT_EQ(empty->tekhar.recordCount() - (empty->tekhar.state() == Dataset::State::Insert ? 1 : 0), 0);
    EXPECT_EQ(number(empty->teklif, u"GENTOP"_s), 0);

    // The second line's amount is beyond the quotation's limit.
    Dataset &lines = w.lines();
    lines.setRecNo(3);
    lines.edit();
    lines.fieldByName(u"MIKTAR"_s).setValue(1e7);
    lines.fieldByName(u"SATFIYAT"_s).setValue(1e7);
    lines.post();
    lines.setRecNo(2);
    lines.edit();
    lines.fieldByName(u"MIKTAR"_s).setValue(1);
    lines.post();
    addLine(w, u"POMPA"_s, 5);
    messages.clear();
    auto refused = newQuotation(session());
    EXPECT_FALSE(quotations::Teklif_Aktar(session(), w.lines(), quotations::WorksheetPrice::Fiyat1, *refused));
    EXPECT_EQ(messages.lastText(), u"3. satır (VANA): "_s + quotations::messages::WorksheetLineRefused);
    ASSERT_EQ(refused->tekhar.recordCount(), 2);
    refused->tekhar.last();
    EXPECT_EQ(number(refused->tekhar, u"FIYAT"_s), 10);
}

VEXA_INSTANTIATE_BACKENDS(QuotationWorksheetTest);

} // namespace quotationworksheet
