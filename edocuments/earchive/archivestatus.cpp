/*
 * Brings the local event log in step with the e-archive service. updateArchiveStatuses asks for
 * each package's state, or the invoice's once the package has become one, and logChange writes it
 * only if it differs from the latest event. cancelArchiveInvoice sends a cancellation and logs it
 * once the service confirms. The status queries run before logChange opens its transaction, so the
 * invoice's lock is not held during the exchange.
 */
#include "edocuments/earchive/archivestatus.h"

#include "core/session/session.h"
#include "edocuments/common/documentkey.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/earchive/earchivemessages.h"
#include "edocuments/services/archivesession.h"
#include "platform/db/transaction.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// A package of this state has become an invoice.
constexpr int PackageIsInvoice = 5;

// What one event row will say. `verdict` is empty for an invoice's own state.
struct ArchiveState
{
    int code = 0;
    QString name;
    QString description;
    QString verdict;
};

/// Logs `state` unless the invoice's latest event carries its code, the
/// test and the row in one transaction.
bool logChange(core::Session &session, double fisno, const ArchiveState &state)
{
    platform::Database &db = session.DBConn;
    platform::Transaction tx(db);
    // The lock has to precede the read; taken after it, two workstations could both see the old
    // code and both write.
    db.lockUntilTransactionEnds(u"KAYITONAYEF-STKFIS-"_s + invoiceKey(fisno));
    const QVariant latest = db.scalar(u"SELECT ONAYKOD FROM KONAYEFSD_VIEW WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s,
                                      {{u"DOSYA"_s, InvoiceTable}, {u"FISNO"_s, fisno}});
    // A latest code of "5 " trims to "5" and equals state 5, so nothing is written. An empty text
    // equals no number, so a first state is logged.
    if (latest.toString().trimmed() == QString::number(state.code))
        return false;
    KayitOnayEFYaz(session, InvoiceTable, state.code, state.name, fisno, state.description, QString(), state.verdict);
    tx.commit();
    return true;
}

} // namespace

int updateArchiveStatuses(core::Session &session, const services::ArchiveSession &archive,
                          const QList<ArchiveInvoice> &invoices, const ArchiveQueryFailed &failed)
{
    int logged = 0;
    for (const ArchiveInvoice &invoice : invoices) {
        std::optional<services::earchive::TransferQueryResult> package;
        try {
            package = archive.service().GetTransferFileStatus(archive.code(), invoice.packageId);
        } catch (const platform::UserError &e) {
            failed(invoice.fisno, e.text());
            continue;
        }
        // No answer is not an error here: the invoice is skipped without a call to `failed`.
        if (!package)
            continue;
        ArchiveState state;
        // A package at 5 is logged with the invoice's code instead of 5; one at 3 is logged as 3
        // with InvoiceQueued.
        if (package->StateCode == PackageIsInvoice) {
            const auto status = archive.service().GetSalesInvoiceStatusWithInvoiceNumber(archive.code(), invoice.number);
            if (!status)
                continue;
            state = {status->StateCode, status->StateName.value_or(QString()), status->StateDescription.value_or(QString()),
                     QString()};
        } else {
            state = {package->StateCode, package->StateName.value_or(QString()),
                     package->StateDescription.value_or(QString()), messages::InvoiceQueued};
        }
        if (logChange(session, invoice.fisno, state))
            ++logged;
    }
    return logged;
}

bool cancelArchiveInvoice(core::Session &session, const services::ArchiveSession &archive, const ArchiveInvoice &invoice)
{
    const auto result = archive.service().CancelSalesInvoiceWithInvoiceNumber(archive.code(), invoice.date, invoice.number);
    if (!result || !result->OperationCompleted)
        return false;
    KayitOnayEFYaz(session, InvoiceTable, messages::CancelledCode, messages::CancelledName, invoice.fisno, QString(),
                   QString(), messages::CancelledVerdict);
    return true;
}

} // namespace vexa::edocuments
