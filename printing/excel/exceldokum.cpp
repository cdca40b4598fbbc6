/*
 * Produces one Excel workbook from a template and a form design, then shows or mails it.
 * ExcelDokum first settles everything that can end the job quietly: an unsaved header, the user's
 * choice of template, its format and an existing target. Only then is the template copied to a
 * work path, filled through a Sheet and saved. PlacedOutput puts the finished file in its place
 * together with its registration, and deliver() runs last, on the final path.
 */
#include "printing/excel/exceldokum.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/documents/documentchooser.h"
#include "framework/documents/documentroot.h"
#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/locatedrow.h"
#include "platform/usererror.h"
#include "printing/designs/designstore.h"
#include "printing/excel/excelmessages.h"
#include "printing/office/placedoutput.h"
#include "printing/excel/xlsxsheet.h"
#include "printing/printingmessages.h"
#include "printing/printingparameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace vexa::printing {

namespace {

using platform::Dataset;

// Runs when the workbook is already in place, so an answer other than "E" or "M" just leaves the
// file where it is.
void deliver(core::Session &session, const ExcelDokumRequest &r, const QString &path)
{
    const QString choice = framework::CokluSecenekSor(r.sender, messages::OutputCaption,
                                                      {QStringLiteral("Ekran"), QStringLiteral("Mail")},
                                                      {QStringLiteral("E"), QStringLiteral("M")}, {0, 0}, 150, 200);
    const QFileInfo file(path);
    if (choice == QLatin1String("E")) {
        framework::DosyaAc(file.absolutePath(), file.fileName());
    } else if (choice == QLatin1String("M")) {
        messaging::MailRequest mail;
        mail.recipients.add(QString(), QString(), r.cMailAdres);
        // Only this sender's mail gets a subject, read from the TEKLIF record whose FISNO is the
        // request's key.
        if (r.senderKind == QLatin1String("Tfteklif"))
            mail.subject = core::DegerAl(session, QStringLiteral("TEKLIF"), QStringLiteral("TEKLIFKONU"),
                                         platform::SqlCondition::equals(QStringLiteral("FISNO"), r.nMasterFisNo));
        mail.attachments << path;
        mail.mode = messaging::SendMode::Compose;
        messaging::MailGonder(session, mail);
    }
}

} // namespace

void ExcelDokum(core::Session &session, const ExcelDokumRequest &r)
{
    // Tested before any dialog opens or any file is written.
    if (r.data.master && r.data.master->hasUnsavedRecord()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    framework::ChooserRequest chooserRequest;
    chooserRequest.senderKind = r.senderKind;
    chooserRequest.cExt = QStringLiteral("xlsx");
    chooserRequest.nMasterFisNo = r.nMasterFisNo;
    chooserRequest.nPrjNo = r.nPrjNo;
    chooserRequest.cpKodu = r.cpKodu;
    const std::optional<TemplateTarget> target = chooseTarget(session, r.chooser, chooserRequest, r.cDefBelgeAdi, r.sender);
    // Covers a chooser that gave no target and a path without a file name; both end without a
    // message.
    if (!target || QFileInfo(target->docPath).fileName().trimmed().isEmpty())
        return;
    const QFileInfo templ(target->templatePath);
    if (target->docPath.trimmed().isEmpty() || QFileInfo(target->docPath).path().isEmpty()) {
        core::UyariGoster(QString::fromUtf8(framework::NoDocumentRoot));
        return;
    }
    if (!templ.isFile()) {
        core::UyariGoster(target->templatePath + messages::TemplateMissing);
        return;
    }
    // Lower case, so that a template ending in "XLSX" is accepted too.
    const QString suffix = templ.suffix().toLower();
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("xlsm")) {
        core::UyariGoster(messages::TemplateFormat + templ.fileName());
        return;
    }
    // The workbook takes the template's kind: a template with macros gives
    // an .xlsm.
    QString docPath = target->docPath;
    QString newName = target->newName;
    if (!newName.isEmpty() && QFileInfo(newName).suffix().toLower() != suffix) {
        // With an .xlsm template, "A.1.xlsx" becomes "A.1.xlsm": only the last suffix is replaced.
        // The path must follow the name, as the name is what gets registered.
        newName = QFileInfo(newName).completeBaseName() + QLatin1Char('.') + suffix;
        docPath = QFileInfo(docPath).dir().filePath(newName);
    }
    // Asked after the suffix was settled, so the question is about the file that will really be
    // written. Anything but yes ends the job with the old file untouched.
    if (QFileInfo::exists(docPath)
        && core::MesajGoster(messages::TargetExists, QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        return;

    PlacedOutput output(docPath, messages::WorkbookNotSaved);
    // QFile::copy does not overwrite, so the work path must still be free here.
    if (!QFile::copy(target->templatePath, output.workPath()))
        throw platform::UserError(messages::WorkbookNotSaved + docPath);
    {
        // The block around this ends before the file is placed: by then the located dataset is put
        // back and the sheet destroyed, also when the filling throws.
        const platform::LocatedRow located(r.LocateDataSet, r.LocateKeyField, r.LocateKeyValue);
        const FormDesign design = DesignStore(session).formDesign(r.cRKodu, r.cRapNo.trimmed());
        const std::unique_ptr<Sheet> sheet
            = r.openSheet ? r.openSheet(output.workPath())
                          : std::unique_ptr<Sheet>(
                              std::make_unique<XlsxSheet>(output.workPath(), readPackageLimits(session.installation())));
        {
            // The detail's controls stay quiet while the engine walks its records.
            std::optional<platform::HeldControls> quiet;
            // Held only if there is a detail dataset, and released before the save.
            if (r.data.detail)
                quiet.emplace(*r.data.detail);
            // A copy, because the request is const and the text format setting comes from the
            // parameters, not from the caller.
            ExcelData data = r.data;
            data.keepTextFormat = parameters::ExcelKeepsDescriptionFormat.read(session);
            fillSheet(session, design, data, *sheet);
        }
        sheet->save();
    }
    output.place(session.DBConn, [&] {
        // Without a new name there is nothing to register. A registration that was not stored is
        // turned into an exception inside place(), so that the placing fails with it.
        if (!newName.isEmpty()
            && !framework::DocumentChooser(session, chooserRequest).registerOutput(newName).stored())
            throw platform::UserError(messages::WorkbookNotSaved + docPath);
    });
    deliver(session, r, docPath);
}

} // namespace vexa::printing
