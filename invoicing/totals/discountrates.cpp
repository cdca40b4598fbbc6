/*
 * Refuses a discount rate outside 0 to 100 at the moment it is entered, by wrapping the change
 * handlers that the rate fields already have.
 */
#include "invoicing/totals/discountrates.h"

#include "core/messages/refusal.h"
#include "invoicing/invoicingmessages.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

namespace vexa::invoicing {

void checkDiscountRate(core::Session &session, const platform::Field &rate)
{
    if (!rate.isNull() && !isDiscountRate(rate.asFloat()))
        core::refuse(session, messages::DiscountRateOutOfRange);
}

void bindDiscountRateChecks(core::Session &session, platform::Dataset &header, platform::Dataset &lines,
                            const bool &noChange)
{
    const auto bind = [&](platform::Dataset &dataset, const QStringList &names) {
        for (const QString &name : names) {
            platform::Field *field = dataset.findField(name);
            if (!field)
                continue;
            // The earlier handler is copied into the new one and runs after the check. The session
            // and the flag are captured by reference, so both must live as long as the handler;
            // the flag is read at each change.
            field->setOnChange([&session, &noChange, then = field->onChange()](platform::Field &f) {
                if (!noChange)
                    checkDiscountRate(session, f);
                if (then)
                    then(f);
            });
        }
    };
    bind(header, DocumentDiscountRates);
    bind(lines, LineDiscountRates);
}

} // namespace vexa::invoicing
