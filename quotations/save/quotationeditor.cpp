/*
 * Joins a quotation binding and a document editor so that a quotation can be saved, deleted and
 * reopened without a form. Control passes both ways: the document editor calls the binding at its
 * save and deletion steps, while the binding's unlock and quiet save come back through this
 * class's own save.
 */
#include "quotations/save/quotationeditor.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/save/quotationbinding.h"
#include "quotations/save/quotationgates.h"

#include "core/session/session.h"
#include "framework/forms/documenteditor.h"
#include "platform/data/dataset.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

struct QuotationEditor::Private
{
    Private(core::Session &s, QuotationDocument &doc)
        : binding(s, doc)
        , editor(s, doc.teklif, doc.tekhar, u"TEKLIF"_s, u"FISNO"_s, QuotationDocument::lineTable(),
                 {.checkSave = [this] { binding.checkSave(); },
                  .linesWritten = [this] { binding.linesWritten(); },
                  .saved = [this] { binding.saved(); },
                  .checkDeletion = [this] { binding.checkDeletion(); }})
    {
        // Has to follow the construction of the editor, since bind takes over the removal hook
        // that is already set there.
        binding.bind(editor.editor());
        // This replaces the dataset's handler, so the record editor's own beforeEdit is called by
        // hand, after the warning. The handler holds this object, which therefore has to outlive
        // any edit of the document.
        doc.teklif.events().beforeEdit = [this, &s](platform::Dataset &header) {
            warnIfClosed(s, header);
            editor.editor().beforeEdit();
        };
    }

    // Declared before the editor so that it is built first and destroyed last, as the editor's
    // callbacks refer to it.
    QuotationBinding binding;
    framework::DocumentEditor editor;
};

QuotationEditor::QuotationEditor(core::Session &session, QuotationDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

QuotationEditor::~QuotationEditor() = default;

framework::RecordEditor &QuotationEditor::editor() const
{
    return d->editor.editor();
}

QuotationSave &QuotationEditor::quotationSave() const
{
    return d->binding.quotationSave();
}

void QuotationEditor::save(const std::function<void()> &openerCheck)
{
    d->editor.save(openerCheck);
}

bool QuotationEditor::remove()
{
    return d->editor.remove();
}

bool QuotationEditor::unlock(const QString &module)
{
    return d->binding.unlock(module, false, [this] { save(); });
}

void QuotationEditor::saveQuietly(const std::function<void()> &inTransaction)
{
    d->binding.saveQuietly(inTransaction, [this] { save(); });
}

} // namespace vexa::quotations
