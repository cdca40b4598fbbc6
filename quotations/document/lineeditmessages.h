#pragma once

#include <QString>

/// The texts of a quotation's line editing and line tools that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::quotations::messages {

using namespace Qt::StringLiterals;

/// u4KdvDahil's question, followed by the price.
inline const QString RemoveVatQuestion = u"Fiyattan kdv çıkartılsın mı?\r\n"_s;

// "Teklif Detay Para Bir.Değişimi".
inline const QString LineCurrencyCaption = u"Detay Döviz Kodlarını Girilen Döviz Koduna Çevirir "_s;
inline const QString LineCurrencyPrompt = u"Döviz kodu giriniz"_s;
inline const QString UnknownCurrency = u"Tanımlı döviz kodu giriniz."_s;
inline const QString CurrenciesChanged = u"Döviz kodları değiştirildi."_s;

// "Stok Fiyat Değişimi".
inline const QString StockPriceQuestion = u"Stok kartı satış fiyatına göre fiyatlar güncellenecektir"_s;
inline const QString StockPricesChanged = u"Stok fiyatları değiştirildi."_s;

/// The permanent re-sort's question, after the column's caption in double
/// quotation marks.
inline const QString SortQuestion = u" alanına göre kalıcı olarak sıralama yapmak istediğinize emin misiniz?"_s;

} // namespace vexa::quotations::messages
