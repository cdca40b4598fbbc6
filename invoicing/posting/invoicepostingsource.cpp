/*
 * Supplies the posting batch with three invoice sources, each a list query over STKFIS with its
 * bound kind names, key column and stamp, plus one shared reader for the lines of an invoice. The
 * batch lists the unposted invoices, reads their lines by FISNO and stamps MHFISNO-style
 * completion through the source's stamp.
 */
#include "invoicing/posting/invoicepostingsource.h"

#include "core/registry/registry.h"
#include "ledger/posting/postingsources.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

// The invoices of a batch's kind that are not posted yet, with their
// account's title; the kind names are bound.
QString invoiceList(int kinds)
{
    // Builds one placeholder per kind: for 2 kinds the text is ":FISTURU0, :FISTURU1".
    // invoiceSource must bind the same numbered names.
    QString in;
    for (int i = 0; i < kinds; ++i)
        in += (i ? u", :FISTURU"_s : u":FISTURU"_s) + QString::number(i);
    // An invoice counts as unposted while MHFISNO is null or 0, and totals of zero or below are
    // left out. The left join keeps invoices whose account has no KART row; their FIRMA is null.
    return u"SELECT F.FISNO AS REFNO, F.FISNO, F.TARIH, F.KODU, F.FISTURU, F.FISTURU2, F.GC, F.ACIKLAMA, F.DOVKOD, "
           "F.GENTOP, F.GENTOPC, F.KAPALIFAT, F.EVRAKNO, F.TAHKDVPAY, F.TAHKDVPAYDA, F.KDVTOP, F.MHFISNO, F.TAKIPREFNO, "
           "F.KKEG1, F.KKEG2, F.KKEG3, F.KKEA1, F.MUHKODU AS HMUHKODU, F.MASMERKOD AS HMASMERKOD, K.FIRMA "
           "FROM STKFIS F LEFT JOIN KART K ON K.KODU = F.KODU "
           "WHERE (F.MHFISNO IS NULL OR F.MHFISNO = 0) AND F.GENTOP > 0 AND F.TARIH >= :TARIH1 AND F.TARIH <= :TARIH2 "
           "AND F.FISTURU IN ("_s
        + in + u") ORDER BY F.TARIH, F.FISNO"_s;
}

ledger::PostingSource invoiceSource(const QStringList &kinds)
{
    // Only the kinds are bound here; the query's TARIH1 and TARIH2 still have to be given when it
    // is run.
    platform::SqlParams binds;
    for (int i = 0; i < kinds.size(); ++i)
        binds.append({u"FISTURU"_s + QString::number(i), kinds[i]});
    return {.sql = invoiceList(int(kinds.size())),
            .binds = binds,
            .dateColumn = u"TARIH"_s,
            .keyColumn = u"FISNO"_s,
            .documentColumns = {u"EVRAKNO"_s},
            .documentLabel = u"Fiş No:"_s,
            .stamp = ledger::conditionalStamp(u"STKFIS"_s, u"FISNO"_s)};
}

QList<ledger::PostedInvoiceLine> invoiceLines(platform::Database &db, double fisNo)
{
    // The values are read by position below, so the column order here and the indexes there must
    // change together.
    platform::Query q(db, u"SELECT STOKKOD, DOVKOD, DOVKUR, TUTAR, TUTARTL, KDV, NETTUTAR, MUHKODU, MASMERKOD "
                          "FROM STOKHAR WHERE FISNO = :FISNO ORDER BY REFNO"_s);
    q.bind(u"FISNO"_s, fisNo);
    q.exec();
    QList<ledger::PostedInvoiceLine> lines;
    while (q.next())
        lines.append({.STOKKOD = q.value(0).toString(),
                      .DOVKOD = q.value(1).toString(),
                      .DOVKUR = q.value(2).toDouble(),
                      .TUTAR = q.value(3).toDouble(),
                      .TUTARTL = q.value(4).toDouble(),
                      .KDV = q.value(5).toInt(),
                      .NETTUTAR = q.value(6).toDouble(),
                      .HMUHKODU = q.value(7).toString(),
                      .HMASMERKOD = q.value(8).toString()});
    return lines;
}

} // namespace

void registerInvoicePosting(core::Registry &registry)
{
    ledger::PostingSources &sources = registry.part<ledger::PostingSources>();
    // The returns are grouped by stock direction: goods taken back come in like a purchase, and
    // goods given back go out like a sale. The consignment kinds belong to none of the three
    // sources.
    sources.add(4, invoiceSource({u"Alış"_s, u"İade alınan"_s}));
    sources.add(5, invoiceSource({u"Satış"_s, u"İade verilen"_s, u"Gelir Faturası"_s}));
    sources.add(7, invoiceSource({u"Gider Faturası"_s}));
    // This is one slot for all sources, not one per kind, so a later assignment would replace the
    // reader for all three.
    sources.invoiceLines = &invoiceLines;
}

} // namespace vexa::invoicing
