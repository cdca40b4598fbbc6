#pragma once

#include <QString>

namespace vexa::framework {

/// A number pattern of the designs (",0.00", "#.##", "0 TL"; see
/// DisplayFormatter) as Excel's number format (#,##0.00, #.##, 0" TL");
/// empty for a pattern without digits.
QString excelNumberFormat(const QString &pattern);

/// A Qt date-time pattern ("dd.MM.yyyy HH:mm") as Excel's date format.
QString excelDateFormat(QString pattern);

} // namespace vexa::framework
