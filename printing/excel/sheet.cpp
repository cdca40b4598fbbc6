/*
 * Turns a 1-based column number into its letters, held between A and ZZ.
 */
#include "printing/excel/sheet.h"

namespace vexa::printing {

QString ExcelSutunHarfi(int n)
{
    if (n <= 1)
        return QStringLiteral("A");
    if (n <= 26)
        return QString(QChar(u'A' + n - 1));
    if (n >= 702)
        return QStringLiteral("ZZ");
    // Counting from 0 keeps 52 at "AZ": 51 / 26 is 1, remainder 25.
    const int first = (n - 1) / 26;
    const int second = (n - 1) % 26;
    return QString(QChar(u'A' + first - 1)) + QChar(u'A' + second);
}

} // namespace vexa::printing
