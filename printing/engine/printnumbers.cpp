/*
 * Converts between numbers and the comma-decimal text of designs; the two reading functions throw
 * a UserError that quotes the item and the text they could not read.
 */
#include "printing/engine/printnumbers.h"

#include "platform/data/displayformatter.h"
#include "platform/usererror.h"

#include <QRegularExpression>

namespace vexa::printing {

QString designNumber(double value, int decimals)
{
    QString pattern = QStringLiteral(",0");
    // Two decimals give the pattern ",0.00".
    if (decimals > 0)
        pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return platform::DisplayFormatter::formatNumber(value, pattern);
}

QString plainNumber(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0,3".
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

double designConstant(const QString &text, const QString &item)
{
    // Dots are accepted only before groups of three digits, so "1.000,5" is read as 1000.5 while
    // "1.5" is refused and not taken for 15.
    static const QRegularExpression number(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d*)(,\\d*)?$"));
    const QString t = text.trimmed();
    if (!t.isEmpty() && t != QLatin1String("-") && number.match(t).hasMatch()) {
        bool ok = false;
        const double value = QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // A lone "," passes the pattern and is caught here.
        if (ok)
            return value;
    }
    throw platform::UserError(QStringLiteral("%1 içindeki \"%2\" bir sayı değil.").arg(item, text));
}

int wholeArgument(const QString &text, const QString &item)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::UserError(QStringLiteral("%1 içindeki \"%2\" bir tam sayı değil.").arg(item, text));
    return value;
}

} // namespace vexa::printing
