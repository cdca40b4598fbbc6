#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vexa::invoicing {

/// The conditions of the invoice analysis and the invoice list. An empty
/// text and an invalid date add nothing; each side of a range counts alone
/// (only an upper bound: everything up to it).
struct InvoiceAnalysisOptions
{
    /// STKFIS.TARIH and SEVKTAR, whole days.
    QDate from, to;
    QDate dispatchFrom, dispatchTo;
    /// STKFIS.EVRAKNO and KODU.
    QString numberFrom, numberTo;
    QString accountFrom, accountTo;
    /// The account card's OZELKOD1 … OZELKOD3.
    QString accountCode1, accountCode2, accountCode3;
    /// STKFIS.DOVKOD, OK1, OK2.
    QString currency;
    QString code1, code2;
    /// The list's kind (STKFIS.FISTURU); empty: every invoice kind.
    QString kind;
    /// STKFIS.FKDV as typed; "0" or empty adds nothing.
    QString vatRate;
    /// The analysis sums ARATUTAR (without VAT) in place of GENTOP.
    bool withoutVat = false;
};

/// The eight kinds the analysis and the list read: "Alış", "Satış",
/// "İade alınan", "İade verilen", "Konsinye giriş", "Konsinye çıkış",
/// "Gider Faturası", "Gelir Faturası".
const QStringList &invoiceAnalysisKinds();

/// The analysis's month text: "01-OCAK" … "12-ARALIK".
QString analysisMonth(int month);

/// The analysis ("Fatura Analizi"): one row per month of the invoice dates
/// (months of different years fall together), in month order: AY, the VAT
/// of incoming (GKDV) and outgoing (CKDV) invoices and FKDV = CKDV − GKDV;
/// GTOP, GITOP, CTOP, CITOP, GELTOP, GIDTOP the sums over purchases,
/// received returns, sales, given returns, income and expense invoices of
/// GENTOP (ARATUTAR without VAT), and FTOP sales, income and given returns
/// less purchases, expenses and received returns. Every sum is 0 when empty.
framework::SqlStatement invoiceAnalysisStatement(const InvoiceAnalysisOptions &options);

/// The list ("Fatura Listesi"): one row per invoice in date order, TARIH,
/// EVRAKNO, FISTURU, KODU, the card's FIRMA, FKDV, KDVTOP, ALISFAT and
/// SATISFAT (ARATUTAR of incoming, of outgoing invoices, else 0), ARATUTAR
/// and GENTOPC (negative for incoming invoices), DOVKOD.
framework::SqlStatement invoiceListStatement(const InvoiceAnalysisOptions &options);

} // namespace vexa::invoicing
