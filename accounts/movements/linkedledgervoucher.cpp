/*
 * Goes from a movement row to its ledger voucher: it reads the link and either tells the user that
 * there is none or opens the voucher form by its registered name, which keeps this code
 * independent of the form's class.
 */
#include "accounts/movements/linkedledgervoucher.h"

#include "accounts/accountsmessages.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/sqlcondition.h"

namespace vexa::accounts {

void openLinkedLedgerVoucher(core::Session &session, const platform::Dataset &row, QObject *sender)
{
    // A closed or empty dataset counts as having no voucher; the test comes first so that the
    // field is not read without a current row.
    const double voucher = row.isActive() && !row.isEmpty() ? row.fieldByName(QStringLiteral("MHFISNO")).asFloat() : 0;
    if (voucher <= 0) {
        core::UyariGoster(messages::NoLinkedVoucher);
        return;
    }
    const core::OpenerCall call {.session = session,
                                 .lsorgu = false,
                                 .lyeni = false,
                                 .csorgu = platform::SqlCondition::equals(QStringLiteral("FISNO"), voucher),
                                 .cActivePage = QStringLiteral("1"),
                                 .sender = sender,
                                 .extras = {}};
    session.registry().part<core::FormOpeners>().open(QStringLiteral("mhFisGirisiAc"), call);
}

} // namespace vexa::accounts
