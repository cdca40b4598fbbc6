/*
 * Connects an OrderDocument to the framework's DocumentEditor. The editor runs the save and the
 * deletion and calls back into one OrderBinding for the order's own checks and follow-up work; the
 * public methods only pass on to the editor held in Private.
 */
#include "orders/save/ordereditor.h"

#include "orders/documents/orderdocument.h"
#include "orders/save/orderbinding.h"

#include "core/session/session.h"
#include "framework/forms/documenteditor.h"
#include "platform/data/dataset.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

struct OrderEditor::Private
{
    Private(core::Session &s, OrderDocument &doc)
        : binding(s, doc)
        , editor(s, doc.sipm, doc.siph, u"SIPM"_s, u"SIPNO"_s, OrderDocument::lineTable(),
                 {.checkSave = [this] { binding.checkSave(); },
                  .linesWritten = [this] { binding.linesWritten(); },
                  .saved = [this] { binding.saved(); },
                  .checkDeletion = [this] { binding.checkDeletion(); }})
    {
        binding.bind(editor.editor());
        // The binding hears of the edit before the record editor's own beforeEdit runs.
        doc.sipm.events().beforeEdit = [this](platform::Dataset &) {
            binding.editStarted();
            editor.editor().beforeEdit();
        };
    }

    // Declared before editor because members are built in this order and destroyed in reverse: the
    // editor's callbacks use binding, which therefore outlives it.
    OrderBinding binding;
    framework::DocumentEditor editor;
};

OrderEditor::OrderEditor(core::Session &session, OrderDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

OrderEditor::~OrderEditor() = default;

framework::RecordEditor &OrderEditor::editor() const
{
    return d->editor.editor();
}

void OrderEditor::save(const std::function<void()> &openerCheck)
{
    d->editor.save(openerCheck);
}

bool OrderEditor::remove()
{
    return d->editor.remove();
}

} // namespace vexa::orders
