#include "printing/excel/xlsreader.h"

#include "printing/excel/excelmessages.h"
#include "printing/excel/workbookcells.h"

#include <QDate>
#include <QFile>
#include <QTime>
#include <freexl.h>
#include <utility>

namespace vexa::printing {

namespace {

/// The open workbook, closed when it goes.
class FreexlBook
{
public:
    ~FreexlBook()
    {
        if (handle)
            freexl_close(handle);
    }
    const void *handle = nullptr;
};

/// Whether the workbook at `path` is under a password: a compound file that
/// holds an encrypted xlsx (its stream "EncryptedPackage"), or an old-format
/// workbook whose globals start with a FILEPASS record after their BOF.
/// libfreexl reads the records after FILEPASS as they are, so a workbook
/// under a password may also fail to open.
bool isEncrypted(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const QString package = QStringLiteral("EncryptedPackage");
    if (bytes.contains(QByteArray(reinterpret_cast<const char *>(package.utf16()), package.size() * 2)))
        return true;
    const QByteArray filePass = QByteArray::fromHex("2f00");
    // BOF of the globals, of the 8.x format (16 bytes) and of the 5.x (8 bytes).
    for (const auto &[bof, length] : {std::pair(QByteArray::fromHex("0908100000060500"), 16),
                                      std::pair(QByteArray::fromHex("0908080000050500"), 8)}) {
        const qsizetype at = bytes.indexOf(bof);
        if (at >= 0 && bytes.mid(at + 4 + length, 2) == filePass)
            return true;
    }
    return false;
}

/// The serial day of libfreexl's text of a date ("2026-03-05"), a date and
/// time ("2026-03-05 14:30:00") or a time ("14:30:00").
double freexlSerialDay(unsigned char type, const char *text)
{
    const QString value = QString::fromLatin1(text);
    if (type == FREEXL_CELL_TIME)
        return QTime::fromString(value, QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay() / 86400000.0;
    const QDate day = QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = type == FREEXL_CELL_DATETIME ? QTime::fromString(value.mid(11), QStringLiteral("HH:mm:ss"))
                                                    : QTime(0, 0);
    // The spreadsheet's 29.02.1900, which no calendar has.
    if (!day.isValid() && value.startsWith(QLatin1String("1900-02-29")))
        return 60 + time.msecsSinceStartOfDay() / 86400000.0;
    return serialDay(day, time);
}

} // namespace

QString readXls(const QString &path, WorkbookCells &cells)
{
    FreexlBook book;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &book.handle);
    // A failure that the library reports as success leaves no workbook.
    if (opened != FREEXL_OK || !book.handle) {
        switch (opened) {
        case FREEXL_FILE_NOT_FOUND:
            return messages::WorkbookNotOpened;
        case FREEXL_INVALID_CFBF_HEADER:
        case FREEXL_CFBF_INVALID_SIGNATURE:
            return messages::NotAWorkbook;
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
            // A compound file without a workbook: an encrypted xlsx, or a
            // document of another program.
            return isEncrypted(path) ? messages::WorkbookEncrypted : messages::NotAWorkbook;
        default:
            return isEncrypted(path) ? messages::WorkbookEncrypted : messages::WorkbookCorrupt;
        }
    }
    unsigned int info = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return messages::WorkbookEncrypted;
    if (freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        return messages::WorkbookWithoutSheet;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(book.handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(book.handle, &rows, &columns) != FREEXL_OK)
        return messages::WorkbookCorrupt;
    using Kind = WorkbookCell::Kind;
    for (unsigned int row = 0; row < rows; ++row)
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(book.handle, row, column, &value) != FREEXL_OK)
                return messages::WorkbookCorrupt;
            WorkbookCell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell = {Kind::Number, double(value.value.int_value), {}};
                break;
            case FREEXL_CELL_DOUBLE:
                cell = {Kind::Number, value.value.double_value, {}};
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell = {Kind::Text, 0, QString::fromUtf8(value.value.text_value)};
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell = {Kind::Date, freexlSerialDay(value.type, value.value.text_value), {}};
                break;
            default:
                continue;
            }
            cells.add(int(row) + 1, int(column) + 1, std::move(cell));
        }
    return {};
}

} // namespace vexa::printing
