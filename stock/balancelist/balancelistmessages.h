#pragma once

#include <QString>

/// The messages of the balance list and the inventory that tests compare.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString NoReportCurrency = u"Rapor para cinsi belirtilmemiş"_s;
inline const QString ReportCurrencyNotFound = u"Belirtilen döviz kodu bulunamadı"_s;

} // namespace vexa::stock::messages
