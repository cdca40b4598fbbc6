/*
 * Lets the user pick a workbook, imports its rows into the quotation and, if the parameter asks,
 * files the workbook among the quotation's documents. The result tells whether the workbook was
 * filed, not whether lines came in: false also follows a successful import that stores nothing.
 */
#include "quotations/import/workbookimport.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/import/importparameters.h"
#include "quotations/import/quotationimport.h"
#include "quotations/quotationsmessages.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/documents/documentstore.h"
#include "platform/usererror.h"
#include "printing/excel/workbookreader.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

bool ExceldenVeriAktar(core::Session &session, QuotationDocument &document)
{
    const bool store = parameters::ImportStoresWorkbook.read(session);
    // Checked before a file is chosen, and only when storing is on; with it off, a new quotation
    // can take the import.
    if (store && document.teklif.state() == platform::Dataset::State::Insert) {
        core::MesajGoster(u"Önce kaydetmelisiniz"_s, u"Uyarı"_s, core::MesajTipi::Tamam);
        return false;
    }
    const QString path = framework::dialogService().chooseExcelFile(messages::ImportNote);
    if (path.isEmpty())
        return false;
    const printing::WorkbookOpening opened
        = printing::openWorkbook(path, printing::readPackageLimits(session.installation()));
    if (!opened.sheet)
        throw platform::UserError(opened.error);
    if (importQuotationLines(session, document, *opened.sheet, quotationImportSettings(session)) != ImportOutcome::Imported)
        return false;
    if (!store)
        return false;
    framework::DocumentAddition workbook;
    workbook.fileName = path;
    // TEKLIFNO stands against the header's FISNO and KODU against its KODU, in the same order in
    // both lists.
    workbook.documentKeys = {u"TEKLIFNO"_s, u"KODU"_s};
    workbook.ownerFields = {u"FISNO"_s, u"KODU"_s};
    workbook.owner = &document.teklif;
    workbook.folder = framework::FolderChoice::AsGiven;
    framework::Dokuman_Ekle(session, workbook);
    return true;
}

} // namespace vexa::quotations
