#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::quotations {

/// Registers the quotation boards' openers: the approval-based board
/// (`TeklifTakipAc`), the group board (`TeklifTakip2Ac`), their stages
/// (`tekstepAc`, `tekstep2Ac`) and card fields (`tekstephAc`,
/// `teksteph2Ac`).
void registerQuotationBoards(core::Registry &registry);

} // namespace vexa::quotations
