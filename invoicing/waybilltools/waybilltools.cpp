/*
 * Carries out the waybill form's output and conversion commands. Printing, PDF and Excel describe
 * the open document in a small structure and pass it to the output routines shared with other
 * slips. The conversions open a second form instead: the order form receives a finished draft,
 * while a copy is filled line by line into the new waybill's document. Commands that need a stored
 * waybill pass through storedWaybill first and end quietly when it says no; the design lists and
 * the serial tracking do without it.
 */
#include "invoicing/waybilltools/waybilltools.h"

#include "invoicing/addlines/documentcopy.h"
#include "invoicing/addlines/satirekleirsaliye.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/slipform/documentoutput.h"
#include "invoicing/slipform/tools/printchecks.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "invoicing/waybills/waybillkinds.h"
#include "invoicing/waybilltools/returnorder.h"
#include "invoicing/waybilltools/waybilloutput.h"
#include "invoicing/waybilltools/waybilltoolsmessages.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/tfmastdet2.h"
#include "platform/data/field.h"
#include "stock/serials/tfserinotakip.h"

namespace vexa::invoicing {

using namespace Qt::StringLiterals;
using platform::Dataset;

namespace {

QString text(const Dataset &header, const char *field)
{
    return header.fieldByName(QLatin1String(field)).asString();
}

DocumentPrint waybillPrint(StockDocument &doc)
{
    // The datasets are handed over by address, so the document must outlive the use of this
    // description.
    return {.design = waybilldesigns::TextPrint,
            .datasets = {{u"IRSM"_s, &doc.header}, {u"STOKHAR"_s, &doc.lines}, {u"KART"_s, &doc.kart}},
            .pdfKind = u"I"_s};
}

DocumentExcel waybillExcel(core::Session &session, const StockDocument &doc)
{
    const Dataset &h = doc.header;
    return {.design = waybilldesigns::ExcelPrint,
            .senderKind = u"Tfirsaliye"_s,
            .headerName = u"irsm"_s,
            .linesName = u"stokhar"_s,
            .documentName = waybillExcelName(parameters::WaybillExcelNaming.read(session), text(h, "KODU"),
                                             text(h, "EVRAKNO")),
            .mailAccount = text(h, "SIPVEREN")};
}

} // namespace

WaybillTools::WaybillTools(framework::Tfmastdet2 &form, StockDocument &document, std::function<bool()> saved)
    : m_form(form)
    , m_document(document)
    , m_saved(std::move(saved))
{
}

bool WaybillTools::hasWaybill() const
{
    const Dataset &header = m_document.header;
    return header.isActive() && !header.isEmpty();
}

bool WaybillTools::storedWaybill()
{
    // The header is tested after the form's check, so it is judged in the state that check leaves
    // behind.
    return m_saved() && hasWaybill();
}

bool WaybillTools::printAllowed()
{
    // The e-waybill question comes second, so it is not asked for a waybill that fails the first
    // test.
    return storedWaybill() && eDocumentPrintAllowed(m_form.session(), m_document, edocumentprint::Waybill, &m_form);
}

void WaybillTools::FaturaBas1Click()
{
    if (printAllowed())
        documentPrint(m_form.session(), m_document, waybillPrint(m_document), &m_form);
}

void WaybillTools::PdfDkm1Click()
{
    if (printAllowed())
        documentPdf(m_form.session(), m_document, waybillPrint(m_document), &m_form);
}

void WaybillTools::FatDizayn1Click()
{
    // Opens without a stored waybill, since this edits the design and prints no document.
    documentPrintDizayn(m_form.session(), m_document, waybillPrint(m_document), &m_form);
}

void WaybillTools::ExcelDkm1Click()
{
    if (storedWaybill())
        documentExcelDokum(m_form.session(), m_document, waybillExcel(m_form.session(), m_document), &m_form);
}

void WaybillTools::ExcelFormDizayn1Click()
{
    // An open record is enough here: waybillExcel reads KODU, EVRAKNO and SIPVEREN from the
    // header, but the waybill need not be saved.
    if (!hasWaybill())
        return;
    documentExcelDizayn(m_form.session(), m_document, waybillExcel(m_form.session(), m_document), &m_form);
}

void WaybillTools::iadeAlmSipari1Click()
{
    core::Session &s = m_form.session();
    StockDocument &doc = m_document;
    Dataset &lines = doc.lines;
    if (!storedWaybill())
        return;
    // Tested before the search for an existing order, so a waybill without lines gets the message
    // even if an order was made from it earlier.
    if (!lines.isActive() || lines.isEmpty()) {
        core::UyariGoster(messages::EnterItems);
        return;
    }
    // The lookup gives 0 when there is no order, which fails the test and leads on to a new draft.
    // A result of 152 opens the order with SIPNO 152 and returns, so using the command again does
    // not make a second order.
    if (const double order = linkedReturnOrder(s, doc.header.fieldByName(u"FISNO"_s).asFloat()); order >= 1) {
        s.registry().part<core::FormOpeners>().open(
            u"siparisAc"_s, {.session = s,
                             .csorgu = platform::SqlCondition::equals(u"SIPNO"_s, order),
                             .cActivePage = u"1"_s,
                             .sender = &m_form,
                             .extras = {{u"cFisTuru"_s, ReturnOrderKind}}});
        return;
    }
    // The order form takes the draft, totals the order and saves it.
    const auto handoff = std::make_shared<documents::OrderDraftHandoff>(returnOrderDraft(s, doc.header, lines));
    // The form gets the handoff through the extras while this method keeps its own shared pointer
    // to read the outcome. The test below runs as soon as open returns, so the form has to take
    // the draft and save the order within this call.
    s.registry().part<core::FormOpeners>().open(
        u"siparisAc"_s,
        {.session = s,
         .lyeni = true,
         .sender = &m_form,
         .extras = {{u"cFisTuru"_s, ReturnOrderKind},
                    {QLatin1String(documents::OrderDraftHandoff::extraName), QVariant::fromValue(handoff)}}});
    // No order form (the section not available) has told so itself; one
    // that could not take the draft whole stays on the screen, unsaved.
    if (handoff->taken() && (handoff->hasFailed() || handoff->savedKey() <= 0))
        core::UyariGoster(messages::TransferFailed);
}

void WaybillTools::irsaliyeKopyala1Click()
{
    // The kind is read from the header, so a record must be there before irsaliyeKopya makes its
    // own checks.
    if (hasWaybill())
        irsaliyeKopya(text(m_document.header, "FISTURU"));
}

void WaybillTools::KonsinyeGirisGec1Click()
{
    irsaliyeKopya(u"Konsinye giriş"_s);
}

void WaybillTools::SerinoTakip1Click()
{
    // Without a waybill the tracking still opens, with an empty account and number; the header's
    // fields are then not read.
    const bool shown = hasWaybill();
    stock::serinotakipAc(m_form.session(), {.cCariKod = shown ? text(m_document.header, "KODU") : QString(),
                                            .cEvrakNo = shown ? text(m_document.header, "EVRAKNO") : QString()});
}

void WaybillTools::irsaliyeKopya(const QString &kind)
{
    core::Session &s = m_form.session();
    if (!storedWaybill())
        return;
    core::UyariGoster(messages::WaybillCopyNotSavedYet);
    // Opened empty as a new record; without a form there is nothing to fill, and the copy ends
    // here.
    Tfirsaliye *copy = irsaliyeAc(s, {.lyeni = true, .SenderForm = &m_form, .cFisTuru = kind});
    if (!copy)
        return;
    StockDocument &target = copy->document();
    const WaybillHeaderValues header = copiedWaybillHeader(m_document.header, kind);
    const Dataset &lines = m_document.lines;
    // The walk moves the cursor of this waybill's lines, and copiedWaybillLine reads the row it
    // stands on through `lines`, a second reference to the same dataset. The header values were
    // taken once before the walk and are passed unchanged with every line.
    forEachLine(m_document.lines, [&] { SatirEkleIrsaliye(s, target, header, copiedWaybillLine(lines)); });
    // Totals come after the last line and before the save, so that the stored header matches all
    // the copied lines.
    target.retotal();
    copy->btnpostClick();
}

} // namespace vexa::invoicing
