#pragma once

#include <QString>
#include <functional>

namespace vexa::core {
class DefinitionForms;
struct DefinitionFormRequest;
struct OpenerCall;
} // namespace vexa::core

namespace vexa::framework {

/// How a missing code of one table opens the table's card, for the
/// definition-form dispatcher (docs/definition-forms.md): the card's opener
/// by its name in core::FormOpeners and how the opener's call is made from
/// the request. The call starts with no filter dialog, no fixed condition
/// and, unless the card says otherwise, a new record; the default values,
/// ";"-joined, go to the opener's parameter `defaultParameter`; what a card
/// leaves out an opener takes as empty. The subsystem that owns the table
/// registers its card (registerDefinitionCard).
struct DefinitionCard
{
    /// What a card adds to the call from the request, beyond its fixed parts.
    using Rule = std::function<void(const core::DefinitionFormRequest &, core::OpenerCall &)>;

    /// Matched exactly, case included.
    QString table{};
    /// The module whose "INS" right the user needs; empty for none.
    QString insertRight{};
    QString opener{};
    QString defaultParameter{};
    bool newRecord = true;
    /// The parameter the extra value (a default brand) goes to; empty for none.
    QString brandParameter{};
    /// Whether the card is given the form that asked (the cards that report back to it).
    bool withSender = false;
    QString page{};
    /// One argument of a fixed value (a card's kind); empty for none.
    QString fixedParameter{};
    QString fixedValue{};
    Rule rule{};
};

/// Registers `card` as the opener of its table in `forms`, replacing any
/// earlier one. A card that needs the "INS" right of a module asks it first
/// ("Bu bölüm için yetkiniz yok"; refused, nothing opens). A card whose
/// opener nobody registered answers "Bu bölüm henüz kullanılamıyor".
void registerDefinitionCard(core::DefinitionForms &forms, DefinitionCard card);

} // namespace vexa::framework
