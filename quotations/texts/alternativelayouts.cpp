/*
 * Gives a new alternative layout its key and guards its position number. checkLayoutPosition has
 * to run while the layout is still in the Insert state, since in any other state it returns at
 * once.
 */
#include "quotations/texts/alternativelayouts.h"

#include "core/counters/keys.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

void newAlternativeLayout(core::Session &session, platform::Dataset &layout)
{
    layout.fieldByName(u"REFNO"_s).setValue(core::NoAl(session, u"ALTEKTANIMREFNO"_s, u"ALTTEKTANIM"_s, u"REFNO"_s));
}

void checkLayoutPosition(core::Session &session, const platform::Dataset &layout)
{
    if (layout.state() != platform::Dataset::State::Insert)
        return;
    platform::Query taken(session.DBConn, u"SELECT SIRANO FROM ALTTEKTANIM WHERE SIRANO = :SIRANO"_s);
    taken.exec({{u"SIRANO"_s, layout.fieldByName(u"SIRANO"_s).value()}});
    // The answer is kept and the query finished first, so it is no longer open when core::refuse
    // is called.
    const bool used = taken.next();
    taken.finish();
    if (used)
        core::refuse(session, u"Bu sırada bulunan başlık var. Başka bir sıra veriniz."_s);
}

} // namespace vexa::quotations
