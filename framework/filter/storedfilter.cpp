/*
 * Keeps a user's filter rows for a table in a small text file. The path is built from session and
 * table, reading checks each line against the dictionary, and writing produces the format the
 * reader splits. Names or fields that do not fit are treated differently: a bad path throws, while
 * a bad line is dropped.
 */
#include "framework/filter/storedfilter.h"

#include "core/session/session.h"
#include "framework/filter/cp1254.h"
#include "framework/filter/filterdictionary.h"
#include "platform/db/sqlcondition.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace vexa::framework {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

int limitOf(const QString &line)
{
    // Without a ";" indexOf gives -1, so mid(0) takes the whole line: "500" and "Limit;500" both
    // give 500.
    const qsizetype separator = line.indexOf(QLatin1Char(';'));
    bool number = false;
    const int limit = line.mid(separator + 1).trimmed().toInt(&number);
    return number ? limit : DefaultMaxRecords;
}

FilterLine lineOf(const QString &text)
{
    FilterLine line;
    QString *parts[] = {&line.field, &line.op, &line.first};
    qsizetype from = 0;
    for (QString *part : parts) {
        const qsizetype separator = text.indexOf(QLatin1Char(';'), from);
        // A short line ends here with its remaining parts empty: "AD;=" sets field and op only.
        // With all three separators found, the rest goes to second whole, so "AD;=;1;2;3" gives
        // "2;3".
        if (separator < 0) {
            *part = text.mid(from);
            return line;
        }
        *part = text.mid(from, separator - from);
        from = separator + 1;
    }
    line.second = text.mid(from);
    return line;
}

} // namespace

QString storedFilterPath(const core::Session &session, const QString &table)
{
    const QString user = session.KullaniciKodu.trimmed();
    // Upper case makes "teklif" and "TEKLIF" share one file name.
    const QString name = table.trimmed().toUpper();
    platform::SqlCondition::checkIdentifier(name);
    if (name.contains(QLatin1Char('.')) || user.contains(QLatin1Char('/')) || user.contains(QLatin1Char('\\'))
        || user.contains(QLatin1String("..")))
        throw platform::UserError(QStringLiteral("Sorgu dosyasının adı geçersiz: %1%2.flt").arg(user, name));
    return QDir(session.SistemYolu).filePath(user + name + QLatin1String(".flt"));
}

StoredFilter readStoredFilter(const QString &path, const FilterDictionary &fields)
{
    StoredFilter filter;
    QFile file(path);
    if (!file.exists())
        return filter;
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError(QStringLiteral("Sorgu dosyası okunamadı: %1").arg(path));
    // The CR LF pair stands first in the pattern so that it counts as one break; otherwise each
    // line would be followed by an empty one.
    QStringList lines = fromCp1254(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The final line end leaves an empty last piece: "100\r\n" splits into "100" and "". An empty
    // file is also reduced to no lines here and returns the defaults.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return filter;
    filter.maxRecords = limitOf(lines.takeFirst());
    QSet<QString> seen;
    for (const QString &text : std::as_const(lines)) {
        FilterLine line = lineOf(text);
        const FilterField *field = fields.field(line.field);
        if (!field || seen.contains(field->SADI.toUpper()) || filter.lines.size() == MaxFilterFields)
            continue;
        seen.insert(field->SADI.toUpper());
        // The dialog finds the list item to tick by exact comparison with SADI, so the file's own
        // spelling must not be kept.
        line.field = field->SADI;
        filter.lines << line;
    }
    return filter;
}

void writeStoredFilter(const QString &path, const StoredFilter &filter)
{
    QString text = QString::number(filter.maxRecords) + LineEnd;
    for (const FilterLine &line : filter.lines)
        text += QStringList{line.field, line.op, line.first, line.second}.join(QLatin1Char(';')) + LineEnd;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the earlier filter as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toCp1254(text)) < 0 || !file.commit())
        throw platform::UserError(QStringLiteral("Sorgu dosyası yazılamadı: %1").arg(path));
}

} // namespace vexa::framework
