#include "printing/excel/workbookreader.h"

#include "platform/data/edittext.h"
#include "platform/data/floattext.h"
#include "printing/excel/excelmessages.h"
#include "printing/excel/workbookcells.h"
#include "printing/excel/xlsreader.h"
#include "printing/excel/xlsxreader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

namespace vexa::printing {

using namespace Qt::StringLiterals;

namespace {

/// Whether `head` starts a worksheet file of the 2.x to 4.x formats, which
/// were no compound files: the type of their first record (BOF).
bool isOldestFormat(const QByteArray &head)
{
    return head.size() >= 2 && head[0] == '\x09' && (head[1] == '\x00' || head[1] == '\x02' || head[1] == '\x04');
}

/// The day and time of a serial day, to the second; none for a day before
/// the first or after 31.12.9999.
std::optional<std::pair<QDate, QTime>> dayAndTime(double serial)
{
    if (!(serial >= 0) || serial >= 2958466)
        return std::nullopt;
    const qint64 seconds = std::llround(serial * 86400);
    const qint64 days = seconds / 86400;
    // Day 60 is the 29.02.1900 that never was; the days before it are one later.
    const QDate epoch = days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return std::pair(epoch.addDays(days), QTime(0, 0).addSecs(int(seconds % 86400)));
}

} // namespace

QString WorkbookCell::text() const
{
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::Text:
    case Kind::Error:
        return string;
    case Kind::Number:
        return platform::floatText(value);
    case Kind::Boolean:
        return value != 0 ? u"DOĞRU"_s : u"YANLIŞ"_s;
    case Kind::Date:
        break;
    }
    const std::optional<std::pair<QDate, QTime>> at = dayAndTime(value);
    if (!at)
        return platform::floatText(value);
    const auto [day, time] = *at;
    const QString clock = time.toString(time.second() ? u"HH:mm:ss"_s : u"HH:mm"_s);
    if (value < 1)
        return clock;
    const QString date = day.toString(u"dd.MM.yyyy"_s);
    return time == QTime(0, 0) ? date : date + u' ' + clock;
}

double WorkbookCell::number(bool *ok) const
{
    std::optional<double> result;
    switch (kind) {
    case Kind::Empty:
        result = 0;
        break;
    case Kind::Text:
        result = string.trimmed().isEmpty() ? std::optional(0.0) : platform::EditText::number(string);
        break;
    case Kind::Error:
        break;
    case Kind::Number:
    case Kind::Boolean:
    case Kind::Date:
        result = value;
        break;
    }
    if (ok)
        *ok = result.has_value();
    return result.value_or(0);
}

QDateTime WorkbookCell::dateTime() const
{
    const std::optional<std::pair<QDate, QTime>> at = kind == Kind::Date ? dayAndTime(value) : std::nullopt;
    return at ? QDateTime(at->first, at->second) : QDateTime();
}

WorkbookCell WorkbookReader::cell(QStringView address) const
{
    const CellPlace place = cellPlace(address);
    return place.row ? cell(place.row, place.column) : WorkbookCell();
}

WorkbookOpening openWorkbook(const QString &path, const PackageLimits &limits)
{
    const auto refused = [&path](const QString &reason) {
        return WorkbookOpening{nullptr, messages::WorkbookUnreadable + reason + u" ("_s
                                            + QDir::toNativeSeparators(path) + u')'};
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return refused(messages::WorkbookMissing);
    const QString suffix = info.suffix().toLower();
    if (suffix != u"xls"_s && suffix != u"xlsx"_s && suffix != u"xlsm"_s)
        return refused(messages::WorkbookExtension);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(messages::WorkbookNotOpened);
    const QByteArray head = file.read(8);
    file.close();
    auto cells = std::make_unique<WorkbookCells>();
    QString reason;
    try {
        if (head.startsWith("PK\x03\x04"))
            reason = readXlsx(path, limits, *cells);
        else if (head == QByteArray::fromHex("d0cf11e0a1b11ae1") || (suffix == u"xls"_s && isOldestFormat(head)))
            // A compound file (the old format, or an xlsx under a password),
            // or a worksheet of the formats before it.
            reason = readXls(path, *cells);
        else
            reason = messages::NotAWorkbook;
    } catch (const std::exception &) {
        // Memory for a sheet that claims to be larger than it could be.
        reason = messages::WorkbookCorrupt;
    }
    if (!reason.isEmpty())
        return refused(reason);
    return {std::move(cells), {}};
}

} // namespace vexa::printing
