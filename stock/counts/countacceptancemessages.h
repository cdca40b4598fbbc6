#pragma once

#include <QString>

/// The messages of a count's acceptance.
namespace vexa::stock::countacceptance {

using namespace Qt::StringLiterals;

inline const QString CountGoes = u"!!! Sayım kabul işleminden sonra sayım bilgileri silinir !!!\r\n\r\n"
                                 "Sayım kabul yapmadan önce gerekli raporları alınız"_s;
inline const QString AskAccept = u"Sayım kabul yapacak mısınız ?"_s;
inline const QString NothingDone = u"İşlem yapılmadı"_s;
/// After the quoted stock code of a line without card.
inline const QString NoCard = u" Belirtilen stok kodu bulunamadı"_s;
/// The slip's kind, its and its movements' text.
inline const QString Kind = u"Sayım"_s;

} // namespace vexa::stock::countacceptance
