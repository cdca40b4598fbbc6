/*
 * Turns the order shown in the form into its outputs by filling a request for the printing, list
 * or messaging code and handing it over. The handlers share the document's datasets sipm (header),
 * siph (lines) and kart (account), and take name and key from documentName and orderKey. The PDF
 * and the selective print first ask saved() and stop on unsaved changes; the others start straight
 * away. prepareOrderPdf stands outside the class, so a PDF request can be built without the form.
 */
#include "orders/outputs/orderoutputs.h"

#include "framework/forms/menuitems.h"
#include "orders/documents/orderdocument.h"
#include "orders/ordersmessages.h"
#include "orders/outputs/orderoutputnames.h"
#include "orders/selectiveprint/tfsiparis_secimli.h"

#include "core/connection/connection.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/tfmastdet2.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/printlist.h"
#include "messaging/sms/tfsendsms.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"
#include "platform/report/report.h"
#include "printing/excel/exceldokum.h"
#include "printing/formprint/layoutpdf.h"
#include "printing/office/outputnames.h"
#include "printing/word/worddokum.h"
#include "treasury/plans/paymentplans.h"

#include <QAction>

namespace vexa::orders {

using namespace Qt::StringLiterals;
using printing::rowText;

namespace {

// The design list and the Excel output must use the same code, or designs edited in the one would
// not be those printed by the other.
const QString ExcelDesign = u"F_SIPXLS"_s;
// Must equal the kind that OrdersModule registers with DocumentSenderKinds, where this form's
// template parameters are set.
const QString SenderKind = u"Tfsiparis"_s;

} // namespace

OrderOutputs::OrderOutputs(core::Session &session, OrderDocument &document, QWidget *form)
    : m_session(session)
    , m_document(document)
    , m_form(form)
{
}

// The items call back through `this`, so this object has to live as long as they can be triggered.
// The actions are kept in the public members for the form to reach.
void OrderOutputs::addMenuItems(framework::Tfmastdet2 &form)
{
    ExcelDokum1 = framework::addMenuItem(form, *form.PpMenuMD, u"Excel Dökümü"_s, u"ExcelDokum1"_s,
                                         QKeySequence(Qt::Key_F11), [this] { ExcelDokum1Click(); });
    ExcelDizayn1 = framework::addMenuItem(form, *form.PpMenuMD, u"Excel Form Dizaynı"_s, u"ExcelDizayn1"_s,
                                          QKeySequence(Qt::SHIFT | Qt::Key_F11), [this] { ExcelDizayn1Click(); });
    WordDkm1 = framework::addMenuItem(form, *form.PpMenuMD, u"Word Dökümü"_s, u"WordDkm1"_s, QKeySequence(Qt::Key_F12),
                                      [this] { WordDkm1Click(); });
    PdfDkm1 = framework::addMenuItem(form, *form.PpMenuMD, u"Pdf Dökümü"_s, u"PdfDkm1"_s, QKeySequence(Qt::Key_F10),
                                     [this] { PdfDkm1Click(); });
    SipariForm1 = framework::addMenuItem(form, *form.PpMenuMD, u"Sipariş Yazdır(Seçimli,Form)"_s, u"SipariForm1"_s, {},
                                         [this] { SipariForm1Click(); });
    Sms1 = framework::addMenuItem(form, *form.PpMenuMD, u"Sms"_s, u"Sms1"_s, QKeySequence(Qt::ALT | Qt::Key_S),
                                  [this] { Sms1Click(); });
}

QString OrderOutputs::documentName() const
{
    return orderOutputName(m_session, m_document.sipm);
}

// The order's SIPNO, or 0 when no order is open; the outputs pass the 0 on as it is.
double OrderOutputs::orderKey() const
{
    const platform::Dataset &header = m_document.sipm;
    return header.isActive() && !header.isEmpty() ? header.fieldByName(u"SIPNO"_s).asFloat() : 0;
}

// The form's own test is used when set. The fallback looks at the header record only, so changes
// made to lines alone are noticed only through `unsaved`.
bool OrderOutputs::saved() const
{
    if (unsaved ? unsaved() : m_document.sipm.hasUnsavedRecord()) {
        core::UyariGoster(messages::SaveFirst);
        return false;
    }
    return true;
}

// The lines are a parameter so that stored and merged lines take the same path. They appear under
// the name "siph" either way, which lets one design serve both.
void OrderOutputs::excelOf(platform::Dataset &lines)
{
    platform::Dataset &header = m_document.sipm;
    printing::ExcelDokumRequest request;
    request.cRKodu = ExcelDesign;
    request.data = {&lines,
                    u"siph"_s,
                    &header,
                    {{u"sipm"_s, &header}, {u"siph"_s, &lines}, {u"kart"_s, &m_document.kart}}};
    // Names the account row that belongs to the order: the one in kart whose KODU equals the
    // header's.
    request.LocateDataSet = &m_document.kart;
    request.LocateKeyField = u"KODU"_s;
    request.LocateKeyValue = rowText(header, u"KODU"_s);
    request.cDefBelgeAdi = documentName();
    request.nMasterFisNo = orderKey();
    request.nPrjNo = 0;
    request.senderKind = SenderKind;
    request.sender = m_form;
    request.cMailAdres = orderTakerAddress(m_session, header);
    request.chooser = chooser;
    printing::ExcelDokum(m_session, request);
}

void OrderOutputs::ExcelDokum1Click()
{
    excelOf(m_document.siph);
    // Runs whenever excelOf returns, whether or not a workbook was stored.
    if (documentsChanged)
        documentsChanged();
}

// The request holds only a pointer to `merged`, which lives until this method ends. The display
// formats are set after the merge because the fields do not exist before it.
void OrderOutputs::ExcelDkmKodBirletir1Click()
{
    platform::MemoryDataset merged;
    mergeOrderLines(m_document.siph, merged);
    framework::FormatAyarlaUni(merged, m_session);
    excelOf(merged);
}

// Opens the list on the same design code, datasets, name and key as excelOf, but with the stored
// lines and without a mail address.
void OrderOutputs::ExcelDizayn1Click()
{
    platform::Dataset &header = m_document.sipm;
    framework::PrintListRequest request;
    request.FRkodu = ExcelDesign;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &m_document.siph;
    request.FDSetMaster = &header;
    request.FLocateDataSetName = &m_document.kart;
    request.FLocateDataSetKeyField = u"KODU"_s;
    request.FLocateDataSetKeyValue = rowText(header, u"KODU"_s);
    request.datasets = {{u"sipm"_s, &header}, {u"siph"_s, &m_document.siph}, {u"kart"_s, &m_document.kart}};
    request.FSenderForm = m_form;
    request.FSenderKind = SenderKind;
    request.FDokumTipi = framework::TDokumTipleri::dtExcel;
    request.FcDefBelgeAdi = documentName();
    request.FnMasterFisNo = orderKey();
    framework::RaporListesiAc(m_session, request);
}

void OrderOutputs::WordDkm1Click()
{
    platform::Dataset &header = m_document.sipm;
    printing::WordDokumRequest r;
    r.DSetMaster = &header;
    r.datasets = {{u"sipm"_s, &header}, {u"siph"_s, &m_document.siph}, {u"kart"_s, &m_document.kart}};
    r.LocateDataSet = &m_document.kart;
    r.LocateKeyField = u"KODU"_s;
    r.LocateKeyValue = rowText(header, u"KODU"_s);
    r.cDefBelgeAdi = documentName();
    r.vMasterFisNo = orderKey();
    r.sender = m_form;
    r.senderKind = SenderKind;
    // Unlike the Excel output, which goes to the order-taker alone, this adds the supplier contact
    // for a "Verilen" order.
    r.cMailAdres = orderWordMailAddress(m_session, header);
    r.chooser = chooser;
    printing::WordDokum(m_session, r);
    if (documentsChanged)
        documentsChanged();
}

// Fills everything that depends on the order; chooser, sender and documentsChanged are left to the
// caller. `pdf` keeps pointers to the header, the account and both plan datasets, and its prepare
// function refers to the session and the document, so all of these must outlive its use.
void prepareOrderPdf(core::Session &session, OrderDocument &document, platform::QueryDataset &plans,
                     platform::QueryDataset &instalments, printing::LayoutPdfRequest &pdf)
{
    const platform::Dataset &header = document.sipm;
    const double sipno = header.isActive() && !header.isEmpty() ? header.fieldByName(u"SIPNO"_s).asFloat() : 0;
    // Opened here, before the pointers go into the request's lists; with no order open the plan is
    // asked for SIPNO 0.
    treasury::openPaymentPlan(plans, instalments, u"SIPNO"_s, sipno);
    for (platform::QueryDataset *plan : {&plans, &instalments})
        framework::FormatAyarlaUni(*plan, session);
    const platform::Dataset &lines = document.siph;
    pdf.request.senderKind = SenderKind;
    pdf.request.cExt = u"fr3"_s;
    pdf.request.nMasterFisNo = sipno;
    // The project comes from the line the cursor stands on, and is 0 without lines or without a
    // PRJNO column.
    pdf.request.nPrjNo = lines.isActive() && !lines.isEmpty() && lines.findField(u"PRJNO"_s)
                             ? lines.fieldByName(u"PRJNO"_s).asFloat()
                             : 0;
    // With the format "EVRAKNO", an order numbered 1001 becomes "1001_Siparis".
    pdf.name = orderOutputName(session, header) + u"_Siparis"_s;
    pdf.reportName = u"Sipariş"_s;
    pdf.header = &header;
    pdf.account = &document.kart;
    pdf.lists = {{u"odemeplnm"_s, &plans}, {u"odemeplnh"_s, &instalments}};
    pdf.pdf = printing::pdfOptions(session, printing::PdfSwitches::ExportAndLayout);
    // Deferred, because the report it works on exists only once the printing code calls it.
    pdf.prepare = [&session, &document](platform::report::Report &report) {
        report.dataset = &document.siph;
        printing::addCurrencyTotals(session, report, u"TUTAR"_s, false);
    };
    const QString kodu = rowText(header, u"KODU"_s);
    pdf.mail.recipients.add(kodu, rowText(header, u"FIRMA"_s), printing::accountMailAddress(document.kart));
    pdf.mail.subject = kodu + u"-Sipariş"_s;
    pdf.mail.orderNo = sipno;
}

// The datasets are declared before the request that points at them and stay alive through
// layoutPdfOutput. documentsChanged is passed along here instead of being called afterwards.
void OrderOutputs::PdfDkm1Click()
{
    if (!saved())
        return;
    platform::QueryDataset plans(m_session.DBConn);
    platform::QueryDataset instalments(m_session.DBConn);
    printing::LayoutPdfRequest pdf;
    prepareOrderPdf(m_session, m_document, plans, instalments, pdf);
    pdf.chooser = chooser;
    pdf.documentsChanged = documentsChanged;
    pdf.sender = m_form;
    printing::layoutPdfOutput(m_session, pdf);
}

void OrderOutputs::SipariForm1Click()
{
    if (!saved())
        return;
    // The selective print receives only the order's number, not the datasets of the form, hence
    // the check for unsaved changes.
    siparis_secimliAc(m_session, {.cFisTip = u"S"_s, .nFisNo = orderKey()});
}

// The message goes to CEPTEL of the order's account, and its text names the firm by the service
// field FIRMAADI. The SMS window opens with both filled in.
void OrderOutputs::Sms1Click()
{
    const platform::Dataset &header = m_document.sipm;
    const QString kodu = rowText(header, u"KODU"_s);
    messaging::SmsOpening opening;
    opening.recipients.add(kodu, QString(),
                           core::DegerAl(m_session, u"KART"_s, u"CEPTEL"_s, platform::SqlCondition::equals(u"KODU"_s, kodu)));
    opening.cMesaj = orderSmsText(core::ServisAlanOku(m_session, u"FIRMAADI"_s), header, m_document.siph);
    opening.sender = m_form;
    messaging::sendsmsAc(m_session, opening);
}

} // namespace vexa::orders
