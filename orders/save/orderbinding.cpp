/*
 * Hooks an order's save and deletion into the write and removal callbacks of its header's record
 * editor. bind() has to run before checkDeletion(), which goes through the editor pointer stored
 * there. The choices gathered by checkDeletion() wait in the shared Private state until the
 * removal callback passes them to removeOrderRows.
 */
#include "orders/save/orderbinding.h"

#include "orders/documents/orderdocument.h"
#include "orders/save/orderdeletion.h"
#include "orders/save/ordersave.h"

#include "core/session/session.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"

namespace vexa::orders {

struct OrderBinding::Private
{
    Private(core::Session &s, OrderDocument &doc)
        : session(s)
        , document(doc)
        , save(s, doc)
    {
    }

    core::Session &session;
    OrderDocument &document;
    OrderSave save;
    framework::RecordEditor *editor = nullptr;
    /// What the user chose for the deletion under way.
    OrderDeletion deletion;
};

OrderBinding::OrderBinding(core::Session &session, OrderDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

OrderBinding::~OrderBinding() = default;

OrderSave &OrderBinding::orderSave() const
{
    return d->save;
}

void OrderBinding::bind(framework::RecordEditor &editor)
{
    d->editor = &editor;
    editor.beforeWrite = [this] { d->save.testDocumentNumber(); };
    editor.beforeRemoveWrite = [this] { guardOrderDeletion(d->session, d->document.sipm); };
    // The capture copies the handler already set before this assignment replaces it, so the
    // order's companions go first and the earlier handler, if there was one, runs after them.
    editor.beforeRemove = [this, lines = editor.beforeRemove] {
        removeOrderRows(d->session, d->document.sipm, d->deletion);
        if (lines)
            lines();
    };
}

void OrderBinding::checkSave()
{
    d->save.prepare();
}

void OrderBinding::linesWritten()
{
    d->save.linesWritten();
}

void OrderBinding::saved()
{
    d->save.saved();
}

void OrderBinding::checkDeletion()
{
    // A false result has to become Abort, or the caller would go on to the removal.
    if (!d->editor->checkLocked([this] { d->deletion = checkOrderDeletion(d->session, d->document.sipm); }))
        throw platform::Abort();
}

void OrderBinding::editStarted()
{
    d->document.lLastDSetStateIsInsert = false;
}

} // namespace vexa::orders
