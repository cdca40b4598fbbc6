#include "invoicing/slips/slipchecks.h"

namespace vexa::invoicing {

// TODO(#45): the header, line and after-line checks.
void checkSlipBeforeSave(core::Session &, StockDocument &)
{
}

} // namespace vexa::invoicing
