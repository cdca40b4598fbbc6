/*
 * Prints one record into a Word template and then shows or mails the result. WordDokum first runs
 * a chain of checks, each of which can end the run before a file is touched. Then fill() merges
 * the request's datasets into the template and saves to the work path of a PlacedOutput, and
 * place() puts the result at the final path. deliver() comes last because it opens or attaches the
 * file at that final path.
 */
#include "printing/word/worddokum.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/documents/documentchooser.h"
#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"
#include "platform/data/dataset.h"
#include "platform/data/locatedrow.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "printing/excel/excelmessages.h"
#include "printing/office/placedoutput.h"
#include "printing/printingparameters.h"
#include "printing/word/docxdocument.h"
#include "printing/word/stockpictures.h"
#include "printing/word/wordmerge.h"
#include "printing/word/wordmessages.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vexa::printing {

namespace {

const QString LineBreaks = u"\r\n\r\n"_s;

/// The addresses that are there, ";" between them.
QString recipients(const QString &addresses)
{
    // An input of "a; ; b;" comes back as "a;b", and one of only blanks and semicolons as an empty
    // string.
    QStringList kept;
    for (const QString &a : addresses.split(u';'))
        if (!a.trimmed().isEmpty())
            kept << a.trimmed();
    return kept.join(u';');
}

void deliver(core::Session &session, const WordDokumRequest &r, const QString &path)
{
    // The answer is compared with the codes of the second list, "E" and "M". Any other answer
    // matches neither branch and leaves the document stored, neither opened nor mailed.
    const QString choice = framework::CokluSecenekSor(r.sender, messages::OutputCaption, {u"Ekran"_s, u"Mail"_s},
                                                      {u"E"_s, u"M"_s}, {0, 0}, 150, 200);
    const QFileInfo file(path);
    if (choice == QLatin1String("E")) {
        framework::DosyaAc(file.absolutePath(), file.fileName());
    } else if (choice == QLatin1String("M")) {
        messaging::MailRequest mail;
        mail.recipients.add(QString(), QString(), recipients(r.cMailAdres));
        mail.subject = r.cKonu;
        mail.attachments << path;
        mail.mode = messaging::SendMode::Compose;
        messaging::MailGonder(session, mail);
    }
}

/// The template filled and written to `target`.
void fill(core::Session &session, const WordDokumRequest &r, const QString &templatePath, const QString &target)
{
    // Not used by name again: its lifetime holds the row. Being declared first, it is destroyed
    // last, also when the merge throws.
    const platform::LocatedRow located(r.LocateDataSet, r.LocateKeyField, r.LocateKeyValue);
    // Both arms of the conditional need one type, hence the explicit conversion to the base
    // pointer. The package limits are read only for the built-in opener.
    const std::unique_ptr<WordDocument> document
        = r.openDocument ? r.openDocument(templatePath)
                         : std::unique_ptr<WordDocument>(
                             std::make_unique<DocxDocument>(templatePath, readPackageLimits(session.installation())));
    WordMergeData data;
    data.datasets = r.datasets;
    data.keepTextFormat = parameters::ExcelKeepsDescriptionFormat.read(session);
    data.lineNumberPrefix = parameters::WordLineNumberPrefix.read(session);
    data.stockPictures = storedStockPictures(session);
    mergeDocument(data, *document);
    // Saved last, so an exception from the merge leaves nothing written here.
    document->save(target);
}

} // namespace

void WordDokum(core::Session &session, const WordDokumRequest &r)
{
    // Without a DSetMaster this check is skipped and the run goes on.
    if (r.DSetMaster && r.DSetMaster->hasUnsavedRecord()) {
        core::UyariGoster(messages::WordSaveFirst);
        return;
    }
    framework::ChooserRequest chooserRequest;
    chooserRequest.senderKind = r.senderKind;
    chooserRequest.cExt = u"docx"_s;
    chooserRequest.nMasterFisNo = r.vMasterFisNo;
    chooserRequest.nPrjNo = r.nPrjNo;
    chooserRequest.cpKodu = r.cPKodu;
    chooserRequest.lMaliyet = r.lMaliyet;
    const std::optional<TemplateTarget> target = chooseTarget(session, r.chooser, chooserRequest, r.cDefBelgeAdi, r.sender);
    // Ends without a message, both when no target was chosen and when the path has no file name,
    // as in "folder/".
    if (!target || QFileInfo(target->docPath).fileName().trimmed().isEmpty())
        return;
    // A relative path would resolve against the process's working directory, so it is refused
    // here.
    if (QFileInfo(target->docPath).isRelative()) {
        core::UyariGoster(messages::NoDocumentFolder);
        return;
    }
    const QFileInfo templ(target->templatePath);
    if (!templ.isFile()) {
        core::UyariGoster(target->templatePath + messages::TemplateMissing);
        return;
    }
    // suffix() takes what follows the last dot: "teklif.v2.DOCX" passes and "teklif.docx.doc" is
    // refused.
    if (templ.suffix().compare(QLatin1String("docx"), Qt::CaseInsensitive) != 0) {
        core::UyariGoster(messages::WordTemplateFormat + templ.fileName());
        return;
    }
    const QString &docPath = target->docPath;
    // The question is put only when the file exists, and any answer but Evet returns before the
    // work file is begun.
    if (QFileInfo::exists(docPath)
        && core::MesajGoster(messages::TargetExists, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;

    try {
        PlacedOutput output(docPath, messages::DocumentNotSaved);
        fill(session, r, target->templatePath, output.workPath());
        // The callback registers the document as part of placing it. Its exception reaches the
        // catch below, so a document that could not be registered is not delivered. An empty
        // newName skips the registration and counts as success.
        output.place(session.DBConn, [&] {
            if (!target->newName.isEmpty()
                && !framework::DocumentChooser(session, chooserRequest).registerOutput(target->newName).stored())
                throw platform::UserError(messages::DocumentNotSaved + docPath);
        });
    } catch (const platform::UserError &e) {
        core::UyariGoster(messages::WordFailed + LineBreaks + e.text());
        return;
    } catch (const platform::DbError &e) {
        core::UyariGoster(messages::WordFailed + LineBreaks + e.text());
        return;
    }
    // The document is whole and stored: a failed mail leaves it there.
    try {
        deliver(session, r, docPath);
    } catch (const platform::UserError &e) {
        core::UyariGoster(messages::WordFailed + LineBreaks + e.text());
    }
}

} // namespace vexa::printing
