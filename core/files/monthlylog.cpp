/*
 * Appends time-stamped lines to a text file picked by the month of the event's own time, not of
 * the moment of writing.
 */
#include "core/files/monthlylog.h"

#include <QDir>
#include <QFile>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace vexa::core {

MonthlyLog::MonthlyLog(const QString &dataFolder, QString name)
    : m_folder(QDir(dataFolder).filePath(u"Log"_s))
    , m_name(std::move(name))
{
}

QString MonthlyLog::filePath(const QDate &day) const
{
    return QDir(m_folder).filePath(m_name + day.toString(u"yyyyMM"_s) + u".txt"_s);
}

void MonthlyLog::write(const QString &text, const QDateTime &at) const
{
    const QString line = at.toString(u"dd.MM.yyyy HH:mm:ss"_s) + u" : "_s + text;
    QFile file(filePath(at.date()));
    // The folder is created on demand here, not in the constructor. The flush pushes buffered text
    // out now, so a failure at that point still reaches the fallback below.
    if (QDir().mkpath(m_folder) && file.open(QIODevice::Append | QIODevice::Text)
        && file.write((line + u'\n').toUtf8()) > 0 && file.flush())
        return;
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

} // namespace vexa::core
