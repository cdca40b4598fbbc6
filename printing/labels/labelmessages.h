#pragma once

#include <QString>

/// The message texts of the label engine that tests compare.
namespace vexa::printing::labelmessages {

using namespace Qt::StringLiterals;

/// Put after the bar type's name.
inline const QString UnknownBarType = u" bar tipi tanımlı değil"_s;
/// Put after the field's name: a label text bound to a field the rows lack.
inline const QString FieldMissing = u" alanı tanımlı değil"_s;
/// Put after a setting's caption whose text is no number.
inline const QString NotANumber = u" alanına sayı giriniz"_s;
/// Put after a setting's caption whose number is 0 or less.
inline const QString NotPositive = u" sıfırdan büyük olmalı"_s;
/// Put after a barcode that its bar type cannot encode, before the reason.
inline const QString BarcodeRefused = u" barkodu basılamadı: "_s;
/// A barcode with no bar type: none chosen for the print, none in the layout.
inline const QString NoBarType = u"Bar tipi belirtilmemiş"_s;
inline const QString SettingsSaved = u"Kayıt Tamam"_s;
/// The copies of a print: no number, or more than the installation allows (%1).
inline const QString CopiesNotANumber = u"Kopya Adedi alanına sayı giriniz"_s;
inline const QString TooManyCopies = u"Kopya Adedi en çok %1 olabilir"_s;

} // namespace vexa::printing::labelmessages
