#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

class QDateTime;

namespace vexa::framework {

/// What went wrong writing a workbook: the library's reason, for the log.
class XlsxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A one-sheet xlsx workbook ("Sheet1") written row by row over
/// libxlsxwriter in its constant-memory mode: a row goes to disk when the
/// next one starts, so rows must be written in order and a sheet of a
/// million rows needs the memory of one. The workbook is assembled under a
/// temporary name beside the target and takes the target's name only when
/// save() succeeds, replacing a file there; a book dropped unsaved, or a
/// failed save, leaves the target as it was. Rows and columns are 0-based.
/// Every failure throws XlsxError.
class XlsxBook
{
public:
    /// A cell style: 0 is the sheet's default; others come from numberStyle().
    using Style = int;

    /// Excel's last row and column (0-based: 1048575, 16383).
    static constexpr int MaxRow = 1048575;
    static constexpr int MaxColumn = 16383;
    /// The longest text a cell holds.
    static constexpr int MaxTextLength = 32767;

    explicit XlsxBook(const QString &path);
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    /// The style of an Excel number format ("@" text, "#,##0.00",
    /// "dd.mm.yyyy"); one style per format, however often it is asked for.
    Style numberStyle(const QString &excelFormat);
    /// A column's width in screen pixels (Excel's default font).
    void setColumnWidth(int column, int pixels);

    void writeText(int row, int column, const QString &text, Style style = 0);
    void writeNumber(int row, int column, double number, Style style = 0);
    void writeBoolean(int row, int column, bool value, Style style = 0);
    /// A date-time as Excel's serial date; give it a date style.
    void writeDateTime(int row, int column, const QDateTime &value, Style style);
    /// An empty cell that carries a style (without one, nothing is written).
    void writeBlank(int row, int column, Style style);

    /// Assembles the file and gives it the target's name; the book is
    /// finished afterwards, whether it succeeded or not.
    void save();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
