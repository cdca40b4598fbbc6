#include "quotations/outputs/quotationoutputs.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/outputs/groupedlines.h"
#include "quotations/outputs/outputnames.h"
#include "quotations/quotationsmessages.h"
#include "quotations/save/quotationgates.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/parameters/textparameter.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/documents/documentchooser.h"
#include "framework/documents/documentroot.h"
#include "framework/frameworkparameters.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/printlist.h"
#include "framework/report/reportpreview.h"
#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagerenderer.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"
#include "printing/excel/excelmessages.h"
#include "printing/formprint/formlayout.h"
#include "printing/printingmessages.h"
#include "treasury/plans/paymentplans.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <filesystem>

namespace vexa::quotations {

using namespace Qt::StringLiterals;

namespace {

const QString ExcelDesign = u"F_TEKXLS"_s;
const QString SenderKind = u"Tfteklif"_s;
const core::TextParameter PdfLayout{u"TEKLIFPDFSABLON"_s, core::StoredText::Trimmed};
const QString PdfNotWritten = u"PDF dosyası yazılamadı: "_s;

QString text(const platform::Dataset &data, const QString &name)
{
    if (!data.isActive() || data.isEmpty())
        return {};
    const platform::Field *field = data.findField(name);
    return field ? field->asString() : QString();
}

/// The header's values, then the account's columns it does not have; a
/// quotation whose account has no card prints the account's values blank.
void setValues(platform::report::Report &report, const platform::Dataset &header, const platform::Dataset &account)
{
    for (const platform::Dataset *data : {&header, &account}) {
        const bool row = data->isActive() && !data->isEmpty();
        for (int i = 0; i < data->fieldCount(); ++i) {
            const platform::Field &field = data->field(i);
            if (!report.variables.contains(field.name().toUpper()))
                report.setVariable(field.name().toUpper(), row ? field.value() : QVariant());
        }
    }
}

/// Without sub-groups the layout's sub-group bands print nothing, as its
/// sub-group rows are none.
void hideSubGroups(platform::report::Report &report)
{
    for (platform::report::Group &group : report.groups) {
        if (group.key.field != u"ALTGRUPKOD"_s)
            continue;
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
    const platform::Dataset &lines = m_document.tekhar;
    if (!lines.isActive() || lines.isEmpty() || !lines.findField(u"PRJNO"_s))
        return 0;
    return lines.fieldByName(u"PRJNO"_s).asFloat();
}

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
    if (header.hasUnsavedRecord()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    if (!onay_kont(header))
        return;
    framework::ChooserRequest request = pdfRequest(false);
    const QString ownLayout = text(header, u"SABLONKOD"_s).trimmed();
    if (!ownLayout.isEmpty())
        request.cDefSablon = core::DegerAl(m_session, u"FORMPRN"_s, u"SABLONDOSYA"_s,
                                           platform::SqlCondition::equals(u"SABLONKOD"_s, ownLayout))
                                 .trimmed();
    printPdf(request, proposedName(), accountMailAddress(m_document.kart),
             [this](platform::report::Report &report) { report.dataset = &m_document.tekhar; }, {});
}

void QuotationOutputs::pdfGrouped()
{
    platform::Dataset &header = m_document.teklif;
    if (!onay_kont(header))
        return;
    if (header.hasUnsavedRecord()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    platform::MemoryDataset grouped;
    const QString name = outputName(m_session, header, OutputNaming::Grouped) + u"_Teklif"_s;
    const GroupedLinesOptions options = groupedLinesOptions(m_session, header);
    const auto prepare = [&](platform::report::Report &report) {
        groupLines(m_session, m_document.tekhar, options, grouped);
        report.dataset = &grouped;
        // The currencies, and each one's net total per group and overall.
        const core::Formats &formats = m_session.slot<core::Formats>();
        const QStringList codes{formats.DovKod1, formats.DovKod2, formats.DovKod3, formats.DovKod4};
        for (int i = 0; i < int(codes.size()); ++i) {
            const QString n = QString::number(i + 1);
            report.setVariable(u"DOVKOD"_s + n, codes[i]);
            report.setVariable(u"DOVAD"_s + n, core::TextParameter{u"DOVAD"_s + n}.read(m_session));
            const QString code = codes[i];
            const platform::report::ValueCallback net = [code](const platform::Dataset &row) -> QVariant {
                if (code.isEmpty() || row.fieldByName(u"DOVKOD"_s).asString().trimmed() != code)
                    return {};
                return row.fieldByName(u"NETTUTARD"_s).asFloat();
            };
            report.addAggregate(u"DOV%1T"_s.arg(n), platform::report::AggregateKind::Sum, QString(),
                                platform::report::AggregateScope::Group, 0)
                .value = net;
            report.addAggregate(u"DOV%1TOPLAM"_s.arg(n), platform::report::AggregateKind::Sum, QString()).value = net;
        }
    };
    const auto read = [&](platform::report::Report &report) {
        if (!options.subGroups)
            hideSubGroups(report);
    };
    printPdf(pdfRequest(true), name, quotationMailAddress(header), prepare, read);
}

void QuotationOutputs::printPdf(const framework::ChooserRequest &request, const QString &name,
                                const QString &mailAddress, const ReportStep &prepare, const ReportStep &read)
{
    const platform::Dataset &header = m_document.teklif;
    const printing::TemplateChooser &choose = chooser ? chooser : printing::TemplateChooser(printing::chooseTemplateTarget);
    const std::optional<printing::TemplateTarget> target = choose(m_session, request, name, m_form);
    if (!target || QFileInfo(target->docPath).fileName().trimmed().isEmpty())
        return;
    if (QFileInfo(target->docPath).isRelative()) {
        core::UyariGoster(QString::fromUtf8(framework::NoDocumentRoot));
        return;
    }
    if (!QFileInfo(target->templatePath).isFile()) {
        core::UyariGoster(target->templatePath + printing::messages::TemplateMissing);
        return;
    }
    const QString docPath = target->docPath;
    if (QFileInfo::exists(docPath)
        && core::MesajGoster(printing::messages::TargetExists, u"Uyarı"_s, core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        return;

    platform::report::Report report;
    report.name = u"Teklif"_s;
    prepare(report);
    // The quotation's payment plan and the instalments of its first plan.
    platform::QueryDataset plans(m_session.DBConn);
    platform::QueryDataset instalments(m_session.DBConn);
    treasury::openPaymentPlan(plans, instalments, u"TEKLIFNO"_s, header.fieldByName(u"FISNO"_s).asFloat());
    for (platform::QueryDataset *plan : {&plans, &instalments})
        framework::FormatAyarlaUni(*plan, m_session);
    QList<framework::NamedDataset> lists{{u"odemeplnm"_s, &plans}, {u"odemeplnh"_s, &instalments}};
    if (optionalItems && optionalItems->isActive())
        lists.append({u"tekharop"_s, optionalItems});
    printing::loadFormLayout(target->templatePath, report, lists);
    if (read)
        read(report);
    setValues(report, header, m_document.kart);
    const platform::report::PageModel pages = platform::report::layoutReport(report);

    // Written under a hidden name beside its place and put there whole; a
    // new document is registered only then, so a failure leaves neither a
    // file nor a BELGE row.
    const QFileInfo file(docPath);
    if (!QDir().mkpath(file.absolutePath()))
        throw platform::UserError(PdfNotWritten + docPath);
    const QString work
        = file.dir().filePath(u".%1.%2"_s.arg(file.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    bool placed = false;
    try {
        platform::report::writePdf(pages, work);
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(work).constData(), QFile::encodeName(docPath).constData(), error);
        if (error)
            throw platform::UserError(PdfNotWritten + docPath);
        placed = true;
        if (!target->newName.isEmpty() && !framework::DocumentChooser(m_session, request).registerOutput(target->newName).stored())
            throw platform::UserError(PdfNotWritten + docPath);
    } catch (...) {
        QFile::remove(work);
        if (placed && !target->newName.isEmpty())
            QFile::remove(docPath);
        throw;
    }
    if (documentsChanged)
        documentsChanged();
    const QString choice = framework::CokluSecenekSor(m_form, printing::messages::OutputCaption, {u"Ekran"_s, u"Mail"_s},
                                                      {u"E"_s, u"M"_s}, {0, 0}, 150, 200);
    if (choice == u"E"_s) {
        framework::showReportPreview(pages, framework::PreviewMode::NonModal, m_form);
    } else if (choice == u"M"_s) {
        messaging::MailRequest mail;
        mail.recipients.add(text(header, u"KODU"_s), text(header, u"FIRMA"_s), mailAddress);
        mail.subject = text(header, u"TEKLIFKONU"_s);
        mail.quotationNo = header.fieldByName(u"FISNO"_s).asFloat();
        mail.attachments << docPath;
        mail.mode = messaging::SendMode::Compose;
        messaging::MailGonder(m_session, mail);
    }
}

void QuotationOutputs::pdfDizayn()
{
    const QString folder = framework::parameters::TemplateFolder.read(m_session);
    const QString name = PdfLayout.read(m_session);
    if (folder.isEmpty() || name.isEmpty() || !QFileInfo(QDir(folder).filePath(name)).isFile()) {
        core::UyariGoster(printing::messages::DesignLayoutNotFound);
        return;
    }
    framework::DosyaAc(folder, name);
}

void QuotationOutputs::excelDokum()
{
    platform::Dataset &header = m_document.teklif;
    if (!onay_kont(header))
        return;
    printing::ExcelDokumRequest request;
    request.cRKodu = ExcelDesign;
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
    if (documentsChanged)
        documentsChanged();
}

void QuotationOutputs::excelDizayn()
{
    platform::Dataset &header = m_document.teklif;
    if (!onay_kont(header))
        return;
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
