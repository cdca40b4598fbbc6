#pragma once

#include <QString>

/// The messages of the non-moving stock list that tests compare.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString NonMovingReferenceMissing = u"Referans tarihini giriniz"_s;
inline const QString NonMovingDaysMissing = u"Gün giriniz"_s;

} // namespace vexa::stock::messages
