#pragma once

#include "framework/filter/filterbuilder.h"
#include "framework/forms/windowhost.h"

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class TfBaseFormDB;

/// The filter a card asks for before it opens: with `sorgu` the filter
/// dialog of `table`, captioned `title`; none without.
struct CardFilter
{
    bool asked = false;
    std::optional<FilterResult> result;

    bool cancelled() const { return asked && !result; }
};

CardFilter askCardFilter(core::Session &session, bool sorgu, const QString &table, const QString &title);

/// Hands `form` the arguments every card opener shares.
void prepareCard(TfBaseFormDB &form, bool sorgu, bool yeni, const platform::SqlCondition &csorgu,
                 const CardFilter &filter);

/// Opens a card of class `Card` the way every opener does: the filter dialog
/// first when `sorgu` asks for it (cancelled: no card, nullptr), then the card
/// in a child window, `prepare` setting its own arguments before it shows.
template<typename Card, typename Prepare>
Card *openCard(core::Session &session, const QString &table, const QString &title, bool sorgu, bool yeni,
               const platform::SqlCondition &csorgu, Prepare &&prepare)
{
    const CardFilter filter = askCardFilter(session, sorgu, table, title);
    if (filter.cancelled())
        return nullptr;
    auto *form = new Card(session);
    openChildWindow(form);
    prepareCard(*form, sorgu, yeni, csorgu, filter);
    prepare(*form);
    form->MasterShow();
    return form;
}

/// openCard for an opener of the shared arguments alone (a
/// core::PlainOpening): the card opens on the opening's page.
template<typename Card, typename Opening>
Card *openPlainCard(core::Session &session, const QString &table, const QString &title, const Opening &opening)
{
    return openCard<Card>(session, table, title, opening.lsorgu, opening.lyeni, opening.csorgu,
                          [&](Card &form) { form.cActivePage = opening.cActivePage; });
}

} // namespace vexa::framework
