/*
 * Ties a document in memory to the record editor, so that saving or deleting it runs the
 * document's own steps at the right moments. The hooks set at construction hand control from the
 * editor to the DocumentSave and the lines writer, all working on the one StockDocument the caller
 * owns. That document must therefore outlive the SlipEditor.
 */
#include "invoicing/slips/slipeditor.h"

#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipsave.h"

#include "core/messages/failuretelling.h"
#include "core/session/session.h"
#include "framework/forms/lineswriter.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

struct SlipEditor::Private
{
    // The line table is asked of the member `save`, since the parameter has been moved from and is
    // empty by then; `save` must stay declared before `lines`.
    Private(core::Session &s, StockDocument &doc, std::unique_ptr<DocumentSave> documentSave)
        : document(doc)
        , save(std::move(documentSave))
        , editor(s, doc.header, framework::EditMode::Buffer)
        , lines(s.DBConn, save->lineTable())
    {
        editor.setTable(save->table(), s.DBConn);
        editor.setKeyColumns({u"FISNO"_s});
        editor.beforeWrite = [this] { save->beforeWrite(); };
        // FISNO is read when the lines are written, not when the hook is set, so the lines get the
        // key the header has at that moment.
        editor.writeDetails = [this] {
            lines.write({document.header.fieldByName(u"FISNO"_s).value()}, document.lines);
            save->linesWritten();
        };
    }

    StockDocument &document;
    std::unique_ptr<DocumentSave> save;
    framework::RecordEditor editor;
    framework::LinesWriter lines;
};

SlipEditor::SlipEditor(core::Session &session, StockDocument &document)
    : d(std::make_unique<Private>(session, document, std::make_unique<SlipSave>(session, document)))
{
}

SlipEditor::SlipEditor(core::Session &session, StockDocument &document, std::unique_ptr<DocumentSave> save)
    : d(std::make_unique<Private>(session, document, std::move(save)))
{
}

// Defined here because unique_ptr needs the complete Private to destroy it.
SlipEditor::~SlipEditor() = default;

framework::RecordEditor &SlipEditor::editor() const
{
    return d->editor;
}

void SlipEditor::save(const std::function<void()> &openerCheck)
{
    // What fails before the editor's transaction (a check's read on a
    // connection lost) is told as the form's button tells it.
    const bool saved = core::runTellingFailures([&] {
        platform::Dataset &lines = d->document.lines;
        // Posts a line still being edited, so that the checks and the lines writer find it among
        // the rows.
        if (lines.isActive() && lines.isEditing())
            lines.post();
        d->editor.save([&] {
            d->save->prepare();
            // The default is an empty function, and calling one would throw
            // std::bad_function_call.
            if (openerCheck)
                openerCheck();
        });
    });
    if (!saved)
        throw platform::Abort();
}

bool SlipEditor::remove(const std::function<void()> &check, const std::function<void()> &removeRows)
{
    if (!d->editor.checkLocked(check))
        return false;
    d->editor.beforeRemove = removeRows;
    return d->editor.remove();
}

} // namespace vexa::invoicing
