#pragma once

#include <QString>

/// The message texts of treasury that are shown in more than one place or that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::treasury::messages {

using namespace Qt::StringLiterals;

/// The cash line a movement writes beside itself.
inline const QString CashLineNotWritten = u"Kasa kaydı yapılamadı"_s;
inline const QString CashLineFailed = u"Kasa kaydında hata oluştu"_s;

/// The rate form and the rates download.
inline const QString MissingInformation = u"Eksik bilgi girdiniz"_s;
inline const QString NoSellingRate = u"Satış kuru girilmemiş"_s;
inline const QString RatesNotFetched = u"Kur bilgisi alınamadı"_s;

/// The currency a report converts to: none given, or not in DOVIZ.
inline const QString NoReportCurrency = u"Rapor para cinsi belirtilmemiş"_s;
inline const QString ReportCurrencyNotFound = u"Belirtilen döviz kodu bulunamadı"_s;

} // namespace vexa::treasury::messages
