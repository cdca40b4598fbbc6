#pragma once

#include "printing/office/packagelimits.h"

#include <QString>
#include <QStringView>
#include <memory>

class QDateTime;

namespace vexa::printing {

/// One cell of a worksheet, as the workbook holds it.
struct WorkbookCell
{
    enum class Kind { Empty, Number, Text, Boolean, Date, Error };

    Kind kind = Kind::Empty;
    /// A number's value; 1 or 0 for a boolean; a date's serial day (days
    /// since 30.12.1899 as the spreadsheet counts them, its time of day as
    /// the fraction).
    double value = 0;
    /// A text's characters; an error's code ("#DIV/0!").
    QString string;

    /// The cell as the spreadsheet shows it, within reason: a text as it
    /// is; a number as platform::floatText writes it ("1234,5", "12345"),
    /// whatever its number format; a date "05.03.2026", with " 14:30" (or
    /// " 14:30:15") when it has a time, a time alone "14:30"; a boolean
    /// "DOĞRU" or "YANLIŞ"; an error its code; an empty cell "".
    QString text() const;
    /// The cell as a number: a number, date or boolean its value; a text
    /// the Turkish number it spells ("1.234,5"; platform::EditText::number),
    /// a blank text 0; an empty cell 0. A text that is no number and an
    /// error give 0 and set `*ok` false.
    double number(bool *ok = nullptr) const;
    /// A date cell's day and time, to the second; invalid for any other.
    QDateTime dateTime() const;

    bool operator==(const WorkbookCell &) const = default;
};

/// The first worksheet of a workbook, read whole: its cells by row and
/// column (both 1-based, as the spreadsheet numbers them) or by address.
/// A cell counts when it holds a value; a cell that only carries a style is
/// empty.
class WorkbookReader
{
public:
    virtual ~WorkbookReader() = default;

    /// The used rows: the last row that holds a cell; 0 for an empty sheet.
    virtual int rowCount() const = 0;
    /// The used columns: the last column that holds a cell in any row.
    virtual int columnCount() const = 0;
    /// The cell at `row` and `column`; an empty cell outside the sheet.
    virtual WorkbookCell cell(int row, int column) const = 0;

    /// The cell at `address` ("B7", "$B$7", "b7"); an empty cell for an
    /// address that is none.
    WorkbookCell cell(QStringView address) const;
    QString text(int row, int column) const { return cell(row, column).text(); }
    QString text(QStringView address) const { return cell(address).text(); }
    double number(int row, int column, bool *ok = nullptr) const { return cell(row, column).number(ok); }
    double number(QStringView address, bool *ok = nullptr) const { return cell(address).number(ok); }
};

/// A workbook opened for reading, or why it could not be.
struct WorkbookOpening
{
    /// The first worksheet; null when the workbook could not be read.
    std::unique_ptr<WorkbookReader> sheet;
    /// Empty when it was read; else "Excel dosyası okunamadı: ", the reason
    /// and the path (messages::WorkbookUnreadable and the reasons beside it).
    QString error;
};

/// Reads the first worksheet (in the workbook's order of sheets) of the
/// .xlsx, .xlsm or .xls file at `path`. The extension says that the file
/// is meant as a workbook, the content which kind it is, so an .xls saved
/// as xlsx is read all the same. An xlsx's parts are read within `limits`
/// (the installation's: readPackageLimits); a part past them is a damaged
/// file. Throws nothing: every failure is in `error`.
WorkbookOpening openWorkbook(const QString &path, const PackageLimits &limits = PackageLimits());

} // namespace vexa::printing
