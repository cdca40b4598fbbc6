#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::accounts {

/// Registers the account card's openers: `carikart2Ac` for the menu, the
/// quick-create list, the documents and a missing account code, and the
/// new contact-person card of a contact code that is missing
/// ("KARTYETKILI": the code and its account), the openers of later
/// subsystems' windows the card names (answering "Bu bölüm henüz
/// kullanılamıyor" until those register their own), and the floating
/// balance window of account lists ("KART").
void registerAccountCards(core::Registry &registry);

} // namespace vexa::accounts
