#include "quotations/document/quotationdocument.h"
#include "quotations/import/workbookimport.h"
#include "quotations/quotationsmodule.h"

#include "core/settings/formats.h"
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

/// A store under a fresh folder, the import storing its workbooks, and a
/// workbook holding only its heading row.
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
        const QString root = folder.filePath(s("Belge"));
        ASSERT_TRUE(QDir().mkpath(root));
        setParameter(s("DOCPATH"), root);
        setParameter(s("DOCFOLDTEKLIF"), s("TEKLIF"));
        setParameter(s("TEKEXIMPSAVE"), s("E"));
        setParameter(s("TEKEAKTARPAR"), s("STOKKOD;MIKTAR"));
        db().exec(s("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'M')"));
        quotations::QuotationsModule().registerInto(session().registry());
        workbook = folder.filePath(s("liste.xlsx"));
        framework::XlsxBook book(workbook);
        book.writeText(0, 0, s("STOKKOD"));
        book.writeText(0, 1, s("MIKTAR"));
        book.save();
        framework::setDialogService(&dialogs);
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

VEXA_INSTANTIATE_BACKENDS(QuotationImportRun);

} // namespace quotationimportrun
