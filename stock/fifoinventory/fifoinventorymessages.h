#pragma once

#include <QString>

/// The messages of the periodic FIFO inventory that tests compare; those of
/// its report currency are treasury's (treasurymessages.h).
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString NoPeriodDate = u"Dönem tarihi giriniz"_s;

} // namespace vexa::stock::messages
