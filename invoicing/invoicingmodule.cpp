#include "invoicing/invoicingmodule.h"

#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "ledger/vouchers/vouchersources.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/posting/invoicepostingsource.h"
#include "invoicing/postings/bankcardguard.h"
#include "invoicing/reports/tfirsanaliz.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillpick/tfirsaktar.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

// The invoices and the invoice reports.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    static constexpr core::MenuEntry codes[] = {
        opener("1101", "furetimharAc", Query | Sender, text("cno", "03"), text("cObjKod", "0050")),
        opener("1102", "furetimharAc", Query | Sender, text("cno", "04"), text("cObjKod", "0050")),
        opener("1103", "furetimharAc", Query | Sender, text("cno", "07"), text("cObjKod", "0050")),
        opener("1104", "furetimharAc", Query | Sender, text("cno", "08"), text("cObjKod", "0050")),
        opener("1105", "furetimharAc", Query | Sender, text("cno", "16"), text("cObjKod", "0053")),
        opener("1106", "furetimharAc", Query | Sender, text("cno", "17"), text("cObjKod", "0053")),
        opener("2107", "furetimharAc", Query | Sender, text("cno", "03"), text("cObjKod", "0050"), text("cFisturu2", "T")),
        opener("1108", "toplufaturaAc", 0),
        opener("111401", "FatAnalizAc", 0, text("cRaptip", "A")),
        opener("111402", "FatAnalizAc", 0, text("cRaptip", "L")),
        report("111403", "R_FATURA_FATLIST_MRS", "M_FATURA_FATLIST_MRS"),
        opener("111405", "StokMaliyetLstAc", 0),
        report("111406", "R_STOKPRIMF", "M_FATURA_PRIML"),
        opener("111407", "fat_babsformAc", 0, text("cTur", "S")),
        opener("111408", "fat_babsformAc", 0, text("cTur", "A")),
    };
    return codes;
}

/// The invoices' documents and their history with their lines.
void registerInvoiceHistory(core::Registry &registry)
{
    registry.part<framework::DocumentKinds>().addFolder({40, u"FATNO"_s, u"DOCFOLDFAT"_s});
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Turetimhar"_s, {.keyColumn = u"FATNO"_s, .excel = framework::TemplateName::ofParameter(u"FATXLSSABLON"_s)});
    registry.part<shell::HistoryKinds>().add({.place = 40,
                                              .choice = u"Faturalar"_s,
                                              .table = u"STKFIS"_s,
                                              .islem = u"Fatura"_s,
                                              .fisno = u"FISNO"_s,
                                              .kodu = u"KODU"_s,
                                              .gacik = u"FISTURU"_s,
                                              .objkod = u"0050"_s,
                                              .detail = u"STOKHAR_LOG"_s,
                                              .keyColumn = u"FISNO"_s});
}

} // namespace

void InvoicingModule::registerInto(core::Registry &registry)
{
    parameters::declareInvoicingParameters(registry.part<core::ParameterDeclarations>());
    registerInvoiceHistory(registry);
    registerSlipForm(registry);
    registerWaybills(registry);
    registerWaybillPick(registry);
    registerInvoiceReports(registry);
    registry.part<core::MenuEntries>().add(menuCodes());
    // A deleted ledger voucher of the invoices frees them for posting again.
    registry.part<ledger::VoucherSources>().add(QStringLiteral("F"), QStringLiteral("STKFIS"));
    registerInvoicePosting(registry);
    registerBankCardGuard(registry);
}

} // namespace vexa::invoicing
