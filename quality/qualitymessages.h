#pragma once

#include <QString>

/// The message texts of the quality subsystem that are shown in more than one place or that tests
/// compare (docs/conventions.md, "Messages").
namespace vexa::quality::messages {

using namespace Qt::StringLiterals;

/// The personnel card.
inline const QString SameAsSuperior = u"Personel kodu ve üst yetkili kodu aynı"_s;
inline const QString CheckEmail = u"Email i kontrol ediniz"_s;
inline const QString SaveFirst = u"Önce kaydetmelisiniz"_s;
inline const QString AskServicePersonnel = u"Servis Pers. geçiş yapılacak. Devam edecekmisiniz?"_s;
inline const QString IdNumberMissing = u"Personel kimlik no giriniz"_s;

} // namespace vexa::quality::messages
