/*
 * Holds the Turkish texts as inline constants shared by every file that includes them; the project
 * rules pass some of them to their refusals.
 */
#pragma once

#include <QString>

/// The texts the projects' rules and windows show.
namespace vexa::quotations::messages {

using namespace Qt::StringLiterals;

inline const QString PercentageOutOfRange = u"Lütfen 0-100 arasında bir değer giriniz"_s;
inline const QString ProjectCodeTaken = u"Aynı proje kod mevcut"_s;
// Names the same two entries stepDoneMark accepts: an X or nothing.
inline const QString StepDoneMark = u"Lütfen bitti mi alanına \"X\" giriniz veya boş geçiniz"_s;
inline const QString NoLines = u"Hareket girilmemiş"_s;
inline const QString PeriodMissing = u"İzleme aralığı giriniz"_s;
// The 120 is part of the text, so changing the limit means changing this too.
inline const QString PeriodTooLong = u"İzleme aralığı gün sayısı en fazla 120 olabilir"_s;
inline const QString AskSaveChanges = u"Değişiklikleri kaydedecekmisiniz"_s;
inline const QString AskDeleteStep = u"Satır iptal edecek misiniz?"_s;
inline const QString AskPrinterReady = u"Yazıcı hazır mı?"_s;

} // namespace vexa::quotations::messages
