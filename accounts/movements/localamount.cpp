/*
 * Derives the local amount from amount, currency and the day's rate. The record overload copies
 * the three inputs into a temporary movement and lets the other one calculate, so both follow one
 * rule.
 */
#include "accounts/movements/accountmovements.h"

#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "treasury/rates/rates.h"

namespace vexa::accounts {

void recomputeLocalAmount(core::Session &session, AccountMovement &m)
{
    const QString currency = m.DOVKOD.trimmed();
    // 100 at a rate of 32.5 gives 3250; without a rate the result is 0, which checkEntry() refuses
    // as missing.
    if (currency.isEmpty() || treasury::isLocalCurrency(session, currency))
        m.TUTARTL = m.TUTAR;
    else
        m.TUTARTL = m.TUTAR * treasury::KurAl(session, currency, m.HTARIH.date());
}

void recomputeLocalAmount(core::Session &session, platform::Dataset &record)
{
    if (!record.isEditing())
        return;
    AccountMovement m;
    m.TUTAR = record.fieldByName(QStringLiteral("TUTAR")).asFloat();
    m.DOVKOD = record.fieldByName(QStringLiteral("DOVKOD")).asString();
    m.HTARIH = record.fieldByName(QStringLiteral("HTARIH")).asDateTime();
    recomputeLocalAmount(session, m);
    record.fieldByName(QStringLiteral("TUTARTL")).setValue(m.TUTARTL);
}

} // namespace vexa::accounts
