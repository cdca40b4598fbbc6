#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::platform {
class Dataset;
}

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::stock {

enum class MonthlyRows;

/// The monthly distribution's printed list (landscape A4), the layout by
/// what a row is: "Stokkod" and "Stok Adı" (STOKKOD, CINSI), "Cari Kod" and
/// "Firma" (KODU, FIRMA) or "C.H. Grup Kod" (GRKOD) before "Ocak" …
/// "Aralık" and "Toplam". Every page heads with the date printed, "Sayfa
/// No : " and the page, the title (variable BASLIK) and "Yıl : " with the
/// year (variable YIL, a number); every other row is shaded; the foot gives
/// "Listelenen Kayıt : " with the row count and the sum of every month and
/// of the total. Numbers print in the display formats of the rows' fields.
platform::report::PageModel monthlyDistributionPages(platform::Dataset &rows, MonthlyRows kind, const QString &title,
                                                     int year, const QDateTime &printedAt);

/// "Müşteri-Depo Bakiye Listesi" (landscape A4) over the rows of
/// customerDepotStatement, in depot order: per depot a band "Depo Kodu : "
/// DEPOKOD " / " DEPOADI with the column titles "Stok Kod", "Stok Adı",
/// "Gir. Miktar", "Çık. Miktar", "Bakiye", "Müşteri Kodu", "Firma Adı"
/// under it (again at the head of a page the depot goes on to), the depot's
/// rows, every other one shaded, and "Depo Toplamı :" with the sum of its
/// BAKIYE; at the end "Listelenen Kayıt : " and the row count. Every page
/// heads with the title, the date printed and "Sayfa No : " with the page.
platform::report::PageModel customerDepotPages(platform::Dataset &rows, const QDateTime &printedAt);

} // namespace vexa::stock
