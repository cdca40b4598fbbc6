/*
 * Writes through libxlsxwriter into a hidden part file beside the target and swaps it in at the
 * end. The constructor reserves the part's name and starts the book with its one sheet, the write
 * methods turn the library's error codes into XlsxError, and save() closes the book and renames
 * the part. The book pointer marks the state: save() nulls it, and the destructor frees the book
 * only if it is still set.
 */
#include "framework/export/xlsxbook.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <cstdio>
#include <vector>
#include <xlsxwriter.h>

namespace vexa::framework {

namespace {

void check(lxw_error error, const char *what)
{
    if (error != LXW_NO_ERROR)
        throw XlsxError(std::string(what) + ": " + lxw_strerror(error));
}

} // namespace

struct XlsxBook::Private
{
    QString target;
    QString part;
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    // Slot 0 is a null format, which the library takes as the default, so Style 0 works before any
    // style is added.
    std::vector<lxw_format *> styles{nullptr};
    QHash<QString, Style> styleOfFormat;
    // Cells are converted into one buffer, so that writing allocates nothing per cell.
    QStringEncoder utf8{QStringEncoder::Utf8};
    std::vector<char> text;

    lxw_format *style(Style s) const
    {
        if (s < 0 || std::size_t(s) >= styles.size())
            throw XlsxError("unknown cell style");
        return styles[std::size_t(s)];
    }

    // The result points into the shared buffer and holds only until the next call.
    const char *encoded(const QString &value)
    {
        // requiredSpace() is an upper bound; the extra byte is for the terminator.
        text.resize(std::size_t(utf8.requiredSpace(value.size())) + 1);
        char *end = utf8.appendToBuffer(text.data(), value);
        *end = '\0';
        return text.data();
    }
};

XlsxBook::XlsxBook(const QString &path)
    : d(std::make_unique<Private>())
{
    const QFileInfo info(path);
    d->target = info.absoluteFilePath();
    {
        // Only the unique name is taken: the library creates the file anew,
        // with the permissions any file of the user gets.
        QTemporaryFile reserved(info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
        if (!reserved.open())
            throw XlsxError("cannot write in " + QFile::encodeName(info.absolutePath()).toStdString() + ": "
                            + reserved.errorString().toStdString());
        // The name is known only after open(). The file itself goes when `reserved` leaves this
        // scope, and the part shares the target's directory so that save() can simply rename it.
        d->part = reserved.fileName();
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    d->book = workbook_new_opt(QFile::encodeName(d->part).constData(), &options);
    if (d->book)
        d->sheet = workbook_add_worksheet(d->book, nullptr);
    if (!d->sheet) {
        // A constructor that throws gets no destructor call, so the book is freed by hand here.
        if (d->book)
            lxw_workbook_free(d->book);
        throw XlsxError("cannot start the workbook");
    }
}

XlsxBook::~XlsxBook()
{
    if (d->book)
        lxw_workbook_free(d->book);
    // After a successful save() the part has been renamed and this finds nothing; otherwise it
    // clears away the unfinished file.
    QFile::remove(d->part);
}

XlsxBook::Style XlsxBook::numberStyle(const QString &excelFormat)
{
    if (const auto it = d->styleOfFormat.constFind(excelFormat); it != d->styleOfFormat.constEnd())
        return it.value();
    lxw_format *format = workbook_add_format(d->book);
    if (!format)
        throw XlsxError("cannot add a cell format");
    format_set_num_format(format, d->encoded(excelFormat));
    d->styles.push_back(format);
    // A style is an index into `styles`: the first format added becomes 1.
    const Style style = Style(d->styles.size() - 1);
    d->styleOfFormat.insert(excelFormat, style);
    return style;
}

// 75 pixels give (75 - 5) / 7 = 10 digits. Up to 12 pixels the width shrinks in proportion, 6
// giving 0.5; both formulas give 1 at 12.
void XlsxBook::setColumnWidth(int column, int pixels)
{
    // Excel measures widths in digits of its default font, 7 pixels each,
    // plus 5 pixels of padding.
    const double width = pixels > 12 ? (pixels - 5) / 7.0 : pixels / 12.0;
    check(worksheet_set_column(d->sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr), "column width");
}

// Nothing is cut to fit: a text over MaxTextLength or a cell outside the sheet is refused by the
// library and throws.
void XlsxBook::writeText(int row, int column, const QString &text, Style style)
{
    check(worksheet_write_string(d->sheet, lxw_row_t(row), lxw_col_t(column), d->encoded(text), d->style(style)),
          "text cell");
}

void XlsxBook::writeNumber(int row, int column, double number, Style style)
{
    check(worksheet_write_number(d->sheet, lxw_row_t(row), lxw_col_t(column), number, d->style(style)),
          "number cell");
}

void XlsxBook::writeBoolean(int row, int column, bool value, Style style)
{
    check(worksheet_write_boolean(d->sheet, lxw_row_t(row), lxw_col_t(column), value ? 1 : 0, d->style(style)),
          "boolean cell");
}

void XlsxBook::writeDateTime(int row, int column, const QDateTime &value, Style style)
{
    const QDate date = value.date();
    const QTime time = value.time();
    // Excel counts days from 1900 on and has no year past 9999: anything
    // else stays readable as text.
    if (date.year() < 1900 || date.year() > 9999) {
        writeText(row, column, value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), 0);
        return;
    }
    // Milliseconds travel as a fraction: 30 s and 250 ms become 30.25.
    lxw_datetime datetime{date.year(), date.month(), date.day(), time.hour(), time.minute(),
                          time.second() + time.msec() / 1000.0};
    check(worksheet_write_datetime(d->sheet, lxw_row_t(row), lxw_col_t(column), &datetime, d->style(style)),
          "date cell");
}

void XlsxBook::writeBlank(int row, int column, Style style)
{
    check(worksheet_write_blank(d->sheet, lxw_row_t(row), lxw_col_t(column), d->style(style)), "blank cell");
}

void XlsxBook::save()
{
    if (!d->book)
        throw XlsxError("the workbook was saved already");
    // workbook_close frees the book whatever it returns.
    const lxw_error error = workbook_close(std::exchange(d->book, nullptr));
    // The pointer is already null here, so a throw does not make the destructor free the book
    // twice.
    check(error, "saving the workbook");
    // rename(2) replaces an existing target in one step.
    if (std::rename(QFile::encodeName(d->part).constData(), QFile::encodeName(d->target).constData()) != 0)
        throw XlsxError("cannot rename the workbook to " + QFile::encodeName(d->target).toStdString());
}

} // namespace vexa::framework
