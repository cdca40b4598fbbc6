#pragma once

#include <QString>

/// The messages of the stock statement that tests compare.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString StatementNoRows = u"Şartlara uygun kayıt bulunamadı"_s;

} // namespace vexa::stock::messages
