/*
 * Hands the e-documents' parameter objects to the core's declarations, so that one call makes the
 * whole set known.
 */
#include "edocuments/edocumentsparameters.h"

namespace vexa::edocuments::parameters {

// The lists are kept by hand: a parameter added to the header is declared only once it is named
// here too.
void declareEDocumentsParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(InvoicePrefix, InvoiceCounter, ExportInvoicePrefix, ExportInvoiceCounter, InvoiceFolder,
                         InvoiceStylesheets, DueDateColumn, PaymentNoteColumn, TermsNoteColumn, LineNoteColumn);
    declarations.declare(EShopFirmCode);
    declarations.declare(WaybillPrefix, WaybillCounter, WaybillFolder);
    declarations.declare(ArchiveStylesheets, ArchiveDueDateColumn, ArchivePaymentNoteColumn, ArchiveTermsNoteColumn,
                         ArchiveLineNoteColumn);
    declarations.declare(WaybillPrices, WaybillStylesheets, WaybillDueDateColumn, WaybillPaymentNoteColumn,
                         WaybillTermsNoteColumn, WaybillLineNoteColumn);
}

} // namespace vexa::edocuments::parameters
