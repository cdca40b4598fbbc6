#pragma once

#include <QString>

/// The texts of the manual stock movement (docs/stock-movements.md).
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString OtherSourceOnSave = u"Kaynak farklı kaydedemezsiniz"_s;
inline const QString OtherSourceOnDelete = u"Kaynak farklı iptal edemezsiniz"_s;
inline const QString NoQuantity = u"Miktar girilmemiş"_s;
inline const QString WarrantyEOrH = u"Lütfen garanti alanına \"E\" veya \"H\" giriniz"_s;
inline const QString KindAlisOrSatis = u"Lütfen fiş türü alanına \"Alış\" veya \"Satış\" giriniz"_s;
inline const QString NoDepot = u"Depo kodu girilmemiş"_s;
/// After the currency's code: a foreign movement without a rate.
inline const QString NoRateForMovement = u" için kur bilgisi yok"_s;

} // namespace vexa::stock::messages
