#pragma once

#include <QString>

/// The texts of the quotation cost report that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::quotations::messages {

using namespace Qt::StringLiterals;

inline const QString CostReportTitle = u"Satış Teklif Maliyet Raporu"_s;
inline const QString CostReportNoDate = u"Tarih giriniz"_s;

} // namespace vexa::quotations::messages
