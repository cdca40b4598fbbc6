#pragma once

#include <QString>

/// The texts of the slip form's grid tools that tests compare.
namespace vexa::invoicing::messages {

using namespace Qt::StringLiterals;

/// The serial button on a count slip, whose serials come from the count.
inline const QString CountSlip = u"Sayım fişi"_s;
/// Before a copy opens: the new slip is saved by the copy, or stays open.
inline const QString CopyNotSavedYet = u"Dikkat\r\n\r\nOluşan fişi kaydetmeden çıkmayınız"_s;

} // namespace vexa::invoicing::messages
