#include "invoicing/slips/slipeditor.h"

#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipsave.h"

#include "core/session/session.h"
#include "framework/forms/lineswriter.h"
#include "framework/forms/recordeditor.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

struct SlipEditor::Private
{
    Private(core::Session &s, StockDocument &doc)
        : document(doc)
        , editor(s, doc.header, framework::EditMode::Buffer)
        , lines(s.DBConn, StockDocument::lineTable())
        , slipSave(s, doc)
    {
        editor.setTable(u"STKFIS"_s, s.DBConn);
        editor.setKeyColumns({u"FISNO"_s});
        editor.beforeWrite = [this] { slipSave.testDocumentNumber(); };
        editor.writeDetails = [this] {
            lines.write({document.header.fieldByName(u"FISNO"_s).value()}, document.lines);
            slipSave.linesWritten();
        };
    }

    StockDocument &document;
    framework::RecordEditor editor;
    framework::LinesWriter lines;
    SlipSave slipSave;
};

SlipEditor::SlipEditor(core::Session &session, StockDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

SlipEditor::~SlipEditor() = default;

framework::RecordEditor &SlipEditor::editor() const
{
    return d->editor;
}

void SlipEditor::save(const std::function<void()> &openerCheck)
{
    platform::Dataset &lines = d->document.lines;
    if (lines.isActive() && lines.isEditing())
        lines.post();
    d->editor.save([&] {
        d->slipSave.prepare();
        if (openerCheck)
            openerCheck();
    });
}

} // namespace vexa::invoicing
