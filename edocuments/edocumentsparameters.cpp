#include "edocuments/edocumentsparameters.h"

namespace vexa::edocuments::parameters {

void declareEDocumentsParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(InvoicePrefix, InvoiceCounter, ExportInvoicePrefix, ExportInvoiceCounter, InvoiceFolder,
                         InvoiceStylesheets, DueDateColumn, PaymentNoteColumn, TermsNoteColumn, LineNoteColumn);
    declarations.declare(EShopFirmCode);
    declarations.declare(WaybillPrefix, WaybillCounter, WaybillFolder);
}

} // namespace vexa::edocuments::parameters
