#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::edocuments::services {
class ArchiveSession;
}

namespace vexa::edocuments {

/// A listed e-archive invoice: its key, the package's identifier at the
/// service (`EFATUUID`), its document number (`EVRAKNO`) and date.
struct ArchiveInvoice
{
    double fisno = 0;
    QString packageId;
    QString number;
    QDateTime date;
};

/// "Durum Güncelle" of the e-archive list without its window: for each
/// invoice in order, the package's state; a package that has become an
/// invoice (state 5) reports the invoice's state instead, asked by its
/// number. The state is logged (KayitOnayEFYaz: code, name, description, and
/// "Fatura kuyrukta" for a package's state) only when the invoice's latest
/// event carries another code; that test and the row are one transaction
/// per invoice, under a lock of the invoice, so that two workstations do
/// not log one change twice. A package query that fails is passed to
/// `failed` with the invoice's key and its error, and the run goes on; a
/// failed invoice query is thrown, the rows logged before it staying.
/// Returns how many rows were logged.
using ArchiveQueryFailed = std::function<void(double fisno, const QString &error)>;
int updateArchiveStatuses(core::Session &session, const services::ArchiveSession &archive,
                          const QList<ArchiveInvoice> &invoices, const ArchiveQueryFailed &failed);

/// Cancels the invoice at the service with its own date as the time of the
/// cancellation; when the service did, logs 1300 "FATURA İPTAL EDİLDİ" with
/// "Fatura iptal". Whether it was cancelled; errors are thrown.
bool cancelArchiveInvoice(core::Session &session, const services::ArchiveSession &archive, const ArchiveInvoice &invoice);

} // namespace vexa::edocuments
