#include "platform/db/turkishtext.h"

#include <QCollator>
#include <QLocale>

namespace vexa::platform::turkish {

QString toUpper(const QString &text)
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr.toUpper(text);
}

QString toLower(const QString &text)
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr.toLower(text);
}

int compare(const QString &a, const QString &b)
{
    thread_local QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    return collator.compare(toLower(a), toLower(b));
}

} // namespace vexa::platform::turkish
