#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}
namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::quotations {

/// "teklifaktivitelistesi": per quotation "Firma Ünvanı", "Müşteri
/// Temsilcisi", "Müşteri Yetkilisi", "Teklif Tarihi", "Teklif Konusu" and
/// "Teklif Tutarı" with the document number and currency, then its
/// activities; at the end "Listelenen Kayıt : " and "Toplam Teklif Tutarı"
/// per currency. The title (baslikk), the currency codes (dovkod1 …
/// dovkod4) and the totals (nbakl, nbakd, nbake, nbakm) are the report's
/// typed variables. The quotations are walked from the first; each one's
/// activities are read by quotationActivitiesStatement.
platform::report::PageModel activityListPages(core::Session &session, platform::Dataset &quotations, const QString &title,
                                              const QDateTime &printedAt);

} // namespace vexa::quotations
