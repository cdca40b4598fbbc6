/*
 * Declares the parameters of the quotations' number widths, output names, grouped PDF, layout and
 * discount captions; one added to the header has to be added here too.
 */
#include "quotations/quotationsparameters.h"

namespace vexa::quotations::parameters {

void declareQuotationsParameters(core::ParameterDeclarations &declarations)
{
    // ApprovalWorkflow is left out: it refers to a parameter of the documents, declared there.
    declarations.declare(QuotationNumberWidth, PriceRequestNumberWidth, OutputNameFormat,
                         OutputNameRevision, GroupedPdfGroup, GroupedPdfOrder, GroupedPdfSubGroups, GroupedPdfLogos,
                         PdfLayout);
    for (const core::TextParameter &caption : DiscountCaptions)
        declarations.declare(caption);
}

} // namespace vexa::quotations::parameters
