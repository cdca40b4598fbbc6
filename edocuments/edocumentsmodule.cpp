/*
 * Plugs the e-documents into the program by filling the shared registry. registerInto declares the
 * parameters, adds the menu codes, maps opener names to functions, and supplies batch switches,
 * import rights, invoice senders and extra list columns. A menu code reaches its form in two
 * steps: the entry names an opener with its arguments, and FormOpeners holds the function under
 * that name. Senders and batch transfers are stored as callables, so nothing is sent during
 * registration.
 */
#include "edocuments/edocumentsmodule.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/openers/plainopening.h"
#include "core/parameters/parameterdeclarations.h"
#include "core/registry/registry.h"
#include "edocuments/edocumentsparameters.h"
#include "edocuments/earchive/tfeagiden.h"
#include "edocuments/eshop/ideasofttransfer.h"
#include "edocuments/eshop/tfideasoftent.h"
#include "edocuments/excelimport/importrights.h"
#include "edocuments/excelimport/tfexcel2vexaakt.h"
#include "edocuments/exchange/exchangeparameters.h"
#include "edocuments/exchange/tfxmlaktar.h"
#include "edocuments/incoming/incomingparameters.h"
#include "edocuments/mappings/tfstokbirimef.h"
#include "edocuments/mappings/tfstokkodef.h"
#include "edocuments/sendform/integratorsender.h"
#include "edocuments/sendform/tfefatura.h"
#include "framework/lists/suppliedlistcolumns.h"
#include "shell/startup/batchswitches.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Static, because the returned span only points at the array and would dangle if it were an
    // automatic variable. The opener's name is plain text that the compiler does not compare with
    // registerOpener, so a misspelt one still compiles. Codes 342201 to 342206 open the same
    // XmlAktarAc and differ only in nIslem, 1 to 6.
    static constexpr core::MenuEntry codes[] = {
        opener("2201", "efaturaAc", 0, text("cVergiNo", "X")),
        opener("2202", "eArsivAc", 0),
        opener("2203", "eirsaliyeAc", 0, text("cVergiNo", "X")),
        opener("2204", "eDefterAc", 0),
        opener("2206", "stokbirimefAc", Query | Sender),
        opener("2207", "stokkodefAc", Query),
        opener("3423", "ideasoftentAc", 0, text("cfnTip", "0")),
        opener("3420", "excel2vexaaktAc", 0),
        opener("342201", "XmlAktarAc", 0, number("nIslem", 1)),
        opener("342202", "XmlAktarAc", 0, number("nIslem", 2)),
        opener("342203", "XmlAktarAc", 0, number("nIslem", 3)),
        opener("342204", "XmlAktarAc", 0, number("nIslem", 4)),
        opener("342205", "XmlAktarAc", 0, number("nIslem", 5)),
        opener("342206", "XmlAktarAc", 0, number("nIslem", 6)),
    };
    return codes;
}

} // namespace

void EDocumentsModule::registerInto(core::Registry &registry)
{
    parameters::declareEDocumentsParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareIncomingParameters(registry.part<core::ParameterDeclarations>());
    registry.part<core::ParameterDeclarations>().declare(parameters::XmlFolder);
    registry.part<core::MenuEntries>().add(menuCodes());
    // A name registered here has to match its entry in menuCodes exactly. EAGidenAc has no code in
    // that table.
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"efaturaAc"_s, &efaturaAc);
    openers.registerOpener(u"eirsaliyeAc"_s, &eirsaliyeAc);
    // The e-archive form's "Giden Faturalar".
    openers.registerOpener(u"EAGidenAc"_s, &EAGidenAc);
    openers.registerOpener(u"stokbirimefAc"_s, &stokbirimefAc);
    openers.registerOpener(u"stokkodefAc"_s, &stokkodefAc);
    openers.registerOpener(u"ideasoftentAc"_s, &ideasoftentAc);
    // The e-shop bridge's transfers run from a crontab line too.
    for (const QString &tag : {u"SB"_s, u"SK"_s, u"SI"_s}) {
        // `tag` is captured by value because the loop variable is gone by the time the switch
        // runs. SB gives the switch /IDEASOFTSB and passes SB on to ideaSoftBatch.
        registry.part<shell::BatchSwitches>().add(
            u"/IDEASOFT"_s + tag,
            [tag](core::Session &session, const QStringList &arguments) {
                return eshop::ideaSoftBatch(session, tag, arguments);
            });
    }
    openers.registerOpener(u"excel2vexaaktAc"_s, &excel2vexaaktAc);
    // The cards' rights, whose actions the spreadsheet import needs.
    registry.part<ImportRights>().add(u"STOK"_s, u"M_STOK_KARTLARI"_s);
    registry.part<ImportRights>().add(u"KART"_s, u"M_CARI_KART"_s);
    openers.registerOpener(u"XmlAktarAc"_s, &XmlAktarAc);
    // A factory rather than a sender: each call makes a fresh object owned by whoever receives it,
    // and the session it is handed goes unused. Invoices and waybills differ in the sender class.
    registry.part<InvoiceSenders>().set(SendKind::invoices(),
                                        [](core::Session &) { return std::make_unique<IntegratorSender>(); });
    registry.part<InvoiceSenders>().set(SendKind::waybills(),
                                        [](core::Session &) { return std::make_unique<IntegratorWaybillSender>(); });
    // The item codes' list and lines show the account's title and the
    // item's name beside their codes.
    registry.part<framework::SuppliedListColumns>().add(u"L_STOKDEFM"_s, {u"FIRMA"_s});
    // Each call pairs a list with the columns its statement adds. Below, L_EFAT and L_EIRS have
    // the same six; the outgoing L_EFAT2 and L_EIRS2 share seven, without SEC and XAKTAR but with
    // XACIKLAMA2 to XACIKLAMA4.
    registry.part<framework::SuppliedListColumns>().add(u"L_STOKDEFH"_s, {u"STOKADI"_s});
    // The e-invoice list's statement adds the account's title, the choice,
    // the scenario and the latest event to the invoice's columns.
    registry.part<framework::SuppliedListColumns>().add(
        u"L_EFAT"_s, {u"FIRMA"_s, u"SEC"_s, u"XONAYKOD"_s, u"XACIKLAMA"_s, u"XEFATSEN"_s, u"XAKTAR"_s});
    // The e-waybill list's statement likewise.
    registry.part<framework::SuppliedListColumns>().add(
        u"L_EIRS"_s, {u"FIRMA"_s, u"SEC"_s, u"XONAYKOD"_s, u"XACIKLAMA"_s, u"XEFATSEN"_s, u"XAKTAR"_s});
    // The outgoing lists' statement adds the latest event's texts too.
    for (const QString &list : {u"L_EFAT2"_s, u"L_EIRS2"_s})
        registry.part<framework::SuppliedListColumns>().add(
            list, {u"FIRMA"_s, u"XONAYKOD"_s, u"XACIKLAMA"_s, u"XEFATSEN"_s, u"XACIKLAMA2"_s, u"XACIKLAMA3"_s,
                   u"XACIKLAMA4"_s});
}

} // namespace vexa::edocuments
