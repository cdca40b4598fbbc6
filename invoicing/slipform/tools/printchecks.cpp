/*
 * Decides whether a sale or given return may be printed, asking the user first when the account
 * carries the e-document flag.
 */
#include "invoicing/slipform/tools/printchecks.h"

#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingparameters.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/field.h"

namespace vexa::invoicing {

using namespace Qt::StringLiterals;

bool eDocumentPrintAllowed(core::Session &session, StockDocument &doc, const EDocumentPrint &check, QObject *sender)
{
    // The account card is loaded before its flag and tax number are read below.
    doc.loadSatellites();
    const QString kind = doc.header.fieldByName(u"FISTURU"_s).asString();
    if (kind != u"Satış"_s && kind != u"İade verilen"_s)
        return true;
    // Without an account card each field reads as empty, so no question is asked.
    const auto account = [&doc](const QString &field) {
        return doc.kart.isEmpty() ? QString() : doc.kart.fieldByName(field).asString().trimmed();
    };
    const QString flag = account(check.accountFlag);
    if (!flag.isEmpty() && flag != QLatin1String("0")
        && core::MesajGoster(check.question, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return false;
    // This does not depend on the flag: with the parameter on, the form opens for unflagged
    // accounts too, and printing goes on afterwards.
    if (parameters::EInvoiceCheckOnPrint.read(session))
        session.registry().part<core::FormOpeners>().open(
            check.opener, {.session = session, .sender = sender, .extras = {{u"cVergiNo"_s, account(u"VNUMARA"_s)}}});
    return true;
}

} // namespace vexa::invoicing
