#pragma once

#include <QString>

/// The messages of the sub-items and the fault codes.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString FaultCodeUndefined = u"Arıza kodu tanımlı değil"_s;
inline const QString FaultCodeInUse = u"Arıza kodu kullanılmış silemezsiniz"_s;
/// A pasted line longer than its column, after the line itself.
inline const QString LineTooLong = u" karakter sınırını aşıyor"_s;
/// Before the lines a bulk add left out.
inline const QString LinesNotAdded = u"Aşağıdaki satırlar eklenemedi:"_s;

} // namespace vexa::stock::messages
