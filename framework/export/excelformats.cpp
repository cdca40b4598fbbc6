/*
 * Translates the display patterns of numbers and dates into Excel's format codes by text work
 * alone.
 */
#include "framework/export/excelformats.h"

namespace vexa::framework {

// Traced for ",0.00": the comma means grouping and is removed, leaving one zero before the point
// and "00" after it, which gives #,##0.00. Only the section before the first ";" is used.
QString excelNumberFormat(const QString &pattern)
{
    const QString section = pattern.section(QLatin1Char(';'), 0, 0);
    static const QString numberChars = QStringLiteral("#0,.");
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (numberChars.contains(section[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return QString();
    // Text around the digits is quoted so that Excel takes it literally; quotes already there are
    // removed first, or they would be doubled.
    const auto quoted = [](QString text) {
        text.remove(QLatin1Char('"'));
        return text.isEmpty() ? text : QLatin1Char('"') + text + QLatin1Char('"');
    };
    QString body = section.mid(first, last - first + 1);
    const bool grouped = body.contains(QLatin1Char(','));
    body.remove(QLatin1Char(','));
    const QString fraction = body.section(QLatin1Char('.'), 1).remove(QLatin1Char('.'));
    const qsizetype zeros = body.section(QLatin1Char('.'), 0, 0).count(QLatin1Char('0'));
    QString integer;
    if (grouped)
        integer = zeros > 0 ? QStringLiteral("#,##0") : QStringLiteral("#,###");
    else
        integer = zeros > 0 ? QString(zeros, QLatin1Char('0')) : QStringLiteral("#");
    return quoted(section.left(first)) + integer + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction)
           + quoted(section.mid(last + 1));
}

// Excel writes months and minutes both as m and tells them apart by the hours or seconds beside
// them.
QString excelDateFormat(QString pattern)
{
    return pattern.replace(QLatin1Char('M'), QLatin1Char('m')).replace(QLatin1Char('H'), QLatin1Char('h'));
}

} // namespace vexa::framework
