#pragma once

#include "invoicing/invoicingparameters.h"

#include <QString>

namespace vexa::invoicing {

/// The document name of a waybill's workbook: its account code, its number
/// or the two run together, with every character a file name cannot hold
/// blanked (`DosyaAdiTemizle`), so a number such as "A/7" names no folder.
QString waybillExcelName(parameters::WaybillExcelName naming, const QString &kodu, const QString &evrakNo);

} // namespace vexa::invoicing
