#include "platform/report/pagemodel.h"

#include <QStringList>

namespace vexa::platform::report {

QString PlacedText::text() const
{
    QStringList parts;
    parts.reserve(qsizetype(lines.size()));
    for (const TextLine &line : lines)
        parts << line.text;
    return parts.join(QLatin1Char('\n'));
}

} // namespace vexa::platform::report
