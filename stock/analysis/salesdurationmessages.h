#pragma once

#include <QString>

/// The messages of the average time to sell that tests compare.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString SalesDurationPeriodMissing = u"Başlangıç ve bitiş tarihlerini giriniz"_s;

} // namespace vexa::stock::messages
