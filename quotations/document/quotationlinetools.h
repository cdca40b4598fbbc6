#pragma once

#include <QString>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

/// The tools of the operations menu that change every line of a quotation
/// at once. Each puts the header into edit (the lines change only with it)
/// and leaves it there for the save, changes the lines with their handlers
/// held back and recomputes each changed line's amount, then the totals.
namespace vexa::quotations {

class QuotationDocument;

/// The walk every tool here takes: the header put into edit, a line being
/// entered posted (an empty new one dropped), then `change` on each line in
/// turn with the quotation's handlers held back; a line it changed (it puts
/// the line into edit, writes it and returns true) has its amount computed
/// and is posted (stokharu_satirhes). The current line stays current; then
/// the totals.
void changeEveryLine(core::Session &session, QuotationDocument &document,
                     const std::function<bool(platform::Dataset &line)> &change);

/// "Teklif Detay Para Bir.Değişimi": asks a currency code ("Döviz kodu
/// giriniz"; cancel or blank stops), upper-cased and checked in DOVIZ as a
/// bound value (a missing one offers its card; still missing: "Tanımlı
/// döviz kodu giriniz."); every line in another currency takes its price in
/// that one at the quotation's frozen rates and its date (DovizCevir, no
/// day rates) and the code. Then the totals and "Döviz kodları
/// değiştirildi.", even when no line changed.
void changeLineCurrencies(core::Session &session, QuotationDocument &document);

/// "Stok Fiyat Değişimi": after Evet to "Stok kartı satış fiyatına göre
/// fiyatlar güncellenecektir", every line whose unit and currency are its
/// stock card's BIRIM and SATPCNS takes the price lookup's price, currency
/// and unit for the account (the sales side of a sales quotation, the
/// purchase side of a purchase one) when one is found and differs. Then
/// the totals and "Stok fiyatları değiştirildi.".
void refreshStockPrices(core::Session &session, QuotationDocument &document);

/// The permanent re-sort by a line column (the grid's heading `caption`):
/// after Evet to the caption in double quotation marks and " alanına göre
/// kalıcı olarak sıralama yapmak istediğinize emin misiniz?", a pending
/// line is posted and the lines are ordered by `field` (equal values keep
/// their order, texts in Turkish order, empty values first) and numbered
/// 1, 2, 3 … in that order into SIRANO, which the save keeps. A binary
/// column is not sorted by.
void sortLinesPermanently(core::Session &session, QuotationDocument &document, const QString &field, const QString &caption);

} // namespace vexa::quotations
