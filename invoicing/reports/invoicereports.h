#pragma once

#include <QDate>
#include <QImage>
#include <QString>

namespace vexa::platform {
class Dataset;
}

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::invoicing {

struct InvoiceListSums;

/// "Tarih Aralığı : " and the two dates (dd.MM.yyyy, an invalid one empty)
/// joined by `separator`.
QString dateRangeText(const QDate &from, const QDate &to, const QString &separator);

/// The analysis's report ("FATURA  ANALİZ"): the date range under the title,
/// a row per month of `analysis` (the rows of invoiceAnalysisStatement),
/// the sum of each column at the foot and, when given, the chart's picture
/// under them.
platform::report::PageModel invoiceAnalysisPages(platform::Dataset &analysis, const QString &caption, const QDate &from,
                                                 const QDate &to, const QImage &chart = QImage());

/// The list's report ("Fatura Listesi", landscape): a row per invoice of
/// `list` (the rows of invoiceListStatement), the page as "n / m", and at
/// the foot the row count, the GENTOPC sum of each session currency and the
/// totals of `sums`, the date range joined by " / ".
platform::report::PageModel invoiceListPages(platform::Dataset &list, const InvoiceListSums &sums, const QString &caption,
                                             const QDate &from, const QDate &to);

} // namespace vexa::invoicing
