#pragma once

#include <QString>

/// The message texts of printing that are shown in more than one place or that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::printing::messages {

using namespace Qt::StringLiterals;

/// A form, its design and its page.
inline const QString NoDesign = u"Mevcut dizayn yok"_s;
inline const QString BadPosition = u"Yazıcı için hatalı satır ve/veya sütun bilgisi girildi."_s;
inline const QString SaveFirst = u"Önce kaydetmelisiniz."_s;
inline const QString AskAddressChange = u"Adres değişikliği yapacak mısınız?"_s;

/// A print on the text printer.
inline const QString PrinterReady = u"Yazıcı hazır mı?"_s;
inline const QString NextPage = u"Yazıcı yeni döküm için hazır olduğunda tamama basınız"_s;
inline const QString PrintFinished = u"Döküm tamamlanmıştır"_s;
inline const QString PrinterErrorRetry = u"Yazıcı hatası\r\nTekrar?"_s;

/// Follows the path of a file a preview would replace.
inline const QString OverwriteFile = u"\n\ndosyası mevcuttur. Üzerine yazılsın mı"_s;

} // namespace vexa::printing::messages
