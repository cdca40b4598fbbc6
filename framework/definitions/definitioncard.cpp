/*
 * Turns a request for a missing code into an opener call. Registration stores a copy of the card
 * in a closure under its table name; when a request arrives, the closure checks the right, builds
 * the call and looks up the opener by name. That late lookup lets a card be registered before its
 * opener.
 */
#include "framework/definitions/definitioncard.h"

#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"

namespace vexa::framework {

namespace {

void openCard(const DefinitionCard &card, const core::DefinitionFormRequest &r)
{
    if (!card.insertRight.isEmpty()
        && !core::IslemYetkisi(r.session, card.insertRight, QStringLiteral("INS"), core::Notify::Show))
        return;
    core::OpenerCall call{.session = r.session,
                          .lsorgu = false,
                          .lyeni = card.newRecord,
                          .csorgu = {},
                          .cActivePage = card.page,
                          .sender = card.withSender ? r.sender : nullptr,
                          .extras = {{card.defaultParameter, r.defaultValues.join(QLatin1Char(';'))}}};
    if (!card.brandParameter.isEmpty())
        call.extras.insert(card.brandParameter, r.extraValue);
    if (!card.fixedParameter.isEmpty())
        call.extras.insert(card.fixedParameter, card.fixedValue);
    // Runs last, so a rule sees the finished call and can replace what the fixed parts put there.
    if (card.rule)
        card.rule(r, call);
    r.session.registry().part<core::FormOpeners>().open(card.opener, call);
}

} // namespace

void registerDefinitionCard(core::DefinitionForms &forms, DefinitionCard card)
{
    // Copied out first: the capture below moves `card`, and the order in which a call's arguments
    // are evaluated is not fixed.
    const QString table = card.table;
    forms.registerOpener(table, [card = std::move(card)](const core::DefinitionFormRequest &r) { openCard(card, r); });
}

} // namespace vexa::framework
