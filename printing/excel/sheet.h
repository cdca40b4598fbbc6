#pragma once

#include <QList>
#include <QString>

namespace vexa::printing {

/// A stretch of a rich-text cell in one format: an empty font and a size
/// of 0 keep the cell's, a colour of -1 is the automatic one.
struct TextRun
{
    QString text;
    QString font;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    /// 0xRRGGBB, or -1.
    int color = -1;
};

/// The worksheet the Excel output fills: cells by address ("C12"), rows
/// inserted moving the cells below them, and the workbook saved. A number
/// goes into a numeric cell, a text into a text cell. Failures throw
/// platform::UserError.
class Sheet
{
public:
    virtual ~Sheet() = default;
    virtual void setText(const QString &cell, const QString &text) = 0;
    virtual void setNumber(const QString &cell, double value) = 0;
    /// A text of several lines ("\n" between them) in formatted runs: the
    /// cell wraps and its row grows to show every line.
    virtual void setRichText(const QString &cell, const QList<TextRun> &runs) = 0;
    /// Inserts an empty row at `row` (1-based): that row and every row below
    /// it move down by one, and so do merges and formula references to them.
    virtual void insertRow(int row) = 0;
    virtual void save() = 0;
};

} // namespace vexa::printing
