#pragma once

#include "invoicing/invoicingparameters.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

/// The document name of a waybill's workbook: its account code, its number
/// or the two run together, with every character a file name cannot hold
/// blanked (`DosyaAdiTemizle`), so a number such as "A/7" names no folder.
QString waybillExcelName(parameters::WaybillExcelName naming, const QString &kodu, const QString &evrakNo);

/// The address the waybill's workbook is mailed to: the EMAIL of the
/// account whose code the waybill's SIPVEREN holds; empty without one.
QString waybillMailAddress(core::Session &session, const QString &sipVeren);

} // namespace vexa::invoicing
