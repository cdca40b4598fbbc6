#pragma once

#include <QString>

/// The texts of a quotation's conversion into an order.
namespace vexa::quotations::conversion::messages {

using namespace Qt::StringLiterals;

inline const QString EnterAcceptance = u"Teklif kabul bilgisini ve tarihini giriniz"_s;
inline const QString EarlierOrder = u"Bu teklife ait bir sipariş var"_s;
inline const QString AskOrder = u"Sipariş geçiş işlemine devam edecek misiniz?"_s;
inline const QString TransferFailed = u"Aktarım işlemi tamamlanamadı"_s;

} // namespace vexa::quotations::conversion::messages
