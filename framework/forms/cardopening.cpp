/*
 * Runs the filter dialog when a card asks for one and copies the shared opening arguments onto the
 * form.
 */
#include "framework/forms/cardopening.h"

#include "framework/filter/sorguekraniac.h"
#include "framework/forms/tfbaseformdb.h"

namespace vexa::framework {

CardFilter askCardFilter(core::Session &session, bool sorgu, const QString &table, const QString &title)
{
    if (!sorgu)
        return {};
    return {true, SorguEkraniAc(session, table, title)};
}

void prepareCard(TfBaseFormDB &form, bool sorgu, bool yeni, const platform::SqlCondition &csorgu,
                 const CardFilter &filter)
{
    form.lyeni = yeni;
    form.csorgu = csorgu;
    form.lsorgu = sorgu;
    // With no result the form's own `cFltWhere` and `cFltMaxRec` stay as they were.
    if (filter.result) {
        form.cFltWhere = filter.result->where;
        form.cFltMaxRec = filter.result->maxRecords;
    }
}

} // namespace vexa::framework
