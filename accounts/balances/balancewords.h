#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::accounts {

/// Registers the words of the form-design language that print the balance
/// of the document's account (printing::DesignWords), on every-page rows:
/// "SBAKIYE" the balance now, "OBAKIYE" the balance before the document
/// (its local total GENTOP taken back by GC), "OBAKIYE2" that with the
/// subtotal ARATUTAR added. Each prints "(A)"/"(B)", the amount rounded to
/// the row's decimals and the local currency, right-aligned in the row's
/// width with at least one blank in front, else nothing.
void registerBalanceWords(core::Registry &registry);

} // namespace vexa::accounts
