#pragma once

#include <QDate>
#include <QImage>
#include <QString>

namespace vexa::core {
struct Formats;
}

namespace vexa::platform {
class Dataset;
}

namespace vexa::platform::report {
struct PageModel;
struct Report;
}

namespace vexa::invoicing {

/// The reports' title band: `title` in bold, under it the text of
/// `rangeVariable`, which it sets to `range`.
void titleBand(platform::report::Report &report, const QString &title, const QString &rangeVariable,
               const QString &range);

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
/// the foot the row count, the sums of KDVTOP, ALISFAT, SATISFAT and
/// ARATUTAR and the GENTOPC sum of each session currency (DovKod1 …
/// DovKod4, the rows of that DOVKOD), amounts in CAR_DEC decimals; the date
/// range joined by " / ".
platform::report::PageModel invoiceListPages(platform::Dataset &list, const core::Formats &formats, const QString &caption,
                                             const QDate &from, const QDate &to);

} // namespace vexa::invoicing
