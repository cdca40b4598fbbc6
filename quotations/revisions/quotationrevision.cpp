/*
 * Makes the next revision of a quotation: the stored state is copied into the history, then the
 * header takes new values. For a quotation on screen, RevizeOlarakKaydet fills the header and runs
 * the caller's save, and the hook set by bind makes the copy inside that save; writeStoredRevision
 * does both steps directly in the database. The flag `revising` joins the two halves of the first
 * path, so an ordinary save archives nothing. bind has to come first, or the new values would be
 * saved with no copy of the old.
 */
#include "quotations/revisions/quotationrevision.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/quotationsparameters.h"
#include "quotations/revisions/revisionapproval.h"

#include "core/history/recordhistory.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/users/personnel.h"
#include "documents/documentsmessages.h"
#include "documents/quotes/quotationapprovalstate.h"
#include "framework/forms/recordeditor.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/invoicingmessages.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/usererror.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString QuotationTable = u"TEKLIF"_s;
const QString AskNewRevision = u"Yeni revizyon oluşturmak istediğinize emin misiniz?"_s;
/// The history marked off between the question and the save, or under the swap.
const QString NoHistory = u"Teklifin geçmişi tutulmuyor; revizyon oluşturulamadı"_s;

} // namespace

// " 3 " gives "4" and "007" gives "8", as leading zeros are not kept. "2a" gives an empty text,
// and the revision after that one starts again at "1".
QString nextRevisionNumber(const QString &revno)
{
    const QString text = revno.trimmed();
    if (text.isEmpty())
        return u"1"_s;
    bool number = false;
    const qlonglong value = text.toLongLong(&number);
    return number ? QString::number(value + 1) : QString();
}

RevisionValues RevisionValues::after(core::Session &session, const QString &revno)
{
    return {.tarih = session.Bugun,
            .hazirlayan = core::PersKoduAl(session),
            .revno = nextRevisionNumber(revno),
            .onayKodu = documents::newQuotationApproval(session)};
}

QList<std::pair<QString, QVariant>> RevisionValues::columns() const
{
    // The names serve as field names on screen and as column and placeholder names in
    // writeStoredRevision's UPDATE, so each has to be a real column of TEKLIF.
    return {{u"TARIH"_s, QDateTime(tarih, QTime(0, 0))}, {u"HAZIRLAYA2"_s, hazirlayan}, {u"KONTROLEDEN"_s, QString()},
            {u"REVIZYON"_s, u"E"_s},                  {u"REVNO"_s, revno},          {u"ONAYKODU"_s, onayKodu}};
}

bool archiveRevision(core::Session &session, double fisno)
{
    // The copy is taken from the stored row, so it has to run before the new values are written.
    // When it is refused, no approval rows are written either.
    if (!core::KayitLogla(session, QuotationTable, platform::SqlCondition::equals(u"FISNO"_s, fisno), {}, u"R"_s, 0))
        return false;
    if (parameters::ApprovalWorkflow.read(session))
        writeRevisionRows(session, fisno, core::PersKoduAl(session));
    return true;
}

struct QuotationRevision::Private
{
    Private(core::Session &s, QuotationDocument &doc)
        : session(s)
        , document(doc)
    {
    }

    core::Session &session;
    QuotationDocument &document;
    /// The save under way posts a revision.
    bool revising = false;
};

QuotationRevision::QuotationRevision(core::Session &session, QuotationDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

QuotationRevision::~QuotationRevision() = default;

void QuotationRevision::bind(framework::RecordEditor &editor)
{
    // Wraps the hook found at the time of the call, so hooks bound earlier still run, and run
    // first. A second bind would wrap this one and archive twice. The lambda holds `this`, so the
    // object has to outlive the editor's saves.
    editor.beforeWrite = [this, before = editor.beforeWrite] {
        if (before)
            before();
        if (d->revising && !archiveRevision(d->session, d->document.teklif.fieldByName(u"FISNO"_s).asFloat()))
            throw platform::UserError(NoHistory);
    };
}

bool QuotationRevision::RevizeOlarakKaydet(bool lUyari, bool linesModified, const std::function<void()> &save)
{
    platform::Dataset &header = d->document.teklif;
    if (!header.isActive() || header.isEmpty())
        return false;
    if (header.hasUnsavedRecord() || (header.isEditing() && linesModified)) {
        core::UyariGoster(invoicing::messages::SaveFirst);
        return false;
    }
    if (lUyari && core::MesajGoster(AskNewRevision, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return false;
    // Checked before the header is touched, so there is nothing to take back.
    if (!core::isLogged(d->session.DBConn, QuotationTable))
        return false;
    const bool wasEditing = header.isEditing();
    if (!wasEditing)
        header.edit();
    {
        const invoicing::NoChangeScope quiet(d->document.NoChange);
        // The whole list is built before the first field is set, so REVNO is read while it still
        // holds the old number. The block ends the NoChange scope before the save starts.
        for (const auto &[column, value] : RevisionValues::after(d->session, header.fieldByName(u"REVNO"_s).asString()).columns())
            header.fieldByName(column).setValue(value);
    }
    try {
        d->revising = true;
        // Resets the flag on an exception too, before the catch below runs; left set, the next
        // ordinary save would archive a revision. Exceptions other than Abort pass on to the
        // caller.
        const auto done = qScopeGuard([this] { d->revising = false; });
        save();
    } catch (const platform::Abort &) {
        // The save has told why; the quotation stays as it is stored.
        if (header.isEditing())
            header.cancel();
        // Cancelling also ended an edit that was open before the call, so it is opened again.
        if (wasEditing)
            header.edit();
        return false;
    }
    if (lUyari)
        core::UyariGoster(documents::messages::Done);
    if (!header.isEditing())
        header.edit();
    return true;
}

void QuotationRevision::writeStoredRevision(double fisno)
{
    core::Session &s = d->session;
    if (!archiveRevision(s, fisno))
        throw platform::UserError(NoHistory);
    // The number comes from the stored row, as no header is loaded on this path.
    const QString revno = s.DBConn.scalar(u"SELECT REVNO FROM TEKLIF WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisno}}).toString();
    QStringList assignments;
    platform::SqlParams values;
    // Builds "TARIH = :TARIH, HAZIRLAYA2 = :HAZIRLAYA2" and so on; just column names enter the
    // text, while the values are bound.
    for (const auto &[column, value] : RevisionValues::after(s, revno).columns()) {
        assignments << column + u" = :"_s + column;
        values.append({column, value});
    }
    values.append({u"FISNO"_s, fisno});
    s.DBConn.exec(u"UPDATE TEKLIF SET %1 WHERE FISNO = :FISNO"_s.arg(assignments.join(u", "_s)), values);
}

} // namespace vexa::quotations
