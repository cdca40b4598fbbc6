/*
 * Decides whether a document may go on against an account's debt or shipment block, from the
 * account's KART row and its balance. RiskKontrol picks the switch column for the kind of
 * document, and only when that switch is on does it read the balance and weigh it against the
 * limit. SevkEngelKontrol reads the block and may let the user decide. Both look at the
 * transaction depth, because no dialog may wait for an answer while a transaction is open.
 */
#include "accounts/checks/accountchecks.h"

#include "accounts/balances/accountbalance.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "core/users/userpersonnel.h"
#include "platform/db/query.h"

#include <optional>

namespace vexa::accounts {

using platform::Query;

namespace {

// The result is joined into the SQL text as a column name, which cannot be bound as a parameter,
// so it must come from these fixed literals.
QString switchColumn(RiskDocument document)
{
    switch (document) {
    case RiskDocument::Quotation:
        return QStringLiteral("RISKTEKISLEM");
    case RiskDocument::Order:
        return QStringLiteral("RISKSIPISLEM");
    case RiskDocument::Waybill:
        return QStringLiteral("RISKIRSISLEM");
    case RiskDocument::SlipOrInvoice:
        return QStringLiteral("RISKDIGISLEM");
    case RiskDocument::ServiceTicket:
        return QStringLiteral("RISKSERISLEM");
    }
    // Each kind of document returns above. A new RiskDocument value needs its own case, as
    // reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

double CariBakiye(core::Session &session, const QString &accountCode)
{
    return localBalance(session, accountCode);
}

RiskOutcome RiskKontrol(core::Session &session, RiskDocument document, const QString &accountCode, double amount,
                        double previousAmount)
{
    if (accountCode.trimmed().isEmpty())
        return RiskOutcome::Within;
    Query q(session.DBConn, QStringLiteral("SELECT ") + switchColumn(document)
                                + QStringLiteral(" AS RISKISLEM, RISKLIMITI FROM KART WHERE KODU = :KODU"));
    q.bind(QStringLiteral("KODU"), accountCode).exec();
    if (!q.next())
        return RiskOutcome::Within;
    const QString mode = q.text(QStringLiteral("RISKISLEM"));
    // Leaves before the balance is read, so an account without a risk switch costs no balance
    // query.
    if (mode != QLatin1String("1") && mode != QLatin1String("2"))
        return RiskOutcome::Within;
    const double limit = q.number(QStringLiteral("RISKLIMITI"));
    // With a balance of -800, a limit of 1000 and a new document of 300 this gives -100, which is
    // over. If that document was already saved with 200, the balance contains those 200, and
    // giving them back yields 100, which is within.
    const double headroom = CariBakiye(session, accountCode) - amount + previousAmount + limit;
    if (core::roundedSign(session.slot<core::Formats>().CarDec, headroom) >= 0)
        return RiskOutcome::Within;
    // refuse does not return, so only mode "1" reaches the lines below.
    if (mode == QLatin1String("2"))
        core::refuse(session, QStringLiteral("Bakiye risk limitini aştı. Kayıt yapamazsınız."));
    // Inside a transaction the message is left to the caller, who learns of it from Warned.
    if (session.DBConn.transactionDepth() == 0)
        core::UyariGoster(QStringLiteral("Bakiye risk limitini aştı"));
    return RiskOutcome::Warned;
}

void SevkEngelKontrol(core::Session &session, const QString &accountCode)
{
    const QVariant blocked = session.DBConn.scalar(QStringLiteral("SELECT SEVKENGEL FROM KART WHERE KODU = :KODU"),
                                                   {{QStringLiteral("KODU"), accountCode}});
    // Only an exact "E" blocks; an empty flag lets the shipment pass.
    if (blocked.toString() != QLatin1String("E"))
        return;
    const std::optional<core::UserPersonnelRecord> user = session.registry().part<core::UserPersonnel>().of(session);
    // The missing record is tested first, because the override flag can be read only from an
    // existing one.
    if (!user || !user->mayOverrideShipmentBlock || session.DBConn.transactionDepth() > 0)
        core::refuse(session, QStringLiteral("Müşterinin sevk engeli vardır, devam edemezsiniz."));
    core::abortUnless(
        core::MesajGoster(QStringLiteral("Müşterinin sevk engeli vardır.\r\nDevam etmek istediğinize emin misiniz?"),
                          QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
        == core::mesajSonucu::Evet);
}

} // namespace vexa::accounts
