#pragma once

#include <QString>

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::accounts {

class CollectionList;

/// The detailed collection or payment list on the report layer, an A4
/// page: the page header (the window's caption, "Rapor Tarihi:" and the
/// report date, the typed variables "baslik" and "raportarihi", and the page
/// number); per account a header ("C.H.Kodu :", the code, title and
/// telephone, the column titles), a row per open item with the running sum
/// of the open parts, and a footer with their total T, the sum V of
/// TOPVADETUT (in the preview and the PDF, not on paper), the weighted days
/// D and, after "Tarih :", the average due date (report date + D days).
platform::report::PageModel collectionReportPages(const CollectionList &list, const QString &caption);

} // namespace vexa::accounts
