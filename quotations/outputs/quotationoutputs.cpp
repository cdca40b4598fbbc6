/*
 * Turns the open quotation into PDF and Excel outputs and opens their designs for editing. The two
 * PDF commands check the quotation, build a chooser request and meet in printPdf, to which they
 * pass steps that set the report's rows and adjust the layout. The Excel commands fill a request
 * from the same three datasets: header, lines and account. They share the form pointer, the
 * template chooser and the callback that tells the form its documents changed.
 */
#include "quotations/outputs/quotationoutputs.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/outputs/groupedlines.h"
#include "quotations/outputs/outputnames.h"
#include "quotations/quotationsmessages.h"
#include "quotations/quotationsparameters.h"
#include "quotations/save/quotationgates.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/documents/documentchooser.h"
#include "framework/frameworkparameters.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/printlist.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/report/report.h"
#include "printing/excel/excelmessages.h"
#include "printing/formprint/layoutpdf.h"
#include "printing/printingmessages.h"
#include "treasury/plans/paymentplans.h"

#include <QDir>
#include <QFileInfo>

namespace vexa::quotations {

using namespace Qt::StringLiterals;

namespace {

// Used by both the Excel output and its design list, so that the two work on the same set of
// designs.
const QString ExcelDesign = u"F_TEKXLS"_s;
// Goes into the PDF and Excel requests alike; the Word output passes the same text, so a change
// here has to be made there too.
const QString SenderKind = u"Tfteklif"_s;

// Reads a field without requiring it: a closed or empty dataset and a missing field all give an
// empty string.
QString text(const platform::Dataset &data, const QString &name)
{
    if (!data.isActive() || data.isEmpty())
        return {};
    const platform::Field *field = data.findField(name);
    return field ? field->asString() : QString();
}

/// Without sub-groups the layout's sub-group bands print nothing, as its
/// sub-group rows are none.
void hideSubGroups(platform::report::Report &report)
{
    for (platform::report::Group &group : report.groups) {
        if (group.key.field != u"ALTGRUPKOD"_s)
            continue;
        // Header and footer are both switched off, replacing whatever condition the layout gave
        // them. Groups keyed by another field are left as they are.
        for (platform::report::Band *band : {&group.header, &group.footer})
            band->printWhen = [](const platform::report::ReportContext &) { return false; };
    }
}

} // namespace

QuotationOutputs::QuotationOutputs(core::Session &session, QuotationDocument &document, QWidget *form)
    : m_session(session)
    , m_document(document)
    , m_form(form)
{
}

QString QuotationOutputs::proposedName() const
{
    return outputName(m_session, m_document.teklif, OutputNaming::Plain) + u"_Teklif"_s;
}

double QuotationOutputs::projectNo() const
{
    // Takes PRJNO from the line the cursor is on. No open lines, no line or no such field gives 0.
    const platform::Dataset &lines = m_document.tekhar;
    if (!lines.isActive() || lines.isEmpty() || !lines.findField(u"PRJNO"_s))
        return 0;
    return lines.fieldByName(u"PRJNO"_s).asFloat();
}

// Fills what both PDF commands share. `automatic` is passed through as lOtoTeklif, false for the
// plain PDF and true for the grouped one; the default layout is left for the caller to set.
framework::ChooserRequest QuotationOutputs::pdfRequest(bool automatic) const
{
    const platform::Dataset &header = m_document.teklif;
    framework::ChooserRequest request;
    request.senderKind = SenderKind;
    request.cExt = u"fr3"_s;
    request.nMasterFisNo = header.fieldByName(u"FISNO"_s).asFloat();
    request.nPrjNo = projectNo();
    request.lOtoTeklif = automatic;
    return request;
}

void QuotationOutputs::pdfDokum()
{
    platform::Dataset &header = m_document.teklif;
    // The payment plan is read from the database by FISNO during printing, so the header has to be
    // stored before the output starts.
    if (header.hasUnsavedRecord()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    if (!onay_kont(m_session, header))
        return;
    framework::ChooserRequest request = pdfRequest(false);
    const QString ownLayout = text(header, u"SABLONKOD"_s).trimmed();
    // A layout code on the header is translated to its file through FORMPRN. Without a code,
    // cDefSablon keeps the value the request was created with.
    if (!ownLayout.isEmpty())
        request.cDefSablon = core::DegerAl(m_session, u"FORMPRN"_s, u"SABLONDOSYA"_s,
                                           platform::SqlCondition::equals(u"SABLONKOD"_s, ownLayout))
                                 .trimmed();
    // The lines are printed straight from the form's dataset, and the empty last argument means
    // the layout is used as read.
    printPdf(request, proposedName(), accountMailAddress(m_document.kart), printing::PdfSwitches::ExportAndLayout,
             [this](platform::report::Report &report) { report.dataset = &m_document.tekhar; }, {});
}

void QuotationOutputs::pdfGrouped()
{
    platform::Dataset &header = m_document.teklif;
    if (!onay_kont(m_session, header))
        return;
    if (header.hasUnsavedRecord()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    // The report gets a pointer to this dataset and both steps below capture it or the options by
    // reference, so they must live until printPdf returns.
    platform::MemoryDataset grouped;
    const QString name = outputName(m_session, header, OutputNaming::Grouped) + u"_Teklif"_s;
    const GroupedLinesOptions options = groupedLinesOptions(m_session, header);
    // The order matters: the rows are filled and attached to the report before the currency totals
    // over NETTUTARD are added to it.
    const auto prepare = [&](platform::report::Report &report) {
        groupLines(m_session, m_document.tekhar, options, grouped);
        report.dataset = &grouped;
        printing::addCurrencyTotals(m_session, report, u"NETTUTARD"_s, true);
    };
    // Without sub-groups ALTGRUPKOD is empty in each row, so its bands would otherwise print
    // without content.
    const auto read = [&](platform::report::Report &report) {
        if (!options.subGroups)
            hideSubGroups(report);
    };
    printPdf(pdfRequest(true), name, quotationMailAddress(header), printing::PdfSwitches::Export, prepare, read);
}

// Common path of both PDF commands. It wraps the caller's `prepare` in one that also opens the
// payment plan, collects the lists and mail data, and hands it all to layoutPdfOutput.
void QuotationOutputs::printPdf(const framework::ChooserRequest &request, const QString &name,
                                const QString &mailAddress, printing::PdfSwitches switches, const ReportStep &prepare,
                                const ReportStep &read)
{
    const platform::Dataset &header = m_document.teklif;
    // The quotation's payment plan and the instalments of its first plan.
    platform::QueryDataset plans(m_session.DBConn);
    // Both datasets are listed by pointer in the request below, still closed at that point; they
    // are opened in the prepare step and must outlive the output call.
    platform::QueryDataset instalments(m_session.DBConn);
    printing::LayoutPdfRequest pdf;
    pdf.request = request;
    pdf.name = name;
    pdf.chooser = chooser;
    pdf.reportName = u"Teklif"_s;
    pdf.header = &header;
    pdf.account = &m_document.kart;
    // The caller's step runs first and sets the rows. The plan is then found by TEKLIFNO, which
    // holds the quotation's FISNO, and display formats are applied once the fields exist.
    pdf.prepare = [&](platform::report::Report &report) {
        prepare(report);
        treasury::openPaymentPlan(plans, instalments, u"TEKLIFNO"_s, header.fieldByName(u"FISNO"_s).asFloat());
        for (platform::QueryDataset *plan : {&plans, &instalments})
            framework::FormatAyarlaUni(*plan, m_session);
    };
    pdf.lists = {{u"odemeplnm"_s, &plans}, {u"odemeplnh"_s, &instalments}};
    // The list is left out when the form has no optional items or they are closed, so a closed
    // dataset is not offered to the layout.
    if (optionalItems && optionalItems->isActive())
        pdf.lists.append({u"tekharop"_s, optionalItems});
    pdf.read = read;
    pdf.pdf = printing::pdfOptions(m_session, switches);
    pdf.mail.recipients.add(text(header, u"KODU"_s), text(header, u"FIRMA"_s), mailAddress);
    pdf.mail.subject = text(header, u"TEKLIFKONU"_s);
    pdf.mail.quotationNo = header.fieldByName(u"FISNO"_s).asFloat();
    // Only handed on here, unlike in excelDokum, which calls the function itself.
    pdf.documentsChanged = documentsChanged;
    pdf.sender = m_form;
    printing::layoutPdfOutput(m_session, pdf);
}

void QuotationOutputs::pdfDizayn()
{
    const QString folder = framework::parameters::TemplateFolder.read(m_session);
    const QString name = parameters::PdfLayout.read(m_session);
    // An empty folder has to be ruled out first, because QDir would take it as the current
    // directory and could find a file of that name there.
    if (folder.isEmpty() || name.isEmpty() || !QFileInfo(QDir(folder).filePath(name)).isFile()) {
        core::UyariGoster(printing::messages::DesignLayoutNotFound);
        return;
    }
    framework::DosyaAc(folder, name);
}

void QuotationOutputs::excelDokum()
{
    platform::Dataset &header = m_document.teklif;
    if (!onay_kont(m_session, header))
        return;
    printing::ExcelDokumRequest request;
    request.cRKodu = ExcelDesign;
    // The lines are the detail rows and the header is the master; the names "teklif", "tekhar" and
    // "kart" are what the datasets are passed under, the same as in excelDizayn.
    request.data = {&m_document.tekhar,
                    u"tekhar"_s,
                    &header,
                    {{u"teklif"_s, &header}, {u"tekhar"_s, &m_document.tekhar}, {u"kart"_s, &m_document.kart}}};
    request.LocateDataSet = &m_document.kart;
    request.LocateKeyField = u"KODU"_s;
    request.LocateKeyValue = text(header, u"KODU"_s);
    request.cDefBelgeAdi = proposedName();
    request.nMasterFisNo = header.fieldByName(u"FISNO"_s).asFloat();
    request.nPrjNo = projectNo();
    request.senderKind = SenderKind;
    request.sender = m_form;
    request.cMailAdres = quotationMailAddress(header);
    request.chooser = chooser;
    printing::ExcelDokum(m_session, request);
    // The request carries no callback, so the form is told here after ExcelDokum returns. An unset
    // function is skipped.
    if (documentsChanged)
        documentsChanged();
}

void QuotationOutputs::excelDizayn()
{
    platform::Dataset &header = m_document.teklif;
    if (!onay_kont(m_session, header))
        return;
    // Passes the same datasets, names and account key as excelDokum, so a design is edited against
    // the data it will print.
    framework::PrintListRequest request;
    request.FRkodu = ExcelDesign;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &m_document.tekhar;
    request.FDSetMaster = &header;
    request.FLocateDataSetName = &m_document.kart;
    request.FLocateDataSetKeyField = u"KODU"_s;
    request.FLocateDataSetKeyValue = text(header, u"KODU"_s);
    request.datasets = {{u"teklif"_s, &header}, {u"tekhar"_s, &m_document.tekhar}, {u"kart"_s, &m_document.kart}};
    request.FSenderForm = m_form;
    request.FSenderKind = SenderKind;
    request.FDokumTipi = framework::TDokumTipleri::dtExcel;
    request.FcDefBelgeAdi = proposedName();
    request.FnMasterFisNo = header.fieldByName(u"FISNO"_s).asFloat();
    framework::RaporListesiAc(m_session, request);
}

} // namespace vexa::quotations
