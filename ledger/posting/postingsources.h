#pragma once

#include "ledger/posting/postingbatch.h"
#include "ledger/posting/voucherassembly.h"
#include "platform/db/sqlparam.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::ledger {

/// One line of an invoice as the invoice rule posts it (STOKHAR), its own
/// ledger code and cost centre as HMUHKODU, HMASMERKOD.
struct PostedInvoiceLine
{
    QString STOKKOD;
    QString DOVKOD;
    double DOVKUR = 0;
    double TUTAR = 0;
    double TUTARTL = 0;
    int KDV = 0;
    double NETTUTAR = 0;
    QString HMUHKODU;
    QString HMASMERKOD;
};

/// What the module owning a kind's records gives the posting batch: the
/// list of the records not posted yet and the stamp of a posted one.
struct PostingSource
{
    /// The list query: the records dated from :TARIH1 to :TARIH2 (both
    /// bound by the batch) whose MHFISNO is null or 0, ordered by date,
    /// with the columns the kind's rule reads.
    QString sql;
    platform::SqlParams binds;
    /// The list's date and key columns (the group number follows from them).
    QString dateColumn;
    QString keyColumn;
    /// BELGENO: the first of these columns that is not blank, a blank and
    /// `documentLabel` with the key ("EVRAKNO", "Fiş No:").
    QStringList documentColumns;
    QString documentLabel;
    PostingStamp stamp;
};

/// The posting batch's sources, a part of the application's registry that
/// the module owning each kind's tables fills (the invoicing its invoices,
/// the accounts the account movements …).
class PostingSources
{
public:
    using InvoiceLines = std::function<QList<PostedInvoiceLine>(platform::Database &db, double fisNo)>;

    void add(int nIslem, PostingSource source) { m_sources.insert(nIslem, std::move(source)); }
    const PostingSource *find(int nIslem) const
    {
        const auto found = m_sources.constFind(nIslem);
        return found == m_sources.constEnd() ? nullptr : &*found;
    }

    /// The lines of invoice `fisNo`, as the invoicing reads them.
    InvoiceLines invoiceLines;

    /// The movements of a transfer voucher (CFISNO `key`) dated from `from`
    /// to `to` and not posted yet, by date: CREFNO, HTARIH, KODU, BA,
    /// CACIKLAMA, DOVKOD, TUTAR, TUTARTL, HMUHKODU, HMASMERKOD.
    using Records = std::function<PostingList(platform::Database &db, double key, const QDate &from, const QDate &to)>;
    Records transferMovements;

private:
    QHash<int, PostingSource> m_sources;
};

} // namespace vexa::ledger
