/*
 * Routes the record editor's hooks and the caller's save steps to the quotation's save and
 * deletion code. A quiet flag, set for the length of one saveQuietly call, decides whether
 * checkSave runs its checks and what comes first inside the write. bind has to run before
 * checkDeletion, which uses the stored editor pointer, and checkDeletion leaves behind the user's
 * choice that the removal hook reads later.
 */
#include "quotations/save/quotationbinding.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/quotationsmessages.h"
#include "quotations/save/quotationdeletion.h"
#include "quotations/save/quotationsave.h"
#include "quotations/save/quotationunlock.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"

#include <QScopeGuard>

namespace vexa::quotations {

struct QuotationBinding::Private
{
    Private(core::Session &s, QuotationDocument &doc)
        : session(s)
        , document(doc)
        , save(s, doc)
    {
    }

    core::Session &session;
    QuotationDocument &document;
    QuotationSave save;
    framework::RecordEditor *editor = nullptr;
    /// What the user chose for the deletion under way.
    QuotationDeletion deletion;
    /// The save under way is a quiet one (the unlock's, an approval
    /// step's), with what it writes first inside its transaction.
    bool quiet = false;
    std::function<void()> inTransaction;
};

QuotationBinding::QuotationBinding(core::Session &session, QuotationDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

QuotationBinding::~QuotationBinding() = default;

QuotationSave &QuotationBinding::quotationSave() const
{
    return d->save;
}

void QuotationBinding::bind(framework::RecordEditor &editor)
{
    d->editor = &editor;
    // The flag is read when the hook fires, not when it is bound, so one binding serves ordinary
    // and quiet saves. A quiet save with an empty first step, such as the unlock's, does nothing
    // here.
    editor.beforeWrite = [this] {
        if (!d->quiet)
            d->save.testDocumentNumber();
        else if (d->inTransaction)
            d->inTransaction();
    };
    editor.writeFailed = [] { core::UyariGoster(messages::HeaderNotWritten); };
    // The hook already set is copied into the capture before the assignment replaces it, so it
    // still runs, after the quotation's own rows. Each further bind on the same editor would add
    // another removal round.
    editor.beforeRemove = [this, lines = editor.beforeRemove] {
        removeQuotationRows(d->session, d->document.teklif, d->deletion);
        if (lines)
            lines();
    };
}

void QuotationBinding::checkSave()
{
    if (!d->quiet)
        d->save.prepare();
}

void QuotationBinding::linesWritten()
{
    d->save.linesWritten();
}

void QuotationBinding::saved()
{
    d->save.saved();
}

void QuotationBinding::checkDeletion()
{
    framework::RecordEditor &editor = *d->editor;
    const bool held = editor.holdsLock();
    if (!editor.record().isEditing() && !editor.lock())
        throw platform::Abort();
    try {
        d->deletion = checkQuotationDeletion(d->session, d->document.teklif);
    } catch (...) {
        // A lock held on entry is kept, since whoever took it still relies on it.
        if (!held)
            editor.unlock();
        throw;
    }
}

bool QuotationBinding::unlock(const QString &module, bool linesModified, const std::function<void()> &save)
{
    return TeklifKilidiniAc(d->session, module, d->document, linesModified, [&] { saveQuietly({}, save); });
}

void QuotationBinding::saveQuietly(const std::function<void()> &inTransaction, const std::function<void()> &save)
{
    d->quiet = true;
    d->inTransaction = inTransaction;
    // The guard resets both members when save throws too; otherwise the next ordinary save would
    // skip its checks and the number test.
    const auto done = qScopeGuard([this] {
        d->quiet = false;
        d->inTransaction = {};
    });
    save();
}

} // namespace vexa::quotations
