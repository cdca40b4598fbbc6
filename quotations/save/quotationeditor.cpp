#include "quotations/save/quotationeditor.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/save/quotationbinding.h"
#include "quotations/save/quotationgates.h"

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
        , binding(s, doc)
    {
        editor.setTable(u"TEKLIF"_s, s.DBConn);
        editor.setKeyColumns({u"FISNO"_s});
        editor.messageDetail = framework::MessageDetail::Named;
        // What the master/detail base binds: the lines, then the quotation's
        // own steps through the binding the form uses.
        editor.writeDetails = [this] {
            lines.write(key(), document.tekhar);
            binding.linesWritten();
        };
        editor.beforeRemove = [this] { lines.remove(key()); };
        binding.bind(editor);
        doc.teklif.events().beforeEdit = [this](platform::Dataset &header) {
            warnIfClosed(session, header);
            editor.beforeEdit();
        };
    }

    QVariantList key() const { return {document.teklif.fieldByName(u"FISNO"_s).value()}; }

    core::Session &session;
    QuotationDocument &document;
    framework::RecordEditor editor;
    framework::LinesWriter lines;
    QuotationBinding binding;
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
    return d->binding.quotationSave();
}

void QuotationEditor::save(const std::function<void()> &openerCheck)
{
    platform::Dataset &lines = d->document.tekhar;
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

bool QuotationEditor::remove()
{
    try {
        d->binding.checkDeletion();
    } catch (const platform::Abort &) {
        return false;
    }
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
