#pragma once

#include <QString>

/// The messages of the stock profit and loss list that tests compare.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString ProfitPeriodMissing = u"Başlangıç ve bitiş tarihlerini giriniz"_s;

} // namespace vexa::stock::messages
