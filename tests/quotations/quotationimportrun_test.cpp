#include "quotations/document/quotationdocument.h"
#include "quotations/import/workbookimport.h"
#include "quotations/quotationsmodule.h"

#include "core/settings/formats.h"
#include "core/settings/settingsload.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/export/xlsxbook.h"
#include "platform/data/field.h"
#include "tests/core/sessiontest.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

// Named: the unity build shares one file with the neighbours' helpers.
namespace quotationimportrun {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

/// A firm as it is created, with the account 120, and a workbook holding
/// only its heading row.
class QuotationImportRun : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(folder.isValid());
        session().slot<core::Formats>().DovKod1 = s("TL");
        db().exec(s("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'M')"));
        quotations::QuotationsModule().registerInto(session().registry());
        workbook = folder.filePath(s("liste.xlsx"));
        framework::XlsxBook book(workbook);
        book.writeText(0, 0, s("STOKKOD"));
        book.writeText(0, 1, s("MIKTAR"));
        book.save();
        framework::setDialogService(&dialogs);
    }

    /// A store under a fresh folder, the import storing its workbooks.
    void storeWorkbooks()
    {
        const QString root = folder.filePath(s("Belge"));
        ASSERT_TRUE(QDir().mkpath(root));
        setParameter(s("DOCPATH"), root);
        setParameter(s("DOCFOLDTEKLIF"), s("TEKLIF"));
        setParameter(s("TEKEXIMPSAVE"), s("E"));
        setParameter(s("TEKEAKTARPAR"), s("STOKKOD;MIKTAR"));
    }

    void TearDown() override
    {
        framework::setDialogService(nullptr);
        SessionTest::TearDown();
    }

    /// A quotation of account 120 being added; `saved`: posted as 7.
    std::unique_ptr<quotations::QuotationDocument> quotation(bool saved)
    {
        auto doc = std::make_unique<quotations::QuotationDocument>(session(), s("Verilen"));
        doc->teklif.open();
        doc->tekhar.open();
        doc->teklif.append();
        doc->teklif.fieldByName(s("KODU")).setValue(s("120"));
        if (saved) {
            doc->teklif.fieldByName(s("FISNO")).setValue(7);
            doc->teklif.post();
        }
        return doc;
    }

    int stored() { return db().scalar(s("SELECT COUNT(*) FROM BELGE WHERE TEKLIFNO = 7")).toInt(); }

    QTemporaryDir folder;
    QString workbook;
    framework::ScriptedDialogs dialogs;
};

// A quotation not yet saved cannot keep the workbook: it is told so before
// any file is chosen. A saved one keeps even a heading-only workbook, which
// adds no line.
TEST_P(QuotationImportRun, TheWorkbookIsStoredOnlyForASavedQuotation)
{
    storeWorkbooks();
    auto added = quotation(false);
    EXPECT_FALSE(quotations::ExceldenVeriAktar(session(), *added));
    EXPECT_EQ(messages.lastText(), s("Önce kaydetmelisiniz"));
    EXPECT_TRUE(dialogs.excelInstructions().isEmpty());

    auto saved = quotation(true);
    dialogs.answerPath(workbook);
    EXPECT_TRUE(quotations::ExceldenVeriAktar(session(), *saved));
    EXPECT_EQ(dialogs.excelInstructions(),
              QStringList{s("Parametrelerde tanımlanan alanlara aktarım yapılır. Aktarım işlemi 2.satırdan başlar.")});
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(s("Belge/TEKLIF/liste.xlsx"))));
    EXPECT_TRUE(saved->teklif.isEditing());
    EXPECT_TRUE(saved->tekhar.isEmpty());
}

// A new firm imports with the parameters it was created with: the code, the
// quantity and the price of each row, the stock cards as they are, the
// workbook not stored, so a quotation not yet saved imports too.
TEST_P(QuotationImportRun, ANewFirmsSettingsImportTheSheetsItems)
{
    core::AyarlariYukle(session());
    db().exec(s("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, STOKTIPI, KDV) VALUES "
                "('POMPA', 'Pompa', 'ADET', 100, 'TL', 'M', 20), ('VANA', 'Vana', 'ADET', 30, 'TL', 'M', 20)"));
    const QString items = folder.filePath(s("kalemler.xlsx"));
    {
        framework::XlsxBook book(items);
        for (int column = 0; column < 3; ++column)
            book.writeText(0, column, QStringList{s("Kod"), s("Miktar"), s("Fiyat")}[column]);
        book.writeText(1, 0, s("POMPA"));
        book.writeNumber(1, 1, 2);
        book.writeNumber(1, 2, 75);
        book.writeText(2, 0, s("VANA"));
        book.writeNumber(2, 1, 3);
        book.writeNumber(2, 2, 25.5);
        book.save();
    }
    auto doc = quotation(false);
    dialogs.answerPath(items);
    EXPECT_FALSE(quotations::ExceldenVeriAktar(session(), *doc)) << "nothing stored";
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    QStringList lines;
    platform::Dataset &tekhar = doc->tekhar;
    for (tekhar.first(); !tekhar.eof(); tekhar.next())
        if (!tekhar.fieldByName(s("STOKKOD")).asString().isEmpty())
            lines << s("%1 %2 %3 %4")
                         .arg(tekhar.fieldByName(s("STOKKOD")).asString())
                         .arg(tekhar.fieldByName(s("MIKTAR")).asFloat())
                         .arg(tekhar.fieldByName(s("FIYAT")).asFloat())
                         .arg(tekhar.fieldByName(s("TUTAR")).asFloat());
    EXPECT_EQ(lines, (QStringList{s("POMPA 2 75 150"), s("VANA 3 25.5 76.5")}));
    EXPECT_DOUBLE_EQ(doc->teklif.fieldByName(s("TOPTUTAR")).asFloat(), 226.5);
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM STOK")).toInt(), 2);
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM BELGE")).toInt(), 0);
}

VEXA_INSTANTIATE_BACKENDS(QuotationImportRun);

} // namespace quotationimportrun
