/*
 * Builds the name of a waybill's workbook from the account code and the number, as the naming
 * parameter chooses.
 */
#include "invoicing/waybilltools/waybilloutput.h"

#include "core/text/textroutines.h"

namespace vexa::invoicing {

QString waybillExcelName(parameters::WaybillExcelName naming, const QString &kodu, const QString &evrakNo)
{
    QString name;
    switch (naming) {
    case parameters::WaybillExcelName::Number:
        name = evrakNo.trimmed();
        break;
    case parameters::WaybillExcelName::AccountAndNumber:
        name = kodu.trimmed() + evrakNo.trimmed();
        break;
    case parameters::WaybillExcelName::Account:
        name = kodu.trimmed();
        break;
    }
    // Trimmed again because cleaning can leave blanks at the ends.
    return core::DosyaAdiTemizle(name).trimmed();
}

} // namespace vexa::invoicing
