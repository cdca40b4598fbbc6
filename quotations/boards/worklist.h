#pragma once

#include <QDateTime>

class QWidget;

namespace vexa::platform {
class Dataset;
}
namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::quotations {

/// The work list of a quotation group ("Teklif Listesi"): the title, the
/// printing moment `printed` and "page / pages" at the head of each page,
/// "C.H.Kodu", "Firma", "Tarih", "Açıklama" and "Geçerlilik Tarihi" over
/// KODU, FIRMA, TARIH, ACIKLAMA, GECERTAR of `quotations`, and
/// "Listelenen kayıt sayısı :" with the count at the end.
platform::report::PageModel workListPages(platform::Dataset &quotations, const QDateTime &printed);

/// Shows the work list in the preview, modally.
void showWorkList(platform::Dataset &quotations, const QDateTime &printed, QWidget *parent);

} // namespace vexa::quotations
