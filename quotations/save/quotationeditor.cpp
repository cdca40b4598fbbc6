#include "quotations/save/quotationeditor.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/quotationsmessages.h"
#include "quotations/save/quotationdeletion.h"
#include "quotations/save/quotationgates.h"
#include "quotations/save/quotationsave.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/lineswriter.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

struct QuotationEditor::Private
{
    Private(core::Session &s, QuotationDocument &doc)
        : session(s)
        , document(doc)
        , editor(s, doc.teklif, framework::EditMode::Buffer)
        , lines(s.DBConn, QuotationDocument::lineTable())
        , quotationSave(s, doc)
    {
        editor.setTable(u"TEKLIF"_s, s.DBConn);
        editor.setKeyColumns({u"FISNO"_s});
        editor.messageDetail = framework::MessageDetail::Named;
        editor.beforeWrite = [this] { quotationSave.testDocumentNumber(); };
        editor.writeDetails = [this] {
            lines.write({document.teklif.fieldByName(u"FISNO"_s).value()}, document.tekhar);
            quotationSave.linesWritten();
        };
        editor.beforeRemove = [this] {
            removeQuotationRows(session, document.teklif, deletion);
            lines.remove({document.teklif.fieldByName(u"FISNO"_s).value()});
        };
        editor.writeFailed = [] { core::UyariGoster(messages::HeaderNotWritten); };
        doc.teklif.events().beforeEdit = [this](platform::Dataset &header) {
            warnIfClosed(session, header);
            editor.beforeEdit();
        };
    }

    core::Session &session;
    QuotationDocument &document;
    framework::RecordEditor editor;
    framework::LinesWriter lines;
    QuotationSave quotationSave;
    QuotationDeletion deletion;
};

QuotationEditor::QuotationEditor(core::Session &session, QuotationDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

QuotationEditor::~QuotationEditor() = default;

framework::RecordEditor &QuotationEditor::editor() const
{
    return d->editor;
}

QuotationSave &QuotationEditor::quotationSave() const
{
    return d->quotationSave;
}

void QuotationEditor::save(const std::function<void()> &openerCheck)
{
    platform::Dataset &lines = d->document.tekhar;
    if (lines.isActive() && lines.isEditing())
        lines.post();
    d->editor.save(
        [&] {
            d->quotationSave.prepare();
            if (openerCheck)
                openerCheck();
        },
        [this] { d->quotationSave.saved(); });
}

bool QuotationEditor::remove()
{
    framework::RecordEditor &editor = d->editor;
    const bool held = editor.holdsLock();
    if (!held && !editor.lock())
        return false;
    try {
        d->deletion = checkQuotationDeletion(d->session, d->document.teklif);
    } catch (const platform::Abort &) {
        if (!held)
            editor.unlock();
        return false;
    }
    return editor.remove();
}

} // namespace vexa::quotations
