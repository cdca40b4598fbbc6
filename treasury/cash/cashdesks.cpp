/*
 * Fills the authorisation code of a new cash desk and checks a desk before it is saved or deleted.
 * The checks compare the desk's values with the tables; a failed one throws, so a later check runs
 * only when those before it passed.
 */
#include "treasury/cash/cashdesks.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "treasury/cash/cashlinesave.h"
#include "treasury/treasurymessages.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

void newCashDesk(core::Session &session, platform::Dataset &desk)
{
    if (const QString code = defaultRightCode(session); !code.isEmpty())
        desk.fieldByName(u"YETKIKODU"_s).setValue(code);
}

void checkCashDeskSave(core::Session &session, const platform::Dataset &desk, const CashDeskLedgerCheck &ledger,
                       QObject *sender)
{
    const auto text = [&desk](const char16_t *column) {
        return desk.fieldByName(QString::fromUtf16(column)).asString().trimmed();
    };
    core::abortUnless(core::YetkiKoduKontrol(session, text(u"YETKIKODU"), core::Notify::Show));
    const QString account = text(u"MUHKODU");
    // Comes before the level check, so that check gets an account already found in MHHESAPPLAN.
    core::requireCode(session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, account, {}, {}, sender);
    // Calling an unfilled std::function would throw, hence the first test.
    if (ledger.lowestLevelAccount && !account.isEmpty())
        core::abortUnless(ledger.lowestLevelAccount(session, account));
    core::requireCode(session, u"MHMASRAF"_s, u"MASMERKOD"_s, text(u"MASMERKOD"), {}, {}, sender);
}

void checkCashDeskDelete(core::Session &session, const QString &code)
{
    // Lines of all users and dates count; a single one is enough to refuse.
    const qint64 lines = session.DBConn
                             .scalar(u"SELECT COUNT(*) FROM KASAH WHERE KASAKOD = :KASAKOD"_s, {{u"KASAKOD"_s, code}})
                             .toLongLong();
    if (lines > 0)
        core::refuse(session, messages::CashDeskHasLines, u"Uyarı"_s);
}

} // namespace vexa::treasury
