/*
 * Turns a chosen form layout and a document's data into a stored PDF, then offers it on screen or
 * by mail. layoutPdfOutput settles the target and the questions about it, gets the pages from
 * layoutPdfPages, writes and registers the file, and reuses the same pages for the preview. The
 * caller's request supplies the data through its prepare and read steps, and setRecordValues fills
 * in the record columns last. addCurrencyTotals is a helper for setting up such a report.
 */
#include "printing/formprint/layoutpdf.h"

#include "printing/formprint/formlayout.h"
#include "printing/excel/excelmessages.h"
#include "printing/office/placedoutput.h"
#include "printing/printingparameters.h"

#include "core/messages/messageservice.h"
#include "core/parameters/coreparameters.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/documents/documentroot.h"
#include "framework/report/reportpreview.h"
#include "messaging/mailgonder.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/report/pagerenderer.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"

#include <QFileInfo>

namespace vexa::printing {

using namespace Qt::StringLiterals;

namespace {

const QString PdfNotWritten = u"PDF dosyası yazılamadı: "_s;

} // namespace

void setRecordValues(platform::report::Report &report, const platform::Dataset *header, const platform::Dataset *account)
{
    // The order of this list decides who wins a shared name: if both datasets have KODU, the
    // header's value is set first and the account's is skipped. A variable already in the report
    // under the upper-case name is kept too.
    for (const platform::Dataset *data : {header, account}) {
        if (!data)
            continue;
        // A dataset that is closed or has no row still contributes its column names, with invalid
        // values, so the layout finds the names and prints blanks.
        const bool row = data->isActive() && !data->isEmpty();
        for (int i = 0; i < data->fieldCount(); ++i) {
            const platform::Field &field = data->field(i);
            if (!report.variables.contains(field.name().toUpper()))
                report.setVariable(field.name().toUpper(), row ? field.value() : QVariant());
        }
    }
}

platform::report::PdfOptions pdfOptions(core::Session &session, PdfSwitches switches)
{
    platform::report::PdfOptions options;
    options.pdfA = parameters::PdfA.read(session);
    // With Export the transparency option keeps the default of PdfOptions, whatever the firm's
    // parameter says.
    if (switches == PdfSwitches::ExportAndLayout)
        options.transparency = parameters::PdfTransparency.read(session);
    return options;
}

platform::report::PageModel layoutPdfPages(const LayoutPdfRequest &r, const QString &templatePath)
{
    platform::report::Report report;
    report.name = r.reportName;
    if (r.prepare)
        r.prepare(report);
    loadFormLayout(templatePath, report, r.lists);
    if (r.read)
        r.read(report);
    // Runs after prepare and read, so a value either step has set under a column's upper-case name
    // takes precedence over the column.
    setRecordValues(report, r.header, r.account);
    return platform::report::layoutReport(report);
}

void layoutPdfOutput(core::Session &session, const LayoutPdfRequest &r)
{
    const std::optional<TemplateTarget> target = chooseTarget(session, r.chooser, r.request, r.name, r.sender);
    // A dismissed chooser and a target whose file name is only blanks both end the output
    // silently, before any message or question.
    if (!target || QFileInfo(target->docPath).fileName().trimmed().isEmpty())
        return;
    // A relative path here means the document folder has no root configured; writing it would
    // depend on the process's working directory.
    if (QFileInfo(target->docPath).isRelative()) {
        core::UyariGoster(QString::fromUtf8(framework::NoDocumentRoot));
        return;
    }
    if (!QFileInfo(target->templatePath).isFile()) {
        core::UyariGoster(target->templatePath + messages::TemplateMissing);
        return;
    }
    const QString docPath = target->docPath;
    if (QFileInfo::exists(docPath)
        && core::MesajGoster(messages::TargetExists, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;

    // Laid out before the output file is opened, so a layout the reader refuses throws while the
    // disk and the BELGE table are still untouched.
    const platform::report::PageModel pages = layoutPdfPages(r, target->templatePath);

    // Written under a hidden name beside its place and put there whole with
    // a new document's BELGE row, so a failure leaves neither a file nor a
    // row, and a file the user agreed to write over as it was.
    PlacedOutput output(docPath, PdfNotWritten);
    platform::report::writePdf(pages, output.workPath(), r.pdf);
    output.place(session.DBConn, [&] {
        // Only a target with a new name gets a row; writing over an existing document skips
        // registration. Throwing from this callback is how a failed registration makes place()
        // fail.
        if (!target->newName.isEmpty()
            && !framework::DocumentChooser(session, r.request).registerOutput(target->newName).stored())
            throw platform::UserError(PdfNotWritten + docPath);
    });
    if (r.documentsChanged)
        r.documentsChanged();
    // The PDF is already stored at this point, so closing the question without a choice loses
    // nothing; it just skips both branches.
    const QString choice = framework::CokluSecenekSor(r.sender, messages::OutputCaption, {u"Ekran"_s, u"Mail"_s},
                                                      {u"E"_s, u"M"_s}, {0, 0}, 150, 200);
    if (choice == u"E"_s) {
        framework::showReportPreview(pages, framework::PreviewMode::NonModal, r.sender);
    } else if (choice == u"M"_s) {
        // The request is const, so the attachment and the compose mode go onto a copy of its mail.
        messaging::MailRequest mail = r.mail;
        mail.attachments << docPath;
        mail.mode = messaging::SendMode::Compose;
        messaging::MailGonder(session, mail);
    }
}

void addCurrencyTotals(core::Session &session, platform::report::Report &report, const QString &amount, bool perGroup)
{
    const core::Formats &formats = session.slot<core::Formats>();
    const QStringList codes{formats.DovKod1, formats.DovKod2, formats.DovKod3, formats.DovKod4};
    // Slots are counted from 0 and names from 1: i = 1 fills DOVKOD2 and DOVAD2 and feeds
    // DOV2TOPLAM.
    for (int i = 0; i < int(codes.size()); ++i) {
        const QString n = QString::number(i + 1);
        report.setVariable(u"DOVKOD"_s + n, codes[i]);
        report.setVariable(u"DOVAD"_s + n, core::parameters::CurrencyNames[std::size_t(i)].read(session));
        const QString code = codes[i].trimmed();
        // The callback runs later, during layout, so it captures the code and the column name by
        // value. With EUR in slot 2, a row of 100 in EUR adds 100 to DOV2TOPLAM and gives no value
        // to a slot holding another code. Both sides are trimmed before comparing, and an unset
        // slot matches no row, not even one with a blank DOVKOD.
        const platform::report::ValueCallback inCurrency = [code, amount](const platform::Dataset &row) -> QVariant {
            if (code.isEmpty() || row.fieldByName(u"DOVKOD"_s).asString().trimmed() != code)
                return {};
            return row.fieldByName(amount).asFloat();
        };
        if (perGroup)
            report.addAggregate(u"DOV%1T"_s.arg(n), platform::report::AggregateKind::Sum, QString(),
                                platform::report::AggregateScope::Group, 0)
                .value = inCurrency;
        report.addAggregate(u"DOV%1TOPLAM"_s.arg(n), platform::report::AggregateKind::Sum, QString()).value = inCurrency;
    }
}

} // namespace vexa::printing
