#pragma once

#include <QString>

/// The texts of the waybill's tools that tests compare.
namespace vexa::invoicing::messages {

using namespace Qt::StringLiterals;

/// The received-return order of a waybill without lines.
inline const QString EnterItems = u"Malzeme giriniz"_s;
/// A received-return order that could not be built; it stays unsaved.
inline const QString TransferFailed = u"Aktarım işlemi tamamlanamadı"_s;
/// Before a copy opens: the new waybill is saved by the copy, or stays open.
inline const QString WaybillCopyNotSavedYet = u"Dikkat\r\n\r\nOluşan irsaliyeyi kaydetmeden çıkmayınız"_s;

} // namespace vexa::invoicing::messages
