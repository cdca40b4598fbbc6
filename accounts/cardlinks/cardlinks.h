#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::accounts {

/// Registers the openers of the forms an account card opens for its
/// further phones (`karttelefonAc`), activity restrictions
/// (`gorusmekisitAc`) and related accounts (`carikartRLAc`), with the card
/// as sender and the extras "cKodu", "DefDeger" and "cModul"; and of the
/// discount-code definitions (`kartiskAc`, `kartiskvAc`, extra
/// "cDefDeger").
void registerCardLinks(core::Registry &registry);

} // namespace vexa::accounts
