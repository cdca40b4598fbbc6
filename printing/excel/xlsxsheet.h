#pragma once

#include "printing/excel/sheet.h"
#include "printing/office/packagelimits.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>

namespace vexa::printing {

/// The first worksheet of an .xlsx or .xlsm workbook (a zip of XML parts),
/// read whole into memory and written back whole by save(): texts as inline
/// strings, numbers as values, each cell keeping its style. Every other part
/// of the workbook (styles, macros, pictures, other sheets) is carried over
/// unchanged; the formula chain is left out, so the spreadsheet program
/// recalculates on opening.
class XlsxSheet : public Sheet
{
public:
    /// Opens `path`, its parts read within `limits` (the installation's:
    /// readPackageLimits); a file that is no such workbook, or one whose
    /// parts are past the limits, throws UserError.
    explicit XlsxSheet(const QString &path, const PackageLimits &limits = PackageLimits());
    ~XlsxSheet() override;

    void setText(const QString &cell, const QString &text) override;
    void setNumber(const QString &cell, double value) override;
    void setRichText(const QString &cell, const QList<TextRun> &runs) override;
    void insertRow(int row) override;
    /// Writes the workbook to a new file beside it and puts that in its
    /// place, so a failed save leaves the file as it was.
    void save() override;

    /// Every cell with a value: a number as double, anything else as text.
    QMap<QString, QVariant> cells() const;
    /// The merged ranges ("A10:C10").
    QStringList merges() const;
    /// The formula of `cell`, empty without one.
    QString formula(const QString &cell) const;
    /// The style of `cell` in the workbook's cell formats; -1 without one.
    int styleIndex(const QString &cell) const;
    /// Whether the style of `cell` wraps its text.
    bool wraps(const QString &cell) const;
    /// The height of row `row` in points; 0 for the default height.
    double rowHeight(int row) const;
    /// The runs of a rich-text cell, empty for any other.
    QList<TextRun> runs(const QString &cell) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::printing
