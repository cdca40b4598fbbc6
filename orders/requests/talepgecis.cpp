// The request list's conversions ("Geçiş") and its PDF output.

#include "orders/requests/tftalepyonetim.h"

#include "orders/requests/requestconversion.h"
#include "orders/requests/requestlist.h"
#include "orders/requests/requestoutputs.h"
#include "orders/requests/requestsmessages.h"
#include "orders/requests/requeststates.h"

#include "orders/documents/siparisac.h"
#include "orders/documents/tfsiparis.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/documents/formlayoutfiles.h"
#include "framework/report/reportpreview.h"
#include "invoicing/documents/accountmail.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagerenderer.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"
#include "printing/formprint/formlayout.h"
#include "printing/excel/excelmessages.h"
#include "quotations/form/teklifac.h"
#include "quotations/form/tfteklif.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

namespace {

/// The request list's PDF layout, among the form layouts.
constexpr const char *RequestLayout = "talepmaster.vfl";

} // namespace

// Shared gate of the conversions: the ticked requests must exist and pass checkApproved before
// lines are built from them. On false the two lists may be partly filled, so callers return at
// once without opening a target form.
bool Tftalepyonetim::conversionRows(QList<RequestRow> &rows, QList<ConversionLine> &lines, bool requested)
{
    if (!ticked())
        return false;
    rows = list().selectedRows();
    if (!checkApproved(rows))
        return false;
    // The quotation asks for the requested quantity, as it commits to nothing yet; the order and
    // the stock documents pass false and get what remains.
    lines = conversionLines(session(), rows, requested ? ConversionQuantity::Requested : ConversionQuantity::Remaining);
    return true;
}

// Opens a new quotation over all the requested quantities and fills it from the ticked requests. A
// null form means it did not open, and nothing is written.
void Tftalepyonetim::TeklifOlustur1Click()
{
    QList<RequestRow> rows;
    QList<ConversionLine> lines;
    if (!conversionRows(rows, lines, true))
        return;
    core::Session &s = session();
    // The quotation carries one TAKIPREFNO, that of the last ticked row. The empty test matters
    // because last() on an empty list is invalid.
    quotations::Tfteklif *form = quotations::teklifAc(s, {.lyeni = true,
                                                          .dTarih = s.Bugun,
                                                          .SenderForm = this,
                                                          .cFisTuru = u"Alınan"_s,
                                                          .cTakipRefno = rows.isEmpty() ? QString() : rows.last().TAKIPREFNO});
    if (!form)
        return;
    // What was added stays on the quotation, whatever stopped the rest.
    try {
        fillQuotation(s, form->document(), lines);
    } catch (...) {
    }
}

// Converts the remaining quantities into a new order. Unlike the quotation, an exception from the
// filling is passed on to the caller.
void Tftalepyonetim::SiparisOlustur1Click()
{
    QList<RequestRow> rows;
    QList<ConversionLine> lines;
    if (!conversionRows(rows, lines, false))
        return;
    core::Session &s = session();
    const QStringList ordered = requestsOnOpenOrders(s, rows);
    // The question is asked before the order form opens, so declining leaves no half-made order
    // behind. With two hits the user sees the message, both entries on lines of their own, an
    // empty line and the question; with none the condition stops at isEmpty() and no dialog
    // appears.
    if (!ordered.isEmpty()
        && core::MesajGoster(messages::AlreadyOrdered + u"\r\n"_s + ordered.join(u"\r\n"_s) + u"\r\n\r\n"_s
                                 + messages::OrderAnyway,
                             messages::Warning, core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        return;
    Tfsiparis *form = siparisAc(s, {.lyeni = true, .SenderForm = this, .cFisTuru = u"Verilen"_s});
    if (form)
        fillOrder(s, form->document(), rows.first(), lines);
}

// Common path of the three stock documents. The opener comes as a function so that it runs only
// after the ticks and approvals have passed; a refused conversion therefore opens no form. Header
// data comes from the first ticked row, the lines from all of them.
void Tftalepyonetim::toStockDocument(StockTarget target, const std::function<invoicing::StockDocument *()> &open)
{
    QList<RequestRow> rows;
    QList<ConversionLine> lines;
    if (!conversionRows(rows, lines, false))
        return;
    if (invoicing::StockDocument *document = open())
        fillStockDocument(session(), *document, target, rows.first(), lines);
}

void Tftalepyonetim::DepoTransferFisiOlustur1Click()
{
    // The pointer leads into the opened form, which keeps its document. A null form must become a
    // null pointer here, because toStockDocument tests only the document.
    toStockDocument(StockTarget::Transfer, [this]() -> invoicing::StockDocument * {
        invoicing::Turetimhar *form =
            invoicing::furetimharAc(session(), {.lyeni = true, .SenderForm = this, .cno = u"14"_s, .cObjKod = u"0048"_s});
        return form ? &form->document() : nullptr;
    });
}

void Tftalepyonetim::DepoTeslimFatura1Click()
{
    // Same form type as the transfer; cno and cObjKod select the other document kind, and
    // StockTarget tells the filling which one it is.
    toStockDocument(StockTarget::Invoice, [this]() -> invoicing::StockDocument * {
        invoicing::Turetimhar *form =
            invoicing::furetimharAc(session(), {.lyeni = true, .SenderForm = this, .cno = u"03"_s, .cObjKod = u"0050"_s});
        return form ? &form->document() : nullptr;
    });
}

void Tftalepyonetim::DepoTeslimIrsaliye1Click()
{
    toStockDocument(StockTarget::Waybill, [this]() -> invoicing::StockDocument * {
        invoicing::Tfirsaliye *form =
            invoicing::irsaliyeAc(session(), {.lyeni = true, .SenderForm = this, .cFisTuru = u"Alış"_s});
        return form ? &form->document() : nullptr;
    });
}

// Prints the ticked requests through one layout, to the screen or as a mail attachment. Both ways
// share the report built here.
void Tftalepyonetim::PdfDokumu1Click()
{
    if (!ticked())
        return;
    core::Session &s = session();
    platform::MemoryDataset &rows = list().talep();
    // Looked up before the user is asked for a target, so a missing layout ends with the error and
    // no dialog.
    const QString path = framework::findFormLayout(s, QLatin1String(RequestLayout));
    if (path.isEmpty())
        throw platform::UserError(u"Belirtilen dosya bulunamadı"_s);
    platform::report::Report report;
    printing::loadFormLayout(path, report);
    report.name = u"Talep Fişi"_s;
    report.dataset = &rows;
    const QString choice = framework::CokluSecenekSor(this, printing::messages::OutputCaption, {u"Ekran"_s, u"Mail"_s},
                                                      {u"E"_s, u"M"_s}, {0, 0}, 150, 200);
    if (choice == u"E") {
        // The preview is non-modal and the report is a local of this method, so the window is
        // given laid-out pages, not the report.
        framework::showReportPreview(platform::report::layoutReport(report), framework::PreviewMode::NonModal, this);
        return;
    }
    // Any answer other than the two codes, such as a closed dialog, ends here without a file or a
    // mail.
    if (choice != u"M")
        return;
    // One mail has one recipient: the record moved to here, the last one, gives the account, the
    // file name and the address, while the PDF covers the whole dataset.
    rows.last();
    const RequestRow row = RequestRow::of(rows);
    const QString file = QDir(s.MailTempYolu).filePath(requestPdfFileName(row.KODU, row.TAKIPREFNO));
    // Written before the mail is built, since the attachment is passed as a path.
    platform::report::writePdf(platform::report::layoutReport(report), file);
    const QString firm = core::DegerAl(s, u"SERVIS"_s, u"FIRMAADI"_s, {}).trimmed();
    messaging::MailRequest mail;
    mail.recipients.add(row.KODU, row.XFIRMA, invoicing::accountMailAddress(s, row.KODU));
    mail.subject = firm + messages::SlipSubject;
    mail.attachments = {file};
    mail.mode = messaging::SendMode::Compose;
    messaging::MailGonder(s, mail);
}

} // namespace vexa::orders::requests
