#include "orders/save/ordereditor.h"

#include "orders/documents/orderdocument.h"
#include "orders/save/orderbinding.h"

#include "core/session/session.h"
#include "framework/forms/lineswriter.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

struct OrderEditor::Private
{
    Private(core::Session &s, OrderDocument &doc)
        : document(doc)
        , editor(s, doc.sipm, framework::EditMode::Buffer)
        , lines(s.DBConn, OrderDocument::lineTable())
        , binding(s, doc)
    {
        editor.setTable(u"SIPM"_s, s.DBConn);
        editor.setKeyColumns({u"SIPNO"_s});
        editor.messageDetail = framework::MessageDetail::Named;
        // What the master/detail base binds: the lines, then the order's
        // own steps through the binding the form uses.
        editor.writeDetails = [this] {
            lines.write(key(), document.siph);
            binding.linesWritten();
        };
        editor.beforeRemove = [this] { lines.remove(key()); };
        binding.bind(editor);
        doc.sipm.events().beforeEdit = [this](platform::Dataset &) {
            binding.editStarted();
            editor.beforeEdit();
        };
    }

    QVariantList key() const { return {document.sipm.fieldByName(u"SIPNO"_s).value()}; }

    OrderDocument &document;
    framework::RecordEditor editor;
    framework::LinesWriter lines;
    OrderBinding binding;
};

OrderEditor::OrderEditor(core::Session &session, OrderDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

OrderEditor::~OrderEditor() = default;

framework::RecordEditor &OrderEditor::editor() const
{
    return d->editor;
}

void OrderEditor::save(const std::function<void()> &openerCheck)
{
    platform::Dataset &lines = d->document.siph;
    if (lines.isActive() && lines.isEditing())
        lines.post();
    d->editor.save(
        [&] {
            d->binding.checkSave();
            if (openerCheck)
                openerCheck();
        },
        [this] { d->binding.saved(); });
}

bool OrderEditor::remove()
{
    try {
        d->binding.checkDeletion();
    } catch (const platform::Abort &) {
        return false;
    }
    return d->editor.remove();
}

} // namespace vexa::orders
