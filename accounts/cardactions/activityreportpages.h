#pragma once

class QDateTime;

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::accounts {

struct ActivityReport;

/// The activity report on the report layer, an A4 page: the page header
/// (title "AKTİVİTE RAPORU", the date and time of the run, "page / pages"),
/// the account ("Ünvanı :", "Yetkili :", "Adres :" with district and city,
/// "Telefon 1 :", "Telefon 2 :", "Fax :"), the lines of its note, then
/// "Aktiviteler" with a row per activity ("Tarih", "Görüşen", "Görüşülen",
/// "İrtibat", "Aktivite", "Paz.Durumu", the description) and, under an
/// activity with rich-text notes, those notes titled "Notlar".
platform::report::PageModel activityReportPages(const ActivityReport &report, const QDateTime &printedAt);

} // namespace vexa::accounts
