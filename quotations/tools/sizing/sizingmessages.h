#pragma once

#include <QString>

/// The messages of the diversity sizing (docs/conventions.md, "Messages").
namespace vexa::quotations::messages {

using namespace Qt::StringLiterals;

inline const QString PipingQuestion = u"Borulama Ve Montaj Bedeli Aktarılacak mı?"_s;
inline const QString StoreQuestion = u"Kaydedilsin mi?"_s;
inline const QString StockAlreadyListed = u"Stok Listede Mevcut."_s;
/// The quotation form shows another quotation than the one the sizing was
/// opened on.
inline const QString SizingQuotationGone = u"Diversite hesabının teklifi artık ekranda değil."_s;

} // namespace vexa::quotations::messages
